#pragma once

#include <QMessageBox>
#include <QString>
#include <utility>

// The kinds of ShowMessageBox: the icon. The numbers are the design's.
enum TMessageKind : int
{
    mkError = 1,
    mkInformation = 2,
};

// A modal message box with OK, titled with the application's name. Any other
// kind shows no icon. Returns the button pressed.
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
