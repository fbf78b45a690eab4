#include "app/statusbar.h"

#include <QPainter>
#include <QSizeGrip>
#include <QStyle>
#include <QStyleOption>
#include <QTextOption>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent)
{
    connect(this, &QStatusBar::messageChanged, this, &TStatusBar::UpdateToolTip);
}

QString TStatusBar::ShownMessage() const
{
    return fontMetrics().elidedText(currentMessage(), Qt::ElideRight, MessageRect().width());
}

QRect TStatusBar::MessageRect() const
{
    // Where QStatusBar draws its message: clear of the size grip. The bar
    // holds no permanent widgets.
    int left = 6;
    int right = width() - 12;
    if (const auto* grip = findChild<QSizeGrip*>(); grip && grip->isVisible()) {
        if (layoutDirection() == Qt::RightToLeft)
            left = grip->x() + grip->width();
        else
            right = grip->x();
    }
    return QRect(left, 0, right - left, height());
}

void TStatusBar::paintEvent(QPaintEvent* event)
{
    if (currentMessage().isEmpty()) {
        QStatusBar::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    style()->drawPrimitive(QStyle::PE_PanelStatusBar, &option, &painter, this);
    painter.setPen(palette().windowText().color());
    // The window stays left to right in every language, but an Arabic or
    // Hebrew sentence with a host name inside reads in order only in a
    // right-to-left paragraph.
    const QString shown = ShownMessage();
    QTextOption text(Qt::AlignLeft | Qt::AlignAbsolute | Qt::AlignVCenter);
    text.setWrapMode(QTextOption::NoWrap);
    text.setTextDirection(shown.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    painter.drawText(QRectF(MessageRect()), shown, text);
}

void TStatusBar::resizeEvent(QResizeEvent* event)
{
    QStatusBar::resizeEvent(event);
    UpdateToolTip();
}

void TStatusBar::UpdateToolTip()
{
    const QString message = currentMessage();
    setToolTip(ShownMessage() == message ? QString() : message);
}
