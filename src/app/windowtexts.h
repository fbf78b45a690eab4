#pragma once

#include <QString>

// English texts of the main window and the Options dialog that the language
// document does not hold yet.
namespace WindowTexts {
// The button that ends a running translation, and its hint.
inline const QString Cancel = QStringLiteral("Cancel");
inline const QString CancelHint = QStringLiteral("Cancel the translation (Esc)");
// The status bar after a translation was cancelled.
inline const QString Cancelled = QStringLiteral("Cancelled");
// The status bar after a translation from "Detect language"; %1 is the
// language's name.
inline const QString Detected = QStringLiteral("Detected: %1");
// The Options dialog's Shortcut page when the shortcut in use cannot be had;
// %1 is the reason, in the words the status bar uses.
inline const QString ShortcutTaken = QStringLiteral("Parlino cannot use this shortcut: %1.");
} // namespace WindowTexts
