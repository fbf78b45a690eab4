#include "desktophost.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

pid_t TDesktopHost::Spawn(std::vector<std::string> args, int keepFd)
{
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        for (int other = 3; other < 256; ++other) {
            if (other != keepFd)
                ::close(other);
        }
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

void TDesktopHost::Stop(pid_t& pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);
    pid = -1;
}

TDesktopHost::~TDesktopHost()
{
    Stop(FBus);
    Stop(FXServer);
    if (!FBusFolder.empty()) {
        std::filesystem::remove_all(FBusFolder);
    }
}

QByteArray TDesktopHost::StartAndRead(std::initializer_list<const char*> args, pid_t& pid)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    const std::string fd = std::to_string(fds[1]);
    std::vector<std::string> expanded;
    for (const char* arg : args) {
        std::string text(arg);
        if (const auto at = text.find("@FD@"); at != std::string::npos)
            text.replace(at, 4, fd);
        expanded.push_back(text);
    }
    pid = Spawn(std::move(expanded), fds[1]);
    ::close(fds[1]);
    QByteArray line;
    pollfd wait{fds[0], POLLIN, 0};
    char c = 0;
    while (pid > 0 && ::poll(&wait, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n')
        line += c;
    ::close(fds[0]);
    return line;
}

bool TDesktopHost::StartXServer()
{
    const QByteArray number = StartAndRead(
        {"Xvfb", "-displayfd", "@FD@", "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"},
        FXServer);
    if (number.isEmpty()) {
        FReason = "Xvfb could not be started";
        return false;
    }
    FDisplay = ':' + number;
    ::setenv("DISPLAY", FDisplay.constData(), 1);
    return true;
}

bool TDesktopHost::StartSessionBus()
{
    // No activatable services: the machine's own (a desktop portal, say) must
    // not start behind the test's back. The limits are a session bus's own
    // (session.conf), far above the daemon's defaults.
    char folder[] = "/tmp/parlino-bus.XXXXXX";
    if (!::mkdtemp(folder)) {
        FReason = "no folder for the session bus";
        return false;
    }
    FBusConfig = std::string(folder) + "/session.conf";
    std::FILE* config = std::fopen(FBusConfig.c_str(), "w");
    if (!config) {
        FReason = "no configuration for the session bus";
        return false;
    }
    std::fprintf(config,
                 "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
                 "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                 "<busconfig><type>session</type><keep_umask/><listen>unix:dir=%s</listen>"
                 "<auth>EXTERNAL</auth><limit name=\"max_incoming_bytes\">1000000000</limit>"
                 "<limit name=\"max_outgoing_bytes\">1000000000</limit>"
                 "<limit name=\"max_message_size\">1000000000</limit>"
                 "<policy context=\"default\"><allow send_destination=\"*\" "
                 "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n",
                 folder);
    std::fclose(config);
    FBusFolder = folder;
    const std::string configArg = "--config-file=" + FBusConfig;
    FBusAddress = StartAndRead({"dbus-daemon", configArg.c_str(), "--nofork", "--print-address=@FD@"}, FBus);
    if (FBusAddress.isEmpty()) {
        FReason = "dbus-daemon could not be started";
        return false;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", FBusAddress.constData(), 1);
    return true;
}
