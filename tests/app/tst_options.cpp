#include "app/application.h"
#include "app/frm_Main.h"
#include "app/frm_Options.h"
#include "app/shortcutrefusal.h"
#include "boxanswer.h"
#include "fakehttpclient.h"
#include "inikeys.h"
#include "interfacetexts.h"
#include "lang/localizeoptions.h"
#include "lang/uistrings.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "platform/autostart.h"
#include "settings/inifile_p.h"
#include "settings/settings.h"
#include "testfiles.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSlider>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <unistd.h>

namespace {

// Runs `act` on the Options dialog once it is the modal window.
void WhenOptionsOpen(std::function<void(TfrmOptions*)> act)
{
    QTimer::singleShot(0, [act] {
        if (auto* dialog = qobject_cast<TfrmOptions*>(QApplication::activeModalWidget()))
            act(dialog);
        else
            WhenOptionsOpen(act);
    });
}

QString SelectedCode(const QComboBox* box)
{
    return box->currentIndex() < 0 ? QStringLiteral("(none)") : box->currentData().toString();
}

// What a control shows, as text.
QString Shown(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        return button->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
    if (const auto* slider = qobject_cast<const QSlider*>(control))
        return QString::number(slider->value());
    if (const auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (const auto* list = qobject_cast<const QComboBox*>(control))
        return SelectedCode(list);
    if (const auto* keys = qobject_cast<const QKeySequenceEdit*>(control))
        return keys->keySequence().toString(QKeySequence::PortableText);
    return QStringLiteral("(a control of an unknown kind)");
}

// Every setting of the dialog, as its controls show it.
QStringList ShownSettings(const TfrmOptions& dialog)
{
    QStringList shown;
    for (const TOptionBinding& binding : dialog.Bindings()) {
        for (const QWidget* control : binding.Controls)
            shown << control->objectName() + u'=' + Shown(control);
    }
    return shown;
}

// Changes what `binding` shows to another value its setting can hold; a
// text is a number, which a proxy port takes too.
void ShowAnotherValue(const TOptionBinding& binding, int number)
{
    QWidget* control = binding.Controls.first();
    if (qobject_cast<QRadioButton*>(control)) {
        for (QWidget* other : binding.Controls) {
            auto* radio = qobject_cast<QRadioButton*>(other);
            if (!radio->isChecked()) {
                radio->setChecked(true);
                return;
            }
        }
    } else if (auto* box = qobject_cast<QCheckBox*>(control)) {
        box->setChecked(!box->isChecked());
    } else if (auto* slider = qobject_cast<QSlider*>(control)) {
        slider->setValue(slider->value() < slider->maximum() ? slider->value() + 1 : slider->minimum());
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        edit->setText(QString::number(8000 + number));
    } else if (auto* list = qobject_cast<QComboBox*>(control)) {
        list->setCurrentIndex(list->currentIndex() == list->count() - 1 ? 0 : list->count() - 1);
    } else if (auto* keys = qobject_cast<QKeySequenceEdit*>(control)) {
        keys->setKeySequence(QKeySequence(Qt::META | Qt::SHIFT | Qt::Key(Qt::Key_F1 + number % 12)));
    }
}

// A client whose request waits until the test lets it answer.
class TBlockingHttpClient final : public IHttpClient
{
public:
    void PrepareRequestHeaders() override {}
    QByteArray Get(const QByteArray&) override { return Answer(); }
    QByteArray Post(const QByteArray&, const QByteArray&) override { return Answer(); }
    void SetProxy(const TProxySettings& proxy) override { FProxy = proxy; }
    TProxySettings Proxy() const override { return FProxy; }
    void Abort() override { FRelease.release(); }

    QSemaphore FRelease;
    TProxySettings FProxy;

private:
    QByteArray Answer()
    {
        FRelease.acquire();
        return QByteArray(R"([[["Hallo Welt","Hello world"]]])");
    }
};

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void controls_data();
    void controls();
    void englishKeepsTheDesign_data();
    void englishKeepsTheDesign();
    void dialogFrame();
    void tabOrder_data();
    void tabOrder();
    void mnemonicsOfTheProgramsOwnTexts();
    void buttonsShowTheKeyboardFocus();
    void loadOptions_data();
    void loadOptions();
    void proxyChoiceSwitchesFields();
    void fontSliderFollowsKeyboard();
    void savedFile_data();
    void savedFile();
    void defaultThenOk();
    void everySettingComesBack();
    void shortcutIsSavedWhenChanged_data();
    void shortcutIsSavedWhenChanged();
    void shortcutFieldLeavesDialogKeys_data();
    void shortcutFieldLeavesDialogKeys();
    void shortcutPageSaysTheKeyIsTaken_data();
    void shortcutPageSaysTheKeyIsTaken();
    void everyCloseSaves_data();
    void everyCloseSaves();
    void refusedClose_data();
    void refusedClose();
    void portRefusedInTheDialog_data();
    void portRefusedInTheDialog();
    void portMessageGoesWithTheProxy();
    void failedSaveKeepsDialogOpen();
    void autoRunFollowsTheBox();
    void openingRewritesTheEntry();
    void blockedEntryChangesNothing_data();
    void blockedEntryChangesNothing();
    void readOnlyAutostartFolder();

    void windowAppliesTheChoices();
    void badPortStaysInTheDialog();
    void translationArrivesWhileOpen();
    void secondOpeningRaisesTheFirst();

private:
    void WriteIni(const QByteArray& content);
    QByteArray ReadIni() const;
    // A dialog opened on Settings loaded from the file, as the main window
    // opens it.
    TfrmOptions* Open(const QByteArray& ini = QByteArray());
    std::unique_ptr<TfrmMain> ShowMainWindow(std::unique_ptr<IHttpClient> http);

    QTemporaryDir FDir;
    std::unique_ptr<TfrmOptions> FDialog;
};

void TestOptions::initTestCase()
{
    QVERIFY(FDir.isValid());
}

void TestOptions::init()
{
    Settings.IniPath = FDir.filePath(QStringLiteral("Parlino.ini"));
    QFile::remove(Settings.IniPath);
    const QString config = FDir.filePath(QStringLiteral("config"));
    QDir(config).removeRecursively();
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
    ApplyInterfaceTexts("en");
}

void TestOptions::cleanup()
{
    FDialog.reset();
    SetIniWriteFaultForTesting(-1);
}

void TestOptions::WriteIni(const QByteArray& content)
{
    QVERIFY(WriteFile(Settings.IniPath, content));
}

QByteArray TestOptions::ReadIni() const
{
    QFile file(Settings.IniPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(no file)");
}

TfrmOptions* TestOptions::Open(const QByteArray& ini)
{
    if (!ini.isNull())
        WriteIni(ini);
    LoadSettings();
    FDialog = std::make_unique<TfrmOptions>();
    const QStringList missing = LocalizeOptionsDialog(FDialog.get());
    if (!missing.isEmpty())
        qWarning("not localized: %s", qPrintable(missing.join(u' ')));
    FDialog->show();
    if (!QTest::qWaitForWindowExposed(FDialog.get()))
        return nullptr;
    return FDialog.get();
}

std::unique_ptr<TfrmMain> TestOptions::ShowMainWindow(std::unique_ptr<IHttpClient> http)
{
    auto window = std::make_unique<TfrmMain>(std::move(http));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

void TestOptions::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QRect>("geometry");
    const auto row = [](const char* name, const char* parent, QRect geometry) {
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(parent) << geometry;
    };
    row("PageControl1", "frmOptions", {8, 7, 441, 270});
    row("btnDefault", "frmOptions", {12, 286, 75, 25});
    row("btnOk", "frmOptions", {371, 286, 75, 25});
    row("rgLang", "tsGeneral", {10, 10, 413, 59});
    row("labLang", "rgLang", {23, 27, 99, 14});
    row("cmbLang", "rgLang", {132, 23, 265, 22});
    row("rgFont", "tsGeneral", {10, 78, 413, 59});
    row("pnlTest", "rgFont", {18, 15, 57, 40});
    row("tbFont", "rgFont", {85, 18, 318, 31});
    row("chkAutoRun", "tsGeneral", {10, 148, 407, 17});
    row("chkMinimize", "tsGeneral", {10, 168, 407, 17});
    row("chkAutoPaste", "tsGeneral", {10, 196, 407, 17});
    row("chkAutoCopy", "tsGeneral", {10, 215, 407, 17});
    row("rgProxySettings", "tsConnection", {10, 10, 414, 219});
    row("rbNoProxy", "rgProxySettings", {29, 32, 218, 17});
    row("rbManuallyProxy", "rgProxySettings", {29, 53, 218, 17});
    row("labAddress", "rgProxySettings", {29, 83, 51, 14});
    row("edtAddress", "rgProxySettings", {84, 80, 121, 22});
    row("labPort", "rgProxySettings", {251, 83, 31, 14});
    row("edtPort", "rgProxySettings", {284, 80, 121, 22});
    row("labUserName", "rgProxySettings", {14, 120, 66, 14});
    row("edtUserName", "rgProxySettings", {84, 116, 121, 22});
    row("labPassword", "rgProxySettings", {223, 120, 59, 14});
    row("edtPassword", "rgProxySettings", {284, 116, 121, 22});
}

void TestOptions::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, parent);
    QFETCH(QRect, geometry);
    // As designed, before the first showing fits the controls to their texts.
    TfrmOptions dialog;
    LocalizeOptionsDialog(&dialog);
    auto* control = dialog.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget()->objectName(), parent);
    QCOMPARE(control->geometry(), geometry);
}

