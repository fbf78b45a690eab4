#pragma once

#include "platform/dbusservice.h"

#include <QClipboard>
#include <QObject>
#include <QString>

class IGlobalShortcut;
class ITranslationTarget;
class QTimer;

// Text from any program into the window: the global shortcut (a key grab on
// X11, the desktop portal on Wayland) and the D-Bus entry, which both take
// the selection (or the clipboard, or a given text) into the source pane and
// translate it. It talks to the window only through ITranslationTarget; the
// program creates it beside the window (CreateSelectionTranslator) and
// starts it after the window's first paint, so that the program starts as
// fast as without it.
class TSelectionTranslator final : public QObject, public IOutsideRequests
{
    Q_OBJECT

public:
    enum class TShortcutState
    {
        // Not set up yet, or turned off in the settings.
        Off,
        // Asked for; the desktop has not answered yet.
        Pending,
        Active,
        // The setting cannot be used, or the key cannot be had; the status
        // bar said so.
        Unavailable,
    };

    // The largest text taken from outside, in UTF-8 bytes: the largest file
    // Open takes.
    static const qint64 MaxTextBytes;
    // How long a read of the selection on Wayland waits for the window to
    // be activated, in milliseconds; then it reads what it can.
    static constexpr int ActivationWaitMs = 3000;

    explicit TSelectionTranslator(ITranslationTarget& target, QObject* parent = nullptr);
    ~TSelectionTranslator() override;

    // Publishes the D-Bus entry and registers the shortcut; the first call
    // only.
    void Start();
    bool Started() const { return FStarted; }
    // Registers the shortcut the settings name now, if it differs from the
    // one in use; nothing before Start. For after every show of the window
    // and after the Options dialog has closed.
    void ApplyShortcut();
    TShortcutState ShortcutState() const { return FState; }
    // Whether the D-Bus entry is on the session bus.
    bool DBusRegistered() const;

    // The D-Bus methods: what they ask for happens from the event loop, after
    // the caller has its answer, so that nothing the window does (a message
    // box) runs inside the call.
    void TranslateSelection() override;
    void TranslateClipboard() override;
    QString TextRefusal(const QString& text) override { return Refusal(text); }
    QString TranslateText(const QString& text) override;
    void Show() override;

    // Why a text cannot go into the source pane; empty when it can.
    static QString Refusal(const QString& text);

signals:
    void ShortcutStateChanged(TShortcutState state);

private:
    void SetState(TShortcutState state);
    void Unavailable(const QString& why);
    void ReportOnce(const QString& message);
    // Reads the selection or the clipboard once the window may: at once on
    // X11, after the window has been activated on Wayland.
    void ReadAndTranslate(QClipboard::Mode mode, const QString& activationToken = QString());
    void ReadPending();
    // Shows the window and translates `text`, or says why not; an empty
    // text only shows the window.
    void Deliver(const QString& text, const QString& refusal);

    ITranslationTarget& FTarget;
    IGlobalShortcut* FShortcut = nullptr;
    TDBusService* FService = nullptr;
    QTimer* FActivationWait = nullptr;
    bool FStarted = false;
    bool FReadPending = false;
    QClipboard::Mode FPendingMode = QClipboard::Selection;
    TShortcutState FState = TShortcutState::Off;
    // The setting in use (as read), and the last message shown for it.
    QString FShortcutText;
    bool FApplied = false;
    QString FReported;
};
