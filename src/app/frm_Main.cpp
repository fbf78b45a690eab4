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
#include "app/resulthold.h"
#include "app/swapundo.h"
#include "app/translationrun.h"
#include "app/trayicon.h"
#include "app/windowcancel.h"
#include "app/windowdictionary.h"
#include "app/windowkeys.h"
#include "app/windowlanguage.h"
#include "app/windowsize.h"
#include "app/windowtray.h"
#include "lang/localizeoptions.h"
#include "lang/programtexts.h"
#include "lang/uistrings.h"
#include "panes/clipboard.h"
#include "panes/filecommands.h"
#include "panes/paneedit.h"
#include "panes/paneprint.h"
#include "panes/panes.h"
#include "settings/settings.h"
#include "translate/httpclient.h"
#include "translate/outcome.h"
#include "translate/proxy.h"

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
    FLanguage = std::make_unique<TWindowLanguage>(*this, FUi);
    FRun = std::make_unique<TTranslationRun>(this, *FHttp);
    FResultHold = std::make_unique<TResultHold>(*FUi.E2);
    FCancel = std::make_unique<TWindowCancel>(*this, FUi, Reported([this] { btnCancelClick(); }));
    FSwapUndo = std::make_unique<TSwapUndo>(FUi);
    FDictionary = std::make_unique<TWindowDictionary>(FUi, *FHttp,
                                                      [this](const QString& text) { TranslateText(text); });
    FUi.CoolTrayIcon1 = new TTrayIcon(FUi.pmHelp, this);
    FTray = std::make_unique<TWindowTray>(*this, *FUi.CoolTrayIcon1, *FUi.miClose);
    connect(FUi.CoolTrayIcon1, &TTrayIcon::Click, this, &TfrmMain::CoolTrayIcon1Click);
    connect(FUi.CoolTrayIcon1, &TTrayIcon::DblClick, this, &TfrmMain::CoolTrayIcon1DblClick);
    // A tray that goes away must not take the hidden window with it.
    connect(FUi.CoolTrayIcon1, &TTrayIcon::Lost, this, &TfrmMain::RestoreFromTray);
    FUi.CoolTrayIcon1->Show();
    FormCreate();
    // After FormCreate, which therefore runs once on every path.
    CoolTrayIcon1Startup(FShowMainForm);
    // Where the window was last time, from the settings just read.
    if ((new TWindowPlace(*this, FrameAllowance))->Restore())
        KeepPlace();
}

TfrmMain::~TfrmMain() = default;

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
    FUi.BarPanel0->setText(CopyrightLine);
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
            if (!Translating())
                btnTransClick();
        });
    }
    FKeys = std::make_unique<TWindowKeys>(*this, FUi);
    FUi.btnTrans->setFocus();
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
    SetPaneFont(*FUi.E1, fontSize);
    SetPaneFont(*FUi.E2, fontSize);
}

void TfrmMain::ApplyProxy()
{
    FProxyProblem.clear();
    try {
        ApplyProxySettings(*FHttp, Settings);
    } catch (const std::runtime_error& error) {
        FProxyProblem = QString::fromUtf8(error.what());
        throw;
    }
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
    // Read while the window was built, for the first show.
    const std::optional<TSettingsRead> read = std::exchange(FSettingsRead, std::nullopt);
    if (!read || read->Path != Settings.IniPath || read->Stamp != FileStamp(Settings.IniPath))
        step([this] { ReloadSettings(); });
    step([this] { ApplyInterfaceLanguage(); });
    step([this] { ApplyProxy(); });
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
    QTimer::singleShot(0, this, Reported([this] {
                           FActivatePending = false;
                           if (Settings.AutoPaste)
                               FClipboard->AutoPaste(*FUi.E1);
                       }));
}

bool TfrmMain::FormCanResize(int& newWidth, int& newHeight) const
{
    return FitOuterSize(MinOuterSize, OuterSize(), newWidth, newHeight);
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
    const int half = HalfHeight(height(), FUi.pnlTop->height(), FUi.pnlBottom->height(), FUi.Bar->height());
    FUi.pnlFrom->resize(FUi.pnlFrom->width(), half);
    FUi.pnlTo->resize(FUi.pnlTo->width(), half);
    FClientLayout->Realign();
}

bool TfrmMain::FormCloseQuery()
{
    return FTray->CloseQuery(FCloseToTray, FShuttingDown);
}

void TfrmMain::SessionEnding()
{
    FShuttingDown = true;
}

void TfrmMain::RestoreFromTray()
{
    FTray->Restore();
}

