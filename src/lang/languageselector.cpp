#include "lang/languageselector.h"

#include <QAbstractItemView>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <algorithm>

TLanguageSelector::TLanguageSelector(QWidget* parent) : QComboBox(parent)
{
    view()->setTextElideMode(Qt::ElideRight);
}

QString TLanguageSelector::DisplayedText() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return fontMetrics().elidedText(option.currentText, Qt::ElideRight, field.width());
}

void TLanguageSelector::showPopup()
{
    // The list may be wider than the closed selector, up to the screen.
    const int widest = view()->sizeHintForColumn(0) + view()->verticalScrollBar()->sizeHint().width() +
                       2 * view()->frameWidth() + 8;
    view()->setMinimumWidth(std::max(width(), widest));
    QComboBox::showPopup();
}

void TLanguageSelector::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    option.currentText = DisplayedText();
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}
