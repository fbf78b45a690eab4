#include "app/windowsize.h"

#include "settings/settings.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <exception>

bool FitOuterSize(QSize minimum, QSize current, int& width, int& height)
{
    const bool narrow = width < minimum.width();
    const bool low = height < minimum.height();
    if (!narrow && !low)
        return true;
    width = narrow ? minimum.width() : current.width();
    height = low ? minimum.height() : current.height();
    return false;
}

int HalfHeight(int clientHeight, int topHeight, int bottomHeight, int barHeight)
{
    return (clientHeight - topHeight - bottomHeight - barHeight) / 2;
}

QMargins FrameMargins(QSize frameAllowance)
{
    const int side = frameAllowance.width() / 2;
    return {side, frameAllowance.height() - side, frameAllowance.width() - side, side};
}

QRect PlaceStoredArea(const QString& screen, const QRect& stored, const QList<TScreenArea>& screens,
                      QSize minimum, const QMargins& frame)
{
    const TScreenArea* target = &screens.front();
    for (const TScreenArea& area : screens) {
        if (!screen.isEmpty() && area.Name == screen) {
            target = &area;
            break;
        }
    }
    const QRect room =
        (target->Available.isEmpty() ? target->Geometry : target->Available).marginsRemoved(frame);
    const QSize size = stored.size().boundedTo(room.size()).expandedTo(minimum);
    // A window larger than the screen keeps its title bar in reach.
    const auto inside = [](int value, int low, int high) {
        return high < low ? low : std::clamp(value, low, high);
    };
    const QPoint wanted = target->Geometry.topLeft() + stored.topLeft();
    return {QPoint(inside(wanted.x(), room.left(), room.right() - size.width() + 1),
                   inside(wanted.y(), room.top(), room.bottom() - size.height() + 1)),
            size};
}

namespace {

bool OnWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TScreenArea AreaOf(const QScreen& screen)
{
    return {screen.name(), screen.geometry(), screen.availableGeometry()};
}

} // namespace

TWindowPlace::TWindowPlace(QWidget& wnd, QSize frameAllowance)
    : QObject(&wnd), FWnd(wnd), FFrameAllowance(frameAllowance)
{
    wnd.installEventFilter(this);
}

bool TWindowPlace::Restore()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (Settings.WindowWidth <= 0 || Settings.WindowHeight <= 0 || !primary)
        return false;
    QList<TScreenArea> screens{AreaOf(*primary)};
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary)
            screens << AreaOf(*screen);
    }
    const QRect stored(Settings.WindowLeft, Settings.WindowTop, Settings.WindowWidth, Settings.WindowHeight);
    const QRect placed = PlaceStoredArea(Settings.WindowScreen, stored, screens, FWnd.minimumSize(),
                                         FrameMargins(FFrameAllowance));
    if (OnWayland())
        FWnd.resize(placed.size());
    else
        FWnd.setGeometry(placed);
    if (Settings.WindowMaximized)
        FWnd.setWindowState(FWnd.windowState() | Qt::WindowMaximized);
    return !OnWayland();
}

void TWindowPlace::Store()
{
    if (!FShown)
        return;
    const bool maximized = FWnd.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    QRect inner = maximized ? FWnd.normalGeometry() : FWnd.geometry();
    TParams next = Settings;
    next.WindowMaximized = FWnd.windowState() & Qt::WindowMaximized;
    // A window maximized from its first show has no other area of its own.
    if (!inner.isEmpty()) {
        next.WindowWidth = inner.width();
        next.WindowHeight = inner.height();
        const QScreen* screen = FWnd.screen();
        if (!OnWayland() && screen) {
            inner.translate(-screen->geometry().topLeft());
            next.WindowScreen = screen->name();
            next.WindowLeft = inner.left();
            next.WindowTop = inner.top();
        }
    }
    QList<TSettingKey> changed;
    for (const TSettingKey key :
         {TSettingKey::WindowScreen, TSettingKey::WindowLeft, TSettingKey::WindowTop,
          TSettingKey::WindowWidth, TSettingKey::WindowHeight, TSettingKey::WindowMaximized}) {
        if (!SameSetting(Settings, next, key))
            changed << key;
    }
    if (changed.isEmpty())
        return;
    static_cast<TParams&>(Settings) = next;
    // The window is going away (or to the tray): a file that cannot be
    // written only loses its place, which is not worth a message box now.
    try {
        WriteSettings(Settings.IniPath, Settings, std::span<const TSettingKey>(changed));
    } catch (const std::exception&) {
    }
}

bool TWindowPlace::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FWnd) {
        if (event->type() == QEvent::Show)
            FShown = true;
        else if (event->type() == QEvent::Close)
            Store();
    }
    return false;
}
