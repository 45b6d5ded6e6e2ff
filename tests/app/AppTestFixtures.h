#pragma once

// Small helpers shared by the dialog tests: a collation table fixture, a scratch working
// directory, and answering the modal window that the code under test is about to open.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <functional>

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

} // namespace fixtures
