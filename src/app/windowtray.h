#pragma once

class QAction;
class QWidget;
class TTrayIcon;

// The main window's life in the tray: hiding to it, coming back from it, and
// what a close request or a minimize does while a tray shows the icon.
class TWindowTray final
{
public:
    // `quitItem` is the tray menu's item that ends the program, which the
    // first hide to the tray names.
    TWindowTray(QWidget& wnd, TTrayIcon& icon, const QAction& quitItem)
        : FWnd(wnd), FIcon(icon), FQuitItem(quitItem)
    {}

    // Whether a tray shows the icon now, so a hidden window can come back.
    bool CanHide() const;
    void Hide();
    // The program starts with its window hidden in the tray.
    void StartHidden();
    // Shows, raises and activates the window, also when it was minimized.
    void Restore();
    // A close request: true when the window may close; otherwise it went to
    // the tray, and the first time ever a desktop notification says how to
    // quit.
    bool CloseQuery(bool closeToTray, bool shuttingDown);
    // After a window state change: a minimized window goes to the tray.
    void StateChanged();

private:
    void NoticeOnce();

    QWidget& FWnd;
    TTrayIcon& FIcon;
    const QAction& FQuitItem;
};
