#include "app/product.h"
#include "app/startup.h"
#include "desktophost.h"
#include "platform/dbusservice.h"
#include "platform/instancelock.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

// Starts the real program as a child process. Each test gets its own copy of
// the program folder (so companion files can be taken away) and its own
// runtime directory (so the single-instance lock is private to the test).
class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void coreFiles_data();
    void coreFiles();
    void lockIsExclusive();

    void normalStartIgnoresArguments();
    void secondInstanceRefused();
    void secondStartBringsTheWindowBack();
    void instanceCheckComesFirst();
    void crashedCopyDoesNotBlock();
    void missingCompanionRefused_data();
    void missingCompanionRefused();
    void escapedErrorShownAndSurvived();
    void libcurlWithoutOpenSslRefused();
    void terminationSignalEndsTheProgram_data();
    void terminationSignalEndsTheProgram();
    void startsFromAFolderNotNamedInUtf8_data();
    void startsFromAFolderNotNamedInUtf8();
    void relativeBaseFoldersIgnored();

private:
    QProcess* Start(const QStringList& hooks, const QStringList& args = {});
    static bool WaitForLine(QProcess* process, const QString& line, int timeoutMs = 10000);
    static QString Output(QProcess* process);
    void SettingsToConfigFolder();
    void ShowsAndEnds(const QString& why);

    QTemporaryDir* FDir = nullptr;
    QString FBinDir;
    // Set for the program on top of this process's environment.
    QProcessEnvironment FEnv;
    QList<QProcess*> FProcesses;
};

void TestStartup::init()
{
    FDir = new QTemporaryDir;
    QVERIFY(FDir->isValid());
    QDir root(FDir->path());
    QVERIFY(root.mkpath(QStringLiteral("bin")));
    QVERIFY(root.mkpath(QStringLiteral("run")));
    QFile::setPermissions(root.filePath(QStringLiteral("run")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    FBinDir = root.filePath(QStringLiteral("bin"));
    const QFileInfo exe(QStringLiteral(PARLINO_EXE));
    for (const QString& name : {exe.fileName(), BusyAnimationFile, SoundFile})
        QVERIFY2(QFile::copy(exe.dir().filePath(name), FBinDir + QLatin1Char('/') + name), qPrintable(name));
    FEnv = QProcessEnvironment();
    FEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), FDir->filePath(QStringLiteral("run")));
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir->filePath(QStringLiteral("config")));
    FEnv.insert(QStringLiteral("XDG_CACHE_HOME"), FDir->filePath(QStringLiteral("cache")));
    FEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No session bus unless a test starts its own: a second start must never
    // reach a copy running on the user's desktop.
    FEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString());
}

void TestStartup::cleanup()
{
    for (QProcess* process : std::as_const(FProcesses)) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished();
        }
        delete process;
    }
    FProcesses.clear();
    delete FDir;
    FDir = nullptr;
}

QProcess* TestStartup::Start(const QStringList& hooks, const QStringList& args)
{
    auto* process = new QProcess;
    FProcesses << process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const QString& name : FEnv.keys())
        env.insert(name, FEnv.value(name));
    env.insert(QStringLiteral("PARLINO_TEST_HOOKS"), hooks.join(QLatin1Char(',')));
    process->setProcessEnvironment(env);
    process->setWorkingDirectory(FDir->path());
    process->start(FBinDir + QStringLiteral("/parlino"), args);
    return process;
}

QString TestStartup::Output(QProcess* process)
{
    const QString text =
        QString::fromUtf8(process->property("seen").toByteArray() + process->readAllStandardError());
    process->setProperty("seen", text.toUtf8());
    return text;
}

bool TestStartup::WaitForLine(QProcess* process, const QString& line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    const QString wanted = QStringLiteral("parlino-test: ") + line + QLatin1Char('\n');
    while (!deadline.hasExpired()) {
        if (Output(process).contains(wanted))
            return true;
        if (process->state() == QProcess::NotRunning)
            return Output(process).contains(wanted);
        process->waitForReadyRead(50);
    }
    return false;
}

