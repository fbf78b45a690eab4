#pragma once

#include <QString>

// The program's own English texts that came with the tray notice and the
// file dialogs, kept together so that they move as one into the translated
// texts.
namespace AddedTexts {

// The desktop notification shown the first time closing the window leaves
// Parlino running in the tray: %1 is the tray menu's item that quits, as the
// menu shows it, %2 the key that quits.
inline const QString TrayNoticeTitle = QStringLiteral("Parlino is still running");
inline const QString TrayNoticeText = QStringLiteral(
    "Parlino keeps running in the tray. To quit, choose \u201C%1\u201D in the tray icon's menu or press %2.");

// The file dialogs' filter that shows every file, offered after the designed
// ones.
inline const QString AllFilesFilter = QStringLiteral("All files (*)");

} // namespace AddedTexts
