/*
 * Converts sizes and rectangles from dialog units to pixels, using two base units that are
 * measured from a font or passed in directly. Each conversion ends in mulDiv, so horizontal and
 * vertical values round alike.
 */
#include "DialogUnits.h"

#include <QFontMetrics>

#include <cstdint>
#include <cstdlib>

DialogUnits::DialogUnits(const QFont& font)
    : DialogUnits(averageCharWidth(font), QFontMetrics(font).height()) {}

DialogUnits::DialogUnits(int baseUnitX, int baseUnitY)
    : m_baseUnitX(baseUnitX), m_baseUnitY(baseUnitY) {}

int DialogUnits::toPixelsX(int units) const {
    return mulDiv(units, m_baseUnitX, 4);
}

int DialogUnits::toPixelsY(int units) const {
    return mulDiv(units, m_baseUnitY, 8);
}

QSize DialogUnits::toPixels(QSize units) const {
    return {toPixelsX(units.width()), toPixelsY(units.height())};
}

QRect DialogUnits::toPixels(QRect units) const {
    return {toPixelsX(units.x()), toPixelsY(units.y()), toPixelsX(units.width()),
            toPixelsY(units.height())};
}

QRect DialogUnits::toMirroredPixels(QRect units, int clientWidth) const {
    QRect pixels = toPixels(units);
    // In a client area 500 pixels wide, a rectangle at x 20 with width 100 moves to 500 - 20 - 100
    // = 380.
    pixels.moveLeft(clientWidth - pixels.x() - pixels.width());
    return pixels;
}

int DialogUnits::mulDiv(int a, int b, int c) {
    // A zero divisor gives -1 instead of a division fault.
    if (c == 0)
        return -1;
    const int64_t product = int64_t{a} * int64_t{b};
    // Rounding works on magnitudes and the sign is put back last: 5 * 6 / 4 gives (30 + 2) / 4 =
    // 8, and -5 gives -8.
    const int64_t half = std::llabs(c) / 2;
    const bool negative = (product < 0) != (c < 0);
    const int64_t magnitude = (std::llabs(product) + half) / std::llabs(c);
    return static_cast<int>(negative ? -magnitude : magnitude);
}

int DialogUnits::averageCharWidth(const QFont& font) {
    static const QString alphabet =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return averageOfAlphabetWidth(QFontMetrics(font).horizontalAdvance(alphabet));
}

int DialogUnits::averageOfAlphabetWidth(int alphabetWidth) {
    // Divides by 52 in two steps, rounding halves up: 390 / 26 = 15, then (15 + 1) / 2 = 8.
    return (alphabetWidth / 26 + 1) / 2;
}
