/*
 * Reads a word file and builds its text document on a worker thread, then hands the result over on
 * the loader's own thread. load() starts the worker, which leaves either a document with its text
 * or a problem message in the members. The finished signal leads to finish(), which emits loaded
 * or failed. No lock guards those members: finish() reads them only after waiting for the worker.
 */
#include "WordDocumentLoader.h"

#include "WordFile.h"

#include <QPlainTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

#include <utility>

WordDocumentLoader::WordDocumentLoader(QObject* parent) : QObject(parent) {}

WordDocumentLoader::~WordDocumentLoader() {
    if (m_thread) {
        // The worker writes to this object's members, so it has to end before they go; a document
        // not yet handed over is still owned here.
        m_thread->wait();
        delete m_thread;
        delete m_document;
    }
}

bool WordDocumentLoader::load(const QString& path, const QFont& font, const QTextOption& option) {
    // A non-null thread marks a load in progress until finish() clears it.
    if (m_thread)
        return false;
    QThread* const home = thread();
    m_thread = QThread::create([this, path, font, option, home] {
        WordFileText file = readWordFile(path);
        if (!file.problem.isEmpty()) {
            m_problem = std::move(file.problem);
            return;
        }
        auto* document = new QTextDocument;
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
        document->setDefaultFont(font);
        document->setDefaultTextOption(option);
        document->setPlainText(file.text);
        // The edit box lays out afresh every block of a document it is given, creating a
        // layout object for each block that has none: creating them here spares the window
        // most of that work.
        for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next())
            block.layout();
        // Only the thread an object lives in can push it to another, so the worker must do this
        // before it ends.
        document->moveToThread(home);
        m_document = document;
        m_text = std::move(file.text);
    });
    connect(m_thread, &QThread::finished, this, &WordDocumentLoader::finish);
    m_thread->start();
    return true;
}

void WordDocumentLoader::finish() {
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    // The members are emptied before the signal, so a receiver can call load() again at once; the
    // loader keeps no pointer to the document it emits.
    QTextDocument* const document = std::exchange(m_document, nullptr);
    const QString text = std::exchange(m_text, {});
    const QString problem = std::exchange(m_problem, {});
    if (document)
        emit loaded(document, text);
    else
        emit failed(problem);
}
