#pragma once

#include <QByteArrayView>
#include <QString>
#include <optional>

// What the service's answer says: the translation, and the language the
// service took the text for.
struct TParsedAnswer
{
    QString Translation;
    // The source language's code as the service names it ("en"), from the
    // answer's third element; empty when that is no language code.
    QString SourceLang;
};

// The service's answer read as a translation: the first element of the
// top-level JSON array is the list of segments, and the first element of
// every segment a piece of the translation. Nothing when the answer does not
// read that way (not UTF-8, not JSON, not that shape). A leading byte-order
// mark is dropped. Never throws.
std::optional<QString> ParseTranslation(QByteArrayView answer);
// The same reading, with the source language beside the translation.
std::optional<TParsedAnswer> ParseAnswer(QByteArrayView answer);
