#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>
#include <array>

// The program's own texts beyond the language document's: hints, the panes'
// menu, the Shortcut page, the status bar's causes, message boxes. This is
// the one list of them, each an id with its English text; the translations
// are one file per interface language, resources/lang/added/<code>.tsv, with
// lines "Id<TAB>text" (tools/langdoc/README.md). tools/langdoc/programtexts.py
// reads this list, so keep to one X(Id, "text") per line. %1, %2 are filled in
// by the caller; "&" marks a menu item's mnemonic.
// clang-format off
#define PARLINO_PROGRAM_TEXTS(X) \
    X(HintOpen, "Open") \
    X(HintClear, "Clear") \
    X(HintSave, "Save") \
    X(HintCopy, "Copy To Clipboard") \
    X(HintPaste, "Paste From Clipboard") \
    X(HintPrint, "Print") \
    X(HintSwap, "Swap") \
    X(HintTranslate, "Translate") \
    X(HintHelp, "Help") \
    X(HintWithKey, "%1 (%2)") \
    X(MenuCut, "Cu&t") \
    X(MenuCopy, "&Copy") \
    X(MenuPaste, "&Paste") \
    X(MenuClear, "C&lear") \
    X(ChooseTargetLanguage, "Please choose the language to translate into.") \
    X(PairNotRemembered, "%1. The language pair will not be remembered.") \
    X(UnknownError, "Unknown error") \
    X(NoWebBrowser, "No web browser could be started. The home page is %1") \
    X(NoMailProgram, "No mail program could be started. Please write to %1") \
    X(ShortcutTab, "&Shortcut") \
    X(ShortcutLabel, "&Translate the selection from any program:") \
    X(ShortcutHint, "Press the keys; an empty field turns the shortcut off. Desktops can also bind a key to the D-Bus call %1.") \
    X(ShortcutRefused, "%1 cannot be the shortcut: %2.") \
    X(FontSizeSlider, "Font size") \
    X(PortError, "The port must be a whole number from 1 to 65535.") \
    X(AutostartNotWritten, "Unable to write to %1") \
    X(AutostartNotRemoved, "Unable to remove %1") \
    X(AutostartPathNotUtf8, "Unable to write to %1: the program's path is not valid UTF-8") \
    X(CloseWithoutSaving, "&Close Without Saving") \
    X(ShortcutDescription, "Translate the selected text with Parlino") \
    X(ShortcutNotKeys, "The shortcut \"%1\" in the settings is not a key combination Parlino can use; the shortcut is off.") \
    X(ShortcutUnusable, "The shortcut %1 cannot be used: %2; bind a key to the D-Bus call %3 in the desktop's shortcut settings instead.") \
    X(KeyNotGlobal, "this key cannot be a shortcut for every program") \
    X(KeyNeedsModifier, "without Ctrl, Alt or Meta the key would be taken from every program") \
    X(ShortcutNoX11, "the program does not run on X11") \
    X(ShortcutNoKeyGivesIt, "no key of this keyboard gives it") \
    X(ShortcutHeldElsewhere, "another program holds it") \
    X(PortalNoSessionBus, "there is no session bus to reach the desktop portal") \
    X(PortalNoShortcuts, "the desktop portal offers no global shortcuts") \
    X(PortalSessionRefused, "the desktop refused a shortcut session") \
    X(PortalSessionFailed, "the desktop could not open a shortcut session") \
    X(PortalNoSession, "the desktop portal gave no session") \
    X(PortalShortcutRefused, "the desktop refused the shortcut") \
    X(PortalShortcutFailed, "the desktop could not bind the shortcut") \
    X(TextEmpty, "The text is empty.") \
    X(TextTooLarge, "The text is larger than Parlino takes (%1 MiB).") \
    X(TextLineTooLong, "A line of the text is longer than the source pane takes (%1 characters).") \
    X(TextTooManyLines, "The text has more lines than the source pane takes (%1).") \
    X(PaneTooManyLines, "Too many lines: the text would make %1, a pane holds at most %2") \
    X(FileCannotOpen, "Cannot open \"%1\": %2") \
    X(FileCannotRead, "Cannot read \"%1\": %2") \
    X(FileCannotSave, "Cannot save \"%1\": %2") \
    X(FileNotAFile, "not a file") \
    X(FileTooLarge, "\"%1\" is too large to open: Parlino opens files of up to %2 MiB") \
    X(PrintCannotStart, "Cannot start printing on \"%1\"") \
    X(PrintFailed, "Printing on \"%1\" failed") \
    X(PrintFailedBecause, "Printing on \"%1\" failed: %2") \
    X(PrintNoDefault, "No default printer is set up") \
    X(PrintPrinterUnusable, "The printer \"%1\" cannot be used") \
    X(CauseResolve, "Could not reach %1: its name could not be resolved (no network?)") \
    X(CauseConnect, "Could not reach %1: %2") \
    X(CauseProxyResolve, "The proxy %1 could not be found") \
    X(CauseProxyConnect, "The proxy %1 did not answer") \
    X(CauseProxyRefused, "The proxy %1 refused the connection: %2") \
    X(CauseProxyAuthentication, "The proxy %1 asks for a user name and password (407)") \
    X(CauseProxyStatus, "The proxy %1 refused the connection (%2)") \
    X(CauseProxyNotProxy, "The proxy %1 did not answer as a proxy") \
    X(CauseTimedOut, "No answer within %1 s") \
    X(CauseReset, "The connection was reset before the answer was complete") \
    X(CauseClosed, "The connection was closed before the answer was complete") \
    X(CauseClosedBecause, "The connection was closed before the answer was complete: %1") \
    X(CauseStatus, "The service answered HTTP %1 %2") \
    X(CauseTls, "The secure connection to %1 failed: %2") \
    X(CauseProxyUnused, "The proxy settings are not in use: %1") \
    X(CauseNotTranslation, "The answer was not a translation") \
    X(CauseAndOffline, "%1. Offline: %2") \
    X(CauseDebianPackage, "Debian's package %1 may translate this pair.") \
    X(ProxyPortRange, "'%1' is not a valid port number (1-65535)") \
    X(OfflineNotice, "Offline translation (Apertium): %1") \
    X(InternalFailure, "The translation failed inside Parlino: %1") \
    X(InternalUnknown, "an unknown error") \
    X(OfflineNeedsSource, "Offline translation needs the source language; it cannot detect it.") \
    X(OfflineCancelled, "The offline translation was cancelled.") \
    X(OfflineNoPair, "No Apertium language pair is installed for %1 to %2.") \
    X(OfflineNotInstalled, "Apertium is not installed.") \
    X(OfflineCannotStart, "Unable to start Apertium: %1") \
    X(OfflineStopped, "Apertium stopped unexpectedly.") \
    X(OfflineTimedOut, "Apertium gave no translation within %1 seconds.") \
    X(OfflineTooLarge, "Apertium's translation is larger than %1 bytes.") \
    X(OfflineExitStatus, "Apertium ended with status %1.") \
    X(OfflineFailed, "Apertium failed: %1") \
    X(OfflineNoTranslation, "Apertium gave no translation.") \
    X(HttpLibraryMissing, "Unable to load the HTTP library: %1") \
    X(HttpCannotStart, "Unable to start the HTTP client.") \
    X(HttpCannotPrepare, "Unable to prepare the request: %1") \
    X(HttpStalled, "Nothing was sent or received for %1 ms.") \
    X(HttpCancelled, "The request was cancelled.") \
    X(HttpTooLarge, "The answer is larger than %1 bytes.") \
    X(TrayNoticeTitle, "Parlino is still running") \
    X(TrayNoticeText, "Parlino keeps running in the tray. To quit, choose “%1” in the tray icon's menu or press %2.") \
    X(AllFilesFilter, "All files (*)") \
    X(CancelButton, "Cancel") \
    X(HintCancel, "Cancel the translation") \
    X(Cancelled, "Cancelled") \
    X(Detected, "Detected: %1") \
    X(ShortcutTaken, "Parlino cannot use this shortcut: %1.") \
    X(DictionaryTab, "&Dictionary") \
    X(DictionaryCheck, "Show a dictionary card for &words") \
    X(DictionaryDidYouMean, "Did you mean:") \
    X(DictionaryDefinitions, "Definitions") \
    X(DictionaryExamples, "Examples") \
    X(DictionarySynonyms, "Synonyms")
