#include "translate/apertiumpairs.h"

#include "translate/childprocess.h"

#include <QHash>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>
#include <array>
#include <mutex>
#include <tuple>

namespace {

struct TLanguageRow
{
    const char* Code;
    // Apertium's names for it, best first: the language itself, then the
    // macrolanguage or individual language that some pairs use instead.
    std::initializer_list<const char*> Apertium;
    // The variant that writes what the service gives for this code.
    const char* Variant = "";
};

// Parlino's translation languages in the catalogue's order. Chinese has no
// pair in Apertium; Traditional Chinese is left out so that a pair for the
// simplified script, should one appear, is never taken for it.
const std::array<TLanguageRow, 72> LanguageTable{{
    {"af", {"afr"}},
    {"sq", {"sqi", "als"}},
    {"ar", {"ara", "arb"}},
    {"hy", {"hye"}},
    {"az", {"aze", "azj"}},
    {"eu", {"eus"}},
    {"be", {"bel"}},
    {"bn", {"ben"}},
    {"bs", {"bos", "hbs"}, "BS"},
    {"bg", {"bul"}},
    {"ca", {"cat"}},
    {"ceb", {"ceb"}},
    {"zh-CN", {"zho", "cmn"}},
    {"zh-TW", {}},
    {"hr", {"hrv", "hbs"}, "HR"},
    {"cs", {"ces"}},
    {"da", {"dan"}},
    {"nl", {"nld"}},
    {"en", {"eng"}, "US"},
    {"eo", {"epo"}},
    {"et", {"est", "ekk"}},
    {"tl", {"tgl", "fil"}},
    {"fi", {"fin"}},
    {"fr", {"fra"}},
    {"gl", {"glg"}},
    {"ka", {"kat"}},
    {"de", {"deu"}},
    {"el", {"ell"}},
    {"gu", {"guj"}},
    {"ht", {"hat"}},
    {"iw", {"heb"}},
    {"hi", {"hin"}},
    {"hmn", {"hmn"}},
    {"hu", {"hun"}},
    {"is", {"isl"}},
    {"id", {"ind"}},
    {"ga", {"gle"}},
    {"it", {"ita"}},
    {"ja", {"jpn"}},
    {"jw", {"jav"}},
    {"kn", {"kan"}},
    {"km", {"khm"}},
    {"ko", {"kor"}},
    {"lo", {"lao"}},
    {"la", {"lat"}},
    {"lv", {"lav", "lvs"}},
    {"lt", {"lit"}},
    {"mk", {"mkd"}},
    // Apertium's Malay is Malaysian Malay.
    {"ms", {"zlm", "msa", "zsm"}},
    {"mt", {"mlt"}},
    {"mr", {"mar"}},
    // The service's Norwegian is Bokmål.
    {"no", {"nob", "nor"}},
    {"fa", {"fas", "pes"}},
    {"pl", {"pol"}},
    {"pt", {"por"}, "BR"},
    {"ro", {"ron"}},
    {"ru", {"rus"}},
    {"sr", {"srp", "hbs"}, "SR"},
    {"sk", {"slk"}},
    {"sl", {"slv"}},
    {"es", {"spa"}},
    {"sw", {"swa", "swh"}},
    {"sv", {"swe"}},
    {"ta", {"tam"}},
    {"te", {"tel"}},
    {"th", {"tha"}},
    {"tr", {"tur"}},
    {"uk", {"ukr"}},
    {"ur", {"urd"}},
    {"vi", {"vie"}},
    {"cy", {"cym"}},
    {"yi", {"yid", "ydd"}},
}};

// Two-letter names that older pairs use in their mode names ("en-gl",
// "eo-es", "br-fr"), as ISO 639-3.
QString ThreeLetterName(const QString& name)
{
    static const QHash<QString, QString> twoLetter = [] {
        QHash<QString, QString> map;
        for (const TLanguageRow& row : LanguageTable) {
            const QString code = QString::fromLatin1(row.Code);
            if (code.size() == 2 && row.Apertium.size() > 0)
                map.insert(code, QString::fromLatin1(*row.Apertium.begin()));
        }
        // The service's own codes differ from ISO 639-1 for these.
        map.remove(QStringLiteral("iw"));
        map.remove(QStringLiteral("jw"));
        map.remove(QStringLiteral("no"));
        for (const auto& [iso1, iso3] : {std::pair{"he", "heb"},
                                         {"jv", "jav"},
                                         {"nb", "nob"},
                                         {"nn", "nno"},
                                         {"oc", "oci"},
                                         {"br", "bre"},
                                         {"an", "arg"},
                                         {"sc", "srd"},
                                         {"se", "sme"},
                                         {"fo", "fao"},
                                         {"kk", "kaz"},
                                         {"tt", "tat"}})
            map.insert(QString::fromLatin1(iso1), QString::fromLatin1(iso3));
        return map;
    }();
    return name.size() == 2 ? twoLetter.value(name, name) : name;
}

struct TRank
{
    int SourceLanguage;
    int TargetLanguage;
    int SourceVariant;
    int TargetVariant;

