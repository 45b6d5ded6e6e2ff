#pragma once

#include <QFont>
#include <QObject>
#include <QString>
#include <QTextOption>

class QTextDocument;
class QThread;

// Reads a word file and builds the input box's document from it on a worker thread: a text
// document of a million lines takes seconds to build, which would freeze the window. The
// document is handed over living in the loader's thread, without a parent.
class WordDocumentLoader : public QObject {
    Q_OBJECT

public:
    explicit WordDocumentLoader(QObject* parent = nullptr);
    ~WordDocumentLoader() override;

    // Starts reading path into a document with the given default font and text option; false,
    // and nothing started, while an earlier load still runs.
    bool load(const QString& path, const QFont& font, const QTextOption& option);
    bool isLoading() const { return m_thread != nullptr; }

signals:
    void loaded(QTextDocument* document, const QString& text);
    // The file could not be taken: a message that names it and says why.
    void failed(const QString& message);

private:
    void finish();

    QThread* m_thread = nullptr;
    // Written by the worker, read once it has finished.
    QTextDocument* m_document = nullptr;
    QString m_text;
    QString m_problem;
};
