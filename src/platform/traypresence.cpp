#include "platform/traypresence.h"

#include "platform/x11connection.h"

std::optional<bool> X11TrayOwned()
{
    // Desktops run one screen per display; its tray selection is screen 0's.
    const std::optional<std::uint32_t> owner = X11SelectionOwner(QByteArrayLiteral("_NET_SYSTEM_TRAY_S0"));
    if (!owner)
        return std::nullopt;
    return *owner != 0;
}
