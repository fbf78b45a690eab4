#include "app/frm_Main.h"

#include "app/alignlayout.h"
#include "app/artwork.h"
#include "app/busyanimation.h"
#include "app/clicklabel.h"
#include "app/frm_About.h"
#include "app/frm_Options.h"
#include "app/links.h"
#include "app/messagebox.h"
#include "app/product.h"
#include "app/trayicon.h"
#include "lang/languagefonts.h"
#include "lang/localizeoptions.h"
#include "lang/uistrings.h"
#include "panes/clipboard.h"
#include "panes/filecommands.h"
#include "panes/paneedit.h"
#include "panes/paneprint.h"
#include "panes/panes.h"
#include "settings/inifile.h"
#include "settings/settings.h"
#include "translate/fallback.h"
#include "translate/httpclient.h"
#include "translate/parse.h"
#include "translate/proxy.h"
#include "translate/translatejob.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSessionManager>
#include <QShortcut>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

TfrmMain::TfrmMain(std::unique_ptr<IHttpClient> http) : FHttp(std::move(http))
{
    if (!FHttp)
        FHttp = std::make_unique<THttpClient>();
    setObjectName(QStringLiteral("frmMain"));
    setWindowFlags(Qt::Window);
    BuildMenus();
    BuildControls();
    resize(DesignClientSize());
    setMinimumSize(MinOuterSize - FrameAllowance);
    FClipboard = std::make_unique<TClipboardExchange>(MakeSystemClipboard());
    CoolTrayIcon1 = new TTrayIcon(pmHelp, this);
    connect(CoolTrayIcon1, &TTrayIcon::Click, this, &TfrmMain::CoolTrayIcon1Click);
    connect(CoolTrayIcon1, &TTrayIcon::DblClick, this, &TfrmMain::CoolTrayIcon1DblClick);
    // A tray that goes away must not take the hidden window with it.
    connect(CoolTrayIcon1, &TTrayIcon::Lost, this, &TfrmMain::RestoreFromTray);
    CoolTrayIcon1->Show();
    FormCreate();
    // After FormCreate, which therefore runs once on every path.
    CoolTrayIcon1Startup(FShowMainForm);
}

TfrmMain::~TfrmMain()
{
    EndRunningJob();
}

void TfrmMain::EndRunningJob()
{
    if (!FJob)
        return;
    FHttp->Abort();
    FOffline->Abort();
    FJob->wait();
    // Its deleteLater may never run once the event loop has stopped.
    delete FJob.data();
}

void TfrmMain::FormCreate()
{
    FCloseToTray = true;
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            FormActivate();
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { SessionEnding(); });
    QGuiApplication::setApplicationDisplayName(ProductName);
    setWindowTitle(ProductName);
    setWindowIcon(ArtIcon(QStringLiteral("globe")));
    BarPanel0->setText(CopyrightLine);
    // The start-up code (or a test) normally decides the path before the
    // window is built.
    if (Settings.IniPath.isEmpty())
        Settings.IniPath = DefaultIniPath();
    Settings.ServiceBaseUrl = DefaultServiceBaseUrl();
    ApplyPaneFont(DefaultFontSize);
    // The keyboard way to press Translate, from anywhere in the window.
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (btnTrans->isEnabled())
                btnTrans->click();
        });
    }
    btnTrans->setToolTip(QStringLiteral("Translate (Ctrl+Enter)"));
    btnTrans->setFocus();
}

void TfrmMain::ReloadSettings()
{
    const auto applyFont = qScopeGuard([this] { ApplyPaneFont(Settings.FontSize); });
    try {
        LoadSettings();
    } catch (const std::runtime_error&) {
        // A refused file (a device, a huge file) leaves the window working on
        // the defaults; the writer never replaces such a file.
        static_cast<TParams&>(Settings) = DefaultParams();
        throw;
    }
}

