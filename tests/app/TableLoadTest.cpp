/*
 * Checks where the dialog finds its collation table and what it does when it finds none it can
 * read. A test lays out its directories first, then opens the dialog through openDialog, which
 * records the message box if one came. Which table was loaded is judged from outside: two words go
 * in through the input box, the sort button is clicked and the order in the list is compared.
 */
#include "AppTestFixtures.h"
#include "CTartivoDlg.h"

#include "collation/TableLocation.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

const QString pehAlef = QStringLiteral(u"\u067E\u0627");
const QString tehAlef = QStringLiteral(u"\u062A\u0627");

// The fixture table with teh and peh swapped, to tell two tables apart by their order.
QByteArray swappedTable() {
    // Changing peh's entry from 0030 to 0050 moves it behind teh. QByteArray::replace does nothing
    // when the pattern is absent, so the pattern must go on matching the text of smallTable, or
    // the two tables would sort alike.
    QByteArray table = fixtures::smallTable();
    table.replace("[067E][0030", "[067E][0050");
    return table;
}

struct Opening {
    std::unique_ptr<CTartivoDlg> dialog;
    bool boxShown = false;
    QString boxText;
    QString boxTitle;
    QMessageBox::StandardButtons boxButtons;
    bool dialogVisibleUnderBox = false;
};

// Opens the dialog and answers the message box, if one comes, with OK.
Opening openDialog(const QString& programDir) {
    Opening opening;
    opening.dialog = std::make_unique<CTartivoDlg>(programDir, nullptr);
    CTartivoDlg* dialog = opening.dialog.get();
    {
        // The handler is armed before show(), because the box is expected to have come and been
        // answered by the time show() returns. It writes through a reference to the local opening,
        // so guard ends with this block, before opening goes to the caller.
        QObject guard;
        fixtures::answerNextModal<QMessageBox>(&guard, [&opening, dialog](QMessageBox* box) {
            opening.boxShown = true;
            opening.boxText = box->text();
            opening.boxTitle = box->windowTitle();
            opening.boxButtons = box->standardButtons();
            opening.dialogVisibleUnderBox = dialog->isVisible();
            box->button(QMessageBox::Ok)->click();
        });
        dialog->show();
    }
    return opening;
}

QStringList sortedBy(CTartivoDlg* dialog, const QString& text) {
    dialog->findChild<QPlainTextEdit*>(QStringLiteral("IDC_INPUT_TEXT"))->setPlainText(text);
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON")),
                      Qt::LeftButton);
    // The list is read straight after the click, with no wait, so the sort must be finished once
    // the click has been handled.
    const QAbstractItemModel* model =
        dialog->findChild<QListView*>(QStringLiteral("IDC_SORTED_LIST"))->model();
    QStringList words;
    for (int row = 0; row < model->rowCount(); ++row)
        words.append(model->index(row, 0).data().toString());
    return words;
}

} // namespace

class TableLoadTest : public QObject {
    Q_OBJECT

private slots:
    void missingTableIsReportedAndTheDialogOpens() {
        fixtures::ScratchWorkingDirectory dir;
        // No table is written, and the scratch directory also stands in for the program's
        // directory.
        Opening opening = openDialog(dir.path());
        QVERIFY(opening.boxShown);
        QCOMPARE(opening.boxText, QStringLiteral("ERROR: UrduCollationTable.txt file is missing"));
        QCOMPARE(opening.boxTitle, QCoreApplication::applicationName());
        QCOMPARE(opening.boxButtons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QVERIFY(!opening.dialogVisibleUnderBox);

        CTartivoDlg* dialog = opening.dialog.get();
        QVERIFY(dialog->isVisible());
        QVERIFY(
            !dialog->findChild<QLineEdit*>(QStringLiteral("IDC_INPUT_CAPTION"))->text().isEmpty());
        QVERIFY(
            !dialog->findChild<QLineEdit*>(QStringLiteral("IDC_LIST_CAPTION"))->text().isEmpty());
        // Sorting on an empty table still lists every word.
        auto* sort = dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON"));
        QVERIFY(sort->isEnabled());
        QStringList words = sortedBy(dialog, tehAlef + u'\n' + pehAlef);
        // The order without a table is left open: both sides are put in QString order, so only the
        // words themselves are compared.
        words.sort();
        QStringList expected{tehAlef, pehAlef};
        expected.sort();
        QCOMPARE(words, expected);
    }

    void unreadableTableIsReported() {
        fixtures::ScratchWorkingDirectory dir;
        // An empty file has no header.
        QVERIFY(fixtures::writeFile(dir.filePath(QStringLiteral("UrduCollationTable.txt")), {}));
        Opening opening = openDialog(dir.path());
        QVERIFY(opening.boxShown);
        QCOMPARE(opening.boxText, QStringLiteral("ERROR: UrduCollationTable.txt file is missing"));
    }

    void tableInTheWorkingDirectoryIsLoaded() {
        fixtures::ScratchWorkingDirectory dir;
        QVERIFY(fixtures::writeFile(dir.filePath(QStringLiteral("UrduCollationTable.txt")),
                                    fixtures::smallTable()));
        Opening opening = openDialog(dir.path());
        QVERIFY(!opening.boxShown);
        // The input has teh first, which is also code point order (062A before 067E), so getting
        // peh first shows that the table decided.
        QCOMPARE(sortedBy(opening.dialog.get(), tehAlef + u'\n' + pehAlef),
                 (QStringList{pehAlef, tehAlef}));
    }

    void shippedTableIsFoundBesideTheProgram() {
        // No table is put in the working directory, so it can come only from the path derived from
        // programDir.
        fixtures::ScratchWorkingDirectory workingDir;
        QTemporaryDir install;
        const QString programDir = install.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(programDir));
        const std::string shipped = tartivo::shippedTablePath(programDir.toStdString());
        QVERIFY(fixtures::writeFile(QString::fromStdString(shipped), fixtures::smallTable()));

        Opening opening = openDialog(programDir);
        QVERIFY(!opening.boxShown);
        QCOMPARE(sortedBy(opening.dialog.get(), tehAlef + u'\n' + pehAlef),
                 (QStringList{pehAlef, tehAlef}));
    }

    void workingDirectoryTableComesFirst() {
        fixtures::ScratchWorkingDirectory workingDir;
        // Both places hold a table and they disagree: this one puts teh before peh, the one beside
        // the program peh before teh. The order in the list thus tells which was read.
        QVERIFY(fixtures::writeFile(workingDir.filePath(QStringLiteral("UrduCollationTable.txt")),
                                    swappedTable()));
        QTemporaryDir install;
        const QString programDir = install.filePath(QStringLiteral("bin"));
        QVERIFY(QDir().mkpath(programDir));
        QVERIFY(fixtures::writeFile(
            QString::fromStdString(tartivo::shippedTablePath(programDir.toStdString())),
            fixtures::smallTable()));

        Opening opening = openDialog(programDir);
        QVERIFY(!opening.boxShown);
        QCOMPARE(sortedBy(opening.dialog.get(), pehAlef + u'\n' + tehAlef),
                 (QStringList{tehAlef, pehAlef}));
    }
};

QTEST_MAIN(TableLoadTest)
#include "TableLoadTest.moc"
