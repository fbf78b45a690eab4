#pragma once

#include "translate/request.h"

#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class IHttpClient;

// The dictionary card of a word or a short phrase: what the service knows
// beyond the one translation. Every part may be empty.
struct TDictionaryCard
{
    // One translation of the word with the words it translates back to.
    struct TTerm
    {
        QString Word;
        QStringList BackTranslations;
        // The service's likelihood, 0 when it gave none; terms are kept most
        // likely first.
        double Score = 0;
    };
    // The translations of one part of speech ("noun", in the language of
    // the interface the card was asked in).
    struct TGroup
    {
        QString PartOfSpeech;
        QList<TTerm> Terms;
    };
    struct TDefinition
    {
        QString Text;
        // A sentence that uses the word; may be empty.
        QString Example;
    };
    struct TDefinitionGroup
    {
        QString PartOfSpeech;
        QList<TDefinition> Definitions;
    };
    struct TSynonymGroup
    {
        QString PartOfSpeech;
        // Each set is words of one sense.
        QList<QStringList> Sets;
    };
    // A usage example as plain text, with the ranges the service emphasised
    // (the word itself): [start, start + length) in UTF-16 code units.
    struct TExample
    {
        QString Text;
        QList<std::pair<qsizetype, qsizetype>> Emphasis;
    };

    QList<TGroup> Groups;
    QList<TDefinitionGroup> Definitions;
    QList<TSynonymGroup> Synonyms;
    QList<TExample> Examples;
    // The translation and the source written in Latin letters.
    QString Transliteration;
    QString SourceTransliteration;
    // The service's spelling suggestion for the source, plain text; empty
    // when it has none.
    QString DidYouMean;
    // The service already translated the corrected text.
    bool AutoCorrected = false;

    bool IsEmpty() const;
};

// Whether a text is a word or a short phrase, for which a card is asked:
// one line, a few words, no sentence punctuation inside.
bool WantsDictionary(const QString& text);

// The card's request: the same endpoint and method rules as the translation
// request, the same sl, tl and q, with the card's dt values and hl, the
// interface language the part-of-speech names come in.
TTranslateRequest FormDictionaryRequest(const QString& serviceBaseUrl, const QString& text,
                                        const QString& sourceLang, const QString& targetLang,
                                        const QString& interfaceLang);

// The card in the service's answer; none when the answer is no JSON array.
// Sections that are absent or of another shape are left out. Never throws.
std::optional<TDictionaryCard> ParseDictionaryCard(QByteArrayView answer);

// The card as plain text for the terminal: a heading line per section, one
// group per line. Empty for an empty card.
QString DictionaryCardText(const TDictionaryCard& card);

// One card request on the calling thread; none on any failure (the card is
// an extra: its failures are never reported as the translation's).
std::optional<TDictionaryCard> RunDictionaryJob(IHttpClient& http, const QString& serviceBaseUrl,
                                                const QString& text, const QString& sourceLang,
                                                const QString& targetLang, const QString& interfaceLang);
