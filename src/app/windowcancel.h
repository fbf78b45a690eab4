#pragma once

#include <QObject>
#include <functional>

class QWidget;
struct TMainControls;

// The way out of a running translation: a Cancel button beside the disabled
// Translate button and Escape anywhere in the window, both only while a job
// runs. Escape keeps its other uses (closing a list or a menu): only a press
// that no control took for itself reaches the window and cancels.
class TWindowCancel final : public QObject
{
public:
    // Makes ui.btnCancel; `cancel` runs on a click or Escape.
    TWindowCancel(QWidget& wnd, TMainControls& ui, std::function<void()> cancel);

    // The button shows, and takes the focus when Translate has it: before
    // Translate is disabled.
    // The button's caption and hint in the interface language.
    void ApplyTexts();
    void JobStarted();
    // The button hides; its focus goes back to Translate.
    void JobEnded();

protected:
    // Escape on the window; and keeps the button beside Translate, which
    // moves and grows with the window and its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    QWidget& FWnd;
    TMainControls& FUi;
    std::function<void()> FCancel;
    bool FRunning = false;
};
