#include "app/busyanimation.h"
#include "platform/companions.h"

#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QTemporaryDir>
#include <QtTest>
#include <stdexcept>

// The busy animation keeps the picture it read while its resource file stays
// the same; a file that went away or changed is looked at again.
class TestBusyAnimation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void playsAndStops();
    void fileGoneFailsAfterARead();
    void changedFileIsReadAgain();
    void missingPictureFails_data();
    void missingPictureFails();

private:
    // Starts the animation and says what it threw; empty when nothing.
    QString StartError(const QString& library, const QString& name);

    QTemporaryDir FDir;
    QString FLibrary;
    QLabel FImage;
    TBusyAnimation FBusy{&FImage};
};

void TestBusyAnimation::initTestCase()
{
    QVERIFY(FDir.isValid());
    QVERIFY2(!CompanionFilePath(BusyAnimationFile).isEmpty(), "the test runs beside the companion files");
}

void TestBusyAnimation::init()
{
    FBusy.Stop();
    // A file of its own for each case, at a path no earlier case read.
    FLibrary = FDir.filePath(QString::fromLatin1(QTest::currentTestFunction()) + QLatin1Char('-') +
                             QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".rcc"));
    QFile::remove(FLibrary);
    QVERIFY(QFile::copy(CompanionFilePath(BusyAnimationFile), FLibrary));
}

QString TestBusyAnimation::StartError(const QString& library, const QString& name)
{
    try {
        FBusy.StartFrom(library, name);
    } catch (const std::runtime_error& error) {
        return QString::fromUtf8(error.what());
    }
    return QString();
}

void TestBusyAnimation::playsAndStops()
{
    for (int run = 0; run < 2; ++run) {
        QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")), QString());
        QVERIFY(FImage.movie());
        QCOMPARE(FImage.movie()->state(), QMovie::Running);
        FBusy.Stop();
        QVERIFY(!FImage.movie());
    }
}

void TestBusyAnimation::fileGoneFailsAfterARead()
{
    QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")), QString());
    FBusy.Stop();
    QVERIFY(QFile::remove(FLibrary));
    QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")),
             QStringLiteral("Unable to load norvanesys.rcc"));
    QVERIFY(!FImage.movie());
    // The program asks with no path when the file is nowhere.
    QCOMPARE(StartError(QString(), QStringLiteral("fountain")),
             QStringLiteral("Unable to load norvanesys.rcc"));
}

void TestBusyAnimation::changedFileIsReadAgain()
{
    QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")), QString());
    QMovie* running = FImage.movie();
    {
        QFile library(FLibrary);
        QVERIFY(library.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QVERIFY(library.write("not a resource file") > 0);
    }
    QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")),
             QStringLiteral("Unable to load norvanesys.rcc"));
    // The label stays as it was.
    QCOMPARE(FImage.movie(), running);
}

void TestBusyAnimation::missingPictureFails_data()
{
    QTest::addColumn<bool>("readBefore");
    QTest::newRow("first read") << false;
    QTest::newRow("after another picture") << true;
}

void TestBusyAnimation::missingPictureFails()
{
    QFETCH(bool, readBefore);
    if (readBefore) {
        QCOMPARE(StartError(FLibrary, QStringLiteral("fountain")), QString());
        FBusy.Stop();
    }
    QCOMPARE(StartError(FLibrary, QStringLiteral("nothing")),
             QStringLiteral("The busy animation NOTHING is missing"));
    QVERIFY(!FImage.movie());
}

QTEST_MAIN(TestBusyAnimation)
#include "tst_busyanimation.moc"
