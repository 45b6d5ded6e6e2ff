/*
 * Checks the conversions between QString and std::u16string, which must carry UTF-16 code units
 * over one for one, and the function that turns Qt's text separators into line feeds. Ill-formed
 * text counts too: a word must survive even where it is not valid Unicode.
 */
#include "WideText.h"

#include <QTest>

#include <string>

class WideTextTest : public QObject {
    Q_OBJECT

private slots:
    void roundTripKeepsEveryCodeUnit() {
        const std::u16string samples[] = {
            u"",
            u"\u0627\u0631\u062F\u0648",
            u"\uFEFF\u0628", // a leading byte-order mark is a character of the word
            u"\uFFFE\u0628", // and so is a swapped one
            std::u16string(u"a\0b", 3),
            u"\xD800",             // a lone high surrogate
            u"\xDC00\u0628\xD83D", // lone low, then high at the end
            u"\U0001F600",         // a valid pair
            u"\u00A0\u2028\u2029\r\n",
        };
        for (const std::u16string& sample : samples) {
            const QString converted = toQString(sample);
            QCOMPARE(converted.size(), static_cast<qsizetype>(sample.size()));
            QVERIFY(toU16String(converted) == sample);
        }
    }

    // A round trip would also pass if both conversions swapped bytes alike, so here the units are
    // looked at one by one.
    void toQStringKeepsUnitsInOrder() {
        const QString text = toQString(u"\uFEFFx\xD800");
        QCOMPARE(text.at(0).unicode(), char16_t{0xFEFF});
        QCOMPARE(text.at(1).unicode(), char16_t{u'x'});
        QCOMPARE(text.at(2).unicode(), char16_t{0xD800});
    }

    void separatorsBecomeLineFeeds_data() {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("expected");
        // Qt's text documents separate paragraphs with U+2029. Each one gives a line feed, so the
        // closing one is kept as well.
        QTest::newRow("blocks") << QStringLiteral(u"a\u2029b\u2029") << QStringLiteral("a\nb\n");
        QTest::newRow("soft line break") << QStringLiteral(u"a\u2028b") << QStringLiteral("a\nb");
        QTest::newRow("no-break space stays")
            << QStringLiteral(u"a\u00A0b") << QStringLiteral(u"a\u00A0b");
        QTest::newRow("cr stays") << QStringLiteral("a\rb") << QStringLiteral("a\rb");
        QTest::newRow("empty") << QString() << QString();
    }
    void separatorsBecomeLineFeeds() {
        QFETCH(QString, raw);
        QFETCH(QString, expected);
        QCOMPARE(plainTextWithLineFeeds(raw), expected);
    }
};

QTEST_MAIN(WideTextTest)
#include "WideTextTest.moc"
