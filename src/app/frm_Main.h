#pragma once

#include "app/frm_Root.h"
#include "app/maincontrols.h"
#include "app/translationtarget.h"
#include "platform/filestamp.h"
#include "translate/httpclient.h"

#include <QSize>
#include <cstdint>
#include <memory>
#include <optional>

class IClipboard;
class TAlignLayout;
class TBusyAnimation;
class TClipboardExchange;
class TJobEvent;
class TOutcome;
class TResultHold;
class TSwapUndo;
class TTranslationRun;
class TWindowCancel;
class TWindowDictionary;
class TWindowKeys;
class TWindowLanguage;
class TWindowTray;

// The settings file of a reading: its path and its version then.
struct TSettingsRead
{
    QString Path;
    std::optional<TFileStamp> Stamp;
};

// The program's main window: banner, source half, result half, the Translate
// strip and the status bar. Every control is a child whose object name is
// its member name.
class TfrmMain final : public TfrmRoot, public ITranslationTarget
{
    Q_OBJECT

public:
    // The window's sizes are outer sizes of a frame 16 pixels wider and 38
    // higher than the client area. Window managers draw frames of their own
    // size, so the client area keeps its fixed figures and the outer figures
    // are counted with that allowance.
    static constexpr QSize FrameAllowance{16, 38};
    static constexpr QSize DesignOuterSize{739, 555};
    static constexpr QSize MinOuterSize{370, 550};

    // `http` replaces the window's own HTTP client (tests).
    explicit TfrmMain(std::unique_ptr<IHttpClient> http = nullptr);
    ~TfrmMain() override;

    IHttpClient& HTTP() { return *FHttp; }

    // Window state: while CloseToTray is set, a close request hides the window
    // instead of ending the program; ShuttingDown overrides it at the end of
    // the session.
    bool CloseToTray() const { return FCloseToTray; }
    bool ShuttingDown() const { return FShuttingDown; }
    // The session is ending: closing is allowed from now on.
    void SessionEnding();

    // The start-up decision, made while the window is built: false keeps the
    // window hidden with the tray icon only.
    bool ShowMainForm() const { return FShowMainForm; }

    // The pane with number `number`: 0 E1, 1 E2.
    TPaneEdit* Pane(int number) const;
    void ShowResultMessage(const QString& text);

    // The outer size the window would take for the proposal; the window
    // applies the same rule to every size set from code (SetOuterSize).
    bool FormCanResize(int& newWidth, int& newHeight) const;
    void SetOuterSize(int width, int height);
    QSize OuterSize() const;

    void FormActivate();

    // Clipboard exchange; tests put a clipboard of their own in place.
    const QString& OwnClipboardText() const;
    void SetClipboard(std::unique_ptr<IClipboard> clipboard);

    // Language selectors: each item shows a name and carries its code.
    static void SelectByCode(QComboBox* selector, const QString& code);
    // Empty when the selector has no selected item.
    static QString SelectedLanguageCode(const QComboBox* selector);

    // Interface language: texts, selectors and the language row.
    void ApplyInterfaceLanguage();
    void ArrangeLanguageRow();

    // The selection translator's way in.
    void ShowWindow() override;
    void RemapWindow() override;
    // Text from outside the window (a global shortcut, another program):
    // the window comes forward, the text goes into the source pane (one undo
    // step) and is translated. While a job runs, the text waits for it to
    // end; the newest waiting text wins and the running job's outcome, which
    // belongs to another text, is not shown. Cancelling the job leaves the
    // waiting text in the source pane, untranslated. An empty text only shows
    // the window.
    void TranslateText(const QString& text) override;
    void ShowStatus(const QString& message) override;
    bool IsActive() const override;

    // Whether the window waits for a job's outcome (a cancelled job may
    // still be ending).
    bool Translating() const;
    // The source text of the job being started, and afterwards of the last one.
    const QString& SourceText() const { return FSourceText; }

