#pragma once

#include "platform/globalkey.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <QObject>
#include <cstdint>

struct xcb_connection_t;

// A global shortcut on X11: a passive grab of the key on every root window,
// once for each state of NumLock and CapsLock, so that the key works
// whichever lock is on. The grabs end with Release, with the object, or at the
// latest when the program's connection to the X server closes.
class TX11GlobalShortcut final : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    enum class TResult
    {
        Grabbed,
        // The program does not run on X11.
        NoX11,
        // No key of the keyboard's current map gives the keysym.
        NotOnKeyboard,
        // Another program grabbed the combination first (BadAccess).
        Taken,
    };

    explicit TX11GlobalShortcut(QObject* parent = nullptr);
    ~TX11GlobalShortcut() override;

    // Whether the application runs on X11 (the xcb platform).
    static bool Available();

    // Releases any earlier grab, then grabs `key`. Grabs nothing unless all
    // its variants can be had.
    TResult Grab(const TGlobalKey& key);
    void Release();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

signals:
    // The combination was pressed; emitted from the event loop, not from
    // inside the X event handling.
    void Activated();

private:
    struct TGrab
    {
        std::uint32_t Root;
        std::uint8_t Keycode;
        std::uint16_t Modifiers;
    };

    xcb_connection_t* FConnection = nullptr;
    QList<TGrab> FGrabs;
    QList<std::uint8_t> FKeycodes;
    std::uint16_t FModifiers = 0;
    // The lock modifiers (CapsLock, NumLock) that a press may carry.
    std::uint16_t FLocks = 0;
    bool FFiltering = false;
};
