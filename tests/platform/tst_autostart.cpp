#include "platform/autostart.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

class TestAutostart : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void entryPath_data();
    void entryPath();
    void execArgument_data();
    void execArgument();
    void entryStartsTheProgram_data();
    void entryStartsTheProgram();
    void createsPrivateFolders();
    void replacesEarlierEntry();
    void refusedWritesChangeNothing_data();
    void refusedWritesChangeNothing();
    void readOnlyFolderChangesNothing();
    void removes();
    void removeThatFailsKeepsTheEntry();

private:
    QString Config() const { return FDir.filePath(QStringLiteral("config")); }
    QString Autostart() const { return Config() + QStringLiteral("/autostart"); }
    static QByteArray Read(const QString& path);
    static void Write(const QString& path, const QByteArray& content);

    QTemporaryDir FDir;
};

void TestAutostart::init()
{
    QVERIFY(FDir.isValid());
    QDir(Config()).removeRecursively();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(Config()));
}

QByteArray TestAutostart::Read(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

void TestAutostart::Write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
}

void TestAutostart::entryPath_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QString>("expected");
    const QString home = QDir::homePath() + QStringLiteral("/.config/autostart/Parlino.desktop");
    QTest::newRow("set") << QByteArray("/srv/cfg") << QStringLiteral("/srv/cfg/autostart/Parlino.desktop");
    QTest::newRow("empty") << QByteArray("") << home;
    // The base-directory rules call a relative path invalid.
    QTest::newRow("relative") << QByteArray("cfg") << home;
}

void TestAutostart::entryPath()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QString, expected);
    qputenv("XDG_CONFIG_HOME", configHome);
    QCOMPARE(AutostartEntryPath(), expected);
}

void TestAutostart::execArgument_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << QStringLiteral("/usr/bin/parlino") << QStringLiteral("/usr/bin/parlino");
    QTest::newRow("non-ASCII") << QStringLiteral("/opt/\u00DCbersetzer/parlino")
                               << QStringLiteral("/opt/\u00DCbersetzer/parlino");
    QTest::newRow("space") << QStringLiteral("/opt/My Apps/parlino")
                           << QStringLiteral("\"/opt/My Apps/parlino\"");
    QTest::newRow("single quote") << QStringLiteral("/opt/it's/parlino")
                                  << QStringLiteral("\"/opt/it's/parlino\"");
    QTest::newRow("equals sign") << QStringLiteral("/opt/a=b/parlino")
                                 << QStringLiteral("\"/opt/a=b/parlino\"");
    QTest::newRow("tilde") << QStringLiteral("/opt/~x/parlino") << QStringLiteral("\"/opt/~x/parlino\"");
    // Inside the quotes these four take a backslash, and every backslash is
    // doubled again for the string value.
    QTest::newRow("double quote") << QStringLiteral("/opt/a\"b/parlino")
                                  << QStringLiteral("\"/opt/a\\\\\"b/parlino\"");
    QTest::newRow("dollar") << QStringLiteral("/opt/$HOME/parlino")
                            << QStringLiteral("\"/opt/\\\\$HOME/parlino\"");
    QTest::newRow("backtick") << QStringLiteral("/opt/a`b/parlino")
                              << QStringLiteral("\"/opt/a\\\\`b/parlino\"");
    QTest::newRow("backslash") << QStringLiteral("/opt/a\\b/parlino")
                               << QStringLiteral("\"/opt/a\\\\\\\\b/parlino\"");
    // A percent sign would start a field code.
    QTest::newRow("percent") << QStringLiteral("/opt/100%/parlino") << QStringLiteral("/opt/100%%/parlino");
    QTest::newRow("percent, quoted") << QStringLiteral("/opt/100 %f/parlino")
                                     << QStringLiteral("\"/opt/100 %%f/parlino\"");
    QTest::newRow("line break") << QStringLiteral("/opt/a\nb/parlino") << QString();
    QTest::newRow("control character") << QStringLiteral("/opt/a\x01"
                                                         "b/parlino")
                                       << QString();
}

void TestAutostart::execArgument()
{
    QFETCH(QString, argument);
    QFETCH(QString, exec);
    QCOMPARE(DesktopExecArgument(argument), exec);
}

void TestAutostart::entryStartsTheProgram_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("launchable");
    QTest::newRow("plain") << QStringLiteral("bin") << true;
    QTest::newRow("space and non-ASCII") << QStringLiteral("Meine Programme/\u00DCbersetzer") << true;
    QTest::newRow("reserved characters") << QStringLiteral("a\"b'c$d`e\\f;g&h(i)j*k?l#m=n~o|p<q>r") << true;
    // GLib looks for the program before it undoes the doubled percent signs,
    // so its launcher finds no such program; the entry is still valid.
    QTest::newRow("percent") << QStringLiteral("100% sure %f %u") << false;
}

