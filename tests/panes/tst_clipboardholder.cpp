// The clipboard against a real X server and a program that holds the
// clipboard without ever answering, as a hung one does. What counts is how
// often the holder is asked: each question waits out Qt's 5 s time-out.

#include "desktophost.h"
#include "panes/clipboard.h"
#include "panes/paneedit.h"
#include "panes/panes.h"
#include "platform/clipboardowner.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

namespace {

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// The holder program (clipboardholder.cpp) and its line-by-line commands.
class THolder
{
public:
    bool Start()
    {
        FProcess.start(QStringLiteral(PARLINO_CLIPBOARD_HOLDER), {});
        return Line() == "ready";
    }

    // The requests the holder has had so far.
    int Requests()
    {
        FProcess.write("sync\n");
        const QByteArray line = Line();
        return line.startsWith("requests ") ? line.mid(9).toInt() : -1;
    }

    bool Answer(const QByteArray& text)
    {
        FProcess.write("answer " + text + '\n');
        return Line() == "owner";
    }

    ~THolder()
    {
        FProcess.closeWriteChannel();
        if (!FProcess.waitForFinished(5000))
            FProcess.kill();
    }

private:
    QByteArray Line()
    {
        while (!FProcess.canReadLine() && FProcess.waitForReadyRead(10000)) {
        }
        return FProcess.readLine().trimmed();
    }

    QProcess FProcess;
};

} // namespace

class TestClipboardHolder : public QObject
{
    Q_OBJECT

private slots:
    void silentHolderIsAskedOnce();
};

void TestClipboardHolder::silentHolderIsAskedOnce()
{
    if (!OnX11())
        QSKIP("Xvfb could not be started");
    THolder holder;
    QVERIFY(holder.Start());
    QTRY_VERIFY(X11ClipboardOwner().value_or(0) != 0);

    TClipboardExchange exchange(MakeSystemClipboard());
    TPaneEdit source(SourcePane, false, nullptr);
    ShowTextInPane(source, QStringLiteral("typed"));

    // The first activation waits for the holder once and says so.
    bool reported = false;
    try {
        exchange.AutoPaste(source);
    } catch (const TClipboardError&) {
        reported = true;
    }
    QCOMPARE(holder.Requests(), 1);
    QVERIFY(reported);
    QCOMPARE(PaneText(source), QStringLiteral("typed"));

    // The next ones leave it alone: no wait, no second report.
    for (int activation = 0; activation < 3; ++activation)
        QVERIFY(!exchange.AutoPaste(source));
    QCOMPARE(holder.Requests(), 1);

    // Paste fails at once instead of emptying the pane.
    QVERIFY_THROWS_EXCEPTION(TClipboardError, exchange.Paste(source, SourcePane));
    QCOMPARE(holder.Requests(), 1);
    QCOMPARE(PaneText(source), QStringLiteral("typed"));

    // The same window taking the clipboard anew is asked again.
    QSignalSpy changed(QGuiApplication::clipboard(), &QClipboard::changed);
    QVERIFY(holder.Answer("from the holder"));
    QTRY_VERIFY(!changed.isEmpty());
    QVERIFY(exchange.AutoPaste(source));
    QCOMPARE(PaneText(source), QStringLiteral("from the holder"));
}

int main(int argc, char** argv)
{
    // An X server of this test program's own; it dies with the program.
    TDesktopHost desktop;
    if (desktop.StartXServer())
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    TestClipboardHolder test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardholder.moc"
