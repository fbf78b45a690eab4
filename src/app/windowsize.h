#pragma once

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The main window's size rule, in outer sizes (frame included): a proposal
// below the minimum in either dimension is refused as a whole, and the window
// keeps its current size except for the dimensions that were too small.
// Returns whether the proposal stands; otherwise `width` and `height` hold
// the size to take instead.
bool FitOuterSize(QSize minimum, QSize current, int& width, int& height);

// The client height left to the two halves of the window, split equally
// between the source and the result half.
int HalfHeight(int clientHeight, int topHeight, int bottomHeight, int barHeight);

// A screen as the window's placement sees it.
struct TScreenArea
{
    QString Name;
    // The whole screen and the part of it windows may take (without panels),
    // in global coordinates.
    QRect Geometry;
    QRect Available;
};

// The frame a window manager draws around the inner area, as the window's
// size rule counts it (FrameAllowance): the title bar above, a border on the
// other sides.
QMargins FrameMargins(QSize frameAllowance);

// Where a stored inner area (`stored`, relative to its screen's top-left)
// goes among `screens`, the first being the primary one: on the screen of
// that name, or on the primary one when none has it; no smaller than
// `minimum` and, where the screen allows, no larger than its available part
// with the frame; and moved so that the frame lies inside that part. Returns
// the inner area in global coordinates; `screens` must not be empty.
QRect PlaceStoredArea(const QString& screen, const QRect& stored, const QList<TScreenArea>& screens,
                      QSize minimum, const QMargins& frame);

// The main window's place and size across runs, in the settings file (the
// Window* keys). The stored place is taken when the window is built; the
// window's place is written when it closes, also to the tray, once it has
// been shown (a window that started in the tray and never showed has
// nothing new to tell). On Wayland the compositor places windows: only the
// size and the maximized state are kept.
class TWindowPlace final : public QObject
{
public:
    // `frameAllowance` is the outer size minus the inner one, as the window's
    // size rule counts it.
    TWindowPlace(QWidget& wnd, QSize frameAllowance);

    // Takes the place in Settings, if one is stored; otherwise the window
    // keeps the size and place it has. Returns whether it placed the window
    // (on Wayland it only sizes it).
    bool Restore();
    // Puts the window's place into Settings, and writes it to the settings
    // file when it differs from what the file held.
    void Store();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& FWnd;
    QSize FFrameAllowance;
    bool FShown = false;
};
