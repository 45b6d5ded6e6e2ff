#pragma once

#include <QAbstractListModel>

#include <string>
#include <vector>

// The sorted words, taken over whole in one step so that a long result shows without the cost
// of inserting its rows one by one. A word becomes a QString only when a view asks for it.
class WordListModel : public QAbstractListModel {
    Q_OBJECT

public:
    explicit WordListModel(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    void setWords(std::vector<std::u16string> words);
    void clear();
    const std::vector<std::u16string>& words() const { return m_words; }

private:
    std::vector<std::u16string> m_words;
};
