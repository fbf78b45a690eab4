#include "app/windowlanguage.h"

#include "app/clicklabel.h"
#include "app/fittext.h"
#include "app/maincontrols.h"
#include "lang/languagefonts.h"
#include "lang/programtexts.h"
#include "lang/qttranslations.h"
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
    SetProgramTextLanguage(shown.toLatin1());
    ApplyQtTranslations(shown.toLatin1());
    ApplyInterfaceTexts(block);
    for (const LanguageItem& item : std::as_const(block)) {
        if (const std::optional<InterfaceTextId> id = InterfaceTextIdFromName(item.id))
            ApplyText(*id, item.text);
        else
            AddEntry(QString::fromLatin1(item.id), item.text);
    }
    // Between the texts and the row, which moves what follows the labels.
    FitMainWindowTexts(FUi);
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
    SetPaneLanguage(*FUi.E1, languageCode);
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
        fitLabel(FUi.labFrom, false);
        break;
    case InterfaceTextId::Target:
        fitLabel(FUi.labTo, false);
        break;
    case InterfaceTextId::Help:
        fitLabel(FUi.labHelp, true);
        break;
    case InterfaceTextId::Trans:
        FUi.btnTrans->setText(text);
        break;
    case InterfaceTextId::Open:
        FUi.miOpen->setText(text);
        break;
    case InterfaceTextId::Options:
        FUi.miOptions->setText(text);
        break;
    case InterfaceTextId::About:
        FUi.miAbout->setText(text);
        break;
    case InterfaceTextId::Close:
        FUi.miClose->setText(text);
        break;
    case InterfaceTextId::Contactus:
        FUi.miContactUs->setText(text);
        break;
    case InterfaceTextId::Visithome:
        FUi.miWebSite->setText(text);
        break;
    default:
        break;
    }
}

void TWindowLanguage::ArrangeLanguageRow()
{
    TMainControls& w = FUi;
    const int x = std::max(w.labFrom->x() + w.labFrom->width() + 10, w.labTo->x() + w.labTo->width() + 10);
    w.cmbFromLang->move(x, w.cmbFromLang->y());
    w.cmbToLang->move(x, w.cmbToLang->y());
    w.btnSwap->move(w.cmbToLang->x() + w.cmbToLang->width() + 10, w.btnSwap->y());
    w.ImgLoad->move(w.btnSwap->x() + w.btnSwap->width() + 20, w.ImgLoad->y());
    w.imgHelp->move(w.labHelp->x() - 20, w.imgHelp->y());
}

void TWindowLanguage::ClearSelectors()
{
    FUi.cmbFromLang->clear();
    FUi.cmbToLang->clear();
}

void TWindowLanguage::AddEntry(const QString& code, const QString& name)
{
    FUi.cmbFromLang->addItem(name, code);
    if (code != QLatin1String("auto"))
        FUi.cmbToLang->addItem(name, code);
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
    SelectByCode(FUi.cmbFromLang, Settings.FromLang);
    SelectByCode(FUi.cmbToLang, Settings.ToLang);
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
    if (FUi.cmbFromLang->currentIndex() < 0)
        SelectByCode(FUi.cmbFromLang, QStringLiteral("auto"));
    if (FUi.cmbToLang->currentIndex() < 0)
        SelectByCode(FUi.cmbToLang, SystemLanguageCode());
    return FUi.cmbToLang->currentIndex() >= 0;
}

void TWindowLanguage::RememberPair()
{
    Settings.FromLang = SelectedCode(FUi.cmbFromLang);
    Settings.ToLang = SelectedCode(FUi.cmbToLang);
    // Remembering the pair is a convenience: a settings file that cannot be
    // written must not stop the translation, so it is said in the status bar
    // only, with no box to answer.
    // Most translations keep the pair: the file is rewritten (locked, flushed
    // to disk twice) only when it holds another.
    try {
        WriteChangedSettings(Settings.IniPath, Settings, {TSettingKey::FromLang, TSettingKey::ToLang});
    } catch (const std::runtime_error& error) {
        FUi.Bar->showMessage(
            ProgramText(ProgramTextId::PairNotRemembered).arg(QString::fromUtf8(error.what())));
    }
}

void TWindowLanguage::Swap()
{
    const QString from = SelectedCode(FUi.cmbFromLang);
    const QString to = SelectedCode(FUi.cmbToLang);
    if (!to.isEmpty())
        SelectByCode(FUi.cmbFromLang, to);
    // The target list has no "auto": then both sides show the same language.
    if (!from.isEmpty() && from != QLatin1String("auto"))
        SelectByCode(FUi.cmbToLang, from);
}

QString TWindowLanguage::LanguageName(const QString& code) const
{
    const int index =
        FUi.cmbFromLang->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return index < 0 ? code : FUi.cmbFromLang->itemText(index);
}