void TestOptions::englishKeepsTheDesign_data()
{
    controls_data();
}

void TestOptions::englishKeepsTheDesign()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QVERIFY(Open());
    const QRect shown = FDialog->findChild<QWidget*>(name)->geometry();
    // In English the design holds except where it cut a text: "IP address:"
    // reaches out to the left from its field, no nearer the box's edge than
    // the label below it; "Select Language:" takes the height of its
    // descenders about the same middle.
    if (name == u"labAddress") {
        QCOMPARE(shown.right(), geometry.right());
        QCOMPARE(shown.top(), geometry.top());
        QCOMPARE(shown.height(), geometry.height());
        QVERIFY(shown.left() < geometry.left());
        QVERIFY(shown.left() >= FDialog->labUserName->x());
    } else if (name == u"labLang") {
        QCOMPARE(shown.left(), geometry.left());
        QCOMPARE(shown.width(), geometry.width());
        QVERIFY(shown.height() > geometry.height());
        QVERIFY(qAbs(shown.center().y() - geometry.center().y()) <= 1);
    } else {
        QCOMPARE(shown, geometry);
    }
}

void TestOptions::dialogFrame()
{
    QVERIFY(Open());
    QCOMPARE(FDialog->size(), QSize(458, 321));
    QCOMPARE(FDialog->minimumSize(), FDialog->maximumSize());
    QVERIFY(FDialog->isModal());
    const Qt::WindowFlags flags = FDialog->windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QCOMPARE(FDialog->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(FDialog->font().pixelSize(), 12);

    // Localized captions, but OK stays as it is; the first page is in front.
    QCOMPARE(FDialog->windowTitle(), QStringLiteral("Options"));
    QCOMPARE(FDialog->btnOk->text(), QStringLiteral("&OK"));
    QCOMPARE(FDialog->btnDefault->text(), QStringLiteral("Default"));
    QCOMPARE(FDialog->PageControl1->tabText(0), QStringLiteral("Preferences"));
    QCOMPARE(FDialog->PageControl1->tabText(1), QStringLiteral("Connection"));
    QCOMPARE(FDialog->PageControl1->currentWidget(), FDialog->tsGeneral);
    QCOMPARE(FDialog->cmbLang->count(), ReadInterfaceLanguageList().size());
    QCOMPARE(FDialog->cmbLang->itemText(0), QStringLiteral("English : English"));
    QVERIFY(!FDialog->cmbLang->isEditable());

    QCOMPARE(FDialog->edtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(FDialog->edtPassword->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr,
                                                      FDialog->edtPassword),
             int(u'*'));
    QCOMPARE(FDialog->tbFont->minimum(), 12);
    QCOMPARE(FDialog->tbFont->maximum(), 28);
    QCOMPARE(FDialog->tbFont->tickPosition(), QSlider::TicksAbove);
    QCOMPARE(FDialog->pnlTest->text(), QStringLiteral("A"));
    QCOMPARE(FDialog->pnlTest->font().family(), QStringLiteral("Tahoma"));
}

void TestOptions::tabOrder_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("order");
    // As the controls stand on the page: top to bottom, then left to right,
    // and round to the page tabs again.
    QTest::newRow("Preferences") << 0
                                 << Names({"cmbLang", "tbFont", "chkAutoRun", "chkMinimize", "chkAutoPaste",
                                           "chkAutoCopy", "btnDefault", "btnOk", "qt_tabwidget_tabbar"});
    // Only the chosen radio button takes Tab, as in any radio group.
    QTest::newRow("Connection") << 1
                                << Names({"rbNoProxy", "edtAddress", "edtPort", "edtUserName", "edtPassword",
                                          "btnDefault", "btnOk", "qt_tabwidget_tabbar"});
    QTest::newRow("Shortcut") << 2 << Names({"edtShortcut", "btnDefault", "btnOk", "qt_tabwidget_tabbar"});
}

