#include "platform/companions.h"
#include "platform/programfolder.h"
#include "platform/sharedlibrary.h"
#include "platform/userfolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char ReportArgument[] = "--report-program-folder";

// The child's side: what a copy of this test, started from the folder under
// test, finds there.
int ReportProgramFolder()
{
    // Until the test has done what it does while this runs.
    while (std::getchar() != EOF) {
    }
    const QString folder = ProgramFolder();
    std::printf("companion %d\n", !FindCompanionFile(folder, QStringLiteral("marker")).isEmpty());
    std::printf("private %d\n", IsPrivateUserFolder(folder));
    std::printf("itself %d\n",
                FileIdentityOf(ProgramFile()) == FileIdentityOf(QStringLiteral("/proc/self/exe")));
    std::printf("text %s\n", ProgramPathText().toUtf8().constData());
    return 0;
}

} // namespace

// The program's own folder, found from what the kernel records; a copy of
// this test runs from folders and under names that are not valid UTF-8.
class TestProgramFolder : public QObject
{
    Q_OBJECT

private slots:
    void foundWhateverItsName_data();
    void foundWhateverItsName();
};

void TestProgramFolder::foundWhateverItsName_data()
{
    QTest::addColumn<QByteArray>("folder");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<bool>("text");
    QTest::newRow("plain names") << QByteArray("bin") << QByteArray("program") << false << true;
    QTest::newRow("folder not UTF-8") << QByteArray("bin\xff\xfe") << QByteArray("program") << false << false;
    QTest::newRow("file not UTF-8") << QByteArray("bin") << QByteArray("program\xff") << false << false;
    // An upgrade while it runs: the path names the new file.
    QTest::newRow("file replaced") << QByteArray("bin") << QByteArray("program") << true << true;
}

void TestProgramFolder::foundWhateverItsName()
{
    QFETCH(QByteArray, folder);
    QFETCH(QByteArray, file);
    QFETCH(bool, replaced);
    QFETCH(bool, text);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray root = QFile::encodeName(dir.path());
    const QByteArray real = root + '/' + folder;
    const QByteArray marker = real + "/marker";
    const QByteArray program = real + '/' + file;
    const QByteArray link = root + "/run";
    // QTemporaryDir cannot remove names that are not valid UTF-8.
    const auto remove = qScopeGuard([&] {
        for (const QByteArray& path : {link, marker, program})
            ::unlink(path.constData());
        ::rmdir(real.constData());
    });
    QVERIFY(::mkdir(real.constData(), 0700) == 0);
    const int fd = ::open(marker.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    QVERIFY(fd >= 0);
    ::close(fd);
    const QString staging = dir.filePath(QStringLiteral("staging"));
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), staging));
    QVERIFY(::rename(QFile::encodeName(staging).constData(), program.constData()) == 0);
    QVERIFY(::symlink(program.constData(), link.constData()) == 0);

    QProcess child;
    child.start(QFile::decodeName(link), {QString::fromLatin1(ReportArgument)});
    QVERIFY(child.waitForStarted());
    if (replaced) {
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), staging));
        QVERIFY(::rename(QFile::encodeName(staging).constData(), program.constData()) == 0);
    }
    child.closeWriteChannel();
    QVERIFY(child.waitForFinished(15000));
    QCOMPARE(child.exitCode(), 0);
    const QString expected = QStringLiteral("companion 1\nprivate 1\nitself 1\ntext %1\n")
                                 .arg(text ? QFile::decodeName(program) : QString());
    QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()), expected);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 2 && qstrcmp(argv[1], ReportArgument) == 0)
        return ReportProgramFolder();
    TestProgramFolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_programfolder.moc"
