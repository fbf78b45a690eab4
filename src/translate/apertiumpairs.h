#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <atomic>
#include <optional>

// One direction Apertium can translate, read from its mode name: languages as
// ISO 639-3 codes (older pairs name them with two letters, read here as
// three), each with an optional variant ("spa-eng_US": spa to eng, US).
struct TApertiumMode
{
    QString Name;
    QString Source;
    QString SourceVariant;
    QString Target;
    QString TargetVariant;
};

// A mode name as a direction; none for names that are not one (the debug
// stages some packages install, such as "eng-spa-tagger").
std::optional<TApertiumMode> ParseModeName(const QString& name);

// The Apertium languages that can stand for Parlino's code, best first, and
// the variant that matches what the service gives for it; none for "auto"
// and for codes Apertium has no language for.
struct TApertiumLanguage
{
    QStringList Codes;
    QString Variant;
};
TApertiumLanguage ApertiumLanguageFor(const QString& code);

// Every code Parlino translates into, in the catalogue's order.
const QStringList& ParlinoLanguageCodes();

// An installed pair in Parlino's codes, with the mode that serves it.
struct TOfflinePair
{
    QString SourceLang;
    QString TargetLang;
    QString Mode;

    bool operator==(const TOfflinePair&) const = default;
};

// The directions of one Apertium installation.
class TApertiumPairs
{
public:
    TApertiumPairs() = default;
    explicit TApertiumPairs(const QStringList& modeNames);

    // The mode for translating between two of Parlino's codes; empty when no
    // installed pair covers them or the source is "auto". Of several modes
    // the best language match wins, then the variant the service would give
    // ("spa-eng_US" for English), then the pair's plain default, then the
    // first name in order.
    QString ModeFor(const QString& sourceLang, const QString& targetLang) const;

    // Every pair of Parlino's codes some installed mode serves, by source and
    // target code.
    QList<TOfflinePair> Pairs() const;

    const QList<TApertiumMode>& Modes() const { return FModes; }

    // The modes `program -l` lists: run once per program for the life of the
    // process. None when the program is missing or fails; an aborted or
    // unfinished listing is not kept, so the next call tries again.
    static TApertiumPairs Installed(const QString& program, const std::atomic<bool>* abort = nullptr);

private:
    QList<TApertiumMode> FModes;
};
