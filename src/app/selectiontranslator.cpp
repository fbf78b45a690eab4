#include "app/selectiontranslator.h"

#include "app/frm_Main.h"
#include "app/messagebox.h"
#include "panes/panefiles.h"
#include "panes/panes.h"
#include "platform/globalkey.h"
#include "platform/globalshortcut_x11.h"
#include "platform/portalshortcut.h"
#include "settings/settings.h"

#include <QApplication>
#include <QDBusConnection>
#include <QEvent>
#include <QStatusBar>
#include <QTimer>
#include <QWindow>

const qint64 TSelectionTranslator::MaxTextBytes = MaxOpenFileSize;

namespace {

const QString ShortcutId = QStringLiteral("translate-selection");
const QString ShortcutDescription = QStringLiteral("Translate the selected text with Parlino");

// The other way in, for the desktop's own shortcut settings.
QString OtherWayIn()
{
    return QStringLiteral("; bind a key to the D-Bus call %1.TranslateSelection in the desktop's shortcut "
                          "settings instead.")
        .arg(TDBusService::InterfaceName);
}

bool OnWayland()
{
    return QGuiApplication::platformName() == QLatin1String("wayland");
}

qint64 Utf8Size(const QString& text)
{
    qint64 bytes = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // A surrogate pair is 4 bytes, 2 for each half.
        bytes += u < 0x80 ? 1 : u < 0x800 ? 2 : QChar::isSurrogate(u) ? 2 : 3;
    }
    return bytes;
}

// The longest line, with the line ends the source pane knows.
qsizetype LongestLine(const QString& text)
{
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == u'\r' || text[i] == u'\n' ||
            text[i] == QChar::ParagraphSeparator) {
            longest = std::max(longest, i - start);
            start = i + 1;
        }
    }
    return longest;
}

bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TSelectionTranslator::TSelectionTranslator(TfrmMain& window) : QObject(&window), FWindow(window)
{
    // Nothing before the first paint; a window that starts in the tray
    // paints nothing, so it starts once the event loop runs.
    FWindow.installEventFilter(this);
    if (!FWindow.isVisible() && !FWindow.ShowMainForm())
        QTimer::singleShot(0, this, &TSelectionTranslator::Start);
    connect(&FWindow, &TfrmMain::Shown, this, [this] {
        if (FStarted)
            ApplyShortcut();
    });
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && FReadPending)
            QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) {
        if (FReadPending)
            QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
    });
}

TSelectionTranslator::~TSelectionTranslator() = default;

bool TSelectionTranslator::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWindow) {
        if (event->type() == QEvent::Paint && !FStarted) {
            QTimer::singleShot(0, this, &TSelectionTranslator::Start);
        } else if (event->type() == QEvent::WindowUnblocked && FStarted) {
            // The Options dialog has closed; the window reloads the settings
            // before the event loop runs again.
            QTimer::singleShot(0, this, &TSelectionTranslator::ApplyShortcut);
        }
    }
    return false;
}

void TSelectionTranslator::Start()
{
    if (FStarted)
        return;
    FStarted = true;
    if (SessionBusConfigured()) {
        FService = new TDBusService(*this, this);
        QString error;
        if (!FService->Register(QDBusConnection::sessionBus(), &error))
            qWarning("Parlino: no D-Bus entry: %s", qPrintable(error));
    }
    ApplyShortcut();
}

bool TSelectionTranslator::DBusRegistered() const
{
    return FService && QDBusConnection::sessionBus().interface() &&
           QDBusConnection::sessionBus().objectRegisteredAt(TDBusService::ObjectPath) == FService;
}

void TSelectionTranslator::ApplyShortcut()
{
    if (!FStarted || (FApplied && Settings.TranslateShortcut == FShortcutText))
        return;
    FApplied = true;
    FShortcutText = Settings.TranslateShortcut;
    if (FX11)
        FX11->Release();
    if (FPortal)
        FPortal->Close();
    SetState(TShortcutState::Off);
    if (Blank(FShortcutText))
        return;

    const bool wayland = TPortalShortcut::WaylandSession();
    if (!wayland && !TX11GlobalShortcut::Available())
        return; // No desktop to ask (a test's offscreen window).
    const std::optional<TGlobalKey> key = ParseGlobalKey(FShortcutText);
    if (!key) {
        SetState(TShortcutState::Unavailable);
        ReportOnce(
            QStringLiteral("The shortcut \"%1\" in the settings is not a key combination Parlino can use; "
                           "the shortcut is off.")
                .arg(FShortcutText));
        return;
    }
    if (wayland) {
        if (!FPortal) {
            FPortal = new TPortalShortcut(QDBusConnection::sessionBus(), this);
            connect(FPortal, &TPortalShortcut::Bound, this, [this] { SetState(TShortcutState::Active); });
            connect(FPortal, &TPortalShortcut::Failed, this, &TSelectionTranslator::Unavailable);
            connect(FPortal, &TPortalShortcut::Activated, this,
                    [this](const QString& token) { ReadAndTranslate(QClipboard::Selection, token); });
        }
        SetState(TShortcutState::Pending);
        if (SessionBusConfigured())
            FPortal->Bind(ShortcutId, ShortcutDescription, PortalTrigger(*key));
        else
            Unavailable(QStringLiteral("there is no session bus to reach the desktop portal"));
        return;
    }
    if (!FX11) {
        FX11 = new TX11GlobalShortcut(this);
        connect(FX11, &TX11GlobalShortcut::Activated, this,
                [this] { ReadAndTranslate(QClipboard::Selection); });
    }
    switch (FX11->Grab(*key)) {
    case TX11GlobalShortcut::TResult::Grabbed:
        SetState(TShortcutState::Active);
        break;
    case TX11GlobalShortcut::TResult::NoX11:
        SetState(TShortcutState::Off);
        break;
    case TX11GlobalShortcut::TResult::NotOnKeyboard:
        Unavailable(QStringLiteral("no key of this keyboard gives it"));
        break;
    case TX11GlobalShortcut::TResult::Taken:
        Unavailable(QStringLiteral("another program holds it"));
        break;
    }
}

