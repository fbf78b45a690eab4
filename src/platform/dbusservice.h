#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <functional>

// What other programs may ask of the running program over D-Bus.
class IOutsideRequests
{
public:
    virtual ~IOutsideRequests() = default;
    virtual void TranslateSelection() = 0;
    virtual void TranslateClipboard() = 0;
    // Why `text` would be refused; empty when it would be taken. Asked
    // before the caller is answered, so it changes nothing.
    virtual QString TextRefusal(const QString& text) = 0;
    // Empty when the text was taken; otherwise why it was refused, and
    // nothing changed.
    virtual QString TranslateText(const QString& text) = 0;
    virtual void Show() = 0;
};

// The program's entry on the session bus, for desktops (a key bound in the
// desktop's own shortcut settings) and scripts: the service, object and
// interface io.github.norvanesys.Parlino.
class TDBusService final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.norvanesys.Parlino")

public:
    static const QString ServiceName;
    static const QString ObjectPath;
    static const QString InterfaceName;
    // The error a refused TranslateText answers with.
    static const QString InvalidArgsError;

    explicit TDBusService(IOutsideRequests& requests, QObject* parent = nullptr);
    ~TDBusService() override;

    // Publishes the object and takes the name on `bus`. False, with the
    // reason in `error`, when either cannot be had; nothing stays published.
    bool Register(const QDBusConnection& bus, QString* error = nullptr);
    void Unregister();

public slots:
    Q_SCRIPTABLE void TranslateSelection();
    Q_SCRIPTABLE void TranslateClipboard();
    Q_SCRIPTABLE void TranslateText(const QString& text);
    Q_SCRIPTABLE void Show();

private:
    // Answers a call from the bus, and runs `work` once the answer has left:
    // work begun at once (placing a big text, reading the selection) would
    // hold up the bus thread that sends it. Runs `work` at once for a call
    // that did not come from the bus.
    void AnswerThen(std::function<void()> work);

    IOutsideRequests& FRequests;
    QDBusConnection FBus{QString()};
    bool FObject = false;
    bool FName = false;
};

// Whether a session bus is there to connect to: its address is set, or it
// listens in the runtime directory. Without either, libdbus would start a
// bus of its own on X11 (autolaunch), which nobody else would use.
bool SessionBusConfigured();

// Asks the copy of the program that holds the service name on the session
// bus to show its window, waiting at most `timeoutMs` for its answer. False
// when there is no session bus, no copy holds the name, or it did not answer
// in time.
bool AskRunningCopyToShow(int timeoutMs);