void TfrmMain::CoolTrayIcon1Startup(bool& ShowMainForm)
{
    // The whole file is read here once; the first show uses what was read.
    // A file that cannot be read leaves the window to show, and its own
    // reading then reports the fault.
    try {
        const TSettingsRead read{Settings.IniPath, FileStamp(Settings.IniPath)};
        ReloadSettings();
        FSettingsRead = read;
    } catch (const std::exception&) {
        Settings.Minimize = false;
    }
    // Without a tray a hidden window could never be reached again.
    ShowMainForm = !Settings.Minimize || !FTray->CanHide();
    if (ShowMainForm) {
        FUi.E1->setFocus();
        return;
    }
    FTray->StartHidden();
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
    return number == ResultPane ? FUi.E2 : FUi.E1;
}

void TfrmMain::ShowResultMessage(const QString& text)
{
    ::ShowResultMessage(*FUi.E2, text);
}

void TfrmMain::E1ContextPopup(TPaneEdit* pane, const QPoint& pos)
{
    // Stored at every opening, so a command acts on the pane the menu was last
    // opened on even when an earlier opening ended without a choice.
    FUi.pmTrans->setProperty("Tag", pane->PaneNumber());
    FUi.pmTrans->popup(pane->viewport()->mapToGlobal(pos));
}

void TfrmMain::btnClearClick(QObject* sender)
{
    ClearPane(*Pane(sender->property("Tag").toInt()));
}

void TfrmMain::Clear1Click()
{
    ClearPane(*Pane(FUi.pmTrans->property("Tag").toInt()));
}

void TfrmMain::Cut1Click()
{
    FClipboard->Cut(*Pane(FUi.pmTrans->property("Tag").toInt()));
}

void TfrmMain::Copy1Click()
{
    FClipboard->Copy(*Pane(FUi.pmTrans->property("Tag").toInt()));
}

void TfrmMain::Paste1Click()
{
    TPaneEdit* pane = Pane(FUi.pmTrans->property("Tag").toInt());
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
    StartTranslation(SourcePaneText());
}

void TfrmMain::btnSwapClick()
{
    // One step of undo for both panes and both languages.
    FSwapUndo->Swap([this] {
        const QString source = PaneText(*FUi.E1);
        const QString result = PaneText(*FUi.E2);
        ShowTextInPane(*FUi.E2, source);
        ShowTextInPane(*FUi.E1, result);
        FLanguage->Swap();
    });
}

void TfrmMain::btnCancelClick()
{
    if (!FRun->Cancel())
        return;
    // Text from outside that waited for this job stays in the source pane
    // for Translate; the user asked for no translation now.
    FWaitingText.reset();
    FResultHold->Release();
    FDictionary->Hide();
    EndJobOnWindow();
    FUi.Bar->showMessage(ProgramText(ProgramTextId::Cancelled));
    FUi.btnTrans->setFocus();
}

void TfrmMain::SelectByCode(QComboBox* selector, const QString& code)
{
    TWindowLanguage::SelectByCode(selector, code);
}

QString TfrmMain::SelectedLanguageCode(const QComboBox* selector)
{
    return TWindowLanguage::SelectedCode(selector);
}

void TfrmMain::ApplyInterfaceLanguage()
{
    const QString shown = FLanguage->Apply();
    FKeys->LanguageApplied(shown);
    FDictionary->SetInterfaceLanguage(shown);
    if (FCancel)
        FCancel->ApplyTexts();
}

void TfrmMain::ArrangeLanguageRow()
{
    FLanguage->ArrangeLanguageRow();
}

QString TfrmMain::SourcePaneText() const
{
    QString text = SelectedPaneText(*FUi.E1);
    if (text.isEmpty())
        text = PaneText(*FUi.E1);
    return text;
}

void TfrmMain::StartTranslation(const QString& text)
{
    // What the status bar said of the last translation is old news now.
    FUi.Bar->clearMessage();
    if (!FLanguage->CompletePair()) {
        ShowResultMessage(ProgramText(ProgramTextId::ChooseTargetLanguage));
        FUi.cmbToLang->setFocus();
        return;
    }
    FLanguage->RememberPair();
    FDictionary->Hide();

    FSourceText = text;
    if (FSourceText.isEmpty())
        return;

    SetPaneLanguage(*FUi.E2, Settings.ToLang);
    // The pane's own text comes back if the job is cancelled.
    FResultHold->Show(UiStrings[InterfaceTextId::Pleasewait]);
    FBusy->Start(QStringLiteral("fountain"));
    FCancel->JobStarted();
    FUi.btnTrans->setEnabled(false);
    // A swap now would carry the "please wait" text into the source pane.
    FUi.btnSwap->setEnabled(false);
    FRun->Start(FSourceText, Settings.FromLang, Settings.ToLang, Settings.ServiceBaseUrl,
                Settings.OfflineFallback, FProxyProblem);
}

void TfrmMain::TranslateText(const QString& text)
{
    RestoreFromTray();
    if (text.isEmpty())
        return;
    ShowTextInPane(*FUi.E1, text);
    FUi.E1->setFocus();
    if (Translating())
        FWaitingText = text;
    else
        StartTranslation(text);
}

