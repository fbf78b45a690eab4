#pragma once

#include <QByteArray>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

struct xcb_connection_t;

// The application's own connection to the X server; nullptr when the program
// does not run on X11 (the xcb platform). It lives as long as the
// application object.
xcb_connection_t* X11Connection();

// Replies and errors of xcb, which the caller frees with free().
struct TX11Free
{
    void operator()(void* p) const { std::free(p); }
};
template <class T> using TX11Reply = std::unique_ptr<T, TX11Free>;

// The atom named `name` if the server knows it (0 when it does not); no
// answer without X11 or from the server. No atom is created.
std::optional<std::uint32_t> X11ExistingAtom(const QByteArray& name);

// The window that owns the selection named `selection` right now, 0 when none
// does; no answer without X11 or from the server. Asking waits for the X
// server only, never for the owner.
std::optional<std::uint32_t> X11SelectionOwner(const QByteArray& selection);
