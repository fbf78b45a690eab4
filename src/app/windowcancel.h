#pragma once

#include <QObject>
#include <functional>

class QShortcut;
class QWidget;
struct TMainControls;

// The way out of a running translation: a Cancel button beside the disabled
// Translate button and Escape anywhere in the window, both only while a job
// runs. Escape keeps its other uses (closing a list or a menu): a control
// that takes the key first keeps it.
class TWindowCancel final : public QObject
{
public:
    // Makes ui.btnCancel; `cancel` runs on a click or Escape.
    TWindowCancel(QWidget& wnd, TMainControls& ui, std::function<void()> cancel);

    // The button shows, and takes the focus when Translate has it: before
    // Translate is disabled.
    void JobStarted();
    // The button hides; its focus goes back to Translate.
    void JobEnded();

protected:
    // Keeps the button beside Translate, which moves and grows with the
    // window and its text.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();

    TMainControls& FUi;
    QShortcut* FEscape = nullptr;
};