void TestOptions::tabOrder()
{
    QFETCH(int, page);
    QFETCH(QStringList, order);
    QVERIFY(Open());
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    FDialog->PageControl1->setCurrentIndex(page);
    FDialog->PageControl1->tabBar()->setFocus();
    QStringList seen;
    for (qsizetype i = 0; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(seen, order);
}

void TestOptions::mnemonicsOfTheProgramsOwnTexts()
{
    QVERIFY(Open());
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    FDialog->cmbLang->setFocus();
    // Alt+S brings the Shortcut page, Alt+T then goes to its field.
    QTest::keyClick(FDialog.get(), Qt::Key_S, Qt::AltModifier);
    QTRY_COMPARE(FDialog->PageControl1->currentWidget(), FDialog->tsShortcut);
    QTest::keyClick(FDialog.get(), Qt::Key_T, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), FDialog->edtShortcut);
    // The designed captions stay exactly as the language document has them.
    for (const TOptionsCaption& caption : OptionsDialogCaptions()) {
        const QWidget* control = FDialog->findChild<QWidget*>(QLatin1String(caption.Control));
        QVERIFY(control);
        QString shown;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            shown = button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(control))
            shown = label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(control))
            shown = group->title();
        else
            shown =
                FDialog->PageControl1->tabText(FDialog->PageControl1->indexOf(const_cast<QWidget*>(control)));
        if (caption.Control != QByteArrayView("rgFont"))
            QCOMPARE(shown, UiStrings[caption.Text]);
    }
}

void TestOptions::buttonsShowTheKeyboardFocus()
{
    QVERIFY(Open());
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    // The keyboard's way there: Tab from the last control of the page.
    FDialog->chkAutoCopy->setFocus();
    QTest::keyClick(FDialog->chkAutoCopy, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FDialog->btnDefault);
    QTest::keyClick(FDialog->btnDefault, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FDialog->btnOk);
    // OK, the default button, drawn with the focus and without it.
    QVERIFY(FDialog->btnOk->isDefault());
    const QImage focused = FDialog->btnOk->grab().toImage();
    QTest::keyClick(FDialog->btnOk, Qt::Key_Tab);
    QVERIFY(!FDialog->btnOk->hasFocus());
    QVERIFY(FDialog->btnOk->isDefault());
    QVERIFY(FDialog->btnOk->grab().toImage() != focused);
}

void TestOptions::loadOptions_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QList<bool>>("boxes");
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<bool>("noProxy");
    QTest::addColumn<QStringList>("fields");

    const QList<bool> none{false, false, false};
    const QStringList empty = Names({"", "", "", ""});
    QTest::newRow("no file") << QByteArray() << none << "(none)" << 14 << true << empty;
    QTest::newRow("flags") << QByteArray("[General]\nMinimize=1\nAutoPaste=0x1\nAutoCopy=abc\n")
                           << QList<bool>{true, true, false} << "(none)" << 14 << true << empty;
    QTest::newRow("language by exact code")
        << QByteArray("[General]\nDisplayLanguageCode=zh-TW\n") << none << "zh-TW" << 14 << true << empty;
    QTest::newRow("letter case counts")
        << QByteArray("[General]\nDisplayLanguageCode=DE\n") << none << "(none)" << 14 << true << empty;
    QTest::newRow("font 40 shows 28")
        << QByteArray("[General]\nFontSize=40\n") << none << "(none)" << 28 << true << empty;
    QTest::newRow("font 5 shows 12") << QByteArray("[General]\nFontSize=5\n") << none << "(none)" << 12
                                     << true << empty;
    QTest::newRow("font 21") << QByteArray("[General]\nFontSize=21\n") << none << "(none)" << 21 << true
                             << empty;
    const QByteArray proxy("Address=10.0.0.1\nPort=8080\nUserName=me\nPassword=secret\n");
    QTest::newRow("no proxy hides the stored proxy")
        << QByteArray("[Connection]\nNoProxy=1\n" + proxy) << none << "(none)" << 14 << true << empty;
    QTest::newRow("manual proxy") << QByteArray("[Connection]\nNoProxy=0\n" + proxy) << none << "(none)" << 14
                                  << false << Names({"10.0.0.1", "8080", "me", "secret"});
}

