#include "platform/basedirs.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// The user's base folders, and the terminal tool that takes its settings
// from the config folder.
class TestBaseDirs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void folders_data();
    void folders();
    void terminalToolIgnoresRelativeConfigHome();

private:
    QByteArray FConfigHome;
    QByteArray FCacheHome;
};

void TestBaseDirs::initTestCase()
{
    FConfigHome = qgetenv("XDG_CONFIG_HOME");
    FCacheHome = qgetenv("XDG_CACHE_HOME");
}

void TestBaseDirs::cleanup()
{
    qputenv("XDG_CONFIG_HOME", FConfigHome);
    qputenv("XDG_CACHE_HOME", FCacheHome);
}

void TestBaseDirs::folders_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<bool>("used");
    QTest::newRow("absolute") << QByteArray("/srv/base") << true;
    QTest::newRow("empty") << QByteArray() << false;
    // The base-directory rules call a relative path invalid.
    QTest::newRow("relative") << QByteArray("base") << false;
    QTest::newRow("relative with a dot") << QByteArray("./base") << false;
}

void TestBaseDirs::folders()
{
    QFETCH(QByteArray, value);
    QFETCH(bool, used);
    qputenv("XDG_CONFIG_HOME", value);
    qputenv("XDG_CACHE_HOME", value);
    const QString home = QDir::homePath();
    QCOMPARE(ConfigHome(), used ? QString::fromUtf8(value) : home + QStringLiteral("/.config"));
    QCOMPARE(CacheHome(), used ? QString::fromUtf8(value) : home + QStringLiteral("/.cache"));
}

void TestBaseDirs::terminalToolIgnoresRelativeConfigHome()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Alone in its folder, without the companion files, the tool is no
    // portable copy: its settings are in the config folder.
    const QString tool = dir.filePath(QStringLiteral("bin/parlino-translate"));
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("bin"))));
    QVERIFY(QFile::copy(QStringLiteral(PARLINO_TRANSLATE_EXE), tool));
    // Each settings file names a target language that is no language code,
    // so the tool says which one it read and sends nothing.
    const auto plant = [&dir](const QString& path, const QByteArray& toLang) {
        QVERIFY(QDir().mkpath(QFileInfo(dir.filePath(path)).absolutePath()));
        QVERIFY(WriteFile(dir.filePath(path), "[General]\nToLang=" + toLang + "\n"));
    };
    plant(QStringLiteral("home/.config/Parlino/Parlino.ini"), "home!");
    plant(QStringLiteral("work/config/Parlino/Parlino.ini"), "work!");

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("config"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(dir.filePath(QStringLiteral("work")));
    const TRun run = RunProgram(process, tool, {QStringLiteral("hello")});
    QVERIFY(run.Finished);
    const QString error = QString::fromUtf8(run.Err);
    QVERIFY2(error.contains(QStringLiteral("'home!' is not a language code")), qPrintable(error));
    QCOMPARE(run.ExitCode, 2);
}

QTEST_GUILESS_MAIN(TestBaseDirs)
#include "tst_basedirs.moc"
