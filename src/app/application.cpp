#include "app/application.h"

#include "app/focusstyle.h"
#include "app/messagebox.h"
#include "app/product.h"

#include <exception>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(ProductName);
    setApplicationDisplayName(ProductName);
    setDesktopFileName(DesktopId);
    // The main window decides when the program ends (it may live on hidden);
    // closing a message box while it is hidden must not end the program.
    setQuitOnLastWindowClosed(false);
    // The style chosen for the desktop (or by -style), keeping its name.
    setStyle(new TFocusStyle(style()->name()));
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    // The last resort: handlers report their own errors (Reported), since
    // unwinding through Qt's event delivery leaks.
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ReportCurrentError();
    }
    return false;
}
