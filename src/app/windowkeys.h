#pragma once

#include <QString>

class QAction;
class QShortcut;
class QWidget;
struct TMainControls;

// The main window's keys beyond typing and Ctrl+Enter: the conventional
// shortcuts for its commands, named in the buttons' hints and the menus, the
// Help menu on F1 or Alt with its letter, and the menus' mnemonics, which
// follow the interface language.
class TWindowKeys final
{
public:
    // The window takes the keys; `ui` holds the controls they act on.
    TWindowKeys(QWidget& wnd, TMainControls& ui);

    // After the interface texts have changed.
    void LanguageApplied(const QString& languageCode);

    // The designed hint with the shortcut beside it.
    static QString HintWithKey(const QString& hint, const QString& key);

private:
    // The hints and the panes' menu in the current language.
    void ApplyTexts();

    TMainControls& FUi;
    QShortcut* FHelpLetter = nullptr;
};

// `texts` with a mnemonic each, distinct where the letters allow; an
// ampersand in a text is kept as text. A text whose letters a keyboard of the
// language cannot be expected to type as one key (Chinese, Japanese, Korean)
// gets its English item's letter in brackets, as those desktops do:
// "オプション(&O)".
QStringList WithMnemonics(const QStringList& texts, const QStringList& english, const QString& languageCode);

// A menu text as read: without its mnemonic, a bracketed one included
// ("オプション(&O)" gives "オプション").
QString WithoutMnemonic(QString text);
