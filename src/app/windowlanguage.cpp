#include "app/windowlanguage.h"

#include "app/clicklabel.h"
#include "app/fittext.h"
#include "app/frm_Main.h"
#include "lang/languagefonts.h"
#include "lang/uistrings.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "settings/inifile.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <algorithm>
#include <span>
#include <stdexcept>
#include <utility>

QString TWindowLanguage::Apply()
{
    // The defaults for empty keys are stored together at the end, in one
    // write, after the window shows them: a settings file that cannot be
    // written then leaves a working window and one error report.
    FDefaultsToStore.clear();
    if (Settings.DisplayLanguageCode.isEmpty()) {
        Settings.DisplayLanguageCode = QStringLiteral("en");
        FDefaultsToStore.append(TSettingKey::DisplayLanguageCode);
    }
    ClearSelectors();
    QString shown = Settings.DisplayLanguageCode;
    LanguageBlock block = ReadLanguageBlock(shown.toLatin1());
    // A stored code without a block (a hand edit, a language since removed)
    // shows English for this run; the stored value stays for the user to fix.
    if (block.isEmpty()) {
        shown = QStringLiteral("en");
        block = ReadLanguageBlock("en");
    }
    // Before the texts, so that the labels fit them in the right font.
    ApplyFonts(shown);
    ApplyInterfaceTexts(block);
    for (const LanguageItem& item : std::as_const(block)) {
        if (const std::optional<InterfaceTextId> id = InterfaceTextIdFromName(item.id))
            ApplyText(*id, item.text);
        else
            AddEntry(QString::fromLatin1(item.id), item.text);
    }
    // Between the texts and the row, which moves what follows the labels.
    FitMainWindowTexts(FWnd);
    ArrangeLanguageRow();
    RestoreSelection();
    const QList<TSettingKey> defaults = std::exchange(FDefaultsToStore, {});
    WriteSettings(Settings.IniPath, Settings, std::span<const TSettingKey>(defaults));
    return shown;
}

void TWindowLanguage::ApplyFonts(const QString& languageCode)
{
    SetInterfaceFontLanguage(languageCode);
    FWnd.setFont(WithLanguageFonts(FWnd.font(), languageCode));
    SetPaneLanguage(*FWnd.E1, languageCode);
}

void TWindowLanguage::ApplyText(InterfaceTextId id, const QString& text)
{
    // The language-row labels take the width of their text; the Help label
    // grows to the left from its right edge.
    auto fitLabel = [&text](QLabel* label, bool keepRight) {
        label->setText(text);
        const int width = label->sizeHint().width();
        QRect g = label->geometry();
        if (keepRight)
            g.setLeft(g.right() + 1 - width);
        else
            g.setWidth(width);
        label->setGeometry(g);
    };
    switch (id) {
    case InterfaceTextId::Source:
        fitLabel(FWnd.labFrom, false);
        break;
    case InterfaceTextId::Target:
        fitLabel(FWnd.labTo, false);
        break;
    case InterfaceTextId::Help:
        fitLabel(FWnd.labHelp, true);
        break;
    case InterfaceTextId::Trans:
        FWnd.btnTrans->setText(text);
        break;
    case InterfaceTextId::Open:
        FWnd.miOpen->setText(text);
        break;
    case InterfaceTextId::Options:
        FWnd.miOptions->setText(text);
        break;
    case InterfaceTextId::About:
        FWnd.miAbout->setText(text);
        break;
    case InterfaceTextId::Close:
        FWnd.miClose->setText(text);
        break;
    case InterfaceTextId::Contactus:
        FWnd.miContactUs->setText(text);
        break;
    case InterfaceTextId::Visithome:
        FWnd.miWebSite->setText(text);
        break;
    default:
        break;
    }
}

void TWindowLanguage::ArrangeLanguageRow()
{
    TfrmMain& w = FWnd;
    const int x = std::max(w.labFrom->x() + w.labFrom->width() + 10, w.labTo->x() + w.labTo->width() + 10);
    w.cmbFromLang->move(x, w.cmbFromLang->y());
    w.cmbToLang->move(x, w.cmbToLang->y());
    w.btnSwap->move(w.cmbToLang->x() + w.cmbToLang->width() + 10, w.btnSwap->y());
    w.ImgLoad->move(w.btnSwap->x() + w.btnSwap->width() + 20, w.ImgLoad->y());
    w.imgHelp->move(w.labHelp->x() - 20, w.imgHelp->y());
}

void TWindowLanguage::ClearSelectors()
{
    FWnd.cmbFromLang->clear();
    FWnd.cmbToLang->clear();
}

void TWindowLanguage::AddEntry(const QString& code, const QString& name)
{
    FWnd.cmbFromLang->addItem(name, code);
    if (code != QLatin1String("auto"))
        FWnd.cmbToLang->addItem(name, code);
}

void TWindowLanguage::RestoreSelection()
{
    if (Settings.FromLang.isEmpty()) {
        Settings.FromLang = QStringLiteral("auto");
        FDefaultsToStore.append(TSettingKey::FromLang);
    }
    if (Settings.ToLang.isEmpty()) {
        Settings.ToLang = SystemLocaleCode();
        FDefaultsToStore.append(TSettingKey::ToLang);
    }
    SelectByCode(FWnd.cmbFromLang, Settings.FromLang);
    SelectByCode(FWnd.cmbToLang, Settings.ToLang);
}

void TWindowLanguage::SelectByCode(QComboBox* selector, const QString& code)
{
    // Codes compare exactly, letter case included; no match selects nothing.
    selector->setCurrentIndex(
        selector->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TWindowLanguage::SelectedCode(const QComboBox* selector)
{
    return selector->currentIndex() < 0 ? QString() : selector->currentData().toString();
}

bool TWindowLanguage::CompletePair()
{
    // A stored code that names no language leaves a selector empty.
    if (FWnd.cmbFromLang->currentIndex() < 0)
        SelectByCode(FWnd.cmbFromLang, QStringLiteral("auto"));
    if (FWnd.cmbToLang->currentIndex() < 0)
        SelectByCode(FWnd.cmbToLang, SystemLanguageCode());
    return FWnd.cmbToLang->currentIndex() >= 0;
}

void TWindowLanguage::RememberPair()
{
    Settings.FromLang = SelectedCode(FWnd.cmbFromLang);
    Settings.ToLang = SelectedCode(FWnd.cmbToLang);
    // Remembering the pair is a convenience: a settings file that cannot be
    // written must not stop the translation, so it is said in the status bar
    // only, with no box to answer.
    try {
        WriteSettings(Settings.IniPath, Settings, {TSettingKey::FromLang, TSettingKey::ToLang});
    } catch (const std::runtime_error& error) {
        FWnd.Bar->showMessage(QString::fromUtf8(error.what()) +
                              QStringLiteral(". The language pair will not be remembered."));
    }
}

void TWindowLanguage::Swap()
{
    const QString from = SelectedCode(FWnd.cmbFromLang);
    const QString to = SelectedCode(FWnd.cmbToLang);
    if (!to.isEmpty())
        SelectByCode(FWnd.cmbFromLang, to);
    // The target list has no "auto": then both sides show the same language.
    if (!from.isEmpty() && from != QLatin1String("auto"))
        SelectByCode(FWnd.cmbToLang, from);
}
