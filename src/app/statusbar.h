#pragma once

#include <QStatusBar>

// The main window's status bar: a message wider than the bar ends in an
// ellipsis instead of being cut at the window's edge, and the whole message
// is the bar's tooltip then. Accessibility tools read the whole message
// (currentMessage) as the bar's name.
class TStatusBar final : public QStatusBar
{
    Q_OBJECT

public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // The message as drawn: whole, or shortened to the bar.
    QString ShownMessage() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QRect MessageRect() const;
    void UpdateToolTip();
};
