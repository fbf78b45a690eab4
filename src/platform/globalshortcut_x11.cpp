#include "platform/globalshortcut_x11.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace {

constexpr std::uint32_t KeysymNumLock = 0xff7f;
constexpr std::uint32_t KeysymAltL = 0xffe9;
constexpr std::uint32_t KeysymAltR = 0xffea;
constexpr std::uint32_t KeysymMetaL = 0xffe7;
constexpr std::uint32_t KeysymSuperL = 0xffeb;
constexpr std::uint32_t KeysymSuperR = 0xffec;

// The modifier bits of core events; the higher bits are mouse buttons.
constexpr std::uint16_t ModifierBits = 0xff;

xcb_connection_t* X11Connection()
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

struct TFree
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using TReply = std::unique_ptr<T, TFree>;

struct TKeySymbols
{
    explicit TKeySymbols(xcb_connection_t* connection) : Symbols(xcb_key_symbols_alloc(connection)) {}
    ~TKeySymbols() { xcb_key_symbols_free(Symbols); }
    TKeySymbols(const TKeySymbols&) = delete;
    TKeySymbols& operator=(const TKeySymbols&) = delete;
    xcb_key_symbols_t* Symbols;
};

// Which modifier bits carry NumLock, Alt and Super in the server's current
// modifier map; the usual bits where the map says nothing.
struct TModifierMap
{
    std::uint16_t NumLock = XCB_MOD_MASK_2;
    std::uint16_t Alt = XCB_MOD_MASK_1;
    std::uint16_t Super = XCB_MOD_MASK_4;
};

TModifierMap ReadModifierMap(xcb_connection_t* connection, xcb_key_symbols_t* symbols)
{
    TModifierMap map;
    const TReply<xcb_get_modifier_mapping_reply_t> reply(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (!reply)
        return map;
    const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(reply.get());
    const int perModifier = reply->keycodes_per_modifier;
    bool numLock = false;
    bool alt = false;
    bool super = false;
    // Shift, Lock and Control (0 to 2) are fixed; Mod1 to Mod5 vary.
    for (int modifier = 3; modifier < 8; ++modifier) {
        const auto bit = static_cast<std::uint16_t>(1u << modifier);
        for (int k = 0; k < perModifier; ++k) {
            const xcb_keycode_t code = codes[modifier * perModifier + k];
            if (code == 0)
                continue;
            for (int column = 0; column < 4; ++column) {
                const xcb_keysym_t sym = xcb_key_symbols_get_keysym(symbols, code, column);
                if (sym == KeysymNumLock && !numLock) {
                    map.NumLock = bit;
                    numLock = true;
                } else if ((sym == KeysymAltL || sym == KeysymAltR || sym == KeysymMetaL) && !alt) {
                    map.Alt = bit;
                    alt = true;
                } else if ((sym == KeysymSuperL || sym == KeysymSuperR) && !super) {
                    map.Super = bit;
                    super = true;
                }
            }
        }
    }
    return map;
}

} // namespace

TX11GlobalShortcut::TX11GlobalShortcut(QObject* parent) : QObject(parent) {}

TX11GlobalShortcut::~TX11GlobalShortcut()
{
    Release();
}

bool TX11GlobalShortcut::Available()
{
    return X11Connection() != nullptr;
}

TX11GlobalShortcut::TResult TX11GlobalShortcut::Grab(const TGlobalKey& key)
{
    Release();
    FConnection = X11Connection();
    if (!FConnection)
        return TResult::NoX11;

    const TKeySymbols symbols(FConnection);
    const TModifierMap map = ReadModifierMap(FConnection, symbols.Symbols);
    FModifiers = 0;
    if (key.Modifiers & Qt::ShiftModifier)
        FModifiers |= XCB_MOD_MASK_SHIFT;
    if (key.Modifiers & Qt::ControlModifier)
        FModifiers |= XCB_MOD_MASK_CONTROL;
    if (key.Modifiers & Qt::AltModifier)
        FModifiers |= map.Alt;
    if (key.Modifiers & Qt::MetaModifier)
        FModifiers |= map.Super;
    FLocks = XCB_MOD_MASK_LOCK | map.NumLock;

    FKeycodes.clear();
    const TReply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.Symbols, key.Keysym));
    for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code)
        FKeycodes.append(*code);
    if (FKeycodes.isEmpty())
        return TResult::NotOnKeyboard;

    const std::uint16_t lockStates[] = {0, XCB_MOD_MASK_LOCK, map.NumLock,
                                        static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | map.NumLock)};
    struct TPending
    {
        TGrab Grab;
        xcb_void_cookie_t Cookie;
    };
    QList<TPending> pending;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (const std::uint8_t code : std::as_const(FKeycodes)) {
            for (const std::uint16_t locks : lockStates) {
                const TGrab grab{screen.data->root, code, static_cast<std::uint16_t>(FModifiers | locks)};
                pending.append(
                    {grab, xcb_grab_key_checked(FConnection, 1, grab.Root, grab.Modifiers, grab.Keycode,
                                                XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)});
            }
        }
    }
    bool taken = false;
    for (const TPending& request : std::as_const(pending)) {
        const TReply<xcb_generic_error_t> error(xcb_request_check(FConnection, request.Cookie));
        if (error)
            taken = true;
        else
            FGrabs.append(request.Grab);
    }
    if (taken) {
        Release();
        return TResult::Taken;
    }
    if (!FFiltering) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        FFiltering = true;
    }
    return TResult::Grabbed;
}

void TX11GlobalShortcut::Release()
{
    if (FFiltering) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        FFiltering = false;
    }
    // The connection lives as long as the application object.
    if (!FGrabs.isEmpty() && FConnection && X11Connection() == FConnection) {
        for (const TGrab& grab : std::as_const(FGrabs))
            xcb_ungrab_key(FConnection, grab.Keycode, grab.Root, grab.Modifiers);
        xcb_flush(FConnection);
    }
    FGrabs.clear();
}

bool TX11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const bool ours = std::any_of(FGrabs.cbegin(), FGrabs.cend(),
                                  [key](const TGrab& grab) { return grab.Root == key->event; }) &&
                      FKeycodes.contains(key->detail) && (key->state & ModifierBits & ~FLocks) == FModifiers;
    if (!ours)
        return false;
    // Handled from the event loop: reading the selection waits for other
    // programs, which must not happen inside the X event handling.
    if (type == XCB_KEY_PRESS)
        QMetaObject::invokeMethod(this, &TX11GlobalShortcut::Activated, Qt::QueuedConnection);
    return true;
}