// The entry is checked with the desktop's own tools: the validator, and a
// launcher that parses Exec as the session's autostart does.
void TestAutostart::entryStartsTheProgram()
{
    QFETCH(QString, folder);
    QFETCH(bool, launchable);
    const QString program = FDir.filePath(QStringLiteral("programs/") + folder + QStringLiteral("/parlino"));
    const QString marker = FDir.filePath(QStringLiteral("started"));
    QFile::remove(marker);
    Write(program, "#!/bin/sh\nprintf '%s' \"$0\" > \"$PARLINO_TEST_MARKER\"\n");
    QVERIFY(QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    QVERIFY(WriteAutostartEntry(program));
    const QByteArray entry = Read(AutostartEntryPath());
    QVERIFY2(entry.startsWith("[Desktop Entry]\nType=Application\nName=Parlino\n"), entry.constData());
    QVERIFY(entry.contains("\nExec=" + DesktopExecArgument(program).toUtf8() + '\n'));

    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty()) {
        qWarning("desktop-file-validate is not installed; the entry is not validated");
    } else {
        QProcess validate;
        validate.setProcessChannelMode(QProcess::MergedChannels);
        validate.start(validator, {AutostartEntryPath()});
        QVERIFY(validate.waitForFinished());
        const QByteArray output = validate.readAll();
        QVERIFY2(validate.exitCode() == 0 && output.isEmpty(), output.constData());
    }

    if (!launchable)
        return;
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (gio.isEmpty())
        QSKIP("gio is not installed; the entry is not launched");
    QProcess launch;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PARLINO_TEST_MARKER"), marker);
    launch.setProcessEnvironment(env);
    launch.setProcessChannelMode(QProcess::MergedChannels);
    launch.start(gio, {QStringLiteral("launch"), AutostartEntryPath()});
    QVERIFY(launch.waitForFinished());
    QVERIFY2(launch.exitCode() == 0, launch.readAll().constData());
    QTRY_COMPARE(QString::fromUtf8(Read(marker)), program);
}

void TestAutostart::createsPrivateFolders()
{
    QVERIFY(!QFileInfo::exists(Config()));
    QVERIFY(WriteAutostartEntry(QStringLiteral("/usr/bin/parlino")));
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    for (const QString& dir : {Config(), Autostart()}) {
        const QFileInfo info(dir);
        QVERIFY(info.isDir());
        QCOMPARE(info.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), owner);
    }
}

void TestAutostart::replacesEarlierEntry()
{
    // A program that has moved since the entry was written.
    QVERIFY(WriteAutostartEntry(QStringLiteral("/old/place/parlino")));
    QVERIFY(WriteAutostartEntry(QStringLiteral("/new/place/parlino")));
    const QByteArray entry = Read(AutostartEntryPath());
    QVERIFY(entry.contains("\nExec=/new/place/parlino\n"));
    QVERIFY(!entry.contains("/old/place"));
    // No temporary file is left beside it.
    QCOMPARE(QDir(Autostart()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Parlino.desktop")});
}

void TestAutostart::refusedWritesChangeNothing_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("blocker");
    QTest::newRow("relative path") << QStringLiteral("bin/parlino") << QString();
    QTest::newRow("line break in the path") << QStringLiteral("/opt/a\nb/parlino") << QString();
    // These hold for root as well as for a user.
    QTest::newRow("a file where the folder belongs")
        << QStringLiteral("/usr/bin/parlino") << QStringLiteral("autostart");
    QTest::newRow("a folder where the entry belongs")
        << QStringLiteral("/usr/bin/parlino") << QStringLiteral("autostart/Parlino.desktop/x");
}

void TestAutostart::refusedWritesChangeNothing()
{
    QFETCH(QString, executable);
    QFETCH(QString, blocker);
    if (!blocker.isEmpty())
        Write(Config() + u'/' + blocker, "mine");
    const auto listing = [this] {
        QStringList all;
        QDirIterator it(FDir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << it.next();
        all.sort();
        return all;
    };
    const QStringList before = listing();
    QVERIFY(!WriteAutostartEntry(executable));
    QCOMPARE(listing(), before);
    if (!blocker.isEmpty())
        QCOMPARE(Read(Config() + u'/' + blocker), QByteArray("mine"));
}

void TestAutostart::readOnlyFolderChangesNothing()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(WriteAutostartEntry(QStringLiteral("/old/place/parlino")));
    const QByteArray old = Read(AutostartEntryPath());
    QVERIFY(QFile::setPermissions(Autostart(), QFile::ReadOwner | QFile::ExeOwner));
    const bool written = WriteAutostartEntry(QStringLiteral("/new/place/parlino"));
    const bool removed = RemoveAutostartEntry();
    QFile::setPermissions(Autostart(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVERIFY(!written);
    QVERIFY(!removed);
    QCOMPARE(Read(AutostartEntryPath()), old);
}

void TestAutostart::removes()
{
    // Nothing to remove: no folder, and then no entry.
    QVERIFY(RemoveAutostartEntry());
    QVERIFY(QDir().mkpath(Autostart()));
    QVERIFY(RemoveAutostartEntry());

    QVERIFY(WriteAutostartEntry(QStringLiteral("/usr/bin/parlino")));
    QVERIFY(RemoveAutostartEntry());
    QVERIFY(!QFileInfo::exists(AutostartEntryPath()));
    QVERIFY(QFileInfo(Autostart()).isDir());
}

void TestAutostart::removeThatFailsKeepsTheEntry()
{
    // Something the user put there under the entry's name that unlink cannot
    // take away, even for root.
    Write(AutostartEntryPath() + QStringLiteral("/keep"), "mine");
    QVERIFY(!RemoveAutostartEntry());
    QCOMPARE(Read(AutostartEntryPath() + QStringLiteral("/keep")), QByteArray("mine"));
}

QTEST_GUILESS_MAIN(TestAutostart)

#include "tst_autostart.moc"
