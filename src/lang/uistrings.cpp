#include "lang/uistrings.h"

#include "lang/servicecodes.h"

#include <QHash>

TUiStrings UiStrings;

namespace {

bool IsPosixLocale(const QLocale& locale)
{
    return locale.language() == QLocale::C || locale.language() == QLocale::AnyLanguage;
}

} // namespace

QString SystemLocaleCode(const QLocale& locale)
{
    if (IsPosixLocale(locale))
        return QStringLiteral("en-US");
    const QString territory = locale.territory() == QLocale::AnyTerritory
                                  ? QString()
                                  : QLocale::territoryToCode(locale.territory());
    return QLocale::languageToCode(locale.language()) + QLatin1Char('-') + territory;
}

QString SystemLanguageCode(const QLocale& locale)
{
    if (IsPosixLocale(locale))
        return QStringLiteral("en");
    const QString code = QLocale::languageToCode(locale.language());
    // The service still knows a few languages by their older codes.
    static const QHash<QString, QString> serviceCodes = [] {
        QHash<QString, QString> codes;
        for (const TServiceCodeRow& row : ServiceCodeRows) {
            for (const QString& locale : QString::fromLatin1(row.Locale).split(u' ', Qt::SkipEmptyParts))
                codes.insert(locale, QString::fromLatin1(row.Service));
        }
        return codes;
    }();
    return serviceCodes.value(code, code);
}

void ApplyInterfaceTexts(const LanguageBlock& block)
{
    for (const LanguageItem& item : block) {
        if (const std::optional<InterfaceTextId> id = InterfaceTextIdFromName(item.id))
            UiStrings[*id] = item.text;
    }
}
