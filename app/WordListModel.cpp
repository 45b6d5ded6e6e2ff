/*
 * Shows a word vector as a flat list, replacing it whole inside a model reset that makes attached
 * views drop their old rows and indexes.
 */
#include "WordListModel.h"

#include "WideText.h"

#include <utility>

WordListModel::WordListModel(QObject* parent) : QAbstractListModel(parent) {}

int WordListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : static_cast<int>(m_words.size());
}

QVariant WordListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || role != Qt::DisplayRole)
        return {};
    return toQString(m_words[static_cast<std::size_t>(index.row())]);
}

void WordListModel::setWords(std::vector<std::u16string> words) {
    beginResetModel();
    m_words = std::move(words);
    endResetModel();
}

void WordListModel::clear() {
    setWords({});
}
