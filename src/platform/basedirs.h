#pragma once

#include <QString>

// The user's base folders as the XDG base-directory rules define them. A
// variable that is unset, empty or relative counts as unset: a relative one
// would make the files depend on the folder the program happens to start in.

// $XDG_CONFIG_HOME, else ~/.config.
QString ConfigHome();

// $XDG_CACHE_HOME, else ~/.cache.
QString CacheHome();
