#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

// Answers the next modal message box and records what it showed.
struct TBoxAnswer
{
    QString FTitle;
    QString FText;
    QMessageBox::Icon FIcon = QMessageBox::NoIcon;
    int FButtons = 0;

    void AnswerNext(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, [this, answer] { Poll(answer); });
    }

private:
    void Poll(QMessageBox::StandardButton answer)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, [this, answer] { Poll(answer); });
            return;
        }
        FTitle = box->windowTitle();
        FText = box->text();
        FIcon = box->icon();
        FButtons = int(box->standardButtons());
        box->button(answer)->click();
    }
};