void TestStartup::coreFiles_data()
{
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("shared");
    QTest::addColumn<bool>("tls");
    QTest::addColumn<bool>("present");
    const QStringList both{BusyAnimationFile, SoundFile};
    QTest::newRow("beside the program") << both << QStringList() << true << true;
    QTest::newRow("installed layout") << QStringList() << both << true << true;
    QTest::newRow("split between both")
        << QStringList{SoundFile} << QStringList{BusyAnimationFile} << true << true;
    QTest::newRow("no animation") << QStringList{SoundFile} << QStringList() << true << false;
    QTest::newRow("no sound") << QStringList{BusyAnimationFile} << QStringList() << true << false;
    QTest::newRow("no TLS") << both << QStringList() << false << false;
}

void TestStartup::coreFiles()
{
    QFETCH(QStringList, beside);
    QFETCH(QStringList, shared);
    QFETCH(bool, tls);
    QFETCH(bool, present);
    QTemporaryDir dir;
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("bin")) && root.mkpath(QStringLiteral("share/parlino")));
    for (const QString& name : beside)
        QVERIFY(QFile(root.filePath(QStringLiteral("bin/") + name)).open(QIODevice::WriteOnly));
    for (const QString& name : shared)
        QVERIFY(QFile(root.filePath(QStringLiteral("share/parlino/") + name)).open(QIODevice::WriteOnly));
    QCOMPARE(CoreFilesPresent(root.filePath(QStringLiteral("bin")), tls), present);
}

void TestStartup::lockIsExclusive()
{
    qputenv("XDG_RUNTIME_DIR", FDir->filePath(QStringLiteral("run")).toLocal8Bit());
    const QString name = QStringLiteral("ParlinoTestLock");
    {
        TInstanceLock first;
        QCOMPARE(first.Acquire(name), TInstanceLock::TResult::Acquired);
        TInstanceLock second;
        QCOMPARE(second.Acquire(name), TInstanceLock::TResult::HeldElsewhere);
    }
    TInstanceLock again;
    QCOMPARE(again.Acquire(name), TInstanceLock::TResult::Acquired);
}

void TestStartup::normalStartIgnoresArguments()
{
    QProcess* p = Start({QStringLiteral("report"), QStringLiteral("quit-on-show")},
                        {QStringLiteral("--help"), QStringLiteral("file.txt")});
    QVERIFY(p->waitForFinished(15000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    const QString out = Output(p);
    QVERIFY2(out.contains(QStringLiteral("parlino-test: shown\n")), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("message")), qPrintable(out));
}

void TestStartup::secondInstanceRefused()
{
    QProcess* first = Start({QStringLiteral("report")});
    QVERIFY2(WaitForLine(first, QStringLiteral("shown")), qPrintable(Output(first)));

    QProcess* second = Start({QStringLiteral("report")});
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    const QString out = Output(second);
    QVERIFY2(out.contains(QStringLiteral("message information [Parlino] The program has been running.\n")),
             qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("parlino-test: shown")));
    // Without a session bus the box is all.
    QVERIFY2(out.contains(QStringLiteral("parlino-test: running copy not reached\n")), qPrintable(out));

    // The first copy is untouched and ends cleanly on a termination request.
    QCOMPARE(first->state(), QProcess::Running);
    ::kill(pid_t(first->processId()), SIGTERM);
    QVERIFY(first->waitForFinished(15000));
    QCOMPARE(first->exitStatus(), QProcess::NormalExit);
    QCOMPARE(first->exitCode(), 0);
    QVERIFY(Output(first).contains(QStringLiteral("parlino-test: ended\n")));
}