void TfrmMain::ShowWindow()
{
    RestoreFromTray();
}

void TfrmMain::RemapWindow()
{
    if (isVisible())
        hide();
    RestoreFromTray();
}

void TfrmMain::ShowStatus(const QString& message)
{
    FUi.Bar->showMessage(message);
}

bool TfrmMain::IsActive() const
{
    return isActiveWindow();
}

bool TfrmMain::Translating() const
{
    return FRun->Running();
}

void TfrmMain::EndJobOnWindow()
{
    // A text from outside that comes now starts its own job at once, though
    // the worker's thread may not be gone yet.
    FUi.btnTrans->setEnabled(true);
    FUi.btnSwap->setEnabled(true);
    FCancel->JobEnded();
    FBusy->Stop();
}

TOutcome TfrmMain::TakeResult(TJobEvent& event)
{
    TOutcome outcome = std::move(event.Outcome);
    if (const QString& status = outcome.StatusText(); !status.isEmpty())
        FUi.Bar->showMessage(status);
    else if (const TTranslation* done = outcome.Translation(); done && !done->DetectedLang.isEmpty())
        FUi.Bar->showMessage(
            ProgramText(ProgramTextId::Detected).arg(FLanguage->LanguageName(done->DetectedLang)));
    return outcome;
}

void TfrmMain::WMTranslateDone(TJobEvent& event)
{
    QString translation;
    {
        // Whatever showing the outcome does, the window is ready again.
        const auto end = qScopeGuard([this] { EndJobOnWindow(); });
        TOutcome outcome = TakeResult(event);
        if (TTranslation* done = outcome.Translation()) {
            translation = std::move(done->Text);
            ShowTextInPane(*FUi.E2, translation);
            if (done->Engine == TEngineId::Service)
                FDictionary->Translated(FSourceText, Settings.FromLang, Settings.ToLang,
                                        Settings.ServiceBaseUrl);
        } else {
            ShowResultMessage(outcome.Failure()->Shown);
        }
    }
    AutoCopyResult(translation);
    FUi.E2->setFocus();
}

void TfrmMain::WMTranslateFailed(TJobEvent& event)
{
    {
        const auto end = qScopeGuard([this] { EndJobOnWindow(); });
        const TOutcome outcome = TakeResult(event);
        // A failed exchange never carries a translation.
        if (const TFailure* failure = outcome.Failure())
            ShowResultMessage(failure->Shown);
    }
    FUi.E2->setFocus();
}

void TfrmMain::AutoCopyResult(const QString& translation)
{
    if (Settings.AutoCopy)
        FClipboard->AutoCopy(translation);
}

void TfrmMain::btnOpenClick()
{
    OpenCommand(*FUi.E1, this);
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
    PrintOnDefaultPrinter(*FUi.E2);
}

void TfrmMain::labHelpClick(QWidget* sender)
{
    // The tray menu's Open and Close make no sense below the Help link.
    const QList<QAction*> trayOnly{FUi.miOpen, FUi.N5, FUi.N4, FUi.miClose};
    for (QAction* action : trayOnly)
        action->setVisible(false);
    // Back for the tray menu also when the menu fails to open.
    const auto restore = qScopeGuard([&trayOnly] {
        for (QAction* action : trayOnly)
            action->setVisible(true);
    });
    const QPoint below = sender->mapToGlobal(QPoint(0, sender->height() + 4));
    // Right-aligned: the menu's top right corner lies at the point.
    FUi.pmHelp->exec(below - QPoint(FUi.pmHelp->sizeHint().width(), 0));
}

void TfrmMain::miOpenClick()
{
    RestoreFromTray();
    FUi.E1->setFocus();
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
        ApplyProxy();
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
    if (event->type() == WM_TRANSLATE_DONE || event->type() == WM_TRANSLATE_FAILED) {
        // A cancelled job's outcome comes too late to be shown.
        if (!FRun->Take(*static_cast<TJobEvent*>(event)))
            return true;
        FResultHold->Release();
    }
    // Reported here: an error must not unwind through Qt's event delivery.
    if ((event->type() == WM_TRANSLATE_DONE || event->type() == WM_TRANSLATE_FAILED) && FWaitingText) {
        // The source pane holds newer text than this outcome belongs to.
        Reported([this] {
            EndJobOnWindow();
            StartTranslation(*std::exchange(FWaitingText, std::nullopt));
        })();
        return true;
    }
    if (event->type() == WM_TRANSLATE_DONE) {
        Reported([this, event] { WMTranslateDone(*static_cast<TJobEvent*>(event)); })();
        return true;
    }
    if (event->type() == WM_TRANSLATE_FAILED) {
        Reported([this, event] { WMTranslateFailed(*static_cast<TJobEvent*>(event)); })();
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
    if (event->type() == QEvent::WindowStateChange)
        FTray->StateChanged();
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
