/*
 * Drives the main dialog as a user would and compares its texts, control numbers, geometry, fonts,
 * sorting, clipboard and closing keys with fixed expectations. One scratch directory with the
 * small collation table serves the whole run, while the tests build their own dialogs, so typed
 * words do not carry over. Tests that need a visible window use openDialog(), which yields null if
 * a message box came up; those that read what construction alone sets up make a CTartivoDlg and
 * leave it hidden. Words go from the input box through the Sort button to the list's model, where
 * shownWords() reads them.
 */
#include "AppTestFixtures.h"
#include "CTartivoDlg.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The four words start with different letters, which the fixture table ranks alef, beh, peh, teh,
// so the first letter alone decides their order.
const QString alefBeh = QStringLiteral(u"\u0627\u0628");
const QString behAlef = QStringLiteral(u"\u0628\u0627");
const QString pehAlef = QStringLiteral(u"\u067E\u0627");
const QString tehAlef = QStringLiteral(u"\u062A\u0627");

// Finds a control by object name and type; a wrong name or a type that does not match gives null.
// Callers here use the result unchecked, so renaming a control or changing its class crashes these
// tests instead of failing them neatly.
template <typename T> T* control(QWidget* dialog, const char* name) {
    return dialog->findChild<T*>(QLatin1String(name));
}

QStringList shownWords(QWidget* dialog) {
    QStringList words;
    // Reading the model instead of the painted view also covers rows that are scrolled out of
    // sight.
    const QAbstractItemModel* model = control<QListView>(dialog, "IDC_SORTED_LIST")->model();
    for (int row = 0; row < model->rowCount(); ++row)
        words.append(model->index(row, 0).data().toString());
    return words;
}

// Types the words the way a user does, each followed by Enter. An Urdu keyboard sends its
// letters as text with no Latin key code, which QTest::keyClicks cannot express.
void typeWords(QWidget* dialog, const QStringList& words) {
    auto* input = control<QPlainTextEdit>(dialog, "IDC_INPUT_TEXT");
    for (const QString& word : words) {
        for (const QChar letter : word) {
            // sendEvent() delivers at once and does not take ownership, so both events can live on
            // the stack; postEvent() would need them on the heap.
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(letter));
            QApplication::sendEvent(input, &press);
            QApplication::sendEvent(input, &release);
        }
        // Enter follows the last word too, so the input ends in a line break: two words give
        // "first\nsecond\n".
        QTest::keyClick(input, Qt::Key_Return);
    }
}

void pressSort(QWidget* dialog) {
    QTest::mouseClick(control<QPushButton>(dialog, "IDC_SORT_BUTTON"), Qt::LeftButton);
}

// The columns of a picture that hold dark pixels, as runs [first, last]; gaps narrower than
// `minGap` columns join two runs.
QList<QPair<int, int>> inkRuns(const QImage& picture, int minGap) {
    QList<QPair<int, int>> runs;
    for (int x = 0; x < picture.width(); ++x) {
        // One dark pixel is enough to mark the column, so the inner loop stops at the first it
        // meets.
        bool ink = false;
        for (int y = 0; y < picture.height() && !ink; ++y)
            ink = qGray(picture.pixel(x, y)) < 100;
        if (!ink)
            continue;
        // The distance is between column numbers. With minGap 6, ink at column 10 and next at 16
        // is one run, though five blank columns lie between; ink at 17 starts a second run.
        if (!runs.isEmpty() && x - runs.last().second <= minGap)
            runs.last().second = x;
        else
            runs.append({x, x});
    }
    return runs;
}

// Works the pixels out apart from DialogUnits, so that the layout test does not check that class
// against itself. Dividing by 4.0 keeps the fraction for lround(), which takes halves away from
// zero: 250 units at base 7 are 437.5, hence 438.
int pixelsX(int units, int baseX) {
    return static_cast<int>(std::lround(units * baseX / 4.0));
}
// Vertical units are eighths of the base height: 189 units at base 16 give 378 pixels.
int pixelsY(int units, int baseY) {
    return static_cast<int>(std::lround(units * baseY / 8.0));
}

} // namespace