void TestStartup::secondStartBringsTheWindowBack()
{
    TDesktopHost host;
    const QByteArray outerBus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    const auto restoreBus = qScopeGuard([&outerBus] { qputenv("DBUS_SESSION_BUS_ADDRESS", outerBus); });
    if (!host.StartSessionBus())
        QSKIP(host.Reason());
    FEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QString::fromUtf8(host.BusAddress()));
    const QDBusConnection bus =
        QDBusConnection::connectToBus(QString::fromUtf8(host.BusAddress()), QStringLiteral("tst_startup"));
    const auto disconnect =
        qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("tst_startup")); });
    QVERIFY(bus.isConnected());

    QProcess* first = Start({QStringLiteral("report"), QStringLiteral("minimize-on-show")});
    QVERIFY2(WaitForLine(first, QStringLiteral("minimized")), qPrintable(Output(first)));
    QTRY_VERIFY_WITH_TIMEOUT(bus.interface()->isServiceRegistered(TDBusService::ServiceName), 10000);

    QProcess* second = Start({QStringLiteral("report")});
    QVERIFY(second->waitForFinished(15000));
    QCOMPARE(second->exitCode(), 0);
    QString out = Output(second);
    const qsizetype box = out.indexOf(QStringLiteral("The program has been running."));
    QVERIFY2(box >= 0, qPrintable(out));
    // The box first, then the window.
    QVERIFY2(out.indexOf(QStringLiteral("parlino-test: running copy shown\n")) > box, qPrintable(out));
    QVERIFY2(WaitForLine(first, QStringLiteral("restored")), qPrintable(Output(first)));

    // A copy that does not answer keeps a second start waiting only briefly.
    ::kill(pid_t(first->processId()), SIGSTOP);
    const auto resume = qScopeGuard([first] { ::kill(pid_t(first->processId()), SIGCONT); });
    QProcess* third = Start({QStringLiteral("report")});
    QVERIFY(third->waitForFinished(15000));
    out = Output(third);
    QVERIFY2(out.contains(QStringLiteral("The program has been running.")), qPrintable(out));
    QVERIFY2(out.contains(QStringLiteral("parlino-test: running copy not reached\n")), qPrintable(out));
}

void TestStartup::instanceCheckComesFirst()
{
    QProcess* first = Start({QStringLiteral("report")});
    QVERIFY(WaitForLine(first, QStringLiteral("shown")));
    QVERIFY(QFile::remove(FBinDir + QLatin1Char('/') + SoundFile));
    QProcess* second = Start({QStringLiteral("report")});
    QVERIFY(second->waitForFinished(15000));
    const QString out = Output(second);
    QVERIFY2(out.contains(QStringLiteral("The program has been running.")), qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("core files")));
}

void TestStartup::crashedCopyDoesNotBlock()
{
    QProcess* first = Start({QStringLiteral("report")});
    QVERIFY(WaitForLine(first, QStringLiteral("shown")));
    first->kill();
    QVERIFY(first->waitForFinished(15000));
    QCOMPARE(first->exitStatus(), QProcess::CrashExit);

    QProcess* second = Start({QStringLiteral("report"), QStringLiteral("quit-on-show")});
    QVERIFY(second->waitForFinished(15000));
    const QString out = Output(second);
    QVERIFY2(out.contains(QStringLiteral("parlino-test: shown\n")), qPrintable(out));
    QVERIFY(!out.contains(QStringLiteral("has been running")));
}

void TestStartup::missingCompanionRefused_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("busy animation") << BusyAnimationFile;
    QTest::newRow("sound") << SoundFile;
}

