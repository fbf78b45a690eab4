#pragma once

#include "platform/globalshortcut.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <cstdint>
#include <optional>

struct xcb_connection_t;

// A global shortcut on X11: a passive grab of the key on every root window,
// once for each state of NumLock and CapsLock, so that the key works
// whichever lock is on. Grabs are made on key codes, so the grab follows the
// server's keyboard map: after a change of layout (setxkbmap, xmodmap) the
// key is grabbed again where the keysym now is. The grabs end with Release,
// with the object, or at the latest when the program's connection to the X
// server closes.
class TX11GlobalShortcut final : public IGlobalShortcut, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    explicit TX11GlobalShortcut(QObject* parent = nullptr);
    ~TX11GlobalShortcut() override;

    // Whether the application runs on X11 (the xcb platform).
    static bool Available();

    // Grabs nothing unless every variant of the key can be had.
    void Bind(const TGlobalKey& key) override;
    void Release() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct TGrab
    {
        std::uint32_t Root;
        std::uint8_t Keycode;
        std::uint16_t Modifiers;
        bool operator==(const TGrab&) const = default;
    };
    enum class TOutcome
    {
        Grabbed,
        // The grabs the key needs are the ones held already.
        Unchanged,
        NotOnKeyboard,
        Taken,
    };

    // Makes the grabs the key needs under the server's current keyboard map,
    // releasing those it no longer needs.
    TOutcome Grab();
    void Ungrab();
    void Report(TOutcome outcome);
    // The keyboard map changed: grab again from the event loop, once for a
    // burst of notifications.
    void MappingChanged();
    bool IsMappingNotify(const std::uint8_t* event) const;

    xcb_connection_t* FConnection = nullptr;
    std::optional<TGlobalKey> FKey;
    QList<TGrab> FGrabs;
    QList<std::uint8_t> FKeycodes;
    std::uint16_t FModifiers = 0;
    // The lock modifiers (CapsLock, NumLock) that a press may carry.
    std::uint16_t FLocks = 0;
    // The first event code of the XKB extension; 0 without it.
    std::uint8_t FXkbEvent = 0;
    bool FFiltering = false;
    bool FRegrabPending = false;
};
