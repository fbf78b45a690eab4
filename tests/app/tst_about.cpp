#include "app/application.h"
#include "app/clicklabel.h"
#include "app/frm_About.h"
#include "app/frm_Main.h"
#include "app/links.h"
#include "app/product.h"
#include "boxanswer.h"
#include "fakehttpclient.h"
#include "lang/uistrings.h"
#include "settings/settings.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <QtTest>
#include <utility>

// The About box, the Help menu below the Help link, and the two web links.
class TestAbout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void aboutControls_data();
    void aboutControls();
    void aboutTexts();
    void titleFollowsTheLanguage();
    void escapeClosesAbout();
    void helpMenuHidesTrayItems_data();
    void helpMenuHidesTrayItems();
    void linksHandedToDesktop_data();
    void linksHandedToDesktop();
    void untakenLinkIsShown_data();
    void untakenLinkIsShown();
    void metainfoHomePage();

private:
    QTemporaryDir FDir;
    TfrmMain* FWindow = nullptr;
    QList<QUrl> FOpened;
};

void TestAbout::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    FWindow = new TfrmMain(std::make_unique<TFakeHttpClient>());
    FOpened.clear();
    SetUrlOpener([this](const QUrl& url) {
        FOpened << url;
        return true;
    });
}

void TestAbout::cleanup()
{
    SetUrlOpener({});
    delete FWindow;
    FWindow = nullptr;
}

void TestAbout::aboutControls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<bool>("bold");
    QTest::newRow("btnOk") << "btnOk"
                           << "frmAbout" << QRect(142, 159, 75, 25) << 12 << false;
    QTest::newRow("GroupBox1") << "GroupBox1"
                               << "frmAbout" << QRect(8, 8, 343, 145) << 12 << false;
    QTest::newRow("labProduct") << "labProduct"
                                << "GroupBox1" << QRect(6, 23, 330, 21) << 16 << true;
    QTest::newRow("labVer") << "labVer"
                            << "GroupBox1" << QRect(9, 53, 324, 14) << 12 << true;
    QTest::newRow("labCopy") << "labCopy"
                             << "GroupBox1" << QRect(6, 116, 331, 14) << 12 << false;
}

void TestAbout::aboutControls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);
    QFETCH(bool, bold);
    TfrmAbout about;
    auto* control = about.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
    QCOMPARE(control->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(control->font().pixelSize(), pixelSize);
    QCOMPARE(control->font().bold(), bold);
    if (auto* label = qobject_cast<QLabel*>(control))
        QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

void TestAbout::aboutTexts()
{
    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("About"));
    QCOMPARE(about.size(), QSize(359, 192));
    QCOMPARE(about.minimumSize(), about.maximumSize());
    QCOMPARE(about.labProduct->text(), QStringLiteral("Parlino"));
    QCOMPARE(about.labVer->text(), QStringLiteral("Ver 5.3.0"));
    QCOMPARE(about.labCopy->text(), QStringLiteral("Copyright \u00A9 2025 Norvanesys. All rights reserved."));
    QCOMPARE(about.btnOk->text(), QStringLiteral("OK"));
    QVERIFY(about.GroupBox1->title().isEmpty());
}

void TestAbout::titleFollowsTheLanguage()
{
    // The menu item's text, which opened the box; the rest stays as designed.
    const QString english = std::exchange(UiStrings[InterfaceTextId::About], QStringLiteral("Über"));
    const auto restore = qScopeGuard([&english] { UiStrings[InterfaceTextId::About] = english; });
    TfrmAbout about;
    QCOMPARE(about.windowTitle(), QStringLiteral("Über"));
    QCOMPARE(about.labVer->text(), QStringLiteral("Ver 5.3.0"));
}

void TestAbout::escapeClosesAbout()
{
    bool seen = false;
    QTimer::singleShot(0, this, [&seen] {
        auto* about = qobject_cast<TfrmAbout*>(QApplication::activeModalWidget());
        if (!about)
            return;
        seen = true;
        QCOMPARE(about->focusWidget(), about->btnOk);
        QTest::keyClick(about, Qt::Key_Escape);
    });
    FWindow->Controls().miAbout->trigger();
    QVERIFY(seen);
    // Made for the one showing and destroyed after it.
    QVERIFY(!FWindow->findChild<TfrmAbout*>());
}

