#include "app/windowtray.h"

#include "app/trayicon.h"
#include "app/windowkeys.h"
#include "lang/addedtexts.h"
#include "settings/settings.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

bool TWindowTray::CanHide() const
{
    return FIcon.Available();
}

void TWindowTray::Hide()
{
    FWnd.hide();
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
    const QString text = AddedTexts::TrayNoticeText.arg(
        WithoutMnemonic(FQuitItem.text()), FQuitItem.shortcut().toString(QKeySequence::NativeText));
    FIcon.showMessage(AddedTexts::TrayNoticeTitle, text, TTrayIcon::GlobeIcon());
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
