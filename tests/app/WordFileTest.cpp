#include "WordFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <csignal>

namespace {

const QString alefBeh = QStringLiteral(u"\u0627\u0628");
const QString pehAlef = QStringLiteral(u"\u067E\u0627");

QByteArray utf16(const QString& text, bool bigEndian) {
    QByteArray bytes = bigEndian ? QByteArrayLiteral("\xFE\xFF") : QByteArrayLiteral("\xFF\xFE");
    for (const QChar unit : text) {
        const char high = static_cast<char>(unit.unicode() >> 8);
        const char low = static_cast<char>(unit.unicode() & 0xFF);
        bytes.append(bigEndian ? high : low);
        bytes.append(bigEndian ? low : high);
    }
    return bytes;
}

QByteArray contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Files may grow no larger than `bytes` while it lives, so that a write past that fails even
// for root; the signal such a write raises is ignored and the write returns an error instead.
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

} // namespace

class WordFileTest : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void readsTheFormsOfText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString words = alefBeh + u'\n' + pehAlef + u'\n';
        QTest::newRow("UTF-8") << words.toUtf8() << words;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" + words.toUtf8()) << words;
        QTest::newRow("UTF-16 LE") << utf16(words, false) << words;
        QTest::newRow("UTF-16 BE") << utf16(words, true) << words;
        const QString crLf = QStringLiteral("\r\n");
        QTest::newRow("CR LF") << QString(alefBeh + crLf + pehAlef + crLf).toUtf8() << words;
        QTest::newRow("CR LF in UTF-16 BE") << utf16(alefBeh + crLf + pehAlef, true)
                                            << alefBeh + u'\n' + pehAlef;
        // Only a CR before an LF ends a line; elsewhere it belongs to its word.
        QTest::newRow("lone CR") << QByteArray("a\rb\r\r\n") << QStringLiteral("a\rb\r\n");
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void readsTheFormsOfText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("words.txt"));
        QVERIFY(write(path, bytes));
        const WordFileText file = readWordFile(path);
        QCOMPARE(file.problem, QString());
        QCOMPARE(file.text, expected);
    }

    void refusesWhatIsNotAWordFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: nothing is created
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.txt" << QByteArray() << QStringLiteral("موجود نہیں");
        QTest::newRow("directory") << "folder" << QByteArray() << QStringLiteral("فولڈر");
        QTest::newRow("invalid UTF-8 on line 2")
            << "bad.txt" << QByteArray("ok\n\xC3(\n") << QStringLiteral("سطر 2");
        QTest::newRow("NUL") << "nul.txt" << QByteArray("a\nb\0c", 5) << QStringLiteral("سطر 2");
        QTest::newRow("UTF-16 with half a unit")
            << "odd.txt" << QByteArray("\xFF\xFE\x27\x06\x28", 5) << QStringLiteral("UTF-16");
    }
    void refusesWhatIsNotAWordFile() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        const QString path = m_dir.filePath(name);
        if (name == QLatin1String("folder"))
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        else if (!bytes.isNull())
            QVERIFY(write(path, bytes));
        const WordFileText file = readWordFile(path);
        QVERIFY(file.text.isEmpty());
        QVERIFY2(file.problem.contains(path), qPrintable(file.problem));
        QVERIFY2(file.problem.contains(reason), qPrintable(file.problem));
    }

    void savesOneWordALineInUtf8() {
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        QVERIFY(write(path, "old contents that are longer than the new ones\n"));
        const QString problem =
            writeWordFile(path, {u"\u0627\u0628", u"", u"\U0001F600x", u"\u067E\u0627"});
        QCOMPARE(problem, QString());
        QCOMPARE(contents(path),
                 QString(alefBeh + QStringLiteral(u"\n\n\U0001F600x\n") + pehAlef + u'\n').toUtf8());
    }

    void savesAListLongerThanItsBuffer() {
        const QString path = m_dir.filePath(QStringLiteral("long.txt"));
        std::vector<std::u16string> words(100000, u"\u0627\u0628\u067E");
        words.back() = std::u16string(70000, u'\u0628'); // wider than the writer's buffer alone
        QCOMPARE(writeWordFile(path, words), QString());
        const QByteArray saved = contents(path);
        QCOMPARE(saved.count('\n'), qsizetype{100000});
        QCOMPARE(saved.size(), qsizetype{99999 * 7 + 70000 * 2 + 1});
        QVERIFY(saved.endsWith(QString(QString(70000, QChar(0x0628)) + u'\n').toUtf8()));
    }

    void failedSaveLeavesTheOldFile_data() {
        QTest::addColumn<bool>("intoFolder");
        QTest::newRow("disk full") << false;
        QTest::newRow("no such folder") << true;
    }
    void failedSaveLeavesTheOldFile() {
        QFETCH(bool, intoFolder);
        const QByteArray old = "the old list\n";
        const QString path = intoFolder ? m_dir.filePath(QStringLiteral("no/such/dir/list.txt"))
                                        : m_dir.filePath(QStringLiteral("kept.txt"));
        if (!intoFolder)
            QVERIFY(write(path, old));
        const std::vector<std::u16string> words(200000, u"\u0627\u0628\u067E\u062A");
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
        QString problem;
        {
            const FileSizeLimit limit(4096);
            problem = writeWordFile(path, words);
        }
        QVERIFY(problem.contains(path));
        QVERIFY(problem.contains(QStringLiteral("محفوظ نہیں")));
        if (intoFolder)
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(contents(path), old);
        // Nothing is left beside it either.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
    }
};

QTEST_MAIN(WordFileTest)
#include "WordFileTest.moc"