void TestOptions::loadOptions()
{
    QFETCH(QByteArray, ini);
    QFETCH(QList<bool>, boxes);
    QFETCH(QString, language);
    QFETCH(int, fontSize);
    QFETCH(bool, noProxy);
    QFETCH(QStringList, fields);
    QVERIFY(Open(ini));
    const QByteArray before = ReadIni();

    QCOMPARE((QList<bool>{FDialog->chkMinimize->isChecked(), FDialog->chkAutoPaste->isChecked(),
                          FDialog->chkAutoCopy->isChecked()}),
             boxes);
    QVERIFY(!FDialog->chkAutoRun->isChecked());
    QCOMPARE(SelectedCode(FDialog->cmbLang), language);
    QCOMPARE(FDialog->tbFont->value(), fontSize);
    QCOMPARE(FDialog->rgFont->title(), QStringLiteral("Font Size (%1px)").arg(fontSize));
    QCOMPARE(FDialog->pnlTest->font().pointSize(), fontSize);
    QCOMPARE(FDialog->rbNoProxy->isChecked(), noProxy);
    QCOMPARE(FDialog->rbManuallyProxy->isChecked(), !noProxy);
    const QList<QLineEdit*> edits{FDialog->edtAddress, FDialog->edtPort, FDialog->edtUserName,
                                  FDialog->edtPassword};
    QStringList shown;
    for (QLineEdit* edit : edits) {
        shown << edit->text();
        QCOMPARE(edit->isReadOnly(), noProxy);
    }
    QCOMPARE(shown, fields);
    // Opening writes nothing.
    QCOMPARE(ReadIni(), before);
}

void TestOptions::proxyChoiceSwitchesFields()
{
    QVERIFY(Open());
    const QColor face = FDialog->palette().color(QPalette::Window);
    const QColor window = FDialog->palette().color(QPalette::Base);
    QVERIFY(face != window);
    const QList<QLineEdit*> edits{FDialog->edtAddress, FDialog->edtPort, FDialog->edtUserName,
                                  FDialog->edtPassword};
    FDialog->PageControl1->setCurrentIndex(1);
    QTest::mouseClick(FDialog->rbManuallyProxy, Qt::LeftButton, {}, QPoint(5, 8));
    for (QLineEdit* edit : edits) {
        QVERIFY(!edit->isReadOnly());
        QCOMPARE(edit->palette().color(QPalette::Base), window);
    }
    QTest::keyClicks(FDialog->edtAddress, QStringLiteral("proxy.lan"));
    QTest::mouseClick(FDialog->rbNoProxy, Qt::LeftButton, {}, QPoint(5, 8));
    for (QLineEdit* edit : edits) {
        QVERIFY(edit->isReadOnly());
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->palette().color(QPalette::Base), face);
    }
    // The typed text stays, and typing no longer changes it.
    QTest::keyClicks(FDialog->edtAddress, QStringLiteral("x"));
    QCOMPARE(FDialog->edtAddress->text(), QStringLiteral("proxy.lan"));
}

void TestOptions::fontSliderFollowsKeyboard()
{
    QVERIFY(Open());
    FDialog->tbFont->setFocus();
    QTest::keyClick(FDialog->tbFont, Qt::Key_Right);
    QCOMPARE(FDialog->tbFont->value(), 15);
    QCOMPARE(FDialog->rgFont->title(), QStringLiteral("Font Size (15px)"));
    QCOMPARE(FDialog->pnlTest->font().pointSize(), 15);
    QTest::keyClick(FDialog->tbFont, Qt::Key_End);
    QCOMPARE(FDialog->rgFont->title(), QStringLiteral("Font Size (28px)"));
}

void TestOptions::savedFile_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("no file") << QByteArray()
                             << QByteArray("[General]\r\n"
                                           "Translator=0\r\n"
                                           "AutoRun=0\r\n"
                                           "Minimize=0\r\n"
                                           "AutoPaste=0\r\n"
                                           "AutoCopy=0\r\n"
                                           "DisplayLanguageCode=\r\n"
                                           "FontSize=14\r\n"
                                           "[Connection]\r\n"
                                           "NoProxy=1\r\n"
                                           "Address=\r\n"
                                           "Port=\r\n"
                                           "UserName=\r\n"
                                           "Password=\r\n");
    // Keys are replaced where they stand; the stored proxy of a file that
    // uses none is erased; other keys stay.
    QTest::newRow("no proxy erases the proxy") << QByteArray("[General]\n"
                                                             "FromLang=auto\n"
                                                             "ToLang=de\n"
                                                             "DisplayLanguageCode=de\n"
                                                             "FontSize=40\n"
                                                             "AutoCopy=1\n"
                                                             "[Connection]\n"
                                                             "NoProxy=\n"
                                                             "Address=10.0.0.1\n"
                                                             "Port=8080\n"
                                                             "UserName=me\n"
                                                             "Password=secret\n")
                                               << QByteArray("[General]\n"
                                                             "FromLang=auto\n"
                                                             "ToLang=de\n"
                                                             "DisplayLanguageCode=de\n"
                                                             "FontSize=28\n"
                                                             "AutoCopy=1\n"
                                                             "Translator=0\n"
                                                             "AutoRun=0\n"
                                                             "Minimize=0\n"
                                                             "AutoPaste=0\n"
                                                             "[Connection]\n"
                                                             "NoProxy=1\n"
                                                             "Address=\n"
                                                             "Port=\n"
                                                             "UserName=\n"
                                                             "Password=\n");
    QTest::newRow("manual proxy kept") << QByteArray("[Connection]\n"
                                                     "NoProxy=0\n"
                                                     "Address=10.0.0.1\n"
                                                     "Port=8080\n"
                                                     "UserName=me\n"
                                                     "Password=p=w d\n")
                                       << QByteArray("[Connection]\n"
                                                     "NoProxy=0\n"
                                                     "Address=10.0.0.1\n"
                                                     "Port=8080\n"
                                                     "UserName=me\n"
                                                     "Password=p=w d\n"
                                                     "[General]\n"
                                                     "Translator=0\n"
                                                     "AutoRun=0\n"
                                                     "Minimize=0\n"
                                                     "AutoPaste=0\n"
                                                     "AutoCopy=0\n"
                                                     "DisplayLanguageCode=\n"
                                                     "FontSize=14\n");
    // Opening and closing loses nothing, not even a code the list lacks.
    QTest::newRow("unknown interface language kept") << QByteArray("[General]\nDisplayLanguageCode=xx\n")
                                                     << QByteArray("[General]\n"
                                                                   "DisplayLanguageCode=xx\n"
                                                                   "Translator=0\n"
                                                                   "AutoRun=0\n"
                                                                   "Minimize=0\n"
                                                                   "AutoPaste=0\n"
                                                                   "AutoCopy=0\n"
                                                                   "FontSize=14\n"
                                                                   "[Connection]\n"
                                                                   "NoProxy=1\n"
                                                                   "Address=\n"
                                                                   "Port=\n"
                                                                   "UserName=\n"
                                                                   "Password=\n");
}

