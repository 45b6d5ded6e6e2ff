// How the main dialog copes with a long pasted list: pasting it, pressing Sort until the list is
// painted, and copying the whole result. Runs on the offscreen platform unless another is set;
// the dialog loads the table shipped beside the program.

#include "CTartivoDlg.h"
#include "SortedListView.h"
#include "WideText.h"

#include "bench/UrduLikeWords.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <benchmark/benchmark.h>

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
BENCHMARK(BM_SortAndShow)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyAllSorted(benchmark::State& state) {
    auto dialog = openDialog();
    if (!dialog) {
        state.SkipWithError("no collation table beside the program");
        return;
    }
    input(*dialog)->setPlainText(wordLines(static_cast<std::size_t>(state.range(0))));
    dialog->findChild<QPushButton*>(QStringLiteral("IDC_SORT_BUTTON"))->click();
    for (auto _ : state) {
        sortedList(*dialog)->selectAll();
        sortedList(*dialog)->copySelection();
    }
    reportPerWord(state);
}
BENCHMARK(BM_CopyAllSorted)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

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