class MainDialogTest : public QObject {
    Q_OBJECT

private:
    // Held for the whole run, since it is both the process's working directory and the folder the
    // dialogs get for their tables.
    std::unique_ptr<fixtures::ScratchWorkingDirectory> m_dir;

    std::unique_ptr<CTartivoDlg> openDialog() { return fixtures::shownDialog(m_dir->path()); }

private slots:
    // If the table cannot be written the pointer is null, and a failure here makes Qt Test skip
    // the tests that follow.
    void initTestCase() {
        m_dir = fixtures::workingDirectoryWithSmallTable();
        QVERIFY(m_dir);
    }
    // Dropping the directory here restores the previous working directory before the application
    // object goes away.
    void cleanupTestCase() { m_dir.reset(); }

    void showsTheUrduTexts() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QCOMPARE(
            dialog->windowTitle(),
            QStringLiteral(u"KORVAN-\u0627\u0631\u062F\u0648 \u0686\u06BE\u0627\u0646\u0679\u06CC "
                           u"\u0627\u06CC\u067E\u0644\u06CC \u06A9\u06CC\u0634\u0646"));
        QCOMPARE(
            control<QLineEdit>(dialog.get(), "IDC_INPUT_CAPTION")->text(),
            QStringLiteral(u"\u0686\u06BE\u0627\u0646\u0679\u06CC \u06A9\u06D2 \u0644\u06CC\u06D2 "
                           u"\u0627\u0644\u0641\u0627\u0638 \u062F\u0627\u062E\u0644 "
                           u"\u06A9\u0631\u06CC\u06BA"));
        QCOMPARE(control<QLineEdit>(dialog.get(), "IDC_LIST_CAPTION")->text(),
                 QStringLiteral(u"\u0686\u06BE\u0627\u0646\u0679\u06CC \u06A9\u06CC\u06D2 "
                                u"\u06AF\u0626\u06D2 \u0627\u0644\u0641\u0627\u0638"));
        QCOMPARE(control<QPushButton>(dialog.get(), "IDC_SORT_BUTTON")->text(),
                 QStringLiteral(u"\u0686\u06BE\u0627\u0646\u0679\u06CC\u06BA   >>"));
        QVERIFY(control<QPlainTextEdit>(dialog.get(), "IDC_INPUT_TEXT")->toPlainText().isEmpty());
        // A dialog that has just opened must not have sorted anything yet: the list has no rows,
        // not one blank row.
        QCOMPARE(shownWords(dialog.get()), QStringList());
        QVERIFY(!dialog->windowIcon().isNull());
    }

    void controlsKeepTheirIds_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("widgetClass");
        QTest::newRow("input") << "IDC_INPUT_TEXT" << 1006 << "QPlainTextEdit";
        QTest::newRow("sort") << "IDC_SORT_BUTTON" << 1003 << "QPushButton";
        QTest::newRow("list") << "IDC_SORTED_LIST" << 1002 << "QListView";
        QTest::newRow("input caption") << "IDC_INPUT_CAPTION" << 1007 << "QLineEdit";
        QTest::newRow("list caption") << "IDC_LIST_CAPTION" << 1008 << "QLineEdit";
    }
    void controlsKeepTheirIds() {
        QFETCH(QString, symbol);
        QFETCH(int, id);
        QFETCH(QString, widgetClass);
        CTartivoDlg dialog(m_dir->path(), nullptr);
        auto* widget = dialog.findChild<QWidget*>(symbol);
        QVERIFY(widget);
        // The number is kept as a dynamic property on the widget. An absent property would read as
        // 0, which matches none of the rows.
        QCOMPARE(widget->property("controlId").toInt(), id);
        QVERIFY(widget->inherits(qPrintable(widgetClass)));
        // Checked on the control itself, as the direction it ends up with, whether inherited from
        // the dialog or set directly.
        QCOMPARE(widget->layoutDirection(), Qt::RightToLeft);
    }

    void layoutIsTemplateMirrored_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QRect>("units");
        QTest::newRow("input") << "IDC_INPUT_TEXT" << QRect(7, 21, 95, 159);
        QTest::newRow("sort") << "IDC_SORT_BUTTON" << QRect(105, 89, 40, 14);
        QTest::newRow("list") << "IDC_SORTED_LIST" << QRect(148, 22, 95, 160);
        QTest::newRow("input caption") << "IDC_INPUT_CAPTION" << QRect(14, 7, 92, 12);
        QTest::newRow("list caption") << "IDC_LIST_CAPTION" << QRect(149, 7, 82, 12);
    }
    void layoutIsTemplateMirrored() {
        QFETCH(QString, symbol);
        QFETCH(QRect, units);
        CTartivoDlg dialog(m_dir->path(), nullptr);
        const QFontMetrics metrics(dialog.font());
        const int alphabetWidth = metrics.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // Average letter width, rounded: a 379 pixel alphabet is 7.29 a letter and gives base 7.
        // The font is the dialog's own, so the expected layout follows whichever font was
        // installed.
        const int baseX = static_cast<int>(std::lround(alphabetWidth / 52.0));
        const int baseY = metrics.ascent() + metrics.descent();
        const QSize client(pixelsX(250, baseX), pixelsY(189, baseY));
        QCOMPARE(dialog.size(), client);

        const int width = pixelsX(units.width(), baseX);
        // The rows hold unmirrored template units, so the left edge is counted back from the
        // client width. At base 7 the input box has client 438, x 12 and width 166, giving 438 -
        // 12 - 166 = 260. Rounding x and width as one sum (102 units, 178.5) would give 259, a
        // pixel off.
        const QRect expected(client.width() - pixelsX(units.x(), baseX) - width,
                             pixelsY(units.y(), baseY), width, pixelsY(units.height(), baseY));
        QCOMPARE(dialog.findChild<QWidget*>(symbol)->geometry(), expected);
    }

    // Checks the left-to-right order on screen, list, button, input, without any unit arithmetic,
    // so it still tells what went wrong if the exact geometry changes.
    void inputStandsAtTheReadingStart() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        const QRect input = control<QWidget>(&dialog, "IDC_INPUT_TEXT")->geometry();
        const QRect sort = control<QWidget>(&dialog, "IDC_SORT_BUTTON")->geometry();
        const QRect list = control<QWidget>(&dialog, "IDC_SORTED_LIST")->geometry();
        QVERIFY(list.right() < sort.left());
        QVERIFY(sort.right() < input.left());
        QVERIFY(input.right() < dialog.width());
        QVERIFY(control<QWidget>(&dialog, "IDC_INPUT_CAPTION")->geometry().center().x() >
                dialog.width() / 2);
    }

    void tabOrderIsTemplateOrder() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        QList<int> order;
        QWidget* widget = control<QWidget>(&dialog, "IDC_INPUT_TEXT");
        // The focus chain is a ring, so the walk ends on returning to the input box. The test
        // comes after the body because the start is also the end; testing first would visit
        // nothing.
        do {
            // The chain also passes through widgets without a control number, such as the inner
            // parts of scroll areas; these and widgets that Tab cannot reach are left out.
            if (widget->property("controlId").isValid() && widget->focusPolicy() & Qt::TabFocus)
                order.append(widget->property("controlId").toInt());
            widget = widget->nextInFocusChain();
        } while (widget != control<QWidget>(&dialog, "IDC_INPUT_TEXT"));
        QCOMPARE(order, (QList<int>{1006, 1003, 1002, 1007, 1008}));
    }

    void controlsKeepTheirStyles() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        auto* input = control<QPlainTextEdit>(&dialog, "IDC_INPUT_TEXT");
        QCOMPARE(input->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(input->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!input->isReadOnly());
        // Tab has to leave the box instead of inserting a tab character, or the keyboard user
        // could not get on to the Sort button.
        QVERIFY(input->tabChangesFocus());

        auto* inputCaption = control<QLineEdit>(&dialog, "IDC_INPUT_CAPTION");
        auto* listCaption = control<QLineEdit>(&dialog, "IDC_LIST_CAPTION");
        QVERIFY(inputCaption->isReadOnly());
        QVERIFY(listCaption->isReadOnly());
        // alignment() also carries vertical flags, so the mask leaves the horizontal part for the
        // comparison.
        QCOMPARE(inputCaption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(listCaption->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        auto* sort = control<QPushButton>(&dialog, "IDC_SORT_BUTTON");
        // QDialog passes Enter to a default button, and an auto-default one becomes the default
        // when focused. Both are off, which keeps Enter elsewhere in the dialog from starting a
        // sort.
        QVERIFY(!sort->isDefault());
        QVERIFY(!sort->autoDefault());
        QCOMPARE(control<QListView>(&dialog, "IDC_SORTED_LIST")->selectionMode(),
                 QAbstractItemView::ExtendedSelection);
    }

    void dialogIsFixedAndMirrored() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        QCOMPARE(dialog.layoutDirection(), Qt::RightToLeft);
        // Equal minimum and maximum sizes are what make the window impossible to resize.
        QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
        const Qt::WindowFlags flags = dialog.windowFlags();
        QVERIFY(flags & Qt::WindowMinimizeButtonHint);
        QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
        QVERIFY(flags & Qt::WindowCloseButtonHint);
    }

    void usesAnUrduNaskhFontAtTemplateSize() {
        CTartivoDlg dialog(m_dir->path(), nullptr);
        const QFont font = dialog.font();
        // The expected family depends on the machine: the first font if it is installed, otherwise
        // the second.
        const QString expected =
            QFontDatabase::families().contains(QStringLiteral("Sabrel Web Naskh"))
                ? QStringLiteral("Sabrel Web Naskh")
                : QStringLiteral("Noto Naskh Arabic");
        // QFontInfo reports the family that was really matched, while font.family() would merely
        // repeat the one asked for.
        QCOMPARE(QFontInfo(font).family(), expected);
        QCOMPARE(font.pointSize(), 14);
        QCOMPARE(font.weight(), QFont::Normal);
        QVERIFY(!font.italic());
    }

    void sortButtonLabelReadsRightToLeft() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto* sort = control<QPushButton>(dialog.get(), "IDC_SORT_BUTTON");
        // Four pixels are cut from each side so that the button's border does not count as ink.
        const QImage label = sort->grab(sort->rect().adjusted(4, 4, -4, -4)).toImage();
        // Runs come in order from left to right, so first() is the leftmost piece of the label and
        // last() the rightmost.
        const QList<QPair<int, int>> runs = inkRuns(label, 6);
        QVERIFY(runs.size() >= 2);
        // The word comes first in reading order, so it stands right of the narrower arrows.
        const auto width = [](QPair<int, int> run) { return run.second - run.first; };
        QVERIFY2(width(runs.last()) > width(runs.first()), "the arrows stand right of the word");
    }

    void inputLinesStartAtTheRightEdge() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto* input = control<QPlainTextEdit>(dialog.get(), "IDC_INPUT_TEXT");
        typeWords(dialog.get(), {alefBeh});
        const QImage text = input->viewport()->grab().toImage();
        const QList<QPair<int, int>> runs = inkRuns(text, 6);
        QVERIFY(!runs.isEmpty());
        // The leftmost ink already lies in the right half, so the whole word does.
        QVERIFY(runs.first().first > text.width() / 2);
    }

    void sortShowsWordsInTableOrder() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Typed in exactly the reverse of the expected order, so a list that merely copied the
        // input would fail.
        typeWords(dialog.get(), {tehAlef, pehAlef, behAlef, alefBeh});
        pressSort(dialog.get());
        // Peh before teh: the table's order, not the code points' (U+067E > U+062A).
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, behAlef, pehAlef, tehAlef}));
    }

    void sortKeepsTheInputAsTyped() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        typeWords(dialog.get(), {tehAlef, alefBeh});
        pressSort(dialog.get());
        // Sorting reads the input and must not write the sorted order back into it; the final line
        // break stays as well.
        QCOMPARE(control<QPlainTextEdit>(dialog.get(), "IDC_INPUT_TEXT")->toPlainText(),
                 tehAlef + u'\n' + alefBeh + u'\n');
    }

    void sortingTwiceShowsTheListOnce() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // The repeated word shows two things at once: repeats are kept by default, and a second
        // sort replaces the rows instead of adding three more.
        typeWords(dialog.get(), {pehAlef, alefBeh, pehAlef});
        pressSort(dialog.get());
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, pehAlef, pehAlef}));
    }

    void sortingEmptyInputEmptiesTheList() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        typeWords(dialog.get(), {behAlef});
        pressSort(dialog.get());
        // Makes sure there was a row to remove, or the empty list at the end would prove nothing.
        QCOMPARE(shownWords(dialog.get()).size(), 1);
        control<QPlainTextEdit>(dialog.get(), "IDC_INPUT_TEXT")->clear();
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), QStringList());
    }

    void lastWordNeedsNoLineBreak() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // Three lines: a word, a blank line and a word with no break after it. The blank line in
        // the middle counts as an empty word and sorts first, while the line break that ends typed
        // input adds no word.
        control<QPlainTextEdit>(dialog.get(), "IDC_INPUT_TEXT")
            ->setPlainText(tehAlef + u'\n' + u'\n' + behAlef);
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{QString(), behAlef, tehAlef}));
    }

    void copiesTheSelectionOneWordALine() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        typeWords(dialog.get(), {tehAlef, pehAlef, behAlef, alefBeh});
        pressSort(dialog.get());
        auto* list = control<QListView>(dialog.get(), "IDC_SORTED_LIST");
        // Emptied first so that text left by an earlier copy cannot pass for this one.
        QGuiApplication::clipboard()->clear();
        // Selected bottom first: the copy still follows the list's order.
        list->selectionModel()->select(list->model()->index(3, 0), QItemSelectionModel::Select);
        list->selectionModel()->select(list->model()->index(1, 0), QItemSelectionModel::Select);
        QTest::keySequence(list, QKeySequence::Copy);
        // Rows 1 and 3 are joined by a single line break, with none after the last word.
        QCOMPARE(QGuiApplication::clipboard()->text(), behAlef + u'\n' + tehAlef);

        QTest::keySequence(list, QKeySequence::SelectAll);
        QTest::keySequence(list, QKeySequence::Copy);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringList({alefBeh, behAlef, pehAlef, tehAlef}).join(u'\n'));
    }

    void escapeClosesTheDialog() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void enterOutsideTheInputIsOk_data() {
        QTest::addColumn<QString>("focused");
        QTest::newRow("list") << "IDC_SORTED_LIST";
        QTest::newRow("caption") << "IDC_LIST_CAPTION";
    }
    // With no default button, Enter on these controls must still close the dialog as accepted. In
    // the input box the same key starts a new line, which typeWords() relies on.
    void enterOutsideTheInputIsOk() {
        QFETCH(QString, focused);
        auto dialog = openDialog();
        QVERIFY(dialog);
        auto* widget = dialog->findChild<QWidget*>(focused);
        widget->setFocus();
        QTest::keyClick(widget, Qt::Key_Return);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
    }

    void enterOnTheSortButtonSorts() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        typeWords(dialog.get(), {tehAlef, alefBeh});
        auto* sort = control<QPushButton>(dialog.get(), "IDC_SORT_BUTTON");
        sort->setFocus();
        QTest::keyClick(sort, Qt::Key_Return);
        // The button takes Enter as a press although it is not auto-default, and the key must not
        // go on to close the dialog.
        QVERIFY(dialog->isVisible());
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, tehAlef}));
    }
};

// Supplies main() with a QApplication. The test class is declared in a .cpp file, so the generated
// moc source has to be included after it for its slots to be found.
QTEST_MAIN(MainDialogTest)
#include "MainDialogTest.moc"
