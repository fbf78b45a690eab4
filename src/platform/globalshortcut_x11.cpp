#include "platform/globalshortcut_x11.h"

#include "platform/x11connection.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTimer>
#include <algorithm>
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

// The XKB events that say the keyboard map changed, by their xkbType (the
// event's second byte; X11/extensions/XKB.h): a new keyboard description
// (setxkbmap) and a changed map (xmodmap, a layout switch).
constexpr std::uint8_t XkbNewKeyboardNotify = 0;
constexpr std::uint8_t XkbMapNotify = 1;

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
    const TX11Reply<xcb_get_modifier_mapping_reply_t> reply(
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

std::uint8_t XkbFirstEvent(xcb_connection_t* connection)
{
    static constexpr char Name[] = "XKEYBOARD";
    const TX11Reply<xcb_query_extension_reply_t> reply(xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof(Name) - 1, Name), nullptr));
    return reply && reply->present ? reply->first_event : 0;
}

} // namespace

TX11GlobalShortcut::TX11GlobalShortcut(QObject* parent) : IGlobalShortcut(parent) {}

TX11GlobalShortcut::~TX11GlobalShortcut()
{
    Release();
}

bool TX11GlobalShortcut::Available()
{
    return X11Connection() != nullptr;
}

void TX11GlobalShortcut::Bind(const TGlobalKey& key)
{
    Release();
    FConnection = X11Connection();
    if (!FConnection) {
        emit Failed(QStringLiteral("the program does not run on X11"));
        return;
    }
    if (FXkbEvent == 0)
        FXkbEvent = XkbFirstEvent(FConnection);
    FKey = key;
    // Installed while a key is wanted, grabbed or not: a change of layout
    // may bring a missing key onto the keyboard.
    QCoreApplication::instance()->installNativeEventFilter(this);
    FFiltering = true;
    Report(Grab());
}

void TX11GlobalShortcut::Release()
{
    FKey.reset();
    if (FFiltering) {
        if (QCoreApplication::instance())
            QCoreApplication::instance()->removeNativeEventFilter(this);
        FFiltering = false;
    }
    Ungrab();
}

TX11GlobalShortcut::TOutcome TX11GlobalShortcut::Grab()
{
    const TKeySymbols symbols(FConnection);
    const TModifierMap map = ReadModifierMap(FConnection, symbols.Symbols);
    std::uint16_t modifiers = 0;
    if (FKey->Modifiers & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (FKey->Modifiers & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (FKey->Modifiers & Qt::AltModifier)
        modifiers |= map.Alt;
    if (FKey->Modifiers & Qt::MetaModifier)
        modifiers |= map.Super;

    QList<std::uint8_t> keycodes;
    const TX11Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.Symbols, FKey->Keysym));
    for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
        if (!keycodes.contains(*code))
            keycodes.append(*code);
    }
    if (keycodes.isEmpty()) {
        Ungrab();
        return TOutcome::NotOnKeyboard;
    }

    const std::uint16_t lockStates[] = {0, XCB_MOD_MASK_LOCK, map.NumLock,
                                        static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | map.NumLock)};
    QList<TGrab> wanted;
    for (xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(FConnection)); screen.rem;
         xcb_screen_next(&screen)) {
        for (const std::uint8_t code : std::as_const(keycodes)) {
            for (const std::uint16_t locks : lockStates)
                wanted.append({screen.data->root, code, static_cast<std::uint16_t>(modifiers | locks)});
        }
    }
    if (wanted == FGrabs)
        return TOutcome::Unchanged;

    Ungrab();
    QList<xcb_void_cookie_t> cookies;
    for (const TGrab& grab : std::as_const(wanted)) {
        cookies.append(xcb_grab_key_checked(FConnection, 1, grab.Root, grab.Modifiers, grab.Keycode,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    }
    bool taken = false;
    for (qsizetype i = 0; i < cookies.size(); ++i) {
        const TX11Reply<xcb_generic_error_t> error(xcb_request_check(FConnection, cookies[i]));
        if (error)
            taken = true;
        else
            FGrabs.append(wanted[i]);
    }
    if (taken) {
        Ungrab();
        return TOutcome::Taken;
    }
    FKeycodes = keycodes;
    FModifiers = modifiers;
    FLocks = XCB_MOD_MASK_LOCK | map.NumLock;
    return TOutcome::Grabbed;
}

void TX11GlobalShortcut::Ungrab()
{
    // The connection lives as long as the application object.
    if (!FGrabs.isEmpty() && FConnection && X11Connection() == FConnection) {
        for (const TGrab& grab : std::as_const(FGrabs))
            xcb_ungrab_key(FConnection, grab.Keycode, grab.Root, grab.Modifiers);
        xcb_flush(FConnection);
    }
    FGrabs.clear();
}

void TX11GlobalShortcut::Report(TOutcome outcome)
{
    switch (outcome) {
    case TOutcome::Grabbed:
        emit Bound(QString());
        break;
    case TOutcome::Unchanged:
        break;
    case TOutcome::NotOnKeyboard:
        emit Failed(QStringLiteral("no key of this keyboard gives it"));
        break;
    case TOutcome::Taken:
        emit Failed(QStringLiteral("another program holds it"));
        break;
    }
}

void TX11GlobalShortcut::MappingChanged()
{
    if (!FKey || FRegrabPending)
        return;
    FRegrabPending = true;
    // setxkbmap sends several notifications for one change; the map is
    // complete by the first, so one grab after the burst is enough.
    QTimer::singleShot(0, this, [this] {
        FRegrabPending = false;
        if (!FKey)
            return;
        const bool hadKey = !FGrabs.isEmpty();
        const TOutcome outcome = Grab();
        // A key that stays out of reach for the same reason is not news.
        if (outcome != TOutcome::Unchanged && (hadKey || outcome == TOutcome::Grabbed))
            Report(outcome);
    });
}

bool TX11GlobalShortcut::IsMappingNotify(const std::uint8_t* event) const
{
    const std::uint8_t type = event[0] & ~0x80;
    if (type == XCB_MAPPING_NOTIFY) {
        const std::uint8_t request = reinterpret_cast<const xcb_mapping_notify_event_t*>(event)->request;
        return request == XCB_MAPPING_KEYBOARD || request == XCB_MAPPING_MODIFIER;
    }
    return FXkbEvent != 0 && type == FXkbEvent &&
           (event[1] == XkbNewKeyboardNotify || event[1] == XkbMapNotify);
}

bool TX11GlobalShortcut::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // Qt needs the notification as much as we do.
    if (IsMappingNotify(reinterpret_cast<const std::uint8_t*>(event))) {
        MappingChanged();
        return false;
    }
    const std::uint8_t type = event->response_type & ~0x80;
    if ((type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) || FGrabs.isEmpty())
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
        QMetaObject::invokeMethod(
            this, [this] { emit Activated(QString()); }, Qt::QueuedConnection);
    return true;
}