void TestOptions::savedFile()
{
    QFETCH(QByteArray, ini);
    QFETCH(QByteArray, saved);
    QVERIFY(Open(ini));
    const TParams before = Settings;
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadIni(), saved);
    // The main window reads the file again afterwards; the dialog leaves
    // Settings alone.
    QCOMPARE(Settings.FontSize, before.FontSize);
    QCOMPARE(Settings.Address, before.Address);
}

void TestOptions::everySettingComesBack()
{
    // Each setting changed in its controls, saved, and shown again by the
    // next opening: a control bound to the wrong key, a key that is not
    // written or a value that does not survive the file shows here.
    QVERIFY(Open());
    const QStringList opened = ShownSettings(*FDialog);
    int number = 0;
    for (const TOptionBinding& binding : FDialog->Bindings())
        ShowAnotherValue(binding, ++number);
    const QStringList changed = ShownSettings(*FDialog);
    QCOMPARE(changed.size(), opened.size());
    for (qsizetype i = 0; i < changed.size(); ++i)
        QVERIFY2(changed[i] != opened[i], qPrintable(changed[i]));

    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QVERIFY(Open());
    QCOMPARE(ShownSettings(*FDialog), changed);
}

void TestOptions::shortcutIsSavedWhenChanged_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("untouched: no key") << QByteArray() << QString() << QByteArray();
    QTest::newRow("another key") << QByteArray() << QStringLiteral("Ctrl+Shift+T")
                                 << QByteArray("TranslateShortcut=Ctrl+Shift+T");
    QTest::newRow("turned off") << QByteArray() << QStringLiteral("off")
                                << QByteArray("TranslateShortcut=\r\n");
    QTest::newRow("kept as it was") << QByteArray("[General]\nTranslateShortcut=Meta+T\n") << QString()
                                    << QByteArray("TranslateShortcut=Meta+T");
}

void TestOptions::shortcutIsSavedWhenChanged()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, typed);
    QFETCH(QByteArray, stored);
    QVERIFY(Open(ini));
    QCOMPARE(FDialog->edtShortcut->keySequence().toString(QKeySequence::PortableText),
             Settings.TranslateShortcut);
    if (typed == QStringLiteral("off"))
        FDialog->edtShortcut->clear();
    else if (!typed.isEmpty())
        FDialog->edtShortcut->setKeySequence(QKeySequence::fromString(typed, QKeySequence::PortableText));
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    if (stored.isEmpty())
        QVERIFY(!ReadIni().contains("TranslateShortcut"));
    else
        QVERIFY2(ReadIni().contains(stored), ReadIni().constData());
}

void TestOptions::shortcutFieldLeavesDialogKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<QString>("stored");

    QTest::newRow("Escape closes") << int(Qt::Key_Escape) << true << false << QStringLiteral("Meta+T");
    QTest::newRow("Return is OK") << int(Qt::Key_Return) << true << false << QStringLiteral("Meta+T");
    QTest::newRow("Backspace turns it off") << int(Qt::Key_Backspace) << false << false << QString();
    QTest::newRow("an arrow alone is refused")
        << int(Qt::Key_Up) << false << true << QStringLiteral("Meta+T");
    QTest::newRow("a letter alone is refused") << int(Qt::Key_R) << false << true << QStringLiteral("Meta+T");
}

void TestOptions::shortcutFieldLeavesDialogKeys()
{
    QFETCH(int, key);
    QFETCH(bool, closes);
    QFETCH(bool, refused);
    QFETCH(QString, stored);

    QVERIFY(Open("[General]\nTranslateShortcut=Meta+T\n"));
    FDialog->PageControl1->setCurrentWidget(FDialog->tsShortcut);
    FDialog->edtShortcut->setFocus();
    QTest::keyClick(FDialog->edtShortcut, Qt::Key(key));
    QCOMPARE(!FDialog->isVisible(), closes);
    QCOMPARE(!FDialog->labShortcutRefused->text().isEmpty(), refused);
    if (!closes)
        QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadStringKey(Settings.IniPath, QStringLiteral("General"), QStringLiteral("TranslateShortcut")),
             stored);
}

void TestOptions::shortcutPageSaysTheKeyIsTaken_data()
{
    QTest::addColumn<QString>("refusedSetting");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("shown");

    QTest::newRow("held by another program") << "Meta+T"
                                             << "another program holds it"
                                             << "Parlino cannot use this shortcut: another program holds it.";
    QTest::newRow("a reason with its own full stop")
        << "Meta+T"
        << "the desktop refused it."
        << "Parlino cannot use this shortcut: the desktop refused it.";
    // The key in the field is not the one that was refused.
    QTest::newRow("another key refused") << "Ctrl+Alt+E"
                                         << "another program holds it"
                                         << "";
    QTest::newRow("nothing refused") << ""
                                     << ""
                                     << "";
}

