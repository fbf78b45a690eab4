#include "app/application.h"
#include "app/frm_Main.h"
#include "app/windowsize.h"
#include "fakehttpclient.h"
#include "inikeys.h"
#include "settings/settings.h"

#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/stat.h>

namespace {

const QString General = QStringLiteral("General");

// The two screens main() gives the offscreen platform, primary first.
const QRect LeftScreen(0, 0, 1280, 800);
const QRect RightScreen(1280, 0, 1024, 768);

QList<TScreenArea> TwoScreens()
{
    // A panel along the top of the primary screen.
    return {{QStringLiteral("left"), LeftScreen, LeftScreen.adjusted(0, 30, 0, 0)},
            {QStringLiteral("right"), RightScreen, RightScreen}};
}

ino_t FileIdentity(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

} // namespace

class TestWindowPlace : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void placeStoredArea_data();
    void placeStoredArea();

    void firstStartKeepsTheDesignedSize();
    void closeStoresThePlace();
    void storedPlaceComesBack_data();
    void storedPlaceComesBack();
    void maximizedComesBackWithItsArea();
    void unchangedPlaceIsNotWritten();
    void neverShownWindowStoresNothing();

private:
    TfrmMain* MakeWindow();
    void StorePlace(const QString& screen, const QRect& area, bool maximized = false);

    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
};

void TestWindowPlace::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
}

void TestWindowPlace::cleanup()
{
    delete FWindow;
    FWindow = nullptr;
}

TfrmMain* TestWindowPlace::MakeWindow()
{
    delete FWindow;
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    return FWindow;
}

void TestWindowPlace::StorePlace(const QString& screen, const QRect& area, bool maximized)
{
    TIniBatch batch;
    batch.SetString(General, QStringLiteral("WindowScreen"), screen);
    batch.SetInteger(General, QStringLiteral("WindowLeft"), area.left());
    batch.SetInteger(General, QStringLiteral("WindowTop"), area.top());
    batch.SetInteger(General, QStringLiteral("WindowWidth"), area.width());
    batch.SetInteger(General, QStringLiteral("WindowHeight"), area.height());
    batch.SetBool(General, QStringLiteral("WindowMaximized"), maximized);
    batch.Write(Settings.IniPath);
}

void TestWindowPlace::placeStoredArea_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("placed");
    // The frame as the window counts it: 8 on the sides and below, 30 above.
    QTest::newRow("inside its screen") << "left" << QRect(100, 80, 723, 517) << QRect(100, 80, 723, 517);
    QTest::newRow("on the second screen") << "right" << QRect(50, 40, 723, 517) << QRect(1330, 40, 723, 517);
    QTest::newRow("screen gone: the primary, same offset")
        << "HDMI-9" << QRect(60, 90, 723, 517) << QRect(60, 90, 723, 517);
    QTest::newRow("no screen named") << "" << QRect(60, 90, 723, 517) << QRect(60, 90, 723, 517);
    QTest::newRow("partly off the right and bottom")
        << "right" << QRect(700, 500, 723, 517) << QRect(1280 + 1024 - 8 - 723, 768 - 8 - 517, 723, 517);
    QTest::newRow("title bar above the screen, under the panel")
        << "left" << QRect(-200, 10, 723, 517) << QRect(8, 60, 723, 517);
    QTest::newRow("too large for the screen")
        << "right" << QRect(0, 0, 3000, 2000) << QRect(1288, 30, 1024 - 16, 768 - 38);
    QTest::newRow("below the minimum") << "left" << QRect(100, 80, 10, 10) << QRect(100, 80, 354, 512);
    QTest::newRow("hand-edited far away")
        << "left" << QRect(99999, -99999, 723, 517) << QRect(1280 - 8 - 723, 60, 723, 517);
}

void TestWindowPlace::placeStoredArea()
{
    QFETCH(QString, screen);
    QFETCH(QRect, stored);
    QFETCH(QRect, placed);
    QCOMPARE(PlaceStoredArea(screen, stored, TwoScreens(), QSize(354, 512), FrameMargins(QSize(16, 38))),
             placed);
}

void TestWindowPlace::firstStartKeepsTheDesignedSize()
{
    MakeWindow();
    QCOMPARE(FWindow->OuterSize(), QSize(739, 555));
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QCOMPARE(FWindow->OuterSize(), QSize(739, 555));
}

