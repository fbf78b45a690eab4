#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringList>

// Qt's own texts (the file dialog, the message boxes' buttons, key names) in
// the interface language, from Qt's catalogues (Debian's
// qt6-translations-l10n); English where none is installed.

// The catalogue names Qt may have for a Parlino interface language, best
// first: "iw" is "he", "zh-CN" "zh_CN", "no" "nb".
QStringList QtCatalogueLocales(QByteArrayView code);

// Replaces the catalogue installed by the previous call with the language's.
// Returns the file loaded, empty for none. The window keeps its
// left-to-right layout whatever the language.
QString ApplyQtTranslations(QByteArrayView code);
