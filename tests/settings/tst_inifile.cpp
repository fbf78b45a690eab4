#include "inikeys.h"
#include "settings/inifile_p.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace {

const QString General = QStringLiteral("General");

QString ErrorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const std::runtime_error& e) {
        return QString::fromUtf8(e.what());
    }
    return QString();
}

} // namespace

// The file layer under hostile conditions: full disks, rival writers, special
// files, odd folders.
class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fullDiskLeavesOldFileWhole();
    void interruptedWriteReportsAndCleansUp();
    void createsMissingFoldersPrivateWhateverTheUmask();
    void writeThroughSymbolicLinkKeepsTheLink();
    void concurrentWritersKeepEveryKey();
    void specialOrHugeFilesAreRefused_data();
    void specialOrHugeFilesAreRefused();
    void lineEndStyleSurvivesAStrayCr();
    void snapshotReadsTheFileOnce();
    void snapshotFollowsTheKeyRules_data();
    void snapshotFollowsTheKeyRules();

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    QDir FDir;
    QString FPath;
    QString FMounted;
};

void TestIniFile::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    FDir.setPath(FTemp->path());
    FPath = FDir.filePath(QStringLiteral("Parlino.ini"));
}

void TestIniFile::cleanup()
{
    if (!FMounted.isEmpty())
        QProcess::execute(QStringLiteral("umount"), {FMounted});
    FMounted.clear();
    FTemp.reset();
}

void TestIniFile::fullDiskLeavesOldFileWhole()
{
    // A real full file system: a small tmpfs, which only root may mount.
    const QString mountPoint = FDir.filePath(QStringLiteral("small"));
    QVERIFY(FDir.mkdir(QStringLiteral("small")));
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=64k"), QStringLiteral("tmpfs"), mountPoint});
    if (!mount.waitForFinished() || mount.exitStatus() != QProcess::NormalExit || mount.exitCode() != 0)
        QSKIP("mounting a small tmpfs needs root in a mount namespace; the write-fault hook covers the rest");
    FMounted = mountPoint;

    const QString path = mountPoint + QStringLiteral("/Parlino.ini");
    const QByteArray old = "[General]\r\nFromLang=en\r\n[Connection]\r\nAddress=proxy\r\nPassword=pw\r\n";
    QVERIFY(WriteFile(path, old));
    {
        QFile filler(mountPoint + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
    }
    QCOMPARE(ErrorOf([&] { WriteStringKey(path, General, QStringLiteral("ToLang"), QStringLiteral("de")); }),
             QStringLiteral("Unable to write to ") + path);
    QCOMPARE(ReadFile(path), old);
    QCOMPARE(QDir(mountPoint).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase),
             (QStringList{QStringLiteral("filler"), QStringLiteral("Parlino.ini"),
                          QStringLiteral("Parlino.ini.lock")}));
}

void TestIniFile::interruptedWriteReportsAndCleansUp()
{
    const QByteArray old = "[General]\nFromLang=en\n";
    QVERIFY(WriteFile(FPath, old));
    for (const qsizetype bytes : {qsizetype(0), qsizetype(5), qsizetype(1000)}) {
        SetIniWriteFaultForTesting(bytes);
        QCOMPARE(
            ErrorOf([&] { WriteStringKey(FPath, General, QStringLiteral("ToLang"), QStringLiteral("de")); }),
            QStringLiteral("Unable to write to ") + FPath);
        QCOMPARE(ReadFile(FPath), old);
    }
    QCOMPARE(FDir.entryList(QDir::Files),
             (QStringList{QStringLiteral("Parlino.ini"), QStringLiteral("Parlino.ini.lock")}));
    // The next write works again.
    WriteStringKey(FPath, General, QStringLiteral("ToLang"), QStringLiteral("de"));
    QCOMPARE(ReadStringKey(FPath, General, QStringLiteral("ToLang")), QStringLiteral("de"));
}

