#include "fakeapertium.h"
#include "platform/processgroup.h"
#include "translate/childprocess.h"

#include <QTest>
#include <QThread>
#include <memory>

using namespace Qt::StringLiterals;
using namespace FakeApertium;

// How a program that is ending takes its children along: the window program
// calls EndChildProcessGroups() when a termination signal arrives, while its
// worker thread may be running Apertium. Once called, it holds for the rest
// of the process, so this test has a program of its own.
class TestEndChildren : public QObject
{
    Q_OBJECT

private slots:
    void endsRunningAndLaterChildren();
};

void TestEndChildren::endsRunningAndLaterChildren()
{
    TChildLimits limits;
    limits.Timeout = std::chrono::minutes(10);
    TChildRun running;
    {
        TFakeApertium apertium(Hangs);
        std::unique_ptr<QThread> worker(QThread::create([&] {
            running = RunChild(u"apertium"_s, {u"-u"_s, u"eng-spa"_s}, "Hello", limits);
        }));
        worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(apertium.Child() > 0, 30'000);
        const qint64 child = apertium.Child();

        EndChildProcessGroups();
        QVERIFY(worker->wait(30'000));
        QCOMPARE(running.End, TChildRun::Crashed);
        // The script's own child, in its group, goes too.
        QTRY_VERIFY_WITH_TIMEOUT(!Running(child), 1'000);
    }

    // A child started after the program began to end does not run on.
    TFakeApertium apertium(Translates);
    const TChildRun later = RunChild(u"apertium"_s, {u"-u"_s, u"eng-spa"_s}, "Hello", limits);
    QCOMPARE(later.End, TChildRun::Crashed);
    QVERIFY(later.Output.isEmpty());
}

QTEST_GUILESS_MAIN(TestEndChildren)
#include "tst_endchildren.moc"
