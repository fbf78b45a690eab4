#include "app/trayicon.h"

#include "app/artwork.h"
#include "app/product.h"
#include "platform/traypresence.h"

#include <QGuiApplication>
#include <QIconEngine>
#include <QMenu>
#include <QPaintDevice>
#include <QPainter>

namespace {

const QString GlobeArt = QStringLiteral("globe");

// Every size rendered on demand from the vector art. The listed sizes are the
// ones trays commonly use; hosts that take pixmaps (the D-Bus tray) get those.
class TArtIconEngine final : public QIconEngine
{
public:
    explicit TArtIconEngine(QString name) : FName(std::move(name)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, ArtPixmap(FName, rect.size(), ratio));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        return ArtPixmap(FName, size, 1.0);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QIconEngine* clone() const override { return new TArtIconEngine(FName); }
    QString key() const override { return QStringLiteral("ParlinoArt"); }

private:
    QString FName;
};

} // namespace

TTrayIcon::TTrayIcon(QMenu* menu, QObject* parent) : QSystemTrayIcon(parent)
{
    setObjectName(QStringLiteral("CoolTrayIcon1"));
    setIcon(GlobeIcon());
    setToolTip(ProductName);
    setContextMenu(menu);
    connect(this, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            emit Click();
        else if (reason == QSystemTrayIcon::DoubleClick)
            emit DblClick();
    });
    connect(&FWatch, &TTrayWatch::Lost, this, &TTrayIcon::Lost);
}

void TTrayIcon::Show()
{
    // Without a display server there is never a tray, and Qt's watcher for
    // one that appears later only warns there.
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("offscreen") || platform == QLatin1String("minimal"))
        return;
    show();
}

QIcon TTrayIcon::GlobeIcon()
{
    return QIcon(new TArtIconEngine(GlobeArt));
}

bool TTrayIcon::Available() const
{
    return isVisible() && QSystemTrayIcon::isSystemTrayAvailable() && X11TrayOwned().value_or(true);
}

void TTrayIcon::WatchForLoss(bool on)
{
    if (on)
        FWatch.Start();
    else
        FWatch.Stop();
}