void TestOptions::shortcutPageSaysTheKeyIsTaken()
{
    QFETCH(QString, refusedSetting);
    QFETCH(QString, reason);
    QFETCH(QString, shown);
    LastShortcutRefusal() = {refusedSetting, reason};
    const auto reset = qScopeGuard([] { LastShortcutRefusal() = {}; });

    QVERIFY(Open("[General]\nTranslateShortcut=Meta+T\n"));
    FDialog->PageControl1->setCurrentWidget(FDialog->tsShortcut);
    QCOMPARE(FDialog->labShortcutRefused->text(), shown);
    QVERIFY(FDialog->labShortcutRefused->isVisible());
    // A new key says its own word instead.
    FDialog->edtShortcut->setFocus();
    QTest::keyClick(FDialog->edtShortcut, Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(FDialog->labShortcutRefused->text(), QString());
}

void TestOptions::defaultThenOk()
{
    QVERIFY(Open(
        "[General]\nAutoRun=1\nMinimize=1\nAutoPaste=1\nAutoCopy=1\nDisplayLanguageCode=de\nFontSize=20\n"
        "[Connection]\nNoProxy=0\nAddress=proxy.lan\nPort=3128\nUserName=me\nPassword=secret\n"));
    QTest::mouseClick(FDialog->btnDefault, Qt::LeftButton);
    QCOMPARE(SelectedCode(FDialog->cmbLang), QStringLiteral("en"));
    QCOMPARE(FDialog->rgFont->title(), QStringLiteral("Font Size (14px)"));
    QVERIFY(FDialog->rbNoProxy->isChecked());
    QVERIFY(FDialog->edtAddress->isReadOnly());
    QCOMPARE(FDialog->edtAddress->text(), QStringLiteral("proxy.lan"));
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());

    const TParams saved = ReadParams(Settings.IniPath);
    QVERIFY(saved.AutoRun);
    QVERIFY(saved.Minimize);
    QVERIFY(!saved.AutoPaste);
    QVERIFY(!saved.AutoCopy);
    QCOMPARE(saved.DisplayLanguageCode, QStringLiteral("en"));
    QCOMPARE(saved.FontSize, 14);
    QVERIFY(saved.NoProxy);
    QCOMPARE(saved.Address, QStringLiteral("proxy.lan"));
    QCOMPARE(saved.Port, QStringLiteral("3128"));
    QCOMPARE(saved.UserName, QStringLiteral("me"));
    QCOMPARE(saved.Password, QStringLiteral("secret"));
}

void TestOptions::everyCloseSaves_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("OK") << "ok";
    QTest::newRow("Return") << "return";
    QTest::newRow("title bar") << "title bar";
    // There is no Cancel: Escape closes like the title bar.
    QTest::newRow("Escape") << "escape";
}

void TestOptions::everyCloseSaves()
{
    QFETCH(QString, how);
    QVERIFY(Open("[General]\nFontSize=16\n"));
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    FDialog->cmbLang->setCurrentIndex(
        FDialog->cmbLang->findData(QStringLiteral("de"), Qt::UserRole, Qt::MatchExactly));
    QTest::mouseClick(FDialog->chkMinimize, Qt::LeftButton, {}, QPoint(5, 8));
    if (how == u"ok")
        QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    else if (how == u"return")
        QTest::keyClick(FDialog->chkMinimize, Qt::Key_Return);
    else if (how == u"escape")
        QTest::keyClick(FDialog->chkMinimize, Qt::Key_Escape);
    else
        QVERIFY(FDialog->close());
    QVERIFY(!FDialog->isVisible());
    const TParams saved = ReadParams(Settings.IniPath);
    QCOMPARE(saved.DisplayLanguageCode, QStringLiteral("de"));
    QVERIFY(saved.Minimize);
    QCOMPARE(saved.FontSize, 16);
    QVERIFY(ReadIni().contains("Translator=0"));
}

void TestOptions::refusedClose_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no address, OK") << ""
                                    << "8080"
                                    << "ok"
                                    << "edtAddress";
    QTest::newRow("no address, title bar") << ""
                                           << ""
                                           << "title bar"
                                           << "edtAddress";
    QTest::newRow("no port, OK") << "proxy.lan"
                                 << ""
                                 << "ok"
                                 << "edtPort";
    QTest::newRow("no port, title bar") << "proxy.lan"
                                        << ""
                                        << "title bar"
                                        << "edtPort";
    // A blank counts as an address.
    QTest::newRow("blank address passes") << " "
                                          << "8080"
                                          << "ok"
                                          << "";
}

void TestOptions::refusedClose()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, how);
    QFETCH(QString, focus);
    const QByteArray ini("[General]\nFontSize=20\n");
    QVERIFY(Open(ini));
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    FDialog->rbManuallyProxy->setChecked(true);
    FDialog->edtAddress->setText(address);
    FDialog->edtPort->setText(port);
    FDialog->tbFont->setValue(25);
    FDialog->PageControl1->setCurrentIndex(0);
    FDialog->chkAutoCopy->setFocus();

    if (how == u"ok")
        QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    else
        FDialog->close();

    if (focus.isEmpty()) {
        QVERIFY(!FDialog->isVisible());
        QCOMPARE(ReadParams(Settings.IniPath).Port, port);
        return;
    }
    // Silent: no message box, nothing written.
    QVERIFY(FDialog->isVisible());
    QVERIFY(FDialog->labPortError->isHidden());
    QCOMPARE(QApplication::activeModalWidget(), FDialog.get());
    QCOMPARE(FDialog->PageControl1->currentWidget(), FDialog->tsConnection);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(ReadIni(), ini);
}

void TestOptions::portRefusedInTheDialog_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("told");
    // What the proxy settings take: a whole number from 1 to 65535, in the
    // forms their conversion reads.
    QTest::newRow("above 65535") << "70000" << false << true;
    QTest::newRow("just above") << "65536" << false << true;
    QTest::newRow("letters") << "abc" << false << true;
    QTest::newRow("digits and letters") << "80a" << false << true;
    QTest::newRow("negative") << "-1" << false << true;
    QTest::newRow("zero") << "0" << false << true;
    QTest::newRow("blank") << " " << false << true;
    QTest::newRow("beyond 32 bits") << "99999999999" << false << true;
    QTest::newRow("full-width digits") << "\uFF18\uFF10" << false << true;
    // Refused as designed, without a word.
    QTest::newRow("empty") << "" << false << false;
    QTest::newRow("highest") << "65535" << true << false;
    QTest::newRow("lowest") << "1" << true << false;
    QTest::newRow("usual") << "8080" << true << false;
    QTest::newRow("spaces around") << " 8080 " << true << false;
    QTest::newRow("hexadecimal") << "0x1F90" << true << false;
}

