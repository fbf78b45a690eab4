// dbus_reply: the D-Bus reply time of TranslateText (bench/dbus.sh).
//   dbus_reply serve <bus address> <service name>
//       answers TranslateText on Parlino's object path and interface and does
//       nothing with the text: the reference
//   dbus_reply compare <bus address> <reference service> <service> <bytes> <rounds>
//       calls TranslateText with a text of <bytes> bytes on both, in rounds
//       whose order alternates, and prints "<reference ms> <service ms>" for
//       each; before each call both have finished what earlier calls started
//
// The text is lines of 79 ASCII characters; below one line it is one word
// repeated.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>

namespace {

const QString ObjectPath = QStringLiteral("/io/github/norvanesys/Parlino");
const QString Interface = QStringLiteral("io.github.norvanesys.Parlino");
constexpr int CallTimeoutMs = 300000;

class TEcho final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "io.github.norvanesys.Parlino")

public slots:
    Q_SCRIPTABLE void TranslateText(const QString&) {}
};

QString Text(qsizetype bytes)
{
    const QString line =
        QStringLiteral("The quick brown fox jumps over the lazy dog while the translator waits for it.\n");
    QString text;
    text.reserve(bytes);
    while (text.size() + line.size() <= bytes)
        text += line;
    while (text.size() < bytes)
        text += QLatin1Char('x');
    return text;
}

QDBusMessage Call(const QDBusConnection& bus, const QString& service, const QString& text)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, ObjectPath, Interface, QStringLiteral("TranslateText"));
    call << text;
    return bus.call(call, QDBus::Block, CallTimeoutMs);
}

// The service's main thread has done everything queued before: a blank text
// is refused (Parlino) or ignored (the echo) from there, twice, the second
// after whatever the first let through (a job's outcome) has been handled.
void WaitIdle(const QDBusConnection& bus, const QString& service)
{
    for (int i = 0; i < 2; ++i) {
        Call(bus, service, QString());
        QThread::msleep(100);
    }
}

bool WaitForName(const QDBusConnection& bus, const QString& service)
{
    QElapsedTimer waited;
    waited.start();
    while (!bus.interface()->isServiceRegistered(service)) {
        if (waited.elapsed() > 30000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const bool serve = args.size() == 4 && args[1] == QLatin1String("serve");
    const bool compare = args.size() == 7 && args[1] == QLatin1String("compare");
    if (!serve && !compare) {
        std::fprintf(stderr, "usage: dbus_reply serve <address> <service> | dbus_reply compare <address> "
                             "<reference> <service> <bytes> <rounds>\n");
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args[2], QStringLiteral("bench"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "dbus_reply: no bus at %s\n", qPrintable(args[2]));
        return 1;
    }
    if (serve) {
        TEcho echo;
        if (!bus.registerObject(ObjectPath, &echo, QDBusConnection::ExportScriptableSlots) ||
            !bus.registerService(args[3])) {
            std::fprintf(stderr, "dbus_reply: cannot serve %s\n", qPrintable(args[3]));
            return 1;
        }
        return app.exec();
    }

    const QString services[] = {args[3], args[4]};
    for (const QString& service : services) {
        if (!WaitForName(bus, service)) {
            std::fprintf(stderr, "dbus_reply: %s did not come on the bus\n", qPrintable(service));
            return 1;
        }
    }
    const QString text = Text(args[5].toLongLong());
    const int rounds = args[6].toInt();
    for (int round = 0; round < rounds; ++round) {
        double ms[2] = {0, 0};
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            WaitIdle(bus, services[which]);
            QElapsedTimer timer;
            timer.start();
            const QDBusMessage reply = Call(bus, services[which], text);
            ms[which] = double(timer.nsecsElapsed()) / 1e6;
            if (reply.type() != QDBusMessage::ReplyMessage) {
                std::fprintf(stderr, "dbus_reply: %s answered %s\n", qPrintable(services[which]),
                             qPrintable(reply.errorMessage()));
                return 1;
            }
        }
        std::printf("%.3f %.3f\n", ms[0], ms[1]);
        std::fflush(stdout);
    }
    // Parlino may still be placing the last text: wait, so that ending it
    // is not measured by anyone.
    WaitIdle(bus, services[1]);
    return 0;
}

#include "dbus_reply.moc"
