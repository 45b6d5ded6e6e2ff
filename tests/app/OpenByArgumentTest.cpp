// `tartivo FILE`, as a file manager starts it: the application object is built with the file
// as its argument and runs the dialog, which starts with the file's words in the input box.

#include "AppTestFixtures.h"
#include "CTartivoApp.h"
#include "CTartivoDlg.h"
#include "WordDocumentLoader.h"

#include <QPlainTextEdit>

#include <string>
#include <vector>

namespace {

const QString words = QStringLiteral(u"\u062A\u0627\n\u0627\u0628\n");

} // namespace

class OpenByArgumentTest : public QObject {
    Q_OBJECT

public:
    explicit OpenByArgumentTest(CTartivoApp& app) : m_app(app) {}

private:
    CTartivoApp& m_app;

private slots:
    void startsWithTheFilesWords() {
        QString shown;
        bool opened = false;
        QObject guard;
        fixtures::answerNextModal<CTartivoDlg>(&guard, [&](CTartivoDlg* dialog) {
            opened = true;
            auto* loader = dialog->findChild<WordDocumentLoader*>();
            if (QTest::qWaitFor([loader] { return !loader->isLoading(); }, 10000))
                shown = dialog->findChild<QPlainTextEdit*>(QStringLiteral("IDC_INPUT_TEXT"))
                            ->toPlainText();
            dialog->accept();
        });
        // Should the dialog never be answered, it is closed rather than left to hang the test.
        QTimer::singleShot(20000, &guard, [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<CTartivoDlg*>(window))
                    dialog->reject();
            }
        });
        QCOMPARE(m_app.InitInstance(), 0);
        QVERIFY(opened);
        QCOMPARE(shown, words);
    }
};

int main(int argc, char* argv[]) {
    fixtures::ScratchWorkingDirectory dir;
    if (!fixtures::writeFile(dir.filePath(QStringLiteral("UrduCollationTable.txt")),
                             fixtures::smallTable()) ||
        !fixtures::writeFile(dir.filePath(QStringLiteral("words.txt")), words.toUtf8()))
        return 1;
    std::string file = QFile::encodeName(dir.filePath(QStringLiteral("words.txt"))).toStdString();
    std::vector<char*> arguments{argv[0], file.data(), nullptr};
    int count = 2;
    CTartivoApp app(count, arguments.data());
    OpenByArgumentTest test(app);
    return QTest::qExec(&test, argc, argv);
}

#include "OpenByArgumentTest.moc"
