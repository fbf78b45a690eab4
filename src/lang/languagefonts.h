#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// Han characters look different in Simplified Chinese, Traditional Chinese,
// Japanese and Korean, and fontconfig's fallback picks one form for all of
// them by the system locale. Text known to be in one of these languages names
// the matching font ahead of the fallback, so Chinese readers see Chinese
// glyph shapes.
QStringList HanFontFamilies(const QString& languageCode);

// `font` with the families of `languageCode` behind its own family; other
// languages leave it as it is.
QFont WithLanguageFonts(const QFont& font, const QString& languageCode);

// The interface language the fonts of new windows follow ("en" at first).
void SetInterfaceFontLanguage(const QString& languageCode);
QString InterfaceFontLanguage();