void TestWindowPlace::closeStoresThePlace()
{
    MakeWindow();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    FWindow->setGeometry(QRect(RightScreen.topLeft() + QPoint(40, 50), QSize(800, 600)));
    QTRY_COMPARE(FWindow->screen()->name(), QStringLiteral("right"));
    FWindow->SessionEnding();
    FWindow->close();
    QCOMPARE(ReadStringKey(Settings.IniPath, General, QStringLiteral("WindowScreen")),
             QStringLiteral("right"));
    QCOMPARE(ReadIntegerKey(Settings.IniPath, General, QStringLiteral("WindowLeft")), 40);
    QCOMPARE(ReadIntegerKey(Settings.IniPath, General, QStringLiteral("WindowTop")), 50);
    QCOMPARE(ReadIntegerKey(Settings.IniPath, General, QStringLiteral("WindowWidth")), 800);
    QCOMPARE(ReadIntegerKey(Settings.IniPath, General, QStringLiteral("WindowHeight")), 600);
    QCOMPARE(ReadBoolKey(Settings.IniPath, General, QStringLiteral("WindowMaximized")), false);

    // And the next start takes it.
    MakeWindow();
    QCOMPARE(FWindow->geometry(), QRect(RightScreen.topLeft() + QPoint(40, 50), QSize(800, 600)));
}

void TestWindowPlace::storedPlaceComesBack_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QRect>("stored");
    QTest::addColumn<QRect>("placed");
    QTest::newRow("same screen") << "right" << QRect(40, 50, 800, 600)
                                 << QRect(RightScreen.topLeft() + QPoint(40, 50), QSize(800, 600));
    QTest::newRow("monitor gone") << "DP-3" << QRect(40, 50, 800, 600) << QRect(40, 50, 800, 600);
    QTest::newRow("partly off-screen")
        << "left" << QRect(900, -100, 800, 600) << QRect(1280 - 8 - 800, 30, 800, 600);
    QTest::newRow("below the minimum")
        << "left" << QRect(40, 50, 100, 100) << QRect(40, 50, 370 - 16, 550 - 38);
}

void TestWindowPlace::storedPlaceComesBack()
{
    QFETCH(QString, screen);
    QFETCH(QRect, stored);
    QFETCH(QRect, placed);
    StorePlace(screen, stored);
    MakeWindow();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QCOMPARE(FWindow->geometry(), placed);
    QTRY_COMPARE(FWindow->screen()->geometry(), placed.left() >= 1280 ? RightScreen : LeftScreen);
}

void TestWindowPlace::maximizedComesBackWithItsArea()
{
    StorePlace(QStringLiteral("left"), QRect(40, 50, 800, 600), true);
    MakeWindow();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QVERIFY(FWindow->isMaximized());
    // Closed maximized, it keeps the area it comes back to.
    FWindow->SessionEnding();
    FWindow->close();
    QCOMPARE(ReadBoolKey(Settings.IniPath, General, QStringLiteral("WindowMaximized")), true);
    QCOMPARE(ReadIntegerKey(Settings.IniPath, General, QStringLiteral("WindowWidth")), 800);
    MakeWindow();
    FWindow->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    QTRY_COMPARE(FWindow->geometry(), QRect(40, 50, 800, 600));
}

void TestWindowPlace::unchangedPlaceIsNotWritten()
{
    StorePlace(QStringLiteral("left"), QRect(40, 50, 800, 600));
    MakeWindow();
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    const ino_t before = FileIdentity(Settings.IniPath);
    QVERIFY(before != 0);
    FWindow->SessionEnding();
    FWindow->close();
    // The file is replaced whole when written; it was not.
    QCOMPARE(FileIdentity(Settings.IniPath), before);
}

void TestWindowPlace::neverShownWindowStoresNothing()
{
    MakeWindow();
    FWindow->SessionEnding();
    FWindow->close();
    QVERIFY(ReadStringKey(Settings.IniPath, General, QStringLiteral("WindowWidth")).isEmpty());
}

int main(int argc, char** argv)
{
    // Two screens side by side, the left one primary.
    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"windowFrameMargins": false, "screens": [
        {"name": "left", "x": 0, "y": 0, "width": 1280, "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "right", "x": 1280, "y": 0, "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    TApplication app(argc, argv);
    TestWindowPlace test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowplace.moc"