void TSelectionTranslator::SetState(TShortcutState state)
{
    if (FState == state)
        return;
    FState = state;
    emit ShortcutStateChanged(state);
}

void TSelectionTranslator::Unavailable(const QString& why)
{
    SetState(TShortcutState::Unavailable);
    ReportOnce(QStringLiteral("The shortcut %1 cannot be used: %2").arg(FShortcutText, why) + OtherWayIn());
}

void TSelectionTranslator::ReportOnce(const QString& message)
{
    if (message == FReported)
        return;
    FReported = message;
    FWindow.Controls().Bar->showMessage(message);
}

void TSelectionTranslator::TranslateSelection()
{
    ReadAndTranslate(QClipboard::Selection);
}

void TSelectionTranslator::TranslateClipboard()
{
    ReadAndTranslate(QClipboard::Clipboard);
}

QString TSelectionTranslator::TranslateText(const QString& text)
{
    const QString refusal = Refusal(text);
    if (refusal.isEmpty())
        Deliver(text);
    return refusal;
}

void TSelectionTranslator::Show()
{
    Reported([this] { FWindow.TranslateFromOutside(QString()); })();
}

QString TSelectionTranslator::Refusal(const QString& text)
{
    if (Blank(text))
        return QStringLiteral("The text is empty.");
    // Every character is 1 to 3 bytes (a surrogate pair 4): count only when
    // the length alone does not tell.
    if (text.size() > MaxTextBytes || (text.size() * 3 > MaxTextBytes && Utf8Size(text) > MaxTextBytes)) {
        return QStringLiteral("The text is larger than Parlino takes (%1 MiB).")
            .arg(MaxTextBytes / (1024 * 1024));
    }
    if (LongestLine(text) > MaxPaneLineLength) {
        return QStringLiteral("A line of the text is longer than the source pane takes (%1 characters).")
            .arg(MaxPaneLineLength);
    }
    return QString();
}

void TSelectionTranslator::ReadAndTranslate(QClipboard::Mode mode, const QString& activationToken)
{
    FPendingMode = mode;
    // Wayland gives the selection and the clipboard only to the focused
    // window: the window comes forward first, and reads once it has the
    // focus.
    if (!OnWayland() || FWindow.isActiveWindow()) {
        FReadPending = true;
        ReadPending();
        return;
    }
    FReadPending = true;
    if (!activationToken.isEmpty()) {
        // WORKAROUND: Wayland, Qt 6.4. The only public way to hand a window
        // an activation token is the variable a launcher sets; Qt reads and
        // clears it when the window asks to be activated.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
    } else if (FWindow.isVisible()) {
        // WORKAROUND: Wayland, KWin 5.27 (whose portal hands over no token).
        // A window that asks for the focus without a token does not get it,
        // but a window that is mapped anew does: the window comes back the
        // way it comes from the tray.
        FWindow.hide();
    }
    Show();
    qunsetenv("XDG_ACTIVATION_TOKEN");
    if (!FActivationWait) {
        FActivationWait = new QTimer(this);
        FActivationWait->setSingleShot(true);
        connect(FActivationWait, &QTimer::timeout, this, &TSelectionTranslator::ReadPending);
    }
    FActivationWait->start(ActivationWaitMs);
    if (FWindow.isActiveWindow())
        QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
}

void TSelectionTranslator::ReadPending()
{
    if (!FReadPending)
        return;
    if (OnWayland() && !FWindow.isActiveWindow() && FActivationWait && FActivationWait->isActive())
        return;
    FReadPending = false;
    if (FActivationWait)
        FActivationWait->stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text;
    if (FPendingMode == QClipboard::Selection && clipboard->supportsSelection())
        text = clipboard->text(QClipboard::Selection);
    if (Blank(text))
        text = clipboard->text(QClipboard::Clipboard);
    Deliver(Blank(text) ? QString() : text);
}

void TSelectionTranslator::Deliver(const QString& text)
{
    const QString refusal = text.isEmpty() ? QString() : Refusal(text);
    Reported([this, &text, &refusal] {
        if (refusal.isEmpty()) {
            FWindow.TranslateFromOutside(text);
            return;
        }
        FWindow.TranslateFromOutside(QString());
        FWindow.Controls().Bar->showMessage(refusal);
    })();
}