// clang-format on

enum class ProgramTextId
{
#define PARLINO_PROGRAM_TEXT_ENUMERATOR(id, english) id,
    PARLINO_PROGRAM_TEXTS(PARLINO_PROGRAM_TEXT_ENUMERATOR)
#undef PARLINO_PROGRAM_TEXT_ENUMERATOR
};

inline constexpr std::array AllProgramTextIds{
#define PARLINO_PROGRAM_TEXT_VALUE(id, english) ProgramTextId::id,
    PARLINO_PROGRAM_TEXTS(PARLINO_PROGRAM_TEXT_VALUE)
#undef PARLINO_PROGRAM_TEXT_VALUE
};

inline constexpr int ProgramTextIdCount = static_cast<int>(AllProgramTextIds.size());

// The text in the current program-text language, or the English text where
// that language has none. Any thread.
QString ProgramText(ProgramTextId id);

// The English text, as the list has it.
QString EnglishProgramText(ProgramTextId id);

// The id as the files name it, e.g. "HintOpen".
QByteArray ProgramTextIdName(ProgramTextId id);

// Texts from other parts of the program that only come in English (the
// operating-system layer's reasons): the current language's text when one of
// the list's English texts is exactly `english`, else `english` itself.
QString ProgramTextForEnglish(const QString& english);

// Makes the texts of interface language `code` ("de", "zh-CN") current; a
// code without a file, and "en", give English. Until the first call every
// text is English, which the terminal tool keeps.
void SetProgramTextLanguage(QByteArrayView code);

// The compiled-in file of a language's texts.
QString ProgramTextsPath(QByteArrayView code);

// A language's file read: the texts by id name, and what is wrong with the
// file (a line without a tab, an unknown or repeated id, an empty text), one
// entry a line, naming the line number.
struct TProgramTextFile
{
    QHash<QByteArray, QString> Texts;
    QStringList Problems;
};

TProgramTextFile ParseProgramTexts(QByteArrayView file);
