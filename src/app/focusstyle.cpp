#include "app/focusstyle.h"

#include <QStyleFactory>
#include <QStyleOptionButton>

TFocusStyle::TFocusStyle(const QString& baseName) : QProxyStyle(QStyleFactory::create(baseName)) {}

void TFocusStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const
{
    QProxyStyle::drawControl(element, option, painter, widget);
    if (element != CE_PushButton)
        return;
    const auto* button = qstyleoption_cast<const QStyleOptionButton*>(option);
    constexpr State keyboardFocus = State_HasFocus | State_KeyboardFocusChange;
    if (!button || (button->state & keyboardFocus) != keyboardFocus ||
        !(button->features & QStyleOptionButton::DefaultButton))
        return;
    QStyleOptionFocusRect frame;
    frame.QStyleOption::operator=(*button);
    // Inside the outline that marks the default button.
    constexpr int inset = 2;
    frame.rect =
        subElementRect(SE_PushButtonFocusRect, button, widget).adjusted(inset, inset, -inset, -inset);
    drawPrimitive(PE_FrameFocusRect, &frame, painter, widget);
}