void TestOptions::portRefusedInTheDialog()
{
    QFETCH(QString, port);
    QFETCH(bool, accepted);
    QFETCH(bool, told);
    const QByteArray ini("[General]\nFontSize=20\n");
    QVERIFY(Open(ini));
    FDialog->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(FDialog.get()));
    FDialog->rbManuallyProxy->setChecked(true);
    FDialog->edtAddress->setText(QStringLiteral("10.0.0.1"));
    FDialog->edtPort->setText(port);
    FDialog->PageControl1->setCurrentIndex(0);
    FDialog->chkAutoCopy->setFocus();
    QVERIFY(FDialog->labPortError->isHidden());

    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    if (accepted) {
        QVERIFY(!FDialog->isVisible());
        QCOMPARE(ReadParams(Settings.IniPath).Port, port);
        return;
    }
    // As an empty address is refused: on the Connection page, in the field,
    // nothing written; and the dialog says why.
    QVERIFY(FDialog->isVisible());
    QCOMPARE(FDialog->PageControl1->currentWidget(), FDialog->tsConnection);
    QCOMPARE(QApplication::focusWidget(), FDialog->edtPort);
    QCOMPARE(ReadIni(), ini);
    QCOMPARE(FDialog->labPortError->isVisible(), told);
    QCOMPARE(FDialog->labPortError->text(),
             QStringLiteral("The port must be a whole number from 1 to 65535."));
    if (!told)
        return;
    QCOMPARE(FDialog->edtPort->selectedText(), port);

    // Typing a new port takes the message away; a good one closes.
    QTest::keyClicks(FDialog->edtPort, QStringLiteral("3128"));
    QVERIFY(FDialog->labPortError->isHidden());
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadParams(Settings.IniPath).Port, QStringLiteral("3128"));
}

void TestOptions::portMessageGoesWithTheProxy()
{
    QVERIFY(Open());
    FDialog->rbManuallyProxy->setChecked(true);
    FDialog->edtAddress->setText(QStringLiteral("10.0.0.1"));
    FDialog->edtPort->setText(QStringLiteral("70000"));
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(FDialog->labPortError->isVisible());
    // No proxy: the port no longer matters, and the dialog closes.
    FDialog->rbNoProxy->setChecked(true);
    QVERIFY(FDialog->labPortError->isHidden());
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadParams(Settings.IniPath).Port, QStringLiteral("70000"));
}

void TestOptions::failedSaveKeepsDialogOpen()
{
    const QByteArray ini("[General]\nFontSize=20\n");
    QVERIFY(Open(ini));
    FDialog->tbFont->setValue(25);

    // The first key fails: nothing of the save reaches the file.
    SetIniWriteFaultForTesting(0);
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QCOMPARE(box.FText, QStringLiteral("Unable to write to ") + Settings.IniPath + u'.');
    QCOMPARE(box.FTitle, QStringLiteral("Parlino"));
    QCOMPARE(box.FIcon, QMessageBox::Critical);
    QVERIFY(FDialog->isVisible());
    QCOMPARE(ReadIni(), ini);

    // Trying again works once the file can be written.
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadParams(Settings.IniPath).FontSize, 25);

    // A file that cannot be written does not shut the user in.
    QVERIFY(Open(ini));
    SetIniWriteFaultForTesting(0);
    box.AnswerNext(QMessageBox::Discard);
    FDialog->close();
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(ReadIni(), ini);
}

