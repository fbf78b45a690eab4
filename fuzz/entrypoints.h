#pragma once

#include <QByteArrayView>

// One input through one part of the program, with the checks that must hold
// for any input. A failed check aborts, so libFuzzer and the regression test
// both see it. The fuzzers and tst_fuzzregressions call the same functions.
namespace ParlinoFuzz {

// The answer parser and the outcome of an answer: the bytes read as their
// decoded text would, and an answer is a translation or the parse-failure
// text, never a failed exchange.
void AnswerParser(QByteArrayView data);
// The dictionary card's reader: any answer reads or is refused without a
// fault, and what it reads holds together (emphasis inside its example,
// terms most likely first, the terminal text one line per entry).
void DictionaryCard(QByteArrayView data);
// The request encoder: percent-encoding and UTF-8 conversion.
void RequestEncoder(QByteArrayView data);
// The settings reader and writer: a key written reads back.
void SettingsFile(QByteArrayView data);
// The language document reader.
void LanguageDocument(QByteArrayView data);
// The decoding of a file opened into the source pane, and its lines saved
// and read back.
void TextFile(QByteArrayView data);

} // namespace ParlinoFuzz
