/*
 * Tests the About box and the window's context menu through the real dialogs. A test opens a main
 * dialog on a scratch directory shared by the whole run, picks a menu entry by its command number,
 * and checks what happened. For the About box, a handler is set up first; it copies what the box
 * shows into a plain struct and presses the closing key, so the checks run after the box has gone.
 */
#include "AppTestFixtures.h"
#include "CAboutDlg.h"
#include "CTartivoDlg.h"

#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Finds the entry by the number kept in its data, not by its text; null when no entry carries it.
QAction* entryWithCommand(QMenu* menu, int command) {
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions) {
        // A separator normally has no data, which toInt() reads as 0, so it would match command 0
        // if it were not skipped.
        if (!action->isSeparator() && action->data().toInt() == command)
            return action;
    }
    return nullptr;
}

// What one opening of the About box showed. The defaults are values the tests reject, such as
// right to left and still open, so a box that was never read cannot pass.
struct AboutContent {
    bool opened = false;
    QString title;
    QString versionText;
    QSize iconSize;
    bool okIsDefault = false;
    Qt::LayoutDirection direction = Qt::RightToLeft;
    bool stillOpenAfterKey = true;
};

} // namespace

class AboutDialogTest : public QObject {
    Q_OBJECT

private:
    // Made once in initTestCase and used by every openDialog call; Qt Test runs no test function
    // when initTestCase fails, so the pointer is set there.
    std::unique_ptr<fixtures::ScratchWorkingDirectory> m_dir;

    std::unique_ptr<CTartivoDlg> openDialog() { return fixtures::shownDialog(m_dir->path()); }

    // Opens the context menu of `target` and picks the entry with `command`, if it shows one.
    static QStringList chooseFromContextMenu(QWidget* target, int command) {
        return fixtures::chooseFromContextMenu(
            target, [command](QMenu* menu) { return entryWithCommand(menu, command); });
    }

    // Opens the About box from the context menu of `target`, reads it and closes it with `key`.
    AboutContent openAbout(QWidget* target, Qt::Key key) {
        AboutContent content;
        QObject guard;
        // Set up before the menu entry is chosen, because the box is modal and has to be answered
        // while it is open. The handler writes into the local content by reference.
        fixtures::answerNextModal<CAboutDlg>(&guard, [&content, key](CAboutDlg* about) {
            content.opened = true;
            content.title = about->windowTitle();
            content.versionText =
                about->findChild<QLabel*>(QStringLiteral("IDC_STATIC_VERSION"))->text();
            const QPixmap icon =
                about->findChild<QLabel*>(QStringLiteral("IDC_STATIC_ICON"))->pixmap();
            // A missing icon gives an invalid size of -1 by -1, which differs from the expected 32
            // by 32.
            content.iconSize = icon.isNull() ? QSize() : icon.size();
            content.okIsDefault =
                about->findChild<QPushButton*>(QStringLiteral("IDOK"))->isDefault();
            content.direction = about->layoutDirection();
            // The key goes last, after everything has been read from the open box; visibility is
            // then checked at once to see whether the key closed it.
            QTest::keyClick(about, key);
            content.stillOpenAfterKey = about->isVisible();
        });
        chooseFromContextMenu(target, 0x0010);
        return content;
    }

private slots:
    void initTestCase() {
        m_dir = fixtures::workingDirectoryWithSmallTable();
        QVERIFY(m_dir);
    }
    void cleanupTestCase() { m_dir.reset(); }

