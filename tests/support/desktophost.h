#pragma once

#include <QByteArray>
#include <initializer_list>
#include <string>
#include <sys/types.h>
#include <vector>

// Private desktop pieces for a test program: an X server (Xvfb) and a D-Bus
// session bus, each started on its own and killed with the program. The
// display and bus address are chosen by the servers themselves, never
// guessed, so that no test reaches the user's own desktop.
class TDesktopHost
{
public:
    TDesktopHost() = default;
    ~TDesktopHost();
    TDesktopHost(const TDesktopHost&) = delete;
    TDesktopHost& operator=(const TDesktopHost&) = delete;

    // Each sets its variable (DISPLAY, DBUS_SESSION_BUS_ADDRESS) in the
    // program's environment on success.
    bool StartXServer();
    bool StartSessionBus();

    QByteArray Display() const { return FDisplay; }

    // Another program on the private desktop (it inherits DISPLAY and the bus
    // address), with no input or output, dying with the test program.
    static pid_t Spawn(std::vector<std::string> args, int keepFd = -1);
    static void Stop(pid_t& pid);
    QByteArray BusAddress() const { return FBusAddress; }
    const char* Reason() const { return FReason.constData(); }

private:
    // Starts the program and reads the first line it writes to the pipe
    // whose descriptor replaces "@FD@" in its arguments.
    QByteArray StartAndRead(std::initializer_list<const char*> args, pid_t& pid);

    pid_t FXServer = -1;
    pid_t FBus = -1;
    QByteArray FDisplay;
    QByteArray FBusAddress;
    std::string FBusFolder;
    std::string FBusConfig;
    QByteArray FReason = "the private desktop was not started";
};