void TestStartup::missingCompanionRefused()
{
    QFETCH(QString, missing);
    QVERIFY(QFile::remove(FBinDir + QLatin1Char('/') + missing));
    QProcess* p = Start({QStringLiteral("report")});
    QVERIFY(p->waitForFinished(15000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    const QString out = Output(p);
    QVERIFY2(
        out.contains(QStringLiteral(
            "message information [Parlino] Unable to load the core files. Please re-install Parlino.\n")),
        qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("shown")), qPrintable(out));
    // The settings file is not created on the way out.
    QVERIFY(!QFile::exists(FBinDir + QStringLiteral("/Parlino.ini")));
}

void TestStartup::escapedErrorShownAndSurvived()
{
    QProcess* p = Start({QStringLiteral("report"), QStringLiteral("throw")});
    QVERIFY2(WaitForLine(p, QStringLiteral("message error [Parlino] Provoked error.")),
             qPrintable(Output(p)));
    QCOMPARE(p->state(), QProcess::Running);
    // The signal reaches the program through its event loop, after the
    // error's handling: ending normally on it, through the main loop's end,
    // shows the program came through the error without a wait first.
    ::kill(pid_t(p->processId()), SIGTERM);
    QVERIFY(p->waitForFinished(15000));
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    QVERIFY2(Output(p).contains(QStringLiteral("parlino-test: ended\n")), qPrintable(Output(p)));
}

void TestStartup::libcurlWithoutOpenSslRefused()
{
    // Debian's libcurl3-gnutls: a libcurl with another TLS backend.
    if (!QFile::exists(QStringLiteral("/usr/lib/x86_64-linux-gnu/libcurl-gnutls.so.4")))
        QSKIP("libcurl3-gnutls is not installed");
    const QString cache = FDir->filePath(QStringLiteral("cache/Parlino/tls-check"));
    const auto Run = [this](bool gnutls) {
        if (gnutls)
            qputenv("PARLINO_TEST_CURL_LIBRARY", "libcurl-gnutls.so.4");
        QProcess* p = Start({QStringLiteral("report"), QStringLiteral("quit-on-show")});
        qunsetenv("PARLINO_TEST_CURL_LIBRARY");
        p->waitForFinished(15000);
        return Output(p);
    };
    const QString refused = QStringLiteral(
        "message information [Parlino] Unable to load the core files. Please re-install Parlino.\n");
    // Asked of a child, then answered from the cache.
    for (int run = 0; run < 2; ++run) {
        const QString out = Run(true);
        QVERIFY2(out.contains(refused), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("shown")), qPrintable(out));
        QVERIFY(QFile::exists(cache));
    }
    // The answer about one library is not taken for another.
    const QString out = Run(false);
    QVERIFY2(out.contains(QStringLiteral("parlino-test: shown\n")), qPrintable(out));
    QVERIFY2(!out.contains(refused), qPrintable(out));
}

// The copied program folder becomes writable by its group, so it is no
// private folder for settings: they go to the config folder.
void TestStartup::SettingsToConfigFolder()
{
    QVERIFY(::chmod(QFile::encodeName(FBinDir).constData(), 0775) == 0);
}

// A start that shows the window without any message box, then ends.
void TestStartup::ShowsAndEnds(const QString& why)
{
    QProcess* p = Start({QStringLiteral("report"), QStringLiteral("quit-on-show")});
    QVERIFY2(p->waitForFinished(15000), qPrintable(why));
    const QString out = why + QStringLiteral(":\n") + Output(p);
    QVERIFY2(out.contains(QStringLiteral("parlino-test: shown\n")), qPrintable(out));
    QVERIFY2(!out.contains(QStringLiteral("parlino-test: message")), qPrintable(out));
}

void TestStartup::terminationSignalEndsTheProgram_data()
{
    QTest::addColumn<int>("sig");
    QTest::addColumn<QString>("place");
    const std::pair<int, const char*> kinds[] = {
        {SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};
    for (const auto& [sig, name] : kinds) {
        for (const char* place : {"window", "box at start", "box in the main loop"})
            QTest::addRow("%s, %s", name, place) << sig << QString::fromLatin1(place);
    }
}

void TestStartup::terminationSignalEndsTheProgram()
{
    QFETCH(int, sig);
    QFETCH(QString, place);
    QStringList hooks{QStringLiteral("report"), QStringLiteral("keep-boxes")};
    QString shows = QStringLiteral("shown");
    if (place == QLatin1String("box at start")) {
        // Settings that cannot be written: the first show stores the
        // defaults, and its error box opens before the main loop runs.
        SettingsToConfigFolder();
        const QString blocker = FDir->filePath(QStringLiteral("file"));
        QVERIFY(QFile(blocker).open(QIODevice::WriteOnly));
        FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), blocker + QStringLiteral("/config"));
        shows = QStringLiteral("message error [Parlino] Unable to write to %1/config/Parlino/Parlino.ini.")
                    .arg(blocker);
    } else if (place == QLatin1String("box in the main loop")) {
        hooks << QStringLiteral("throw");
        shows = QStringLiteral("message error [Parlino] Provoked error.");
    }
    const auto settings = [this] {
        QFile file(FBinDir + QStringLiteral("/Parlino.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
    };

    QProcess* p = Start(hooks);
    QVERIFY2(WaitForLine(p, shows), qPrintable(Output(p)));
    const QByteArray before = settings();
    QVERIFY(::kill(pid_t(p->processId()), sig) == 0);
    QVERIFY2(p->waitForFinished(10000), "still running after the signal");
    QCOMPARE(p->exitStatus(), QProcess::NormalExit);
    QCOMPARE(p->exitCode(), 0);
    // Nothing written on the way out but, when the window closed as on a
    // quit, its place.
    QByteArray after = settings();
    if (place == QLatin1String("window")) {
        QVERIFY2(after.contains("\r\nWindowWidth=723\r\n"), after.constData());
        after = QString::fromUtf8(after)
                    .remove(QRegularExpression(QStringLiteral("Window\\w+=[^\r]*\r\n")))
                    .toUtf8();
    }
    QCOMPARE(after, before);

    // The single-instance lock went with it.
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), FDir->filePath(QStringLiteral("config")));
    ShowsAndEnds(QStringLiteral("the next start"));
}

