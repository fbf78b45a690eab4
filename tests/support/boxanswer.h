#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <memory>

// Answers the next modal message box and records what it showed. Polling
// stops with the object, so a box that comes late is left to whoever waits
// for it instead of being answered into a destroyed object.
struct TBoxAnswer
{
    QString FTitle;
    QString FText;
    QMessageBox::Icon FIcon = QMessageBox::NoIcon;
    int FButtons = 0;

    TBoxAnswer() = default;
    // The pending polls point at this object.
    TBoxAnswer(const TBoxAnswer&) = delete;
    TBoxAnswer& operator=(const TBoxAnswer&) = delete;

    void AnswerNext(QMessageBox::StandardButton answer)
    {
        QTimer::singleShot(0, FGuard.get(), [this, answer] { Poll(answer); });
    }

    // Forgets what was recorded and stops answering.
    void Reset()
    {
        FGuard.reset();
        FGuard = std::make_unique<QObject>();
        FTitle.clear();
        FText.clear();
        FIcon = QMessageBox::NoIcon;
        FButtons = 0;
    }

private:
    // The context of the polling timers: they end with it.
    std::unique_ptr<QObject> FGuard = std::make_unique<QObject>();

    void Poll(QMessageBox::StandardButton answer)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            QTimer::singleShot(10, FGuard.get(), [this, answer] { Poll(answer); });
            return;
        }
        FTitle = box->windowTitle();
        FText = box->text();
        FIcon = box->icon();
        FButtons = int(box->standardButtons());
        box->button(answer)->click();
    }
};