void TestOptions::autoRunFollowsTheBox()
{
    QVERIFY(Open());
    QVERIFY(!QFileInfo::exists(AutostartEntryPath()));
    QTest::mouseClick(FDialog->chkAutoRun, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(Settings.AutoRun);
    QFile entry(AutostartEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains(
        "\nExec=" + DesktopExecArgument(QCoreApplication::applicationFilePath()).toUtf8() + '\n'));
    // At once, not when the dialog closes.
    QCOMPARE(ReadIni(), QByteArray("(no file)"));

    QTest::mouseClick(FDialog->chkAutoRun, Qt::LeftButton, {}, QPoint(5, 8));
    QVERIFY(!Settings.AutoRun);
    QVERIFY(!QFileInfo::exists(AutostartEntryPath()));
}

void TestOptions::openingRewritesTheEntry()
{
    // Written by a copy of the program that has moved since.
    QVERIFY(WriteAutostartEntry(QStringLiteral("/old/place/parlino")));
    QVERIFY(Open("[General]\nAutoRun=1\n"));
    QVERIFY(FDialog->chkAutoRun->isChecked());
    QFile entry(AutostartEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    QVERIFY(!text.contains("/old/place"));
    QVERIFY(text.contains("\nExec=" + DesktopExecArgument(QCoreApplication::applicationFilePath()).toUtf8()));
}

void TestOptions::blockedEntryChangesNothing_data()
{
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("blocker");
    QTest::addColumn<QString>("message");
    // Obstacles that hold for root too.
    QTest::newRow("tick, a file where the folder belongs") << false << "autostart"
                                                           << "Unable to write to ";
    QTest::newRow("clear, a folder where the entry belongs") << true << "autostart/Parlino.desktop/keep"
                                                             << "Unable to remove ";
}

void TestOptions::blockedEntryChangesNothing()
{
    QFETCH(bool, stored);
    QFETCH(QString, blocker);
    QFETCH(QString, message);
    const QString blockerPath = qEnvironmentVariable("XDG_CONFIG_HOME") + u'/' + blocker;
    QVERIFY(QDir().mkpath(QFileInfo(blockerPath).absolutePath()));
    QFile file(blockerPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();

    TBoxAnswer box;
    if (stored)
        box.AnswerNext(QMessageBox::Ok);
    QVERIFY(Open(stored ? QByteArray("[General]\nAutoRun=1\n") : QByteArray()));
    if (stored) {
        // Opening could not write the entry again either, and said so.
        QTRY_COMPARE(box.FText, QStringLiteral("Unable to write to ") + AutostartEntryPath() + u'.');
    }
    box.Reset();
    box.AnswerNext(QMessageBox::Ok);
    QTest::mouseClick(FDialog->chkAutoRun, Qt::LeftButton, {}, QPoint(5, 8));
    QCOMPARE(box.FText, message + AutostartEntryPath() + u'.');
    QCOMPARE(Settings.AutoRun, stored);
    QVERIFY(QFileInfo::exists(blockerPath));
    // The box keeps the user's choice, and that is what the file gets.
    QCOMPARE(FDialog->chkAutoRun->isChecked(), !stored);
    QTest::mouseClick(FDialog->btnOk, Qt::LeftButton);
    QCOMPARE(ReadParams(Settings.IniPath).AutoRun, !stored);
}

void TestOptions::readOnlyAutostartFolder()
{
    if (::geteuid() == 0)
        QSKIP("root writes into read-only folders");
    QVERIFY(WriteAutostartEntry(QStringLiteral("/old/place/parlino")));
    const QString folder = QFileInfo(AutostartEntryPath()).absolutePath();
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    TBoxAnswer box;
    box.AnswerNext(QMessageBox::Ok);
    QVERIFY(Open("[General]\nAutoRun=1\n"));
    QTRY_VERIFY(!box.FText.isEmpty());
    QVERIFY(Settings.AutoRun);
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile entry(AutostartEntryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    QVERIFY(entry.readAll().contains("/old/place/parlino"));
}

void TestOptions::windowAppliesTheChoices()
{
    auto window = ShowMainWindow(std::make_unique<TFakeHttpClient>());
    QVERIFY(window);
    QCOMPARE(window->Controls().btnTrans->text(), QStringLiteral("Translate"));
    WhenOptionsOpen([](TfrmOptions* dialog) {
        dialog->cmbLang->setCurrentIndex(
            dialog->cmbLang->findData(QStringLiteral("de"), Qt::UserRole, Qt::MatchExactly));
        dialog->tbFont->setValue(20);
        dialog->rbManuallyProxy->setChecked(true);
        dialog->edtAddress->setText(QStringLiteral("10.0.0.1"));
        dialog->edtPort->setText(QStringLiteral("8080"));
        dialog->edtUserName->setText(QStringLiteral("me"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    window->Controls().miOptions->trigger();

    QVERIFY(!window->findChild<TfrmOptions*>());
    QCOMPARE(Settings.DisplayLanguageCode, QStringLiteral("de"));
    QCOMPARE(window->Controls().btnTrans->text(), QStringLiteral("\u00DCbersetzen"));
    QCOMPARE(window->Controls().miOptions->text(), QStringLiteral("&Optionen"));
    QCOMPARE(window->Controls().E1->document()->defaultFont().pointSize(), 20);
    QCOMPARE(window->Controls().E2->document()->defaultFont().pointSize(), 20);
    const TProxySettings proxy = window->HTTP().Proxy();
    QCOMPARE(proxy.Server, QStringLiteral("10.0.0.1"));
    QCOMPARE(proxy.Port, 8080);
    QCOMPARE(proxy.UserName, QStringLiteral("me"));

    // The next opening shows the dialog in the new language.
    WhenOptionsOpen([](TfrmOptions* dialog) {
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Optionen"));
        QCOMPARE(SelectedCode(dialog->cmbLang), QStringLiteral("de"));
        dialog->rbNoProxy->setChecked(true);
        dialog->close();
    });
    window->Controls().miOptions->trigger();
    QCOMPARE(window->HTTP().Proxy(), TProxySettings());
}

void TestOptions::badPortStaysInTheDialog()
{
    auto window = ShowMainWindow(std::make_unique<TFakeHttpClient>());
    QVERIFY(window);
    bool refused = false;
    TBoxAnswer box;
    WhenOptionsOpen([&refused, &box](TfrmOptions* dialog) {
        dialog->cmbLang->setCurrentIndex(
            dialog->cmbLang->findData(QStringLiteral("de"), Qt::UserRole, Qt::MatchExactly));
        dialog->rbManuallyProxy->setChecked(true);
        dialog->edtAddress->setText(QStringLiteral("10.0.0.1"));
        dialog->edtPort->setText(QStringLiteral("80a"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
        refused = dialog->isVisible() && dialog->labPortError->isVisible();
        if (!refused) {
            // Closed with the bad port: its error follows in a message box.
            box.AnswerNext(QMessageBox::Ok);
            return;
        }
        dialog->edtPort->setText(QStringLiteral("8080"));
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    window->Controls().miOptions->trigger();

    // Said in the dialog, not afterwards: the proxy and the language both
    // take effect when it closes.
    QVERIFY(refused);
    QVERIFY(box.FText.isEmpty());
    QVERIFY(!window->findChild<TfrmOptions*>());
    QCOMPARE(window->HTTP().Proxy().Port, 8080);
    QCOMPARE(window->Controls().btnTrans->text(), QStringLiteral("\u00DCbersetzen"));
}

void TestOptions::translationArrivesWhileOpen()
{
    auto client = std::make_unique<TBlockingHttpClient>();
    TBlockingHttpClient* http = client.get();
    auto window = ShowMainWindow(std::move(client));
    QVERIFY(window);
    ShowTextInPane(*window->Controls().E1, QStringLiteral("Hello world"));
    window->Controls().btnTrans->click();
    QVERIFY(window->Translating());

    bool shownWhileOpen = false;
    WhenOptionsOpen([&](TfrmOptions* dialog) {
        http->FRelease.release();
        QTRY_VERIFY(!window->Translating());
        shownWhileOpen =
            dialog->isVisible() && PaneText(*window->Controls().E2) == QStringLiteral("Hallo Welt");
        dialog->close();
    });
    window->Controls().miOptions->trigger();
    QVERIFY(shownWhileOpen);
    QVERIFY(window->Controls().btnTrans->isEnabled());
}

void TestOptions::secondOpeningRaisesTheFirst()
{
    auto window = ShowMainWindow(std::make_unique<TFakeHttpClient>());
    QVERIFY(window);
    int dialogs = 0;
    WhenOptionsOpen([&](TfrmOptions* dialog) {
        // As the tray menu could while the dialog is open.
        window->Controls().miOptions->trigger();
        dialogs = int(window->findChildren<TfrmOptions*>().size());
        dialog->close();
    });
    window->Controls().miOptions->trigger();
    QCOMPARE(dialogs, 1);
    QVERIFY(!window->findChild<TfrmOptions*>());
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestOptions test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_options.moc"
