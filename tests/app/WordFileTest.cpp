/*
 * Checks reading a word file into text and writing a list of words back, using real files in a
 * temporary directory. Both functions report failure through a message: an empty problem means
 * success, a filled one names the path and the reason. Reading brings the accepted encodings and
 * line ends to one form with LF between words. Writing gives UTF-8 with an LF after each word, and
 * must leave the old file whole if it fails.
 */
#include "AppTestFixtures.h"
#include "WordFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString alefBeh = QStringLiteral(u"\u0627\u0628");
const QString pehAlef = QStringLiteral(u"\u067E\u0627");

} // namespace

class WordFileTest : public QObject {
    Q_OBJECT

private:
    // Shared by the tests, so a file written by one is still there for the next. No test may
    // create missing.txt, which one row needs to be absent.
    QTemporaryDir m_dir;

private slots:
    // In the lone CR row, the bytes a CR b CR CR LF lose only the last CR: the first two are
    // followed by b and by another CR, so they stay in the text.
    void readsTheFormsOfText_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected");
        const QString words = alefBeh + u'\n' + pehAlef + u'\n';
        QTest::newRow("UTF-8") << words.toUtf8() << words;
        QTest::newRow("UTF-8 with mark") << QByteArray("\xEF\xBB\xBF" + words.toUtf8()) << words;
        QTest::newRow("UTF-16 LE") << fixtures::utf16WithMark(words, false) << words;
        QTest::newRow("UTF-16 BE") << fixtures::utf16WithMark(words, true) << words;
        const QString crLf = QStringLiteral("\r\n");
        QTest::newRow("CR LF") << QString(alefBeh + crLf + pehAlef + crLf).toUtf8() << words;
        QTest::newRow("CR LF in UTF-16 BE") << fixtures::utf16WithMark(alefBeh + crLf + pehAlef, true)
                                            << alefBeh + u'\n' + pehAlef;
        // Only a CR before an LF ends a line; elsewhere it belongs to its word.
        QTest::newRow("lone CR") << QByteArray("a\rb\r\r\n") << QStringLiteral("a\rb\r\n");
        // An empty file is a valid list of no words, not a problem.
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void readsTheFormsOfText() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        const QString path = m_dir.filePath(QStringLiteral("words.txt"));
        QVERIFY(fixtures::writeFile(path, bytes));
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
        // C3 opens a two-byte sequence, but the bracket after it is not a continuation byte.
        QTest::newRow("invalid UTF-8 on line 2")
            << "bad.txt" << QByteArray("ok\n\xC3(\n") << QStringLiteral("سطر 2");
        QTest::newRow("NUL") << "nul.txt" << QByteArray("a\nb\0c", 5) << QStringLiteral("سطر 2");
        // After the mark FF FE come 27 06, which is U+0627, and then a single byte 28 with no
        // partner.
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
            QVERIFY(fixtures::writeFile(path, bytes));
        const WordFileText file = readWordFile(path);
        QVERIFY(file.text.isEmpty());
        QVERIFY2(file.problem.contains(path), qPrintable(file.problem));
        QVERIFY2(file.problem.contains(reason), qPrintable(file.problem));
    }

    void savesOneWordALineInUtf8() {
        const QString path = m_dir.filePath(QStringLiteral("saved.txt"));
        // The old file is longer than what replaces it, so a leftover tail would show in the
        // comparison.
        QVERIFY(fixtures::writeFile(path, "old contents that are longer than the new ones\n"));
        // An empty word still takes a line of its own, and the surrogate pair must come out as one
        // four-byte character.
        const QString problem =
            writeWordFile(path, {u"\u0627\u0628", u"", u"\U0001F600x", u"\u067E\u0627"});
        QCOMPARE(problem, QString());
        QCOMPARE(fixtures::fileContents(path),
                 QString(alefBeh + QStringLiteral(u"\n\n\U0001F600x\n") + pehAlef + u'\n').toUtf8());
    }

    void savesAListLongerThanItsBuffer() {
        const QString path = m_dir.filePath(QStringLiteral("long.txt"));
        std::vector<std::u16string> words(100000, u"\u0627\u0628\u067E");
        words.back() = std::u16string(70000, u'\u0628'); // wider than the writer's buffer alone
        QCOMPARE(writeWordFile(path, words), QString());
        const QByteArray saved = fixtures::fileContents(path);
        QCOMPARE(saved.count('\n'), qsizetype{100000});
        // Three letters of two bytes and an LF make 7 bytes a word; the last word adds 140000
        // bytes and its LF, 839994 in all.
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
            QVERIFY(fixtures::writeFile(path, old));
        const std::vector<std::u16string> words(200000, u"\u0627\u0628\u067E\u062A");
        // Taken once kept.txt is in place and before the save, so that an extra file left by the
        // save shows as a difference.
        const QStringList filesBefore = QDir(m_dir.path()).entryList(QDir::Files);
        QString problem;
        {
            // 200000 words of 9 bytes make 1800000 bytes, far past 4096. The block ends the limit
            // before the results are checked.
            const fixtures::FileSizeLimit limit(4096);
            problem = writeWordFile(path, words);
        }
        QVERIFY(problem.contains(path));
        QVERIFY(problem.contains(QStringLiteral("محفوظ نہیں")));
        if (intoFolder)
            QVERIFY(!QFile::exists(path));
        else
            QCOMPARE(fixtures::fileContents(path), old);
        // Nothing is left beside it either.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), filesBefore);
    }
};

QTEST_MAIN(WordFileTest)
#include "WordFileTest.moc"
