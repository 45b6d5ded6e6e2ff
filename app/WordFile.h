#pragma once

#include <QString>

#include <string>
#include <vector>

// A word file as the input box takes it: UTF-8 with or without a byte-order mark, or UTF-16
// with one, its CR LF line ends read as LF. `problem` is empty when the file was taken, else a
// message in Urdu that names the file and says why not.
struct WordFileText {
    QString text;
    QString problem;
};
WordFileText readWordFile(const QString& path);

// Writes the words to path as UTF-8, one word a line. An existing file is replaced only once
// every word has been written, so a failure leaves it as it was. Returns an empty string when
// the words were saved, else a message in Urdu that names the file and says why not.
QString writeWordFile(const QString& path, const std::vector<std::u16string>& words);
