#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Fault injection for tests: the next write stops after `bytes` bytes of the
// new file, as a crash or a full disk would stop it. -1 turns it off.
void SetIniWriteFaultForTesting(qsizetype bytes);

// The file content `content` with `key` in `section` set to `value`, as a
// write makes it (byte-order mark and line-end style kept).
QByteArray IniContentWithKey(const QByteArray& content, const QString& section, const QString& key,
                             const QString& value);
