#pragma once

#include <QMessageBox>
#include <QString>
#include <utility>

// The kinds of ShowMessageBox: the icon, and for a question OK and Cancel.
enum TMessageKind : int
{
    mkWarning = 0,
    mkError = 1,
    mkInformation = 2,
    mkQuestion = 3,
};

// A modal message box titled with the application's name. Any other kind
// shows no icon and OK. Returns the button pressed: Ok or Cancel.
QMessageBox::StandardButton ShowMessageBox(const QString& text, int kind);

// The message of an error as the general error report shows it: a full stop
// is added unless the message is empty or ends in a full stop or in a
// character that sorts before it.
QString ErrorReportText(const QString& message);

// The application's general error report: an error box with `message`.
void ShowErrorReport(const QString& message);

// Shows the exception being handled (call from a catch block) in the general
// error report.
void ReportCurrentError();

// `handler` wrapped so that what it throws goes to the general error report
// right there: an exception must not unwind through Qt's event delivery,
// which is not exception-safe (it leaks the event's data on the way).
template <typename F> auto Reported(F handler)
{
    return [handler = std::move(handler)] {
        try {
            handler();
        } catch (...) {
            ReportCurrentError();
        }
    };
}
