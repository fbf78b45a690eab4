#include "platform/instancelock.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Name = QStringLiteral("OneCopyMutex_Parlino");

} // namespace

// The lock without XDG_RUNTIME_DIR: per user, in a folder only the user owns.
class TestInstanceLock : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void fallbackIsPerUserAndPrivate();
    void squattedFallbackIsNotUsed_data();
    void squattedFallbackIsNotUsed();
    void relativeRuntimeDirIgnored();

private:
    std::unique_ptr<QTemporaryDir> FTemp;
    QString FFolder;
    QByteArray FOldTmp;
};

void TestInstanceLock::init()
{
    FTemp = std::make_unique<QTemporaryDir>();
    QVERIFY(FTemp->isValid());
    FOldTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(FTemp->path()));
    qunsetenv("XDG_RUNTIME_DIR");
    FFolder = FTemp->path() + QStringLiteral("/parlino-%1").arg(::getuid());
}

void TestInstanceLock::cleanup()
{
    qputenv("TMPDIR", FOldTmp);
    FTemp.reset();
}

void TestInstanceLock::fallbackIsPerUserAndPrivate()
{
    QCOMPARE(TInstanceLock::LockFilePath(Name), FFolder + QStringLiteral("/OneCopyMutex_Parlino.lock"));
    {
        TInstanceLock first;
        QCOMPARE(first.Acquire(Name), TInstanceLock::TResult::Acquired);
        TInstanceLock second;
        QCOMPARE(second.Acquire(Name), TInstanceLock::TResult::HeldElsewhere);
    }
    struct stat st = {};
    QCOMPARE(::lstat(QFile::encodeName(FFolder).constData(), &st), 0);
    QVERIFY(S_ISDIR(st.st_mode));
    QCOMPARE(st.st_uid, ::getuid());
    QCOMPARE(st.st_mode & 0777, mode_t(0700));
    TInstanceLock again;
    QCOMPARE(again.Acquire(Name), TInstanceLock::TResult::Acquired);
}

void TestInstanceLock::squattedFallbackIsNotUsed_data()
{
    QTest::addColumn<QString>("squat");
    QTest::newRow("link to another folder") << QStringLiteral("link");
    QTest::newRow("folder others may enter") << QStringLiteral("open");
    QTest::newRow("another user's folder") << QStringLiteral("foreign");
    QTest::newRow("link as lock file") << QStringLiteral("lockLink");
}

// Whatever another user prepared, the lock is not taken there, and no file
// appears where a planted link points.
void TestInstanceLock::squattedFallbackIsNotUsed()
{
    QFETCH(QString, squat);
    const QString elsewhere = FTemp->path() + QStringLiteral("/elsewhere");
    QVERIFY(QDir().mkdir(elsewhere));
    const QByteArray folder = QFile::encodeName(FFolder);
    if (squat == QStringLiteral("link")) {
        QVERIFY(QFile::link(elsewhere, FFolder));
    } else if (squat == QStringLiteral("open")) {
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        QCOMPARE(::chmod(folder.constData(), 0777), 0);
    } else if (squat == QStringLiteral("foreign")) {
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        if (::chown(folder.constData(), 65534, 65534) != 0)
            QSKIP("handing a folder to another user needs root");
    } else {
        QCOMPARE(::mkdir(folder.constData(), 0700), 0);
        QVERIFY(QFile::link(elsewhere + QStringLiteral("/target"),
                            FFolder + QStringLiteral("/OneCopyMutex_Parlino.lock")));
    }
    TInstanceLock lock;
    QCOMPARE(lock.Acquire(Name), TInstanceLock::TResult::Unavailable);
    QVERIFY(QDir(elsewhere).isEmpty());
}

// A relative XDG_RUNTIME_DIR is invalid by the base-directory rules; taken as
// it is, copies started in different folders would not see each other.
void TestInstanceLock::relativeRuntimeDirIgnored()
{
    const QString work = FTemp->path() + QStringLiteral("/work");
    QVERIFY(QDir().mkpath(work + QStringLiteral("/run")));
    QFile::setPermissions(work + QStringLiteral("/run"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString old = QDir::currentPath();
    const auto restore = qScopeGuard([&old] {
        QDir::setCurrent(old);
        qunsetenv("XDG_RUNTIME_DIR");
    });
    QVERIFY(QDir::setCurrent(work));
    qputenv("XDG_RUNTIME_DIR", "run");
    QCOMPARE(TInstanceLock::LockFilePath(Name), FFolder + QStringLiteral("/OneCopyMutex_Parlino.lock"));
}

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
