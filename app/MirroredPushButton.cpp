/*
 * Paints the button through the current style, after giving the painter the widget's own layout
 * direction.
 */
#include "MirroredPushButton.h"

#include <QStyleOptionButton>
#include <QStylePainter>

void MirroredPushButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    painter.setLayoutDirection(layoutDirection());
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButton, option);
}
