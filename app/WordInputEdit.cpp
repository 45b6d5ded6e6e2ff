#include "WordInputEdit.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMimeData>
#include <QResizeEvent>
#include <QTextDocument>
#include <QScrollBar>
#include <QtMath>

#include <algorithm>
#include <QUrl>

namespace {

// The first local file among the dropped items, or an empty string.
QString droppedFile(const QMimeData* data) {
    if (!data || !data->hasUrls())
        return {};
    const QList<QUrl> urls = data->urls();
    for (const QUrl& url : urls) {
        if (url.isLocalFile())
            return url.toLocalFile();
    }
    return {};
}

} // namespace

WordInputEdit::WordInputEdit(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::cursorPositionChanged, this, &WordInputEdit::keepCaretInView);
    followDocumentSize();
}

void WordInputEdit::replaceDocument(QTextDocument* document) {
    QTextDocument* const previous = this->document();
    // The box's first document belongs to its text control, which deletes it on replacement.
    const bool previousIsOurs = previous->parent() == this;
    document->setParent(this);
    setDocument(document);
    if (previousIsOurs)
        delete previous;
    followDocumentSize();
    keepCaretInView();
}

void WordInputEdit::followDocumentSize() {
    // Queued: the size changes while a block is laid out, often in the middle of painting.
    connect(document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            &WordInputEdit::keepCaretInView, Qt::QueuedConnection);
}

// The plain text layout makes each line as wide as the viewport, and its own scrolling only
// reaches what runs off the viewport's far side, so a right-aligned line wider than the box
// would show only its start. Instead the viewport is made as wide as the widest line and
// moved under the box, which shows the part of it that holds the caret, as an auto-scrolling
// edit box does.
void WordInputEdit::keepCaretInView() {
    const int shown = contentsRect().width() - verticalScrollBar()->sizeHint().width();
    if (shown <= 0)
        return;
    const int widest = qCeil(document()->documentLayout()->documentSize().width());
    const int width = std::max(shown, widest);
    // How far the caret lies from the lines' start, at the viewport's right edge.
    const QRect caret = cursorRect();
    const int fromStart = viewport()->width() - caret.right() - 1;
    const int margin = std::max(1, shown / 8);
    int scrolled = std::clamp(m_scrolled, 0, width - shown);
    if (fromStart < scrolled)
        scrolled = std::max(0, fromStart - margin);
    else if (fromStart + caret.width() > scrolled + shown)
        scrolled = std::min(width - shown, fromStart + caret.width() - shown + margin);
    m_scrolled = scrolled;
    // The lines stand at the right edge: what lies beyond the box's right side is the part
    // scrolled past, the rest lies beyond its left side.
    setViewportMargins(-(width - shown - scrolled), 0, -scrolled, 0);
    viewport()->setMask(QRect(width - shown - scrolled, 0, shown, viewport()->height()));
}

void WordInputEdit::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    keepCaretInView();
}

void WordInputEdit::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu(event->pos());
    menu->addSeparator();
    menu->addActions(actions());
    menu->exec(event->globalPos());
    delete menu;
}

void WordInputEdit::dragEnterEvent(QDragEnterEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QPlainTextEdit::dragEnterEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void WordInputEdit::dragMoveEvent(QDragMoveEvent* event) {
    if (droppedFile(event->mimeData()).isEmpty()) {
        QPlainTextEdit::dragMoveEvent(event);
        return;
    }
    event->acceptProposedAction();
}

void WordInputEdit::dropEvent(QDropEvent* event) {
    const QString path = droppedFile(event->mimeData());
    if (path.isEmpty()) {
        QPlainTextEdit::dropEvent(event);
        return;
    }
    event->acceptProposedAction();
    emit fileDropped(path);
}
