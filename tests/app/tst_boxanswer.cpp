#include "boxanswer.h"

#include <QTest>

class TestBoxAnswer : public QObject
{
    Q_OBJECT

private slots:
    void answersTheNextBox();
    void stopsWithItsScope();
};

namespace {

QMessageBox::StandardButton AskOkOrCancel()
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Title"), QStringLiteral("Text"),
                    QMessageBox::Ok | QMessageBox::Cancel);
    return QMessageBox::StandardButton(box.exec());
}

// Answers with `answer` later than the next poll of an answer set up
// before, so that an answer still polling would come first.
QMessageBox::StandardButton AskAnsweredLate(TBoxAnswer& answer)
{
    constexpr int AfterAPollMs = 50;
    QTimer::singleShot(AfterAPollMs, [&answer] { answer.AnswerNext(QMessageBox::Cancel); });
    return AskOkOrCancel();
}

} // namespace

void TestBoxAnswer::answersTheNextBox()
{
    TBoxAnswer answer;
    answer.AnswerNext(QMessageBox::Cancel);
    QCOMPARE(AskOkOrCancel(), QMessageBox::Cancel);
    QCOMPARE(answer.FTitle, QStringLiteral("Title"));
    QCOMPARE(answer.FText, QStringLiteral("Text"));
    QCOMPARE(answer.FIcon, QMessageBox::Question);
    QCOMPARE(answer.FButtons, int(QMessageBox::Ok | QMessageBox::Cancel));
}

void TestBoxAnswer::stopsWithItsScope()
{
    // A box that never came: the answer set up for it must not reach the
    // next one, nor write into the object that has gone.
    {
        TBoxAnswer unused;
        unused.AnswerNext(QMessageBox::Ok);
        QCoreApplication::processEvents();
    }
    TBoxAnswer answer;
    QCOMPARE(AskAnsweredLate(answer), QMessageBox::Cancel);

    // Likewise once reset.
    TBoxAnswer reset;
    reset.AnswerNext(QMessageBox::Ok);
    QCoreApplication::processEvents();
    reset.Reset();
    QCOMPARE(AskAnsweredLate(answer), QMessageBox::Cancel);
    QVERIFY(reset.FText.isEmpty());
}

QTEST_MAIN(TestBoxAnswer)
#include "tst_boxanswer.moc"
