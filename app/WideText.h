#pragma once

#include <QString>

#include <string>
#include <string_view>

// QString and std::u16string hold the same UTF-16 code units; these copy them unit for unit,
// with no byte-order-mark or surrogate handling on the way.
QString toQString(std::u16string_view text);
std::u16string toU16String(const QString& text);

// The text of a text document with its block and line separators as LF, and nothing else changed
// (QTextDocument::toPlainText would also turn no-break spaces into spaces).
QString plainTextWithLineFeeds(QString rawDocumentText);
