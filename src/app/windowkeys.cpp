#include "app/windowkeys.h"

#include "app/clicklabel.h"
#include "app/maincontrols.h"
#include "lang/programtexts.h"
#include "panes/paneedit.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QShortcut>
#include <QToolButton>
#include <utility>

namespace {

const QString Open = QStringLiteral("Ctrl+O");
const QString Save = QStringLiteral("Ctrl+S");
const QString Print = QStringLiteral("Ctrl+P");
// As the web translator has it.
const QString Swap = QStringLiteral("Ctrl+Shift+S");
const QString Options = QStringLiteral("Ctrl+,");
// Ends the program, as the tray menu's Close does.
const QString Quit = QStringLiteral("Ctrl+Q");
const QString Help = QStringLiteral("F1");
// Pressed in the window itself (TfrmMain); named in the Translate button's hint.
const QString TranslateKey = QStringLiteral("Ctrl+Enter");

QShortcut* AddShortcut(QWidget& wnd, const QString& key, auto run)
{
    auto* shortcut = new QShortcut(QKeySequence(key, QKeySequence::PortableText), &wnd);
    QObject::connect(shortcut, &QShortcut::activated, &wnd, run);
    return shortcut;
}

bool UsesBracketMnemonics(const QString& languageCode)
{
    return languageCode == QLatin1String("ja") || languageCode.startsWith(QLatin1String("zh")) ||
           languageCode == QLatin1String("ko");
}

// The first letter or digit not yet taken, as an index into `text`; -1 when
// none is left.
qsizetype FreeLetter(const QString& text, const QSet<QString>& taken)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isLetterOrNumber() && !c.isSurrogate() && !taken.contains(QString(c).toCaseFolded()))
            return i;
    }
    return -1;
}

} // namespace

QString WithoutMnemonic(QString text)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(&.\\)$"));
    text.remove(bracketed);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        out += text.at(i);
    }
    return out;
}

QStringList WithMnemonics(const QStringList& texts, const QStringList& english, const QString& languageCode)
{
    const bool brackets = UsesBracketMnemonics(languageCode);
    QSet<QString> taken;
    QStringList out;
    for (qsizetype n = 0; n < texts.size(); ++n) {
        const QString text = texts.at(n);
        QString escaped = text;
        escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
        const QString source = brackets ? english.value(n) : text;
        const qsizetype at = FreeLetter(source, taken);
        if (at < 0) {
            out << escaped;
            continue;
        }
        const QChar letter = source.at(at);
        taken.insert(QString(letter).toCaseFolded());
        if (brackets) {
            out << escaped + QStringLiteral("(&") + letter.toUpper() + QLatin1Char(')');
        } else {
            // The same letter's place in the escaped text.
            const qsizetype before = text.left(at).count(QLatin1Char('&'));
            out << escaped.insert(at + before, QLatin1Char('&'));
        }
    }
    return out;
}

QString TWindowKeys::HintWithKey(const QString& hint, const QString& key)
{
    const QString shown = QKeySequence(key, QKeySequence::PortableText).toString(QKeySequence::NativeText);
    return ProgramText(ProgramTextId::HintWithKey).arg(hint, shown);
}

TWindowKeys::TWindowKeys(QWidget& wnd, TMainControls& ui) : FUi(ui)
{
    const struct
    {
        QToolButton* Button;
        const QString& Key;
    } buttons[] = {{ui.btnOpen, Open}, {ui.btnSave2, Save}, {ui.btnPrint, Print}, {ui.btnSwap, Swap}};
    for (const auto& [button, key] : buttons)
        AddShortcut(wnd, key, [button] { button->click(); });
    // The menu shows the key beside its item; the window takes it while the
    // menu is closed.
    for (const auto& [action, key] : {std::pair{ui.miOptions, Options}, std::pair{ui.miClose, Quit}}) {
        action->setShortcut(QKeySequence(key, QKeySequence::PortableText));
        action->setShortcutContext(Qt::WindowShortcut);
        wnd.addAction(action);
    }
    AddShortcut(wnd, Help, [&ui] { emit ui.labHelp->Clicked(); });
    FHelpLetter = AddShortcut(wnd, QString(), [&ui] { emit ui.labHelp->Clicked(); });
    ApplyTexts();
    // The panes' menu from the keyboard, where the Menu key is missing.
    for (TPaneEdit* pane : {ui.E1, ui.E2}) {
        auto* menuKey = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), pane);
        menuKey->setContext(Qt::WidgetShortcut);
        QObject::connect(menuKey, &QShortcut::activated, pane,
                         [pane] { emit pane->customContextMenuRequested(pane->cursorRect().bottomLeft()); });
    }
}

void TWindowKeys::ApplyTexts()
{
    using enum ProgramTextId;
    // The hints name the key of the buttons that have one.
    const struct
    {
        QWidget* Control;
        ProgramTextId Hint;
        const QString* Key;
    } hints[] = {
        {FUi.btnOpen, HintOpen, &Open},      {FUi.btnClear, HintClear, nullptr},
        {FUi.btnSave, HintSave, nullptr},    {FUi.btnCopy, HintCopy, nullptr},
        {FUi.btnPaste, HintPaste, nullptr},  {FUi.btnClear2, HintClear, nullptr},
        {FUi.btnSave2, HintSave, &Save},     {FUi.btnCopy2, HintCopy, nullptr},
        {FUi.btnPaste2, HintPaste, nullptr}, {FUi.btnPrint, HintPrint, &Print},
        {FUi.btnSwap, HintSwap, &Swap},      {FUi.btnTrans, HintTranslate, &TranslateKey},
        {FUi.labHelp, HintHelp, &Help},
    };
    for (const auto& [control, hint, key] : hints)
        control->setToolTip(key ? TWindowKeys::HintWithKey(ProgramText(hint), *key) : ProgramText(hint));
    // The panes' menu: the usual letters in English, the translation's own
    // elsewhere.
    FUi.Cut1->setText(ProgramText(MenuCut));
    FUi.Copy1->setText(ProgramText(MenuCopy));
    FUi.Paste1->setText(ProgramText(MenuPaste));
    FUi.Clear1->setText(ProgramText(MenuClear));
}

void TWindowKeys::LanguageApplied(const QString& languageCode)
{
    ApplyTexts();
    const QList<QAction*> help{FUi.miOpen,      FUi.miOptions, FUi.miWebSite,
                               FUi.miContactUs, FUi.miAbout,   FUi.miClose};
    const QStringList helpEnglish{QStringLiteral("Open"),       QStringLiteral("Options"),
                                  QStringLiteral("Visit Home"), QStringLiteral("Contact Us"),
                                  QStringLiteral("About"),      QStringLiteral("Close")};
    QStringList texts;
    for (const QAction* action : help)
        texts << WithoutMnemonic(action->text());
    const QStringList marked = WithMnemonics(texts, helpEnglish, languageCode);
    for (qsizetype i = 0; i < help.size(); ++i)
        help.at(i)->setText(marked.at(i));
    // Alt with the first letter of the Help link opens its menu.
    const QString label = UsesBracketMnemonics(languageCode) ? QStringLiteral("Help") : FUi.labHelp->text();
    const qsizetype at = FreeLetter(label, {});
    const QString letter = at < 0 ? QString() : label.mid(at, 1).toUpper();
    FHelpLetter->setKey(letter.isEmpty() ? QKeySequence() : QKeySequence(QStringLiteral("Alt+") + letter));
}
