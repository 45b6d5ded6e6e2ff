// How the main dialog copes with a long list: pasting it or opening it from a file, pressing
// Sort until the list is painted, copying the whole result and saving it. Runs on the offscreen platform unless another is set;
// the dialog loads the table shipped beside the program.

#include "CTartivoDlg.h"
#include "SortedListView.h"
#include "WordDocumentLoader.h"
#include "WideText.h"

#include "bench/UrduLikeWords.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

namespace {

constexpr uint32_t seed = 1786;

QString wordLines(std::size_t count) {
    QString text;
    for (const std::u16string& word : tartivo::bench::urduLikeWords(count, seed)) {
        text += toQString(word);
        text += QLatin1Char('\n');
    }
    return text;
}

// The dialog as the user sees it, with the shipped table loaded; null when the table is missing.
std::unique_ptr<CTartivoDlg> openDialog() {
    auto dialog = std::make_unique<CTartivoDlg>();
    bool tableMissing = false;
    QTimer::singleShot(0, [&tableMissing] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            tableMissing = true;
            box->accept();
        }
    });
    dialog->show();
    QApplication::processEvents();
    if (tableMissing)
        return nullptr;
    return dialog;
}

QPlainTextEdit* input(CTartivoDlg& dialog) {
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("IDC_INPUT_TEXT"));
}

SortedListView* sortedList(CTartivoDlg& dialog) {
    return dialog.findChild<SortedListView*>(QStringLiteral("IDC_SORTED_LIST"));
}

void reportPerWord(benchmark::State& state) {
    state.counters["words"] = static_cast<double>(state.range(0));
}

void BM_PasteIntoInput(benchmark::State& state) {
    auto dialog = openDialog();
    if (!dialog) {
        state.SkipWithError("no collation table beside the program");
        return;
    }
    QGuiApplication::clipboard()->setText(wordLines(static_cast<std::size_t>(state.range(0))));
    for (auto _ : state) {
        input(*dialog)->clear();
        input(*dialog)->paste();
        input(*dialog)->viewport()->repaint();
    }
    reportPerWord(state);
}
BENCHMARK(BM_PasteIntoInput)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From opening a word file until the input box has been painted with it. The file is read and
// its document built in the background; "freeze_ms" is the longest the window's event loop
// went without turning meanwhile.
void BM_OpenWordFile(benchmark::State& state) {
    auto dialog = openDialog();
    if (!dialog) {
        state.SkipWithError("no collation table beside the program");
        return;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("words.txt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(wordLines(static_cast<std::size_t>(state.range(0))).toUtf8()) < 0) {
        state.SkipWithError("cannot write the word file");
        return;
    }
    file.close();
    auto* loader = dialog->findChild<WordDocumentLoader*>();
    qint64 longestFreeze = 0;
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(loader, &WordDocumentLoader::loaded, &loop, &QEventLoop::quit);
        QObject::connect(loader, &WordDocumentLoader::failed, &loop, [&loop, &state] {
            state.SkipWithError("the word file did not open");
            loop.quit();
        });
        QElapsedTimer sinceTurn;
        QTimer heartbeat;
        QObject::connect(&heartbeat, &QTimer::timeout, [&] {
            longestFreeze = std::max(longestFreeze, sinceTurn.restart());
        });
        heartbeat.start(0);
        sinceTurn.start();
        dialog->OpenWordFile(path);
        loop.exec();
        input(*dialog)->viewport()->repaint();
        longestFreeze = std::max(longestFreeze, sinceTurn.elapsed());
    }
    state.counters["freeze_ms"] = static_cast<double>(longestFreeze);
    reportPerWord(state);
}
BENCHMARK(BM_OpenWordFile)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the press of Sort until the sorted list has been painted.
void BM_SortAndShow(benchmark::State& state) {
    auto dialog = openDialog();
    if (!dialog) {
        state.SkipWithError("no collation table beside the program");
        return;
    }
    input(*dialog)->setPlainText(wordLines(static_cast<std::size_t>(state.range(0))));
    auto* sort = dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON"));
    for (auto _ : state) {
        sort->click();
        sortedList(*dialog)->viewport()->repaint();
    }
    if (sortedList(*dialog)->model()->rowCount() != state.range(0))
        state.SkipWithError("the list does not hold every word");
    reportPerWord(state);
}
BENCHMARK(BM_SortAndShow)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The dialog with the benchmark's words in the input box, sorted; null (and the benchmark
// skipped) when the table is missing.
std::unique_ptr<CTartivoDlg> sortedDialog(benchmark::State& state) {
    auto dialog = openDialog();
    if (!dialog) {
        state.SkipWithError("no collation table beside the program");
        return nullptr;
    }
    input(*dialog)->setPlainText(wordLines(static_cast<std::size_t>(state.range(0))));
    dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON"))->click();
    return dialog;
}

void BM_CopyAllSorted(benchmark::State& state) {
    auto dialog = sortedDialog(state);
    if (!dialog)
        return;
    for (auto _ : state) {
        sortedList(*dialog)->selectAll();
        sortedList(*dialog)->copySelection();
    }
    reportPerWord(state);
}
BENCHMARK(BM_CopyAllSorted)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSorted(benchmark::State& state) {
    auto dialog = sortedDialog(state);
    if (!dialog)
        return;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sorted.txt"));
    for (auto _ : state) {
        if (!dialog->SaveWordFile(path))
            state.SkipWithError("the list was not saved");
    }
    reportPerWord(state);
}
BENCHMARK(BM_SaveSorted)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
