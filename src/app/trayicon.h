#pragma once

#include "platform/traywatch.h"

#include <QIcon>
#include <QSystemTrayIcon>

class QMenu;

// The program's icon in the notification area: the orange globe with the hint
// "Parlino" and the given menu. It stays visible for the life of the program;
// when the desktop has no tray, Qt shows it as soon as one appears.
class TTrayIcon final : public QSystemTrayIcon
{
    Q_OBJECT

public:
    TTrayIcon(QMenu* menu, QObject* parent);

    // The globe drawn from its vector art at whatever size the tray asks for,
    // so it is never a scaled copy of a neighbouring size.
    static QIcon GlobeIcon();

    // Makes the icon visible; it shows in a tray now or as soon as one
    // appears.
    void Show();

    // Whether the icon sits in a tray now, so a hidden window can come back.
    bool Available() const;

    // While on, Lost() reports a tray that goes away (its panel crashed or
    // was removed); Qt sends no signal of its own for that. Followed by the X
    // server's events, so a program waiting in the tray sleeps; where the
    // program does not run on X11 nothing is watched.
    void WatchForLoss(bool on);

signals:
    void Click();
    void DblClick();
    void Lost();

private:
    TTrayWatch FWatch;
};
