/*
 * Tests how word lists get in and out of the main dialog: opening by shortcut, menu or drop,
 * saving the sorted list, and the list menu's sorting options. AnsweredDialog replaces the file
 * choosers with preset paths, so a test sets the answer before it triggers the command. Loading
 * may go on after the command returns; messageDuring() therefore answers a message box if one
 * appears, waits until the loader is idle and hands back the text, and the input box is read after
 * that. The tests share one scratch directory, so files written by one are still there for the
 * next.
 */
#include "AppTestFixtures.h"
#include "CAboutDlg.h"
#include "CTartivoDlg.h"
#include "WordDocumentLoader.h"

#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QUrl>

#include <memory>

namespace {

const QString alefBeh = QStringLiteral(u"\u0627\u0628");
const QString behAlef = QStringLiteral(u"\u0628\u0627");
const QString pehAlef = QStringLiteral(u"\u067E\u0627");
const QString tehAlef = QStringLiteral(u"\u062A\u0627");
// Menu texts are compared in full, including the & that marks the access key and the ellipsis
// character, so changing either in the dialog breaks the lookup.
const QString openEntry = QStringLiteral(u"&\u0641\u0627\u0626\u0644 \u06A9\u06BE\u0648\u0644\u06CC\u06BA\u2026");
const QString saveEntry = QStringLiteral(u"\u0641\u06C1\u0631\u0633\u062A &\u0645\u062D\u0641\u0648\u0638 \u06A9\u0631\u06CC\u06BA\u2026");
const QString dropRepeatsEntry = QStringLiteral(u"&\u062F\u06C1\u0631\u0627\u0626\u06D2 \u06AF\u0626\u06D2 \u0627\u0644\u0641\u0627\u0638 \u0627\u06CC\u06A9 \u0628\u0627\u0631");
const QString numericEntry = QStringLiteral(u"\u0627\u0639\u062F\u0627\u062F \u06A9\u0648 \u0627\u0646 \u06A9\u06CC &\u0642\u062F\u0631 \u0633\u06D2 \u062A\u0631\u062A\u06CC\u0628 \u062F\u06CC\u06BA");

// The main dialog with its file choosers answered by the test.
class AnsweredDialog : public CTartivoDlg {
public:
    using CTartivoDlg::CTartivoDlg;
    // A path left unset stays a null string, which the dialog receives as the chooser's result;
    // the cancel test depends on that.
    QString openAnswer;
    QString saveAnswer;

protected:
    // Overrides the virtual call through which the dialog asks for a path, so no native file
    // chooser opens, which the test could not answer.
    QString GetOpenFileName() override { return openAnswer; }
    QString GetSaveFileName() override { return saveAnswer; }
};

QPlainTextEdit* input(QWidget* dialog) {
    return dialog->findChild<QPlainTextEdit*>(QStringLiteral("IDC_INPUT_TEXT"));
}
QListView* list(QWidget* dialog) {
    return dialog->findChild<QListView*>(QStringLiteral("IDC_SORTED_LIST"));
}

// Collects the rows from top to bottom through the model, whether or not they are scrolled into
// view.
QStringList shownWords(QWidget* dialog) {
    QStringList words;
    const QAbstractItemModel* model = list(dialog)->model();
    for (int row = 0; row < model->rowCount(); ++row)
        words.append(model->index(row, 0).data().toString());
    return words;
}

void pressSort(QWidget* dialog) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON")),
                      Qt::LeftButton);
}

