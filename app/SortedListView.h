#pragma once

#include <QListView>

// The result list: several words can be selected, and Copy puts the selected words on the
// clipboard in list order, one word a line (the plain view copies only the current word).
class SortedListView : public QListView {
    Q_OBJECT

public:
    explicit SortedListView(QWidget* parent = nullptr);

    QString selectedWordsText() const;
    void copySelection() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