void TfrmMain::ApplyPaneFont(std::int32_t fontSize)
{
    SetPaneFont(*E1, fontSize);
    SetPaneFont(*E2, fontSize);
}

void TfrmMain::FormShow()
{
    // Every step runs even when an earlier one fails (a settings file that
    // cannot be read or take the defaults must not leave the window without
    // languages or the configured proxy unused); the first error is reported.
    std::exception_ptr failure;
    const auto step = [&failure](const auto& run) {
        try {
            run();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    step([this] { ReloadSettings(); });
    step([this] { ApplyInterfaceLanguage(); });
    step([this] { ApplyProxySettings(*FHttp, Settings); });
    if (failure)
        std::rethrow_exception(failure);
}

void TfrmMain::FormActivate()
{
    // The window's and the application's activation come in one go when the
    // user switches to the program: they share one paste, run once both have
    // been delivered.
    if (FActivatePending)
        return;
    FActivatePending = true;
    QTimer::singleShot(0, this, [this] {
        FActivatePending = false;
        if (Settings.AutoPaste)
            FClipboard->AutoPaste(*E1);
    });
}

bool TfrmMain::FormCanResize(int& newWidth, int& newHeight) const
{
    // A refused proposal is dropped as a whole: the window keeps its current
    // size except for the dimensions that were too small.
    const bool narrow = newWidth < MinOuterSize.width();
    const bool low = newHeight < MinOuterSize.height();
    if (!narrow && !low)
        return true;
    const QSize current = OuterSize();
    newWidth = narrow ? MinOuterSize.width() : current.width();
    newHeight = low ? MinOuterSize.height() : current.height();
    return false;
}

void TfrmMain::SetOuterSize(int width, int height)
{
    FormCanResize(width, height);
    resize(QSize(width, height) - FrameAllowance);
}

QSize TfrmMain::OuterSize() const
{
    return size() + FrameAllowance;
}

void TfrmMain::FormResize()
{
    const int h = height() - pnlTop->height() - pnlBottom->height() - Bar->height();
    const int half = h / 2;
    pnlFrom->resize(pnlFrom->width(), half);
    pnlTo->resize(pnlTo->width(), half);
    FClientLayout->Realign();
}

bool TfrmMain::CanHideToTray() const
{
    return CoolTrayIcon1 && CoolTrayIcon1->Available();
}

bool TfrmMain::FormCloseQuery()
{
    if (!FCloseToTray || FShuttingDown || !CanHideToTray())
        return true;
    HideToTray();
    CoolTrayIcon1->Show();
    return false;
}

void TfrmMain::SessionEnding()
{
    FShuttingDown = true;
}

void TfrmMain::HideToTray()
{
    hide();
    CoolTrayIcon1->WatchForLoss(true);
}

void TfrmMain::RestoreFromTray()
{
    CoolTrayIcon1->WatchForLoss(false);
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    // Also brings forward a window that is shown but behind others.
    raise();
    activateWindow();
}

void TfrmMain::CoolTrayIcon1Startup(bool& ShowMainForm)
{
    Settings.Minimize = MinimizeAfterStartup(Settings.IniPath);
    // Without a tray a hidden window could never be reached again.
    ShowMainForm = !Settings.Minimize || !CanHideToTray();
    if (ShowMainForm) {
        E1->setFocus();
        return;
    }
    // The steps of a show, done now for the hidden window; the program starts
    // in the tray all the same and reports the failure once it runs.
    try {
        FormShow();
    } catch (const std::exception& error) {
        QTimer::singleShot(0, this,
                           [message = QString::fromUtf8(error.what())] { ShowErrorReport(message); });
    }
}

void TfrmMain::CoolTrayIcon1Click()
{
    miOpenClick();
}

void TfrmMain::CoolTrayIcon1DblClick()
{
    miOpenClick();
}

TPaneEdit* TfrmMain::Pane(int number) const
{
    return number == ResultPane ? E2 : E1;
}

void TfrmMain::ShowResultMessage(const QString& text)
{
    ::ShowResultMessage(*E2, text);
}

void TfrmMain::E1ContextPopup(TPaneEdit* pane, const QPoint& pos)
{
    // Stored at every opening, so a command acts on the pane the menu was last
    // opened on even when an earlier opening ended without a choice.
    pmTrans->setProperty("Tag", pane->PaneNumber());
    pmTrans->popup(pane->viewport()->mapToGlobal(pos));
}

void TfrmMain::btnClearClick(QObject* sender)
{
    ClearPane(*Pane(sender->property("Tag").toInt()));
}

void TfrmMain::Clear1Click()
{
    ClearPane(*Pane(pmTrans->property("Tag").toInt()));
}

void TfrmMain::Cut1Click()
{
    FClipboard->Cut(*Pane(pmTrans->property("Tag").toInt()));
}

void TfrmMain::Copy1Click()
{
    FClipboard->Copy(*Pane(pmTrans->property("Tag").toInt()));
}

void TfrmMain::Paste1Click()
{
    TPaneEdit* pane = Pane(pmTrans->property("Tag").toInt());
    FClipboard->Paste(*pane, pane->PaneNumber());
}

const QString& TfrmMain::OwnClipboardText() const
{
    return FClipboard->OwnClipboardText();
}

void TfrmMain::SetClipboard(std::unique_ptr<IClipboard> clipboard)
{
    FClipboard->SetClipboard(std::move(clipboard));
}

void TfrmMain::btnTransClick()
{
    StartTranslation();
}

void TfrmMain::btnSwapClick()
{
    const QString source = PaneText(*E1);
    const QString result = PaneText(*E2);
    ShowTextInPane(*E2, source);
    ShowTextInPane(*E1, result);

    const QString from = SelectedLanguageCode(cmbFromLang);
    const QString to = SelectedLanguageCode(cmbToLang);
    if (!to.isEmpty())
        SelectByCode(cmbFromLang, to);
    // The target list has no "auto": then both sides show the same language.
    if (!from.isEmpty() && from != QLatin1String("auto"))
        SelectByCode(cmbToLang, from);
}

void TfrmMain::ClearLanguageSelectors()
{
    cmbFromLang->clear();
    cmbToLang->clear();
}

void TfrmMain::AddLanguageEntry(const QString& code, const QString& name)
{
    cmbFromLang->addItem(name, code);
    if (code != QLatin1String("auto"))
        cmbToLang->addItem(name, code);
}

void TfrmMain::RestoreLanguageSelection()
{
    if (Settings.FromLang.isEmpty()) {
        Settings.FromLang = QStringLiteral("auto");
        FDefaultsToStore.append(TSettingKey::FromLang);
    }
    if (Settings.ToLang.isEmpty()) {
        Settings.ToLang = SystemLocaleCode();
        FDefaultsToStore.append(TSettingKey::ToLang);
    }
    SelectByCode(cmbFromLang, Settings.FromLang);
    SelectByCode(cmbToLang, Settings.ToLang);
}

void TfrmMain::SelectByCode(QComboBox* selector, const QString& code)
{
    // Codes compare exactly, letter case included; no match selects nothing.
    selector->setCurrentIndex(
        selector->findData(code, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

QString TfrmMain::SelectedLanguageCode(const QComboBox* selector)
{
    return selector->currentIndex() < 0 ? QString() : selector->currentData().toString();
}

bool TfrmMain::SelectFallbackTarget()
{
    if (cmbToLang->currentIndex() < 0)
        SelectByCode(cmbToLang, SystemLanguageCode());
    return cmbToLang->currentIndex() >= 0;
}

void TfrmMain::ApplyInterfaceLanguage()
{
    // The defaults for empty keys are stored together at the end, in one
    // write, after the window shows them: a settings file that cannot be
    // written then leaves a working window and one error report.
    FDefaultsToStore.clear();
    if (Settings.DisplayLanguageCode.isEmpty()) {
        Settings.DisplayLanguageCode = QStringLiteral("en");
        FDefaultsToStore.append(TSettingKey::DisplayLanguageCode);
    }
    ClearLanguageSelectors();
    QString shown = Settings.DisplayLanguageCode;
    LanguageBlock block = ReadLanguageBlock(shown.toLatin1());
    // A stored code without a block (a hand edit, a language since removed)
    // shows English for this run; the stored value stays for the user to fix.
    if (block.isEmpty()) {
        shown = QStringLiteral("en");
        block = ReadLanguageBlock("en");
    }
    // Before the texts, so that the labels fit them in the right font.
    ApplyInterfaceFonts(shown);
    for (const LanguageItem& item : std::as_const(block)) {
        if (const std::optional<InterfaceTextId> id = InterfaceTextIdFromName(item.id))
            ApplyInterfaceText(*id, item.text);
        else
            AddLanguageEntry(QString::fromLatin1(item.id), item.text);
    }
    ArrangeLanguageRow();
    RestoreLanguageSelection();
    const QList<TSettingKey> defaults = std::exchange(FDefaultsToStore, {});
    WriteSettings(Settings.IniPath, Settings, std::span<const TSettingKey>(defaults));
}

void TfrmMain::ApplyInterfaceFonts(const QString& languageCode)
{
    SetInterfaceFontLanguage(languageCode);
    setFont(WithLanguageFonts(font(), languageCode));
    SetPaneLanguage(*E1, languageCode);
}

void TfrmMain::ApplyInterfaceText(InterfaceTextId id, const QString& text)
{
    UiStrings[id] = text;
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
        fitLabel(labFrom, false);
        break;
    case InterfaceTextId::Target:
        fitLabel(labTo, false);
        break;
    case InterfaceTextId::Help:
        fitLabel(labHelp, true);
        break;
    case InterfaceTextId::Trans:
        btnTrans->setText(text);
        break;
    case InterfaceTextId::Open:
        miOpen->setText(text);
        break;
    case InterfaceTextId::Options:
        miOptions->setText(text);
        break;
    case InterfaceTextId::About:
        miAbout->setText(text);
        break;
    case InterfaceTextId::Close:
        miClose->setText(text);
        break;
    case InterfaceTextId::Contactus:
        miContactUs->setText(text);
        break;
    case InterfaceTextId::Visithome:
        miWebSite->setText(text);
        break;
    default:
        break;
    }
}

void TfrmMain::ArrangeLanguageRow()
{
    const int x = std::max(labFrom->x() + labFrom->width() + 10, labTo->x() + labTo->width() + 10);
    cmbFromLang->move(x, cmbFromLang->y());
    cmbToLang->move(x, cmbToLang->y());
    btnSwap->move(cmbToLang->x() + cmbToLang->width() + 10, btnSwap->y());
    ImgLoad->move(btnSwap->x() + btnSwap->width() + 20, ImgLoad->y());
    imgHelp->move(labHelp->x() - 20, imgHelp->y());
}

void TfrmMain::StartTranslation()
{
    // A stored code that names no language leaves a selector empty: detect
    // the source, and take the system language as the target if there is one.
    if (cmbFromLang->currentIndex() < 0)
        SelectByCode(cmbFromLang, QStringLiteral("auto"));
    if (!SelectFallbackTarget()) {
        ShowResultMessage(QStringLiteral("Please choose the language to translate into."));
        cmbToLang->setFocus();
        return;
    }

    Settings.FromLang = SelectedLanguageCode(cmbFromLang);
    Settings.ToLang = SelectedLanguageCode(cmbToLang);
    RememberLanguagePair();

    FSourceText = SelectedPaneText(*E1);
    if (FSourceText.isEmpty())
        FSourceText = PaneText(*E1);
    if (FSourceText.isEmpty())
        return;

    SetPaneLanguage(*E2, Settings.ToLang);
    ShowResultMessage(UiStrings[InterfaceTextId::Pleasewait]);
    FHttp->PrepareRequestHeaders();
    FBusy->Start(QStringLiteral("fountain"));
    btnTrans->setEnabled(false);
    ResultBuffer = std::make_unique<QByteArray>();
    FOfflineOutcome = std::make_unique<TOfflineFallback>();
    FOfflineOutcome->Engine = Settings.OfflineFallback ? FOffline.get() : nullptr;
    FJob = new TMyThread(this, FHttp.get(), FSourceText, Settings.FromLang, Settings.ToLang,
                         ResultBuffer.get(), Settings.ServiceBaseUrl, FOfflineOutcome.get());
}

void TfrmMain::RememberLanguagePair()
{
    // Remembering the pair is a convenience: a settings file that cannot be
    // written must not stop the translation. Said once per run, in the status
    // bar, so it does not nag at every press.
    try {
        WriteSettings(Settings.IniPath, Settings, {TSettingKey::FromLang, TSettingKey::ToLang});
    } catch (const std::runtime_error& error) {
        if (!FPairWriteReported) {
            FPairWriteReported = true;
            Bar->showMessage(QString::fromUtf8(error.what()) +
                             QStringLiteral(". The language pair will not be remembered."));
        }
    }
}

void TfrmMain::EndJobOnWindow()
{
    btnTrans->setEnabled(true);
    FBusy->Stop();
}

TParseResult TfrmMain::TakeResult()
{
    const std::unique_ptr<QByteArray> buffer = std::move(ResultBuffer);
    const std::unique_ptr<TOfflineFallback> offline = std::move(FOfflineOutcome);
    // The note on an earlier offline result must not stay beside this one.
    if (Bar->currentMessage().startsWith(OfflineNotice(QString())))
        Bar->clearMessage();
    if (buffer && offline && offline->Used) {
        Bar->showMessage(OfflineNotice(offline->Reason));
        return TParseResult{DecodeResultBuffer(*buffer), QString()};
    }
    // The same as decoding the bytes first, without the round trip.
    return ParseTranslationBytes(buffer ? *buffer : QByteArray());
}

void TfrmMain::WMTranslateDone()
{
    TParseResult result;
    {
        // Whatever showing the outcome does, the window is ready again.
        const auto end = qScopeGuard([this] { EndJobOnWindow(); });
        result = TakeResult();
        if (!result.Error.isEmpty())
            ShowResultMessage(result.Error);
        else
            ShowTextInPane(*E2, result.Translation);
    }
    AutoCopyResult(result.Translation);
    E2->setFocus();
}

void TfrmMain::WMTranslateFailed()
{
    {
        const auto end = qScopeGuard([this] { EndJobOnWindow(); });
        ShowResultMessage(TakeResult().Error);
    }
    E2->setFocus();
}

void TfrmMain::AutoCopyResult(const QString& translation)
{
    if (Settings.AutoCopy)
        FClipboard->AutoCopy(translation);
}

void TfrmMain::btnOpenClick()
{
    OpenCommand(*E1, this);
}

void TfrmMain::btnSaveClick(QObject* sender)
{
    SaveCommand(*Pane(sender->property("Tag").toInt()), this);
}

void TfrmMain::btnCopyClick(QObject* sender)
{
    FClipboard->Copy(*Pane(sender->property("Tag").toInt()));
}

void TfrmMain::btnPasteClick(QObject* sender)
{
    TPaneEdit* pane = Pane(sender->property("Tag").toInt());
    FClipboard->Paste(*pane, pane->PaneNumber());
}

void TfrmMain::btnPrintClick()
{
    // Always the result pane, even when it is empty and the source is not.
    PrintOnDefaultPrinter(*E2);
}

void TfrmMain::labHelpClick(QWidget* sender)
{
    // The tray menu's Open and Close make no sense below the Help link.
    const QList<QAction*> trayOnly{miOpen, N5, N4, miClose};
    for (QAction* action : trayOnly)
        action->setVisible(false);
    // Back for the tray menu also when the menu fails to open.
    const auto restore = qScopeGuard([&trayOnly] {
        for (QAction* action : trayOnly)
            action->setVisible(true);
    });
    const QPoint below = sender->mapToGlobal(QPoint(0, sender->height() + 4));
    // Right-aligned: the menu's top right corner lies at the point.
    pmHelp->exec(below - QPoint(pmHelp->sizeHint().width(), 0));
}

void TfrmMain::miOpenClick()
{
    RestoreFromTray();
    E1->setFocus();
}

void TfrmMain::miOptionsClick()
{
    // The tray menu still reaches here while the dialog is open.
    if (auto* open = findChild<TfrmOptions*>(QString(), Qt::FindDirectChildrenOnly)) {
        open->raise();
        open->activateWindow();
        return;
    }
    {
        // A finished translation still reaches the window while it is open.
        const QPointer<TfrmOptions> frmOptions = new TfrmOptions(this);
        const auto destroy = qScopeGuard([&frmOptions] { delete frmOptions.data(); });
        LocalizeOptionsDialog(frmOptions);
        frmOptions->exec();
    }
    // In this order; a port that is no number stops before the language.
    try {
        ReloadSettings();
        ApplyProxySettings(*FHttp, Settings);
        ApplyInterfaceLanguage();
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    }
}

void TfrmMain::miWebSiteClick()
{
    OpenHomePage();
}

void TfrmMain::miContactUsClick()
{
    OpenSupportMail();
}

void TfrmMain::miAboutClick()
{
    TfrmAbout frmAbout(this);
    frmAbout.exec();
}

void TfrmMain::miCloseClick()
{
    FCloseToTray = false;
    close();
}

bool TfrmMain::event(QEvent* event)
{
    if (event->type() == WM_TRANSLATE_DONE) {
        WMTranslateDone();
        return true;
    }
    if (event->type() == WM_TRANSLATE_FAILED) {
        WMTranslateFailed();
        return true;
    }
    // The activation that follows the close of one of the program's own
    // modal dialogs is no return to the program; pasting there would also
    // bring a failed paste's error box back for ever.
    if (event->type() == QEvent::WindowUnblocked)
        FBackFromDialog = true;
    if (event->type() == QEvent::WindowActivate && !std::exchange(FBackFromDialog, false))
        FormActivate();
    return TfrmRoot::event(event);
}

void TfrmMain::showEvent(QShowEvent* event)
{
    TfrmRoot::showEvent(event);
    // A window coming back from minimized is not a new show.
    if (event->spontaneous())
        return;
    // An error here is reported and the window is shown all the same.
    try {
        FormShow();
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    }
    emit Shown();
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    if (FormCloseQuery()) {
        event->accept();
        emit Closed();
    } else {
        event->ignore();
    }
}

void TfrmMain::changeEvent(QEvent* event)
{
    TfrmRoot::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || !isMinimized() || !CanHideToTray())
        return;
    // Hidden once the minimize itself is done: window managers lose track of
    // a window unmapped in the middle of it. Without a tray it stays minimized.
    QTimer::singleShot(0, this, [this] {
        if (isMinimized() && isVisible() && CanHideToTray())
            HideToTray();
    });
}

void TfrmMain::resizeEvent(QResizeEvent* event)
{
    TfrmRoot::resizeEvent(event);
    FormResize();
}

void TfrmMain::keyPressEvent(QKeyEvent* event)
{
    // A dialog would click its default button here; a focused Translate
    // button still takes Return itself.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->ignore();
        return;
    }
    TfrmRoot::keyPressEvent(event);
}
