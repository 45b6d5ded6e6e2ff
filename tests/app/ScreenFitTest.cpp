// The dialog on the commonest laptop screen, 1366x768, where the template at full size with a
// title bar is taller than the screen. Runs on an offscreen screen of that size.

#include "AppTestFixtures.h"
#include "CTartivoDlg.h"
#include "DialogUnits.h"
#include "ScreenFit.h"

#include <QScreen>

#include <memory>

namespace {

constexpr QSize templateUnits(250, 189);

QFont naskh(qreal points) {
    QFont font(QStringLiteral("Noto Naskh Arabic"));
    font.setPointSizeF(points);
    return font;
}

} // namespace

class ScreenFitTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixtures::ScratchWorkingDirectory> m_dir;

private slots:
    void initTestCase() {
        m_dir = fixtures::workingDirectoryWithSmallTable();
        QVERIFY(m_dir);
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1366, 768));
    }
    void cleanupTestCase() { m_dir.reset(); }

    void fontShrinksOnlyAsFarAsNeeded_data() {
        QTest::addColumn<QSize>("available");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<bool>("fits");
        QTest::newRow("large screen") << QSize(1920, 1080) << false << true;
        QTest::newRow("laptop") << QSize(1366, 768) << true << true;
        QTest::newRow("narrow") << QSize(600, 1000) << true << true;
        // Below the smallest readable size the dialog stays larger than the screen.
        QTest::newRow("tiny") << QSize(200, 150) << true << false;
    }
    void fontShrinksOnlyAsFarAsNeeded() {
        QFETCH(QSize, available);
        QFETCH(bool, shrinks);
        QFETCH(bool, fits);
        const QSize frame(4, 34);
        const QFont full = naskh(14);
        const QFont fitted = fontToFitScreen(full, templateUnits, frame, available);
        const auto outer = [&](const QFont& font) {
            return DialogUnits(font).toPixels(templateUnits) + frame;
        };
        QCOMPARE(fitted.family(), full.family());
        QCOMPARE(fitted.pointSizeF() < 14, shrinks);
        QVERIFY(fitted.pointSizeF() >= 10);
        const bool fitsScreen = outer(fitted).width() <= available.width() &&
                                outer(fitted).height() <= available.height();
        QCOMPARE(fitsScreen, fits);
        if (shrinks && fits) {
            // Half a point larger would not fit: no more shrinking than needed.
            const QSize larger = outer(naskh(fitted.pointSizeF() + 0.5));
            QVERIFY(larger.width() > available.width() || larger.height() > available.height());
        }
    }

    void dialogFitsALaptopScreen() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        const QSize available = QGuiApplication::primaryScreen()->availableGeometry().size();
        const QFont font = dialog.font();
        QVERIFY(font.pointSizeF() < 14);
        QVERIFY(font.pointSizeF() >= 10);
        // A title bar of at least 30 pixels still fits above it.
        QVERIFY(dialog.height() + 30 <= available.height());
        QVERIFY(dialog.width() <= available.width());

        // The proportions of the template at its full size, up to the rounding of the font's
        // average width to whole pixels, which dialog units are made of.
        QFont fullFont = font;
        fullFont.setPointSize(14);
        const QSize full = DialogUnits(fullFont).toPixels(templateUnits);
        QVERIFY(dialog.height() < full.height());
        const double fullRatio = double(full.width()) / full.height();
        const double ratio = double(dialog.width()) / dialog.height();
        QVERIFY2(std::abs(ratio - fullRatio) < 0.05 * fullRatio,
                 qPrintable(QStringLiteral("%1 against %2").arg(ratio).arg(fullRatio)));

        // Every control inside the dialog, still in mirrored order.
        const auto rect = [&dialog](const char* name) {
            return dialog.findChild<QWidget*>(QLatin1String(name))->geometry();
        };
        for (const char* name : {"IDC_INPUT_TEXT", "IDC_SORT_BUTTON", "IDC_SORTED_LIST",
                                 "IDC_INPUT_CAPTION", "IDC_LIST_CAPTION"})
            QVERIFY2(dialog.rect().contains(rect(name)), name);
        QVERIFY(rect("IDC_SORTED_LIST").right() < rect("IDC_SORT_BUTTON").left());
        QVERIFY(rect("IDC_SORT_BUTTON").right() < rect("IDC_INPUT_TEXT").left());
    }
};

QTEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
