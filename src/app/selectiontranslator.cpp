#include "app/selectiontranslator.h"

#include "app/messagebox.h"
#include "app/shortcutrefusal.h"
#include "app/translationtarget.h"
#include "lang/programtexts.h"
#include "panes/panefiles.h"
#include "panes/panes.h"
#include "platform/globalkey.h"
#include "platform/globalshortcut.h"
#include "settings/settings.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <exception>

const qint64 TSelectionTranslator::MaxTextBytes = MaxOpenFileSize;

namespace {

const QString ShortcutId = QStringLiteral("translate-selection");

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

struct TLineFigures
{
    qsizetype Lines = 0;
    qsizetype Longest = 0;
};

// The lines as the source pane counts them: they end at CR LF, a lone CR or
// LF, or U+2029, and a final line end starts no other line.
TLineFigures LineFigures(const QString& text)
{
    TLineFigures figures;
    const qsizetype n = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            ++figures.Lines;
            figures.Longest = std::max(figures.Longest, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n) {
        ++figures.Lines;
        figures.Longest = std::max(figures.Longest, n - start);
    }
    return figures;
}

bool Blank(const QString& text)
{
    return text.trimmed().isEmpty();
}

} // namespace

TSelectionTranslator::TSelectionTranslator(ITranslationTarget& target, QObject* parent)
    : QObject(parent), FTarget(target)
{
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && FReadPending)
            QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
    });
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow*) {
        if (FReadPending)
            QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
    });
}

