#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <cstdint>

// Follows the owner of the X11 system tray selection by the server's events
// (XFixes selection notifications on the application's own connection), so
// that a program in the tray learns of a tray that goes away or comes without
// asking the server again and again. Nothing runs where the program does not
// run on X11.
class TTrayWatch final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit TTrayWatch(QObject* parent = nullptr);
    ~TTrayWatch() override;

    // Starts following the tray; false where that cannot be done (not X11,
    // no XFixes, the server refused). Once started, a tray gone before the
    // start is reported at once, from the event loop.
    bool Start();
    void Stop();
    bool Watching() const { return FWatching; }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The tray's owner went away (its panel ended or crashed).
    void Lost();
    // A tray took the selection: a new one, or another after the last.
    void Appeared();

private:
    void Report(bool owned);

    std::uint32_t FSelection = 0;
    std::uint32_t FRoot = 0;
    std::uint8_t FNotifyEvent = 0;
    bool FWatching = false;
};
