#pragma once

#include <QString>

// Whether `dir` is a folder that belongs to the user running the program and
// that nobody else may write to: owned by the effective user, not writable by
// group or others, and writable by its owner. A folder that fails any of these
// (a shared folder holding the program, for one) could let another user plant
// files or links there.
bool IsPrivateUserFolder(const QString& dir);
