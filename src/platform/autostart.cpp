#include "platform/autostart.h"

#include "platform/basedirs.h"
#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <unistd.h>

namespace {

const QString EntryName = QStringLiteral("Parlino.desktop");

// The characters after which the Desktop Entry rules require an argument to
// be quoted.
bool IsReserved(QChar c)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#`=()");
    return reserved.contains(c);
}

} // namespace

QString AutostartEntryPath()
{
    return ConfigHome() + QStringLiteral("/autostart/") + EntryName;
}

QString DesktopExecArgument(const QString& argument)
{
    for (const QChar c : argument) {
        // A line break or other control character has no safe spelling that
        // every launcher undoes the same way.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return QString();
    }
    QString quoted;
    const bool needsQuotes = argument.isEmpty() || std::any_of(argument.begin(), argument.end(), IsReserved);
    if (needsQuotes) {
        quoted += QLatin1Char('"');
        for (const QChar c : argument) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += QLatin1Char('\\');
            quoted += c;
        }
        quoted += QLatin1Char('"');
    } else {
        quoted = argument;
    }
    // Field codes are expanded after the quotes are undone, and the string
    // escapes are undone before that, so they are applied last here.
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return quoted;
}

QByteArray AutostartEntryContent(const QString& executable)
{
    const QString exec = DesktopExecArgument(executable);
    if (exec.isEmpty())
        return QByteArray();
    return QByteArrayLiteral("[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Parlino\n"
                             "Exec=") +
           exec.toUtf8() +
           QByteArrayLiteral("\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n");
}

bool WriteAutostartEntry(const QString& executable)
{
    if (!QDir::isAbsolutePath(executable))
        return false;
    const QByteArray content = AutostartEntryContent(executable);
    if (content.isEmpty())
        return false;
    const QString path = AutostartEntryPath();
    // New folders are the user's alone, as the base-directory rules ask for
    // the configuration home.
    if (!MakePrivateFolders(QFileInfo(path).absolutePath()))
        return false;
    // A temporary file renamed over the old entry: a session starting at the
    // wrong moment reads either the old entry or the new one, never half.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(content) != content.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

bool RemoveAutostartEntry()
{
    const QByteArray path = QFile::encodeName(AutostartEntryPath());
    // No folder (or a file in its place) holds no entry either.
    return ::unlink(path.constData()) == 0 || errno == ENOENT || errno == ENOTDIR;
}
