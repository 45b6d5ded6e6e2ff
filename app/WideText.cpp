/*
 * Copies UTF-16 text between Qt and standard strings, and turns document separators into line
 * feeds.
 */
#include "WideText.h"

QString toQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

std::u16string toU16String(const QString& text) {
    // The explicit length keeps embedded null characters, at which a pointer-only constructor
    // would stop.
    return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                          static_cast<std::size_t>(text.size()));
}

QString plainTextWithLineFeeds(QString rawDocumentText) {
    for (QChar& unit : rawDocumentText) {
        if (unit == QChar::ParagraphSeparator || unit == QChar::LineSeparator)
            unit = QLatin1Char('\n');
    }
    return rawDocumentText;
}
