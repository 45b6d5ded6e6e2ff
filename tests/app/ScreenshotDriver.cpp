// Drives the real main dialog the way a user does (open a word file, press Sort) and saves a
// picture of it. Used by scripts/screenshot.sh; not a test.
//   tartivo-screenshot WORDS_FILE OUTPUT_PNG

#include "CTartivoApp.h"
#include "CTartivoDlg.h"
#include "WordDocumentLoader.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>

int main(int argc, char* argv[]) {
    CTartivoApp app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tartivo-screenshot WORDS_FILE OUTPUT_PNG\n");
        return 2;
    }
    const QString words = QString::fromLocal8Bit(argv[1]);
    const QString output = QString::fromLocal8Bit(argv[2]);

    CTartivoDlg dlg;
    bool saved = false;
    QTimer::singleShot(500, &dlg, [&] {
        auto* input = dlg.findChild<QPlainTextEdit*>(QStringLiteral("IDC_INPUT_TEXT"));
        auto* loader = dlg.findChild<WordDocumentLoader*>();
        if (!dlg.OpenWordFile(words) ||
            !QTest::qWaitFor([loader] { return !loader->isLoading(); }, 10000))
            std::fprintf(stderr, "cannot open %s\n", argv[1]);
        input->setFocus();
        input->moveCursor(QTextCursor::Start);
        QTest::mouseClick(dlg.findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON")),
                          Qt::LeftButton);
        QTest::qWait(300);
        saved = dlg.grab().save(output, "PNG");
        dlg.accept();
    });
    dlg.exec();
    if (!saved) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
