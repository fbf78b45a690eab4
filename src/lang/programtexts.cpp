#include "lang/programtexts.h"

#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <memory>

namespace {

constexpr const char* EnglishTexts[] = {
#define PARLINO_PROGRAM_TEXT_ENGLISH(id, english) english,
    PARLINO_PROGRAM_TEXTS(PARLINO_PROGRAM_TEXT_ENGLISH)
#undef PARLINO_PROGRAM_TEXT_ENGLISH
};

constexpr const char* IdNames[] = {
#define PARLINO_PROGRAM_TEXT_NAME(id, english) #id,
    PARLINO_PROGRAM_TEXTS(PARLINO_PROGRAM_TEXT_NAME)
#undef PARLINO_PROGRAM_TEXT_NAME
};

// A null text is one the language lacks.
struct TTexts
{
    QByteArray Code;
    std::array<QString, ProgramTextIdCount> Texts;
};

// The worker thread builds status texts while the window may switch the
// language: the table is replaced whole, never changed in place.
QMutex CurrentGuard;
std::shared_ptr<const TTexts> Current;

std::shared_ptr<const TTexts> CurrentTexts()
{
    const QMutexLocker lock(&CurrentGuard);
    return Current;
}

std::size_t Index(ProgramTextId id)
{
    return static_cast<std::size_t>(id);
}

} // namespace

QString EnglishProgramText(ProgramTextId id)
{
    return QString::fromUtf8(EnglishTexts[Index(id)]);
}

QByteArray ProgramTextIdName(ProgramTextId id)
{
    return QByteArray(IdNames[Index(id)]);
}

QString ProgramText(ProgramTextId id)
{
    if (const std::shared_ptr<const TTexts> texts = CurrentTexts()) {
        const QString& text = texts->Texts[Index(id)];
        if (!text.isNull())
            return text;
    }
    return EnglishProgramText(id);
}

QString ProgramTextForEnglish(const QString& english)
{
    for (const ProgramTextId id : AllProgramTextIds) {
        if (english == QLatin1String(EnglishTexts[Index(id)]))
            return ProgramText(id);
    }
    return english;
}

QString ProgramTextsPath(QByteArrayView code)
{
    return QStringLiteral(":/MyRes/added/%1.tsv").arg(QString::fromLatin1(code));
}

void SetProgramTextLanguage(QByteArrayView code)
{
    // The window applies its language at every show; the file is read when
    // the language changes.
    if (const std::shared_ptr<const TTexts> current = CurrentTexts(); current && current->Code == code)
        return;
    std::shared_ptr<TTexts> texts;
    QFile file(ProgramTextsPath(code));
    if (code != "en" && file.open(QIODevice::ReadOnly)) {
        const TProgramTextFile read = ParseProgramTexts(file.readAll());
        texts = std::make_shared<TTexts>();
        texts->Code = code.toByteArray();
        for (const ProgramTextId id : AllProgramTextIds)
            texts->Texts[Index(id)] = read.Texts.value(ProgramTextIdName(id));
    }
    const QMutexLocker lock(&CurrentGuard);
    Current = std::move(texts);
}

TProgramTextFile ParseProgramTexts(QByteArrayView file)
{
    QHash<QByteArray, ProgramTextId> known;
    for (const ProgramTextId id : AllProgramTextIds)
        known.insert(ProgramTextIdName(id), id);
    TProgramTextFile read;
    int number = 0;
    for (QByteArrayView line : file.toByteArray().split('\n')) {
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        const auto problem = [&](const QString& what) {
            read.Problems << QStringLiteral("line %1: %2").arg(number).arg(what);
        };
        if (tab < 0) {
            problem(QStringLiteral("no tab between the id and the text"));
            continue;
        }
        const QByteArray id = line.first(tab).toByteArray();
        const QString text = QString::fromUtf8(line.sliced(tab + 1));
        if (!known.contains(id))
            problem(QStringLiteral("unknown id %1").arg(QString::fromLatin1(id)));
        else if (read.Texts.contains(id))
            problem(QStringLiteral("%1 appears twice").arg(QString::fromLatin1(id)));
        else if (text.trimmed().isEmpty())
            problem(QStringLiteral("%1 has no text").arg(QString::fromLatin1(id)));
        else
            read.Texts.insert(id, text);
    }
    return read;
}