void TestIniFile::createsMissingFoldersPrivateWhateverTheUmask()
{
    const QString path = FDir.filePath(QStringLiteral("config/Parlino/Parlino.ini"));
    const mode_t old = ::umask(0);
    WriteStringKey(path, General, QStringLiteral("FromLang"), QStringLiteral("en"));
    ::umask(old);
    for (const QString& dir :
         {FDir.filePath(QStringLiteral("config")), FDir.filePath(QStringLiteral("config/Parlino"))}) {
        struct stat st = {};
        QCOMPARE(::stat(QFile::encodeName(dir).constData(), &st), 0);
        QCOMPARE(st.st_mode & 07777, mode_t(0700));
    }
    struct stat st = {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
    QCOMPARE(st.st_mode & 07777, mode_t(0600));
}

void TestIniFile::writeThroughSymbolicLinkKeepsTheLink()
{
    QVERIFY(FDir.mkdir(QStringLiteral("dotfiles")));
    const QString target = FDir.filePath(QStringLiteral("dotfiles/Parlino.ini"));
    QVERIFY(WriteFile(target, "[General]\nFromLang=en\n"));
    QVERIFY(QFile::link(target, FPath));
    WriteStringKey(FPath, General, QStringLiteral("ToLang"), QStringLiteral("de"));
    QVERIFY(QFileInfo(FPath).isSymLink());
    QCOMPARE(ReadFile(target), QByteArray("[General]\nFromLang=en\nToLang=de\n"));
}

void TestIniFile::concurrentWritersKeepEveryKey()
{
    constexpr int Writers = 4;
    constexpr int KeysEach = 25;
    std::vector<std::thread> writers;
    std::atomic<int> failures{0};
    for (int w = 0; w < Writers; ++w) {
        writers.emplace_back([&, w] {
            for (int k = 0; k < KeysEach; ++k) {
                try {
                    WriteIntegerKey(FPath, QStringLiteral("Writer%1").arg(w % 2),
                                    QStringLiteral("W%1K%2").arg(w).arg(k), k + 1);
                } catch (const std::exception&) {
                    ++failures;
                }
            }
        });
    }
    for (std::thread& t : writers)
        t.join();
    QCOMPARE(failures.load(), 0);
    const TIniSnapshot file = TIniSnapshot::Read(FPath);
    for (int w = 0; w < Writers; ++w) {
        for (int k = 0; k < KeysEach; ++k)
            QCOMPARE(file.ReadInteger(QStringLiteral("Writer%1").arg(w % 2),
                                      QStringLiteral("W%1K%2").arg(w).arg(k)),
                     k + 1);
    }
}

void TestIniFile::specialOrHugeFilesAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("FIFO") << QStringLiteral("fifo") << QStringLiteral("is not a regular file.");
    QTest::newRow("folder") << QStringLiteral("folder") << QStringLiteral("is not a regular file.");
    QTest::newRow("1 MiB and a byte") << QStringLiteral("huge") << QStringLiteral("is larger than 1 MiB.");
    QTest::newRow("exactly 1 MiB") << QStringLiteral("limit") << QString();
}

void TestIniFile::specialOrHugeFilesAreRefused()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);

    const QByteArray head = "[General]\nFromLang=en\n;";
    if (kind == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(FPath).constData(), 0600), 0);
    else if (kind == QStringLiteral("folder"))
        QVERIFY(FDir.mkdir(QStringLiteral("Parlino.ini")));
    else
        QVERIFY(WriteFile(
            FPath, head + QByteArray(MaxIniFileSize - head.size() + (kind == QStringLiteral("huge")), 'x')));
    const QFileInfo before(FPath);
    const QByteArray content = before.isFile() ? ReadFile(FPath) : QByteArray();

    const QString readError = ErrorOf([&] { ReadStringKey(FPath, General, QStringLiteral("FromLang")); });
    if (message.isEmpty()) {
        QCOMPARE(readError, QString());
        QCOMPARE(ReadStringKey(FPath, General, QStringLiteral("FromLang")), QStringLiteral("en"));
        return;
    }
    QCOMPARE(readError, QStringLiteral("The settings file %1 %2").arg(FPath, message));
    QCOMPARE(ErrorOf([&] { TIniSnapshot::Read(FPath); }), readError);

    // Never written over.
    QCOMPARE(ErrorOf([&] { WriteStringKey(FPath, General, QStringLiteral("ToLang"), QStringLiteral("de")); }),
             QStringLiteral("Unable to write to ") + FPath);
    const QFileInfo after(FPath);
    QCOMPARE(after.isFile(), before.isFile());
    QCOMPARE(after.isDir(), before.isDir());
    if (after.isFile())
        QCOMPARE(ReadFile(FPath), content);
}

