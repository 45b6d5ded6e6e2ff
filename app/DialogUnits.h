#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

// Dialog units to pixels as the Windows dialog manager converts them: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    DialogUnits(int baseUnitX, int baseUnitY);

    int baseUnitX() const { return m_baseUnitX; }
    int baseUnitY() const { return m_baseUnitY; }

    int toPixelsX(int units) const;
    int toPixelsY(int units) const;
    QSize toPixels(QSize units) const;
    // Position and size are converted each on its own, as the dialog manager does.
    QRect toPixels(QRect units) const;
    // The same rectangle in a client area of the given width whose x runs from the right edge.
    QRect toMirroredPixels(QRect units, int clientWidth) const;

    // a * b / c rounded half away from zero, the way the Win32 MulDiv rounds.
    static int mulDiv(int a, int b, int c);
    // The average width of the 52 Latin letters, rounded as Windows rounds it.
    static int averageCharWidth(const QFont& font);
    // The width of the 52 letters "A".."Z" "a".."z" reduced to one average character.
    static int averageOfAlphabetWidth(int alphabetWidth);

private:
    int m_baseUnitX;
    int m_baseUnitY;
};
