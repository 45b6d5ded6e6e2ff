/*
 * Checks the conversion from dialog units to pixels: the rounding of its multiply-and-divide step,
 * the average letter width worked out from 52 letters, and the plain and mirrored rectangles built
 * on both. Qt Test runs a function ending in _data first, then calls its namesake once a row,
 * where QFETCH reads the columns by name.
 */
#include "DialogUnits.h"

#include <QTest>

class DialogUnitsTest : public QObject {
    Q_OBJECT

private slots:
    void mulDivRoundsHalfAwayFromZero_data() {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 8 << 7 << 4 << 14;
        QTest::newRow("below half") << 5 << 5 << 4 << 6; // 6.25
        QTest::newRow("half") << 3 << 10 << 4 << 8;      // 7.5
        QTest::newRow("above half") << 7 << 5 << 4 << 9; // 8.75
        QTest::newRow("negative half") << -3 << 10 << 4 << -8;
        QTest::newRow("negative divisor") << 3 << 10 << -4 << -8;
        QTest::newRow("zero") << 0 << 9 << 4 << 0;
        // The product is 10,000,000,000, beyond 32 bits, so the intermediate value must be wider
        // than the int that is returned.
        QTest::newRow("no overflow") << 100000 << 100000 << 100000 << 100000;
    }
    void mulDivRoundsHalfAwayFromZero() {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(DialogUnits::mulDiv(a, b, c), expected);
    }

    void averageWidthRoundsLikeWindows_data() {
        QTest::addColumn<int>("alphabetWidth");
        QTest::addColumn<int>("expected");
        QTest::newRow("7 px letters") << 364 << 7;
        QTest::newRow("7.29 rounds down") << 379 << 7;
        // 390 / 52 is exactly 7.5 and 389 / 52 is about 7.48, so this row and the next pin the
        // rounding threshold.
        QTest::newRow("7.5 rounds up") << 390 << 8;
        QTest::newRow("just under 7.5") << 389 << 7;
        QTest::newRow("narrow") << 52 << 1;
    }
    void averageWidthRoundsLikeWindows() {
        QFETCH(int, alphabetWidth);
        QFETCH(int, expected);
        QCOMPARE(DialogUnits::averageOfAlphabetWidth(alphabetWidth), expected);
    }

    void convertsQuarterAndEighthUnits() {
        const DialogUnits units(7, 16);
        QCOMPARE(units.toPixelsX(4), 7);
        QCOMPARE(units.toPixelsY(8), 16);
        QCOMPARE(units.toPixels(QSize(250, 189)), QSize(438, 378)); // 437.5 rounds up
        // Position and size round separately: 12.25 gives 12 and 166.25 gives 166.
        QCOMPARE(units.toPixels(QRect(7, 21, 95, 159)), QRect(12, 42, 166, 318));
    }

    void mirroredRectRunsFromTheRightEdge() {
        const DialogUnits units(4, 8); // one pixel a unit
        // The new left edge is 250 - 7 - 95 = 148; y and height stay as they are.
        QCOMPARE(units.toMirroredPixels(QRect(7, 21, 95, 159), 250), QRect(148, 21, 95, 159));
        QCOMPARE(units.toMirroredPixels(QRect(0, 0, 250, 10), 250), QRect(0, 0, 250, 10));
    }

    void baseUnitsComeFromTheFont() {
        QFont font(QStringLiteral("Noto Naskh Arabic"));
        font.setPointSize(14);
        const DialogUnits units(font);
        const QFontMetrics metrics(font);
        QCOMPARE(units.baseUnitY(), metrics.ascent() + metrics.descent());
        const int alphabet = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Half a pixel for each of 52 letters is 26, the most that rounding the average can add up
        // to.
        QVERIFY(qAbs(units.baseUnitX() * 52 - alphabet) <= 26);
    }
};

QTEST_MAIN(DialogUnitsTest)
#include "DialogUnitsTest.moc"