void TestStartup::startsFromAFolderNotNamedInUtf8_data()
{
    QTest::addColumn<bool>("installed");
    QTest::newRow("portable copy") << false;
    QTest::newRow("installed layout") << true;
}

void TestStartup::startsFromAFolderNotNamedInUtf8()
{
    QFETCH(bool, installed);
    // The program is moved below a folder whose name holds bytes that are no
    // UTF-8, and started through a link with a plain name: the kernel
    // reports the folder's real name as the program's own.
    const QString plain = FDir->filePath(QStringLiteral("prefix"));
    const QByteArray real = QFile::encodeName(FDir->path()) + "/prefix\xff\xfe";
    if (installed) {
        QVERIFY(QDir().mkpath(plain + QStringLiteral("/bin")));
        QVERIFY(QDir().mkpath(plain + QStringLiteral("/share/parlino")));
        QVERIFY(QFile::rename(FBinDir + QStringLiteral("/parlino"), plain + QStringLiteral("/bin/parlino")));
        for (const QString& name : {BusyAnimationFile, SoundFile})
            QVERIFY(QFile::rename(FBinDir + QLatin1Char('/') + name,
                                  plain + QStringLiteral("/share/parlino/") + name));
        FBinDir = plain + QStringLiteral("/bin");
    } else {
        QVERIFY(QFile::rename(FBinDir, plain));
        FBinDir = plain;
    }
    QVERIFY(::rename(QFile::encodeName(plain).constData(), real.constData()) == 0);
    QVERIFY(::symlink("prefix\xff\xfe", QFile::encodeName(plain).constData()) == 0);
    // QTemporaryDir cannot remove a name that is no UTF-8.
    const auto restore = qScopeGuard([&] {
        ::unlink(QFile::encodeName(plain).constData());
        ::rename(real.constData(), QFile::encodeName(plain).constData());
    });

    ShowsAndEnds(QStringLiteral("started from a folder not named in UTF-8"));
    if (QTest::currentTestFailed())
        return;
    // The settings follow the usual rule: beside a portable copy in a folder
    // of the user's own, in the config folder for an installed program.
    const QString settings = installed ? FDir->filePath(QStringLiteral("config/Parlino/Parlino.ini"))
                                       : plain + QStringLiteral("/Parlino.ini");
    QVERIFY2(QFile::exists(settings), qPrintable(settings));
}

void TestStartup::relativeBaseFoldersIgnored()
{
    // The base-directory rules call relative values invalid: the program
    // uses the folders below the home folder, never the one it starts in.
    SettingsToConfigFolder();
    const QString home = FDir->filePath(QStringLiteral("home"));
    FEnv.insert(QStringLiteral("HOME"), home);
    FEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
    FEnv.insert(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("cache"));
    ShowsAndEnds(QStringLiteral("with relative base folders"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::exists(home + QStringLiteral("/.config/Parlino/Parlino.ini")));
    QVERIFY(QFile::exists(home + QStringLiteral("/.cache/Parlino/tls-check")));
    QVERIFY(!QFileInfo::exists(FDir->filePath(QStringLiteral("config"))));
    QVERIFY(!QFileInfo::exists(FDir->filePath(QStringLiteral("cache"))));
}

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