void TestAbout::helpMenuHidesTrayItems_data()
{
    QTest::addColumn<QString>("link");
    QTest::newRow("word") << "labHelp";
    QTest::newRow("question mark") << "imgHelp";
}

void TestAbout::helpMenuHidesTrayItems()
{
    QFETCH(QString, link);
    FWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(FWindow));
    auto* clicked = FWindow->findChild<TClickLabel*>(link);
    QVERIFY(clicked);
    const QPoint corner = clicked->mapToGlobal(QPoint(0, clicked->height() + 4));

    QStringList shown;
    QRect menuGeometry;
    QTimer::singleShot(50, this, [&] {
        for (QAction* action : FWindow->Controls().pmHelp->actions()) {
            if (action->isVisible())
                shown << action->objectName();
        }
        menuGeometry = FWindow->Controls().pmHelp->geometry();
        FWindow->Controls().pmHelp->close();
    });
    QTest::mouseClick(clicked, Qt::LeftButton);

    QCOMPARE(shown,
             (QStringList{QStringLiteral("miOptions"), QStringLiteral("N3"), QStringLiteral("miWebSite"),
                          QStringLiteral("miContactUs"), QStringLiteral("N1"), QStringLiteral("miAbout")}));
    // Right-aligned below the link: the menu's top right corner is there.
    QCOMPARE(menuGeometry.right() + 1, corner.x());
    QCOMPARE(menuGeometry.top(), corner.y());
    // Back for the tray icon's menu.
    for (QAction* action : FWindow->Controls().pmHelp->actions())
        QVERIFY2(action->isVisible(), qPrintable(action->objectName()));
}

void TestAbout::linksHandedToDesktop_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("Visit Home") << "miWebSite" << QByteArray("https://norvanesys.github.io/Parlino/");
    QTest::newRow("Contact Us") << "miContactUs"
                                << QByteArray(
                                       "mailto:support@norvanesys.com?subject=Question%20for%20Parlino");
}

void TestAbout::linksHandedToDesktop()
{
    QFETCH(QString, item);
    QFETCH(QByteArray, encoded);
    FWindow->findChild<QAction*>(item)->trigger();
    QCOMPARE(FOpened.size(), 1);
    QCOMPARE(FOpened[0].toEncoded(), encoded);
    if (FOpened[0].scheme() == u"mailto") {
        QCOMPARE(FOpened[0].path(), SupportMailAddress);
        QCOMPARE(QUrlQuery(FOpened[0]).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Question for Parlino"));
    }
}

void TestAbout::untakenLinkIsShown_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("text");
    QTest::newRow("Visit Home") << "miWebSite"
                                << "No web browser could be started. The home page is "
                                   "https://norvanesys.github.io/Parlino/";
    QTest::newRow("Contact Us") << "miContactUs"
                                << "No mail program could be started. Please write to support@norvanesys.com";
}

void TestAbout::untakenLinkIsShown()
{
    QFETCH(QString, item);
    QFETCH(QString, text);
    SetUrlOpener([](const QUrl&) { return false; });
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    FWindow->findChild<QAction*>(item)->trigger();
    QCOMPARE(box.FText, text);
    QCOMPARE(box.FIcon, QMessageBox::Information);
}

void TestAbout::metainfoHomePage()
{
    QVERIFY(HomePageUrl.startsWith(QStringLiteral("https://")));
    // As the build makes it for the package.
    QFile file(QStringLiteral(PARLINO_METAINFO_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QString homepage;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"url" &&
            xml.attributes().value(QStringLiteral("type")) == u"homepage")
            homepage = xml.readElementText();
    }
    QVERIFY(!xml.hasError());
    QCOMPARE(homepage, HomePageUrl);
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestAbout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_about.moc"
