/*
 * Lowers a font's size in half-point steps until the dialog measured with it fits the available
 * area.
 */
#include "ScreenFit.h"

#include "DialogUnits.h"

QFont fontToFitScreen(const QFont& font, QSize templateUnits, QSize frame, QSize available,
                      qreal smallestPointSize) {
    const auto fits = [&](const QFont& candidate) {
        const QSize outer = DialogUnits(candidate).toPixels(templateUnits) + frame;
        return outer.width() <= available.width() && outer.height() <= available.height();
    };
    QFont fitted = font;
    // A font sized in pixels reports -1 points, so it comes back unchanged.
    while (!fits(fitted) && fitted.pointSizeF() - 0.5 >= smallestPointSize)
        fitted.setPointSizeF(fitted.pointSizeF() - 0.5);
    return fitted;
}