    auto Tie() const { return std::tie(SourceLanguage, TargetLanguage, SourceVariant, TargetVariant); }
};

// 0: the language's own variant; 1: the pair's default; 2: some other one.
int VariantRank(const QString& variant, const QString& wanted)
{
    if (!wanted.isEmpty() && variant.compare(wanted, Qt::CaseInsensitive) == 0)
        return 0;
    return variant.isEmpty() ? 1 : 2;
}

} // namespace

std::optional<TApertiumMode> ParseModeName(const QString& name)
{
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([a-z]{2,3})(?:_(\\w+))?-([a-z]{2,3})(?:_(\\w+))?")));
    const QRegularExpressionMatch match = pattern.match(name);
    if (!match.hasMatch())
        return std::nullopt;
    return TApertiumMode{name, ThreeLetterName(match.captured(1)), match.captured(2),
                         ThreeLetterName(match.captured(3)), match.captured(4)};
}

TApertiumLanguage ApertiumLanguageFor(const QString& code)
{
    for (const TLanguageRow& row : LanguageTable) {
        if (code == QLatin1String(row.Code)) {
            TApertiumLanguage language;
            for (const char* name : row.Apertium)
                language.Codes.append(QString::fromLatin1(name));
            language.Variant = QString::fromLatin1(row.Variant);
            return language;
        }
    }
    return {};
}

const QStringList& ParlinoLanguageCodes()
{
    static const QStringList codes = [] {
        QStringList list;
        for (const TLanguageRow& row : LanguageTable)
            list.append(QString::fromLatin1(row.Code));
        return list;
    }();
    return codes;
}

TApertiumPairs::TApertiumPairs(const QStringList& modeNames)
{
    QStringList names = modeNames;
    names.sort();
    names.removeDuplicates();
    for (const QString& name : std::as_const(names)) {
        if (const std::optional<TApertiumMode> mode = ParseModeName(name))
            FModes.append(*mode);
    }
}

QString TApertiumPairs::ModeFor(const QString& sourceLang, const QString& targetLang) const
{
    const TApertiumLanguage source = ApertiumLanguageFor(sourceLang);
    const TApertiumLanguage target = ApertiumLanguageFor(targetLang);
    const TApertiumMode* best = nullptr;
    TRank bestRank{};
    // The modes are in name order, so among equals the first name stays.
    for (const TApertiumMode& mode : FModes) {
        const auto sourceIndex = source.Codes.indexOf(mode.Source);
        const auto targetIndex = target.Codes.indexOf(mode.Target);
        if (sourceIndex < 0 || targetIndex < 0)
            continue;
        const TRank rank{static_cast<int>(sourceIndex), static_cast<int>(targetIndex),
                         VariantRank(mode.SourceVariant, source.Variant),
                         VariantRank(mode.TargetVariant, target.Variant)};
        if (!best || rank.Tie() < bestRank.Tie()) {
            best = &mode;
            bestRank = rank;
        }
    }
    return best ? best->Name : QString();
}

QList<TOfflinePair> TApertiumPairs::Pairs() const
{
    QList<TOfflinePair> pairs;
    if (FModes.isEmpty())
        return pairs;
    QStringList codes = ParlinoLanguageCodes();
    codes.sort();
    for (const QString& from : std::as_const(codes)) {
        for (const QString& to : std::as_const(codes)) {
            if (from == to)
                continue;
            const QString mode = ModeFor(from, to);
            if (!mode.isEmpty())
                pairs.append({from, to, mode});
        }
    }
    return pairs;
}

TApertiumPairs TApertiumPairs::Installed(const QString& program, const std::atomic<bool>* abort)
{
    static std::mutex mutex;
    static QHash<QString, TApertiumPairs> known;

    // Keyed by the program found, so a different one on PATH is asked anew.
    const QString path =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return {};
    {
        std::lock_guard lock(mutex);
        const auto it = known.constFind(path);
        if (it != known.constEnd())
            return *it;
    }

    TChildLimits limits;
    limits.Timeout = std::chrono::seconds(10);
    limits.MaxOutput = 1024 * 1024;
    limits.Abort = abort;
    const TChildRun run = RunChild(path, {QStringLiteral("-l")}, QByteArray(), limits);
    if (run.End != TChildRun::Exited)
        return {};
    QStringList names;
    // The listing fails with a status when Apertium has no data folder at all.
    if (run.ExitCode == 0) {
        for (const QString& line : QString::fromUtf8(run.Output).split(QLatin1Char('\n')))
            names.append(line.trimmed());
    }
    const TApertiumPairs pairs(names);
    std::lock_guard lock(mutex);
    known.insert(path, pairs);
    return pairs;
}