TSelectionTranslator::~TSelectionTranslator()
{
    // The shortcut goes with this object.
    LastShortcutRefusal() = {};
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
    FShortcut = MakeGlobalShortcut(ShortcutId, ProgramText(ProgramTextId::ShortcutDescription), this);
    if (FShortcut) {
        connect(FShortcut, &IGlobalShortcut::Bound, this, [this] { SetState(TShortcutState::Active); });
        connect(FShortcut, &IGlobalShortcut::Failed, this, &TSelectionTranslator::Unavailable);
        connect(FShortcut, &IGlobalShortcut::Activated, this,
                [this](const QString& token) { ReadAndTranslate(QClipboard::Selection, token); });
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
    if (FShortcut)
        FShortcut->Release();
    SetState(TShortcutState::Off);
    // Without a desktop to ask (a test's offscreen window) there is nothing
    // to report either.
    if (Blank(FShortcutText) || !FShortcut)
        return;
    const std::optional<TGlobalKey> key = ParseGlobalKey(FShortcutText);
    if (!key) {
        SetState(TShortcutState::Unavailable);
        ReportOnce(ProgramText(ProgramTextId::ShortcutNotKeys).arg(FShortcutText));
        return;
    }
    SetState(TShortcutState::Pending);
    FShortcut->Bind(*key);
}

void TSelectionTranslator::SetState(TShortcutState state)
{
    if (state != TShortcutState::Unavailable)
        LastShortcutRefusal() = {};
    if (FState == state)
        return;
    FState = state;
    emit ShortcutStateChanged(state);
}

void TSelectionTranslator::Unavailable(const QString& why)
{
    SetState(TShortcutState::Unavailable);
    LastShortcutRefusal() = {FShortcutText, why};
    // The reasons come from the desktop's side in English; the D-Bus call is
    // the other way in, through the desktop's own shortcut settings.
    ReportOnce(ProgramText(ProgramTextId::ShortcutUnusable)
                   .arg(FShortcutText, ProgramTextForEnglish(why),
                        TDBusService::InterfaceName + QStringLiteral(".TranslateSelection")));
}

void TSelectionTranslator::ReportOnce(const QString& message)
{
    if (message == FReported)
        return;
    FReported = message;
    FTarget.ShowStatus(message);
}

void TSelectionTranslator::TranslateSelection()
{
    QTimer::singleShot(0, this, [this] { ReadAndTranslate(QClipboard::Selection); });
}

void TSelectionTranslator::TranslateClipboard()
{
    QTimer::singleShot(0, this, [this] { ReadAndTranslate(QClipboard::Clipboard); });
}

QString TSelectionTranslator::TranslateText(const QString& text)
{
    const QString refusal = Refusal(text);
    if (refusal.isEmpty())
        QTimer::singleShot(0, this, [this, text] { Deliver(text, QString()); });
    return refusal;
}

void TSelectionTranslator::Show()
{
    QTimer::singleShot(0, this, [this] { Deliver(QString(), QString()); });
}

QString TSelectionTranslator::Refusal(const QString& text)
{
    if (Blank(text))
        return ProgramText(ProgramTextId::TextEmpty);
    // Every character is 1 to 3 bytes (a surrogate pair 4): count only when
    // the length alone does not tell.
    if (text.size() > MaxTextBytes || (text.size() * 3 > MaxTextBytes && Utf8Size(text) > MaxTextBytes)) {
        return ProgramText(ProgramTextId::TextTooLarge).arg(MaxTextBytes / (1024 * 1024));
    }
    const TLineFigures figures = LineFigures(text);
    if (figures.Longest > MaxPaneLineLength) {
        return ProgramText(ProgramTextId::TextLineTooLong).arg(MaxPaneLineLength);
    }
    if (figures.Lines > MaxPaneLines)
        return ProgramText(ProgramTextId::TextTooManyLines).arg(MaxPaneLines);
    return QString();
}

void TSelectionTranslator::ReadAndTranslate(QClipboard::Mode mode, const QString& activationToken)
{
    FPendingMode = mode;
    FReadPending = true;
    // Wayland gives the selection and the clipboard only to the focused
    // window: the window comes forward first, and reads once it has the
    // focus.
    if (!OnWayland() || FTarget.IsActive()) {
        ReadPending();
        return;
    }
    if (!activationToken.isEmpty()) {
        // WORKAROUND: Wayland, Qt 6.4. The only public way to hand a window
        // an activation token is the variable a launcher sets; Qt reads and
        // clears it when the window asks to be activated.
        qputenv("XDG_ACTIVATION_TOKEN", activationToken.toUtf8());
        FTarget.ShowWindow();
        qunsetenv("XDG_ACTIVATION_TOKEN");
    } else {
        // WORKAROUND: Wayland, KWin 5.27 (whose portal hands over no token).
        // A window that asks for the focus without a token does not get it,
        // but a window that is mapped anew does: the window comes back the
        // way it comes from the tray.
        FTarget.RemapWindow();
    }
    if (!FActivationWait) {
        FActivationWait = new QTimer(this);
        FActivationWait->setSingleShot(true);
        connect(FActivationWait, &QTimer::timeout, this, &TSelectionTranslator::ReadPending);
    }
    FActivationWait->start(ActivationWaitMs);
    if (FTarget.IsActive())
        QTimer::singleShot(0, this, &TSelectionTranslator::ReadPending);
}

void TSelectionTranslator::ReadPending()
{
    if (!FReadPending)
        return;
    if (OnWayland() && !FTarget.IsActive() && FActivationWait && FActivationWait->isActive())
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
    if (Blank(text))
        Deliver(QString(), QString());
    else
        Deliver(text, Refusal(text));
}

void TSelectionTranslator::Deliver(const QString& text, const QString& refusal)
{
    // Text from outside reports in the status bar, never in a message box:
    // another program's request must not leave boxes on the screen.
    try {
        if (text.isEmpty() || !refusal.isEmpty())
            FTarget.ShowWindow();
        else
            FTarget.TranslateText(text);
        if (!refusal.isEmpty())
            FTarget.ShowStatus(refusal);
    } catch (const std::exception& error) {
        FTarget.ShowStatus(ErrorReportText(QString::fromUtf8(error.what())));
    }
}