// Gives null when no entry matches. chooseFromContextMenu() then closes the menu without
// triggering anything, so a wrong text shows up as a missing effect and not as a hang.
QAction* entryWithText(QMenu* menu, const QString& text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Runs `act`, which may bring up a message box; answers it and returns its text ("" for none)
// once the dialog's file loader is idle again.
QString messageDuring(CTartivoDlg* dialog, const std::function<void()>& act) {
    QString text;
    // Polling stops when the guard is destroyed. It is declared after the text and so goes first,
    // which keeps a late poll from writing to a string that no longer exists.
    QObject guard;
    // Armed before the action runs, because a modal box opened inside it would block there until
    // someone closes it. One box is answered for each call.
    fixtures::answerNextModal<QMessageBox>(
        &guard,
        [&text](QMessageBox* box) {
            text = box->text();
            box->accept();
        },
        dialog);
    act();
    auto* loader = dialog->findChild<WordDocumentLoader*>();
    // The load may outlast the action that started it, so events are processed for up to ten
    // seconds. The text returned on a timeout is not empty, so a test that expects no message
    // fails on it.
    if (!QTest::qWaitFor([loader] { return !loader->isLoading(); }, 10000))
        return QStringLiteral("<still loading>");
    QTest::qWait(50); // time for a box that the load's end brings up
    return text;
}

} // namespace

class OpenAndSaveTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests and released in cleanupTestCase(), which also restores the previous
    // working directory.
    std::unique_ptr<fixtures::ScratchWorkingDirectory> m_dir;

    std::unique_ptr<AnsweredDialog> openDialog() {
        auto dialog = std::make_unique<AnsweredDialog>(m_dir->path(), nullptr);
        dialog->show();
        dialog->activateWindow();
        // Key sequences reach a shortcut when its window is active, so a window that never becomes
        // active gives null and the test fails here, not later with a puzzling result.
        if (!QTest::qWaitForWindowActive(dialog.get()))
            return nullptr;
        input(dialog.get())->setFocus();
        return dialog;
    }

    // Returns the full path, or a null string if writing failed; as the chooser's answer that
    // would load nothing, and the comparison of the input would fail.
    QString wordFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_dir->filePath(name);
        return fixtures::writeFile(path, bytes) ? path : QString();
    }

