/*
 * A read-only list view with extended selection that handles the Copy key itself, joining the
 * selected rows into one text for the clipboard.
 */
#include "SortedListView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

#include <algorithm>

SortedListView::SortedListView(QWidget* parent) : QListView(parent) {
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Lets the view measure one item for them all, so every row must have the same size.
    setUniformItemSizes(true);
}

QString SortedListView::selectedWordsText() const {
    if (!selectionModel())
        return {};
    QModelIndexList rows = selectionModel()->selectedRows();
    // The selection model does not promise row order, for instance after Ctrl-clicks from bottom
    // to top.
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QStringList words;
    words.reserve(rows.size());
    for (const QModelIndex& row : rows)
        words.append(row.data().toString());
    return words.join(QLatin1Char('\n'));
}

void SortedListView::copySelection() const {
    // With nothing selected, the clipboard keeps what it had.
    if (selectionModel() && selectionModel()->hasSelection())
        QGuiApplication::clipboard()->setText(selectedWordsText());
}

void SortedListView::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copySelection();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}
