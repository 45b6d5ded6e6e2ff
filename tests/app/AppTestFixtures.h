#pragma once

// Small helpers shared by the dialog tests: a collation table fixture, a scratch working
// directory, and answering the modal window or menu that the code under test is about to open.

#include "CTartivoDlg.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <memory>

namespace fixtures {

// Alef, beh, peh, teh in Urdu order; code point order would put peh (U+067E) last.
inline QByteArray smallTable() {
    return QByteArrayLiteral("4=\r\n"
                             "[0627][0010,0001,0001]\r\n"
                             "[0628][0020,0001,0001]\r\n"
                             "[067E][0030,0001,0001]\r\n"
                             "[062A][0040,0001,0001]\r\n");
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Makes a fresh temporary directory the working directory for the life of the object.
class ScratchWorkingDirectory {
public:
    ScratchWorkingDirectory() : m_previous(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~ScratchWorkingDirectory() { QDir::setCurrent(m_previous); }
    ScratchWorkingDirectory(const ScratchWorkingDirectory&) = delete;
    ScratchWorkingDirectory& operator=(const ScratchWorkingDirectory&) = delete;

    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// A scratch working directory holding the small table as the dialog's table file; null if
// the table cannot be written.
inline std::unique_ptr<ScratchWorkingDirectory> workingDirectoryWithSmallTable() {
    auto dir = std::make_unique<ScratchWorkingDirectory>();
    if (!writeFile(dir->filePath(QStringLiteral("UrduCollationTable.txt")), smallTable()))
        return nullptr;
    return dir;
}

// Runs `act` as soon as `ready` holds, polling from the event loop, which the code under test
// keeps turning while its modal window or menu is open. Gives up after `attempts` polls, so
// a window that never opens fails the test instead of hanging it. Polling stops with `context`.
inline void answerWhen(QObject* context, std::function<bool()> ready, std::function<void()> act,
                       int attempts = 500) {
    QTimer::singleShot(10, context, [context, ready, act, attempts] {
        if (ready())
            act();
        else if (attempts > 0)
            answerWhen(context, ready, act, attempts - 1);
    });
}

// Hands the next modal window of type T (other than `opener`) to `answer`, which must close it.
template <typename T>
void answerNextModal(QObject* context, std::function<void(T*)> answer, QWidget* opener = nullptr) {
    const auto current = [opener]() -> T* {
        T* modal = qobject_cast<T*>(QApplication::activeModalWidget());
        return modal != opener ? modal : nullptr;
    };
    answerWhen(
        context, [current] { return current() != nullptr; },
        [current, answer] { answer(current()); });
}

// The dialog as the application opens it, tables looked up in `folder`; null, with the text
// in a warning, if it brought up a message box on the way.
inline std::unique_ptr<CTartivoDlg> shownDialog(const QString& folder) {
    auto dialog = std::make_unique<CTartivoDlg>(folder, nullptr);
    QString unexpectedBox;
    {
        QObject guard;
        answerNextModal<QMessageBox>(&guard, [&unexpectedBox](QMessageBox* box) {
            unexpectedBox = box->text();
            box->accept();
        });
        dialog->show();
    }
    if (!unexpectedBox.isEmpty()) {
        qWarning("unexpected message box: %s", qPrintable(unexpectedBox));
        return nullptr;
    }
    return dialog;
}

// Opens the context menu of `target` and, once it shows, hands it to `choose`, which picks the
// entry to trigger or null to close the menu. Returns the texts of the entries shown, "" for a
// separator. The Menu key's event, so that scroll areas take it as well as plain widgets.
inline QStringList chooseFromContextMenu(QWidget* target, std::function<QAction*(QMenu*)> choose) {
    QStringList shown;
    QObject guard;
    answerWhen(
        &guard,
        [] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
        [&shown, choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (const QAction* action : menu->actions())
                shown.append(action->isSeparator() ? QString() : action->text());
            QAction* entry = choose(menu);
            if (!entry) {
                menu->close();
                return;
            }
            menu->setActiveAction(entry);
            QTest::keyClick(menu, Qt::Key_Return);
        });
    const QPoint local = target->rect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, local, target->mapToGlobal(local));
    QApplication::sendEvent(target, &event);
    return shown;
}

// Files may grow no larger than `bytes` while it lives, so that writing more fails even for
// root; the signal such a write raises is ignored, and the write returns an error instead.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_previous);
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_previous;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
};

// Text as UTF-16 with its byte-order mark.
inline QByteArray utf16WithMark(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    for (const QChar unit : text) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

inline QByteArray fileContents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

} // namespace fixtures
