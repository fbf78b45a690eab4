#pragma once

#include <QProxyStyle>

// The application's style with a keyboard focus that shows on every push
// button. Fusion, like several styles, draws a dialog's default button (the
// main window's Translate, Options' OK) with the outline it also uses for
// the focus, so the focus on the default button showed nothing; such a
// button gets the style's own focus frame inside it as well. As the style
// does, only once the window's focus has moved by the keyboard.
class TFocusStyle final : public QProxyStyle
{
public:
    // Wraps a new instance of the style named `baseName` (the application's
    // current one), or the default style when there is none of that name.
    explicit TFocusStyle(const QString& baseName);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
};
