#pragma once

#include <QPlainTextEdit>

// The input box: a plain text editor whose context menu ends with the widget's own actions,
// which takes a dropped file as a file to open rather than as its name to insert, and whose
// long right-to-left lines scroll to keep the caret in view.
class WordInputEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit WordInputEdit(QWidget* parent = nullptr);

    // Shows `document`, a plain text document that the box then owns, in place of its own.
    void replaceDocument(QTextDocument* document);

signals:
    void fileDropped(const QString& path);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void followDocumentSize();
    void keepCaretInView();

    int m_scrolled = 0; // pixels the lines stand moved towards the reading end
};
