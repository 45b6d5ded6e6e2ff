#include "WordFile.h"

#include "WideText.h"

#include "io/WordFileText.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <string_view>

namespace {

// A piece of left-to-right text inside an Urdu sentence, kept from reordering its neighbours.
QString isolated(const QString& text) {
    return QChar(0x2068) + text + QChar(0x2069);
}

// The message for a file that could not be opened: its name, then why.
WordFileText cannotOpen(const QString& path, const QString& reason) {
    return {{}, QStringLiteral("فائل %1 نہیں کھولی جا سکی۔\n%2").arg(isolated(path), reason)};
}

} // namespace

WordFileText readWordFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return cannotOpen(path, QStringLiteral("یہ فائل موجود نہیں۔"));
    if (info.isDir())
        return cannotOpen(path, QStringLiteral("یہ فائل نہیں، فولڈر ہے۔"));
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return cannotOpen(
            path, QStringLiteral("یہ پڑھی نہیں جا سکی (%1)۔").arg(isolated(file.errorString())));
    }

    std::u16string text;
    if (const auto error = tartivo::decodeWordFile(
            std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), text)) {
        return cannotOpen(path, QStringLiteral("سطر %1 پر متن درست UTF-8 یا UTF-16 نہیں (%2)۔")
                                    .arg(error->line)
                                    .arg(isolated(QString::fromStdString(error->reason))));
    }
    return {toQString(text), {}};
}

QString writeWordFile(const QString& path, const std::vector<std::u16string>& words) {
    QSaveFile file(path);
    const auto cannotSave = [&path, &file] {
        return QStringLiteral("فہرست فائل %1 میں محفوظ نہیں ہو سکی (%2)۔")
            .arg(isolated(path), isolated(file.errorString()));
    };
    if (!file.open(QIODevice::WriteOnly))
        return cannotSave();

    // Encoded into one buffer and written a piece at a time, not a write call per word.
    QStringEncoder toUtf8(QStringEncoder::Utf8);
    QByteArray piece(qsizetype{1} << 16, Qt::Uninitialized);
    qsizetype used = 0;
    const auto flush = [&] {
        const bool whole = file.write(piece.constData(), used) == used;
        used = 0;
        return whole;
    };
    bool written = true;
    for (const std::u16string& word : words) {
        const QStringView view(word.data(), static_cast<qsizetype>(word.size()));
        const qsizetype room = toUtf8.requiredSpace(view.size()) + 1;
        if (room > piece.size() - used) {
            if (!(written = flush()))
                break;
            if (room > piece.size())
                piece.resize(room);
        }
        char* const end = toUtf8.appendToBuffer(piece.data() + used, view);
        *end = '\n';
        used = end + 1 - piece.constData();
    }
    // QSaveFile keeps the first write error, and commit refuses to replace the file after it.
    if (!written || !flush() || !file.commit())
        return cannotSave();
    return {};
}