    void contextMenuEndsWithTheAboutEntry() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        // No entry is expected to carry -1, so the menu is only listed and the dialog stays as it
        // was.
        const QStringList shown = chooseFromContextMenu(dialog.get(), -1);
        QVERIFY(shown.size() >= 2);
        // The entry before the last must have an empty text, as a separator has; a null QString
        // compares equal to an empty one.
        QCOMPARE(shown.at(shown.size() - 2), QString());
        QCOMPARE(shown.last(), QStringLiteral("&About KORVAN Tartivo..."));
        QCOMPARE(entryWithCommand(dialog->GetSystemMenu(), 0x0010)->text(), shown.last());
        QVERIFY(dialog->isVisible());
    }

    void aboutOpensAndCloses_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("key");
        // An empty target stands for the dialog itself, otherwise it is a child's object name.
        // Keys travel as int and are cast back in the test.
        QTest::newRow("background, Enter") << "" << int(Qt::Key_Return);
        QTest::newRow("background, Escape") << "" << int(Qt::Key_Escape);
        QTest::newRow("input caption, Enter") << "IDC_INPUT_CAPTION" << int(Qt::Key_Return);
        QTest::newRow("list caption, Escape") << "IDC_LIST_CAPTION" << int(Qt::Key_Escape);
    }
    void aboutOpensAndCloses() {
        QFETCH(QString, target);
        QFETCH(int, key);
        auto dialog = openDialog();
        QVERIFY(dialog);
        QWidget* widget = target.isEmpty() ? dialog.get() : dialog->findChild<QWidget*>(target);
        const AboutContent content = openAbout(widget, static_cast<Qt::Key>(key));
        QVERIFY(content.opened);
        QCOMPARE(content.title, QStringLiteral("About KORVAN Tartivo"));
        QCOMPARE(content.versionText, QStringLiteral("KORVAN Tartivo Version 1.0"));
        QCOMPARE(content.iconSize, QSize(32, 32));
        QVERIFY(content.okIsDefault);
        QCOMPARE(content.direction, Qt::LeftToRight);
        QVERIFY(!content.stillOpenAfterKey);
        QVERIFY(dialog->isVisible());
    }

    void aboutShowsTheSameContentEachTime() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        const AboutContent first = openAbout(dialog.get(), Qt::Key_Escape);
        const AboutContent second = openAbout(dialog.get(), Qt::Key_Return);
        // Without this check, two boxes that never opened would compare equal through their
        // defaults.
        QVERIFY(first.opened && second.opened);
        QCOMPARE(second.title, first.title);
        QCOMPARE(second.versionText, first.versionText);
        QCOMPARE(second.iconSize, first.iconSize);
    }

    void otherWindowCommandsWorkAsUsual() {
        auto dialog = openDialog();
        QVERIFY(dialog);
        chooseFromContextMenu(dialog.get(), 0xF020);
        QVERIFY(dialog->isMinimized());
        // The minimized window is restored first, so that its context menu can be used again for
        // the second command.
        dialog->showNormal();
        chooseFromContextMenu(dialog.get(), 0xF060);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    }

    void aboutBoxFollowsItsTemplate() {
        CAboutDlg about;
        // Equal minimum and maximum sizes mean the box cannot be resized. It is never shown here,
        // so its sizes and positions must already be set by the constructor.
        QCOMPARE(about.minimumSize(), about.maximumSize());
        auto* ok = about.findChild<QPushButton*>(QStringLiteral("IDOK"));
        auto* version = about.findChild<QLabel*>(QStringLiteral("IDC_STATIC_VERSION"));
        auto* icon = about.findChild<QLabel*>(QStringLiteral("IDC_STATIC_ICON"));
        QVERIFY(ok && version && icon);
        QCOMPARE(ok->property("controlId").toInt(), 1);
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // Left to right: icon, then text, then the button at the right edge.
        QVERIFY(icon->geometry().right() < version->geometry().left());
        QVERIFY(version->geometry().right() < ok->geometry().left());
        // QRect::right() is left plus width minus 1: a button 75 wide at 200 has its right edge at
        // 274, and fits in a box at least 275 wide.
        QVERIFY(ok->geometry().right() < about.width());
        QVERIFY(about.width() > about.height());
    }
};

// Q_OBJECT is used in a .cpp file, so the moc output has to be included after the class.
QTEST_MAIN(AboutDialogTest)
#include "AboutDialogTest.moc"