private slots:
    void initTestCase() {
        m_dir = fixtures::workingDirectoryWithSmallTable();
        QVERIFY(m_dir);
    }
    void cleanupTestCase() { m_dir.reset(); }

    void ctrlOOpensEachFormOfText_data() {
        QTest::addColumn<QByteArray>("bytes");
        // The same three words in each row, ending in a line break; what differs is the encoding,
        // the byte-order mark or the line ends, and the text that arrives must not.
        const QString words = tehAlef + u'\n' + alefBeh + u'\n' + pehAlef + u'\n';
        QTest::newRow("UTF-8") << words.toUtf8();
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" + words.toUtf8());
        // With the low byte first alef (U+0627) is stored as 27 06, in the next row as 06 27; the
        // mark in front tells the two apart.
        QTest::newRow("UTF-16 LE") << fixtures::utf16WithMark(words, false);
        QTest::newRow("UTF-16 BE") << fixtures::utf16WithMark(words, true);
        QString crLf = words;
        // The input box must show plain line feeds afterwards, with no carriage return left at the
        // end of a word.
        crLf.replace(u'\n', QStringLiteral("\r\n"));
        QTest::newRow("CR LF") << crLf.toUtf8();
    }
    void ctrlOOpensEachFormOfText() {
        QFETCH(QByteArray, bytes);
        auto dialog = openDialog();
        QVERIFY(dialog);
        dialog->openAnswer = wordFile(QStringLiteral("words.txt"), bytes);
        // Earlier text shows that opening replaces the content and does not append to it.
        input(dialog.get())->setPlainText(QStringLiteral("typed before"));
        const QString message =
            messageDuring(dialog.get(), [&] { QTest::keySequence(dialog.get(), QKeySequence::Open); });
        QCOMPARE(message, QString());
        QCOMPARE(input(dialog.get())->toPlainText(), tehAlef + u'\n' + alefBeh + u'\n' + pehAlef + u'\n');
        pressSort(dialog.get());
        // Three words and no blank one: the line break at the end of the file does not count as
        // another word.
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, pehAlef, tehAlef}));
    }

    void refusedFileLeavesTheInput_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: nothing is created
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.txt" << QByteArray() << QStringLiteral("موجود نہیں");
        QTest::newRow("directory") << "folder" << QByteArray() << QStringLiteral("فولڈر");
        // The byte FF cannot occur in UTF-8, and FF FF is not a UTF-16 mark either (FF FE or FE
        // FF). The reason must name the line, here the first.
        QTest::newRow("invalid UTF-8") << "bad.txt" << QByteArray("\xFF\xFF\xFF\n") << QStringLiteral("سطر 1");
    }
    void refusedFileLeavesTheInput() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        auto dialog = openDialog();
        QVERIFY(dialog);
        const QString path = m_dir->filePath(name);
        // The two rows with null bytes part here: the folder is created as a directory, while the
        // missing file is left absent.
        if (name == QLatin1String("folder"))
            QVERIFY(QDir(m_dir->path()).mkpath(name));
        else if (!bytes.isNull())
            QVERIFY(fixtures::writeFile(path, bytes));
        dialog->openAnswer = path;
        input(dialog.get())->setPlainText(behAlef);
        const QString message =
            messageDuring(dialog.get(), [&] { QTest::keySequence(dialog.get(), QKeySequence::Open); });
        // The message must name the file as well as the reason, and the text typed before must
        // survive the refusal.
        QVERIFY2(message.contains(path), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(input(dialog.get())->toPlainText(), behAlef);
    }

    void cancelledChooserChangesNothing() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        input(dialog.get())->setPlainText(behAlef);
        // openAnswer is not set in this test, so the command runs as if the chooser had been
        // dismissed: no message and no change.
        const QString message =
            messageDuring(dialog.get(), [&] { QTest::keySequence(dialog.get(), QKeySequence::Open); });
        QCOMPARE(message, QString());
        QCOMPARE(input(dialog.get())->toPlainText(), behAlef);
    }

    void droppedFileReplacesTheInput() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        input(dialog.get())->setPlainText(behAlef);
        const QString path = wordFile(QStringLiteral("dropped.txt"), QString(pehAlef + u'\n').toUtf8());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        // A text box receives drag and drop on its viewport, the inner widget that shows the text,
        // so the events are sent there.
        QWidget* target = input(dialog.get())->viewport();
        const QPoint at = target->rect().center();
        const QString message = messageDuring(dialog.get(), [&] {
            // A drop counts once the drag has been accepted on entry, so the two events go in this
            // order. The MIME data belongs to the test and outlives both.
            QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &enter);
            // QVERIFY returns from the lambda alone: on failure the drop is skipped and the test
            // is marked as failed, but the lines after messageDuring() still run.
            QVERIFY(enter.isAccepted());
            QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drop);
            QVERIFY(drop.isAccepted());
        });
        QCOMPARE(message, QString());
        QCOMPARE(input(dialog.get())->toPlainText(), pehAlef + u'\n');
    }

    void inputMenuOpensAFile() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        dialog->openAnswer = wordFile(QStringLiteral("menu.txt"), alefBeh.toUtf8());
        // Declared outside the action so that the entries are still there to compare after the
        // load has finished.
        QStringList shown;
        const QString message = messageDuring(dialog.get(), [&] {
            shown = fixtures::chooseFromContextMenu(
                input(dialog.get()), [](QMenu* menu) { return entryWithText(menu, openEntry); });
        });
        QCOMPARE(message, QString());
        QCOMPARE(input(dialog.get())->toPlainText(), alefBeh);
        // The edit entries first, then Open and About.
        QVERIFY(shown.size() > 3);
        // The last three entries are a separator, which is recorded as an empty text, then Open
        // and About. The size check above makes sure that something stands before them.
        QCOMPARE(shown.mid(shown.size() - 3),
                 (QStringList{QString(), openEntry, QStringLiteral("&About KORVAN Tartivo...")}));
    }

    void aboutFromTheInputBox_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("F1") << false;
    }
    void aboutFromTheInputBox() {
        QFETCH(bool, byMenu);
        auto dialog = openDialog();
        QVERIFY(dialog);
        bool opened = false;
        QObject guard;
        // Set up before the box is opened, since a modal About box would hold up the code below
        // until it is closed.
        fixtures::answerNextModal<CAboutDlg>(&guard, [&opened](CAboutDlg* about) {
            opened = true;
            about->accept();
        });
        if (byMenu) {
            fixtures::chooseFromContextMenu(input(dialog.get()), [](QMenu* menu) {
                return entryWithText(menu, QStringLiteral("&About KORVAN Tartivo..."));
            });
        } else {
            QTest::keyClick(input(dialog.get()), Qt::Key_F1);
        }
        // Retries for a while, so it does not matter whether the box has come and gone by the time
        // the key or menu call returns.
        QTRY_VERIFY(opened);
        // Closing the About box must leave the main dialog open.
        QVERIFY(dialog->isVisible());
    }

    void savesTheSortedList_data() {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("menu") << true;
        QTest::newRow("Ctrl+S") << false;
    }
    void savesTheSortedList() {
        QFETCH(bool, byMenu);
        auto dialog = openDialog();
        QVERIFY(dialog);
        // The last word has no line break here, yet the saved file must end with one: a break
        // follows every word written.
        input(dialog.get())->setPlainText(tehAlef + u'\n' + alefBeh + u'\n' + pehAlef);
        pressSort(dialog.get());
        dialog->saveAnswer = m_dir->filePath(QStringLiteral("sorted.txt"));
        // Both rows save under the same name, so the file is removed first; otherwise the second
        // row could pass on what the first one wrote.
        QFile::remove(dialog->saveAnswer);
        const QString message = messageDuring(dialog.get(), [&] {
            if (byMenu) {
                fixtures::chooseFromContextMenu(
                    list(dialog.get()), [](QMenu* menu) { return entryWithText(menu, saveEntry); });
            } else {
                QTest::keySequence(dialog.get(), QKeySequence::Save);
            }
        });
        QCOMPARE(message, QString());
        QCOMPARE(fixtures::fileContents(dialog->saveAnswer),
                 QString(alefBeh + u'\n' + pehAlef + u'\n' + tehAlef + u'\n').toUtf8());
    }

    void failedSaveSaysWhyAndKeepsTheOldFile() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QString many;
        // Each line takes 5 bytes in UTF-8, two for each letter and one for the break, so the list
        // comes to 100,000 bytes, far above the 4096 allowed below.
        for (int i = 0; i < 20000; ++i)
            many += tehAlef + u'\n';
        input(dialog.get())->setPlainText(many);
        pressSort(dialog.get());
        dialog->saveAnswer = m_dir->filePath(QStringLiteral("kept.txt"));
        QVERIFY(fixtures::writeFile(dialog->saveAnswer, "the old list\n"));
        QString message;
        {
            // The limit applies to the whole process, so it lives in a block of its own around the
            // save and is lifted before the checks.
            const fixtures::FileSizeLimit limit(4096);
            message = messageDuring(dialog.get(),
                                    [&] { QTest::keySequence(dialog.get(), QKeySequence::Save); });
        }
        QVERIFY2(message.contains(dialog->saveAnswer), qPrintable(message));
        // The old content must still be whole, which rules out truncating the target before the
        // new list has been written completely.
        QCOMPARE(fixtures::fileContents(dialog->saveAnswer), QByteArray("the old list\n"));
    }

    void droppingRepeatsAppliesToTheNextSort() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        input(dialog.get())->setPlainText(pehAlef + u'\n' + alefBeh + u'\n' + pehAlef + u'\n' + pehAlef);
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, pehAlef, pehAlef, pehAlef}));

        const QStringList shown = fixtures::chooseFromContextMenu(
            list(dialog.get()), [](QMenu* menu) { return entryWithText(menu, dropRepeatsEntry); });
        // Pins the whole menu: Save, a separator, then the two sorting options.
        QCOMPARE(shown, (QStringList{saveEntry, QString(), dropRepeatsEntry, numericEntry}));
        // The list stays as it was until the next Sort.
        QCOMPARE(shownWords(dialog.get()).size(), 4);
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{alefBeh, pehAlef}));

        // Choosing the same entry again switches the option off, and the next sort brings back all
        // four words.
        fixtures::chooseFromContextMenu(
            list(dialog.get()), [](QMenu* menu) { return entryWithText(menu, dropRepeatsEntry); });
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()).size(), 4);
    }

    void digitRunsByValueApplyToTheNextSort() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // The fixture table knows no digits: without the option they add nothing, and the
        // letters after them decide.
        const QString nineTeh = QStringLiteral(u"\u06279\u062A");
        const QString tenBeh = QStringLiteral(u"\u062710\u0628");
        input(dialog.get())->setPlainText(nineTeh + u'\n' + tenBeh);
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{tenBeh, nineTeh}));

        fixtures::chooseFromContextMenu(
            list(dialog.get()), [](QMenu* menu) { return entryWithText(menu, numericEntry); });
        QCOMPARE(shownWords(dialog.get()), (QStringList{tenBeh, nineTeh}));
        pressSort(dialog.get());
        // Both words start with alef, so now the number decides: 9 comes before 10, although teh
        // ranks after beh.
        QCOMPARE(shownWords(dialog.get()), (QStringList{nineTeh, tenBeh}));

        fixtures::chooseFromContextMenu(
            list(dialog.get()), [](QMenu* menu) { return entryWithText(menu, numericEntry); });
        // With the option switched off again, beh before teh decides once more, so the first order
        // returns.
        pressSort(dialog.get());
        QCOMPARE(shownWords(dialog.get()), (QStringList{tenBeh, nineTeh}));
    }

    void caretStaysInViewOnALongLine() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        QPlainTextEdit* box = input(dialog.get());
        QString line;
        for (int i = 0; i < 80; ++i)
            line += alefBeh + u' ';
        box->setPlainText(behAlef + u'\n' + line + u'\n' + behAlef);
        QTextCursor cursor = box->textCursor();
        // Skips the two letters of the first line and its line break, which puts the caret at
        // position 3, the start of the long line.
        cursor.setPosition(static_cast<int>(behAlef.size()) + 1);
        box->setTextCursor(cursor);
        // The part of the box that shows text: inside its frame, clear of its scroll bar.
        const QScrollBar* bar = box->verticalScrollBar();
        // Both sides of the scroll bar are mapped into the box's coordinates and the larger x is
        // its right edge. The bar stands on the left in this mirrored box, so visible text lies to
        // the right of that edge.
        const int barEdge = std::max(bar->mapTo(box, QPoint(0, 0)).x(),
                                     bar->mapTo(box, QPoint(bar->width(), 0)).x());
        const auto caretShown = [box, barEdge] {
            const QPoint caret = box->viewport()->mapTo(box, box->cursorRect().center());
            // Being inside the frame is not enough: a caret behind the scroll bar would pass the
            // first test and fail the second.
            return box->contentsRect().contains(caret) && caret.x() > barEdge;
        };
        const auto caretX = [box] {
            return box->viewport()->mapTo(box, box->cursorRect().center()).x();
        };

        // The line holds 240 characters and does not wrap, so End has to scroll the box sideways.
        // Scrolling may follow a little later, hence the retrying checks.
        QTest::keyClick(box, Qt::Key_End);
        QTRY_VERIFY(caretShown());
        // Taken at the line's left end as the reference for the jump that Home makes.
        const int endX = caretX();
        // Typing at the end lengthens the line further, and the caret must stay in view then too.
        QTest::keyClicks(box, QStringLiteral("x"));
        QTRY_VERIFY(caretShown());
        QTest::keyClick(box, Qt::Key_Home);
        QTRY_VERIFY(caretShown());
        // Home brings the line's start, at the right, back into view.
        QVERIFY(caretX() > endX + box->width() / 2);
    }
};

QTEST_MAIN(OpenAndSaveTest)
#include "OpenAndSaveTest.moc"