void TestIniFile::lineEndStyleSurvivesAStrayCr()
{
    QVERIFY(WriteFile(FPath, "[General]\nA=1\nB=2\r"));
    WriteStringKey(FPath, General, QStringLiteral("K"), QStringLiteral("v"));
    WriteStringKey(FPath, General, QStringLiteral("L"), QStringLiteral("w"));
    QCOMPARE(ReadFile(FPath), QByteArray("[General]\nA=1\nB=2\r\nK=v\nL=w\n"));
}

void TestIniFile::snapshotReadsTheFileOnce()
{
    QVERIFY(WriteFile(FPath, "\xEF\xBB\xBF[General]\r\nFromLang=en\r\nFontSize=0x10\r\nAutoCopy=1\r\n"));
    const TIniSnapshot snapshot = TIniSnapshot::Read(FPath);
    QVERIFY(QFile::remove(FPath));
    QCOMPARE(snapshot.ReadString(General, QStringLiteral("fromlang")), QStringLiteral("en"));
    QCOMPARE(snapshot.ReadInteger(General, QStringLiteral("FontSize")), 16);
    QVERIFY(snapshot.ReadBool(General, QStringLiteral("AutoCopy")));
    QCOMPARE(snapshot.ReadString(General, QStringLiteral("ToLang")), QString());
    QCOMPARE(TIniSnapshot::Read(FPath).ReadString(General, QStringLiteral("FromLang")), QString());
}

void TestIniFile::snapshotFollowsTheKeyRules_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("sections and keys")
        << QByteArray("Key=0\n[general]\nkey=1\nKEY=2\nOther=x\n[Connection]\nKey=3\n[General]\nKey=4\n");
    QTest::newRow("quoted and spaced") << QByteArray("[ General ]\n  Key  = \" 12 \" \r\n; Key=5\n");
    QTest::newRow("long value") << "[General]\nKey=" + QByteArray("ä").repeated(1500) + "\n";
    QTest::newRow("no line end") << QByteArray("[General]\nKey=-7");
    QTest::newRow("broken lines") << QByteArray("[General\n=x\nKey\n[General]\nKey=0x7fffffff\n");
}

// Each key read goes through a snapshot of its own; a snapshot read once must
// answer every key as the file does.
void TestIniFile::snapshotFollowsTheKeyRules()
{
    QFETCH(QByteArray, file);
    QVERIFY(WriteFile(FPath, file));
    const TIniSnapshot fromFile = TIniSnapshot::Read(FPath);
    const TIniSnapshot fromBytes = TIniSnapshot::FromBytes(file);
    for (const QString& section : {General, QStringLiteral("Connection"), QStringLiteral("Missing")}) {
        for (const QString& key :
             {QStringLiteral("Key"), QStringLiteral("other"), QStringLiteral("Absent")}) {
            QCOMPARE(fromFile.ReadString(section, key), ReadStringKey(FPath, section, key));
            QCOMPARE(fromBytes.ReadString(section, key), ReadStringKey(FPath, section, key));
            QCOMPARE(fromFile.ReadInteger(section, key), ReadIntegerKey(FPath, section, key));
            QCOMPARE(fromFile.ReadBool(section, key), ReadBoolKey(FPath, section, key));
        }
    }
    QCOMPARE(fromFile.ReadString(General, QStringLiteral("Key")),
             fromBytes.ReadString(General, QStringLiteral("Key")));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
