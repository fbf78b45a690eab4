#pragma once

#include <cstdint>
#include <optional>

// The X11 window that holds the CLIPBOARD selection right now, 0 when none
// does; no answer when the program does not run on X11. Asking waits for the
// X server only, never for the holder.
std::optional<std::uint32_t> X11ClipboardOwner();
