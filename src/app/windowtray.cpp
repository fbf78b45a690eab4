#include "app/windowtray.h"

#include "app/trayicon.h"
#include "app/windowkeys.h"
#include "lang/programtexts.h"
#include "settings/settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QTimer>
#include <QWidget>

bool TWindowTray::CanHide() const
{
    return FIcon.Available();
}

void TWindowTray::Hide()
{
    FWnd.hide();
    // WORKAROUND: Qt 6.4. A dialog shown without becoming active hands its
    // focus widget a focus-in of its own, and no focus-out ever follows: the
    // source pane's caret would go on blinking in the tray, waking the
    // program twice a second. A widget with the real focus gets its
    // focus-out when the window is deactivated.
    if (QWidget* focus = FWnd.focusWidget(); focus && !focus->hasFocus()) {
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QCoreApplication::sendEvent(focus, &out);
    }
    FIcon.WatchForLoss(true);
}

void TWindowTray::StartHidden()
{
    // Never shown yet, it must still come back if the tray goes away.
    FIcon.WatchForLoss(true);
}

void TWindowTray::Restore()
{
    FIcon.WatchForLoss(false);
    if (FWnd.isMinimized())
        FWnd.setWindowState(FWnd.windowState() & ~Qt::WindowMinimized);
    FWnd.show();
    // Also brings forward a window that is shown but behind others.
    FWnd.raise();
    FWnd.activateWindow();
}

bool TWindowTray::CloseQuery(bool closeToTray, bool shuttingDown)
{
    if (!closeToTray || shuttingDown || !CanHide())
        return true;
    Hide();
    FIcon.Show();
    NoticeOnce();
    return false;
}

void TWindowTray::NoticeOnce()
{
    // A window that disappears on close looks like a program that ended.
    if (Settings.TrayNoticeShown)
        return;
    Settings.TrayNoticeShown = true;
    const QString text =
        ProgramText(ProgramTextId::TrayNoticeText)
            .arg(WithoutMnemonic(FQuitItem.text()), FQuitItem.shortcut().toString(QKeySequence::NativeText));
    FIcon.showMessage(ProgramText(ProgramTextId::TrayNoticeTitle), text, TTrayIcon::GlobeIcon());
    // A file that cannot be written only means the notice may come once
    // more; it is not worth a message box while the window goes away.
    try {
        WriteSettings(Settings.IniPath, Settings, {TSettingKey::TrayNoticeShown});
    } catch (const std::exception&) {
    }
}

void TWindowTray::StateChanged()
{
    if (!FWnd.isMinimized() || !CanHide())
        return;
    // Hidden once the minimize itself is done: window managers lose track of
    // a window unmapped in the middle of it. Without a tray it stays minimized.
    QTimer::singleShot(0, &FWnd, [this] {
        if (FWnd.isMinimized() && FWnd.isVisible() && CanHide())
            Hide();
    });
}
