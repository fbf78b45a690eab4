#include "platform/clipboardowner.h"

#include "platform/x11connection.h"

std::optional<std::uint32_t> X11ClipboardOwner()
{
    return X11SelectionOwner(QByteArrayLiteral("CLIPBOARD"));
}