    // The controls, for tests; the window's helpers are handed what they use.
    TMainControls& Controls() { return FUi; }
    const TMainControls& Controls() const { return FUi; }

signals:
    // After each FormShow.
    void Shown();
    // The window closed for real; the program ends.
    void Closed();

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Minimizing hides the window to the tray.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The window has no default button: Return in a language selector must
    // not translate (Ctrl+Return does, from anywhere).
    void keyPressEvent(QKeyEvent* event) override;
    // Escape does not close the main window.
    void reject() override {}

private:
    static QSize DesignClientSize();
    void BuildControls();
    void BuildMenus();
    QToolButton* AddToolButton(QWidget* row, const char* name, QPoint pos, const QString& hint,
                               const QString& art, int tag);

    void FormCreate();
    // Settings from the file, then the font they name on both panes.
    void ReloadSettings();
    void ApplyPaneFont(std::int32_t fontSize);
    // The proxy settings to the client; what keeps them from use is kept.
    void ApplyProxy();
    void FormShow();
    void FormResize();
    bool FormCloseQuery();
    void RestoreFromTray();
    void CoolTrayIcon1Startup(bool& ShowMainForm);
    void CoolTrayIcon1Click();
    void CoolTrayIcon1DblClick();

    // The one way a translation starts: the button, Ctrl+Enter and text from
    // outside all come here with the text to translate.
    void StartTranslation(const QString& text);
    // What the Translate button translates: the source pane's selection, or
    // else its whole text.
    QString SourcePaneText() const;
    // The Translate button back and the animation stopped, after any outcome.
    void EndJobOnWindow();
    // The outcome the event carries, taken from it; the status bar says how
    // it came about.
    TOutcome TakeResult(TJobEvent& event);
    void WMTranslateDone(TJobEvent& event);
    void WMTranslateFailed(TJobEvent& event);
    void AutoCopyResult(const QString& translation);

    void E1ContextPopup(TPaneEdit* pane, const QPoint& pos);
    void btnClearClick(QObject* sender);
    void Clear1Click();
    void Cut1Click();
    void Copy1Click();
    void Paste1Click();
    void btnTransClick();
    void btnSwapClick();
    // Ends the running job; the result pane shows again what it had.
    void btnCancelClick();
    void btnOpenClick();
    void btnSaveClick(QObject* sender);
    void btnCopyClick(QObject* sender);
    void btnPasteClick(QObject* sender);
    void btnPrintClick();
    void labHelpClick(QWidget* sender);
    void miOpenClick();
    void miOptionsClick();
    void miWebSiteClick();
    void miContactUsClick();
    void miAboutClick();
    void miCloseClick();

    TMainControls FUi;
    std::unique_ptr<IHttpClient> FHttp;
    TAlignLayout* FClientLayout = nullptr;
    std::unique_ptr<TBusyAnimation> FBusy;
    std::unique_ptr<TWindowLanguage> FLanguage;
    std::unique_ptr<TWindowKeys> FKeys;
    std::unique_ptr<TWindowTray> FTray;
    // Declared after the client, so that a running job ends before the
    // client goes away.
    std::unique_ptr<TTranslationRun> FRun;
    // The result pane's own document while a job runs.
    std::unique_ptr<TResultHold> FResultHold;
    std::unique_ptr<TWindowCancel> FCancel;
    std::unique_ptr<TSwapUndo> FSwapUndo;
    // The dictionary card under the result pane.
    std::unique_ptr<TWindowDictionary> FDictionary;
    // Why the configured proxy is not in use (a port that is no port).
    QString FProxyProblem;
    QString FSourceText;
    // Text from outside that came while a job ran; it is translated when
    // that job ends.
    std::optional<QString> FWaitingText;
    // The settings file as it was when the window read it while being
    // built: the first show reads it again only if it has changed since.
    std::optional<TSettingsRead> FSettingsRead;
    bool FCloseToTray = false;
    bool FShuttingDown = false;
    std::unique_ptr<TClipboardExchange> FClipboard;
    bool FShowMainForm = true;
    // A modal dialog has just closed, and an auto paste is waiting to run:
    // see event() and FormActivate.
    bool FBackFromDialog = false;
    bool FActivatePending = false;
};
