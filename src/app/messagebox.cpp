#include "app/messagebox.h"

#include "app/testhooks.h"
#include "lang/programtexts.h"

#include <QApplication>
#include <QTimer>
#include <exception>

namespace {

QString KindName(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Critical:
        return QStringLiteral("error");
    case QMessageBox::Information:
        return QStringLiteral("information");
    default:
        return QStringLiteral("none");
    }
}

QMessageBox::StandardButton RunBox(QMessageBox::Icon icon, const QString& text)
{
    QMessageBox box(icon, QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("ParlinoMessageBox"));
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    if (TestHooks::Enabled(QStringLiteral("report"))) {
        TestHooks::Report(QStringLiteral("message %1 [%2] %3").arg(KindName(icon), box.windowTitle(), text));
        if (!TestHooks::Enabled(QStringLiteral("keep-boxes")))
            QTimer::singleShot(0, &box, [&box] { box.done(QMessageBox::Ok); });
    }
    const int pressed = box.exec();
    return pressed == QMessageBox::Cancel ? QMessageBox::Cancel : QMessageBox::Ok;
}

} // namespace

QMessageBox::StandardButton ShowMessageBox(const QString& text, int kind)
{
    switch (kind) {
    case mkError:
        return RunBox(QMessageBox::Critical, text);
    case mkInformation:
        return RunBox(QMessageBox::Information, text);
    default:
        return RunBox(QMessageBox::NoIcon, text);
    }
}

QString ErrorReportText(const QString& message)
{
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorReport(const QString& message)
{
    ShowMessageBox(ErrorReportText(message), mkError);
}

void ReportCurrentError()
{
    try {
        throw;
    } catch (const std::exception& error) {
        ShowErrorReport(QString::fromUtf8(error.what()));
    } catch (...) {
        ShowErrorReport(ProgramText(ProgramTextId::UnknownError));
    }
}
