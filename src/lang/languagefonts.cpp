#include "lang/languagefonts.h"

#include <QLocale>

namespace {

QString& CurrentInterfaceLanguage()
{
    static QString code = QStringLiteral("en");
    return code;
}

} // namespace

QStringList HanFontFamilies(const QString& languageCode)
{
    // The Noto CJK families that fonts-noto-cjk installs, one per regional form.
    if (languageCode == QLatin1String("zh-CN"))
        return {QStringLiteral("Noto Sans CJK SC")};
    if (languageCode == QLatin1String("zh-TW"))
        return {QStringLiteral("Noto Sans CJK TC")};
    if (languageCode == QLatin1String("ja"))
        return {QStringLiteral("Noto Sans CJK JP")};
    if (languageCode == QLatin1String("ko"))
        return {QStringLiteral("Noto Sans CJK KR")};
    return {};
}

QFont WithLanguageFonts(const QFont& font, const QString& languageCode)
{
    QFont out = font;
    out.setFamilies(QStringList{font.family()} + HanFontFamilies(languageCode));
    return out;
}

void SetInterfaceFontLanguage(const QString& languageCode)
{
    CurrentInterfaceLanguage() = languageCode;
    // Qt's own fallback for Han text also looks at the default locale.
    if (languageCode == QLatin1String("zh-CN"))
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedHanScript, QLocale::China));
    else if (languageCode == QLatin1String("zh-TW"))
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::TraditionalHanScript, QLocale::Taiwan));
    else
        QLocale::setDefault(QLocale::system());
}

QString InterfaceFontLanguage()
{
    return CurrentInterfaceLanguage();
}
