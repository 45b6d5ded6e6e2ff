#pragma once

#include "collation/CollationTable.h"

#include <QDialog>
#include <QIcon>
#include <QString>

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class QTextDocument;
class SortedListView;
class WordDocumentLoader;
class WordInputEdit;
class WordListModel;

// The main dialog (template 102): the input box, the Sort button and the list of sorted words,
// with Urdu texts and the whole layout mirrored right to left.
class CTartivoDlg : public QDialog {
    Q_OBJECT

public:
    explicit CTartivoDlg(QWidget* pParent = nullptr);
    // programDir is where the program's own table is looked for when the working directory
    // holds none; by default the directory of the running executable.
    CTartivoDlg(const QString& programDir, QWidget* pParent);
    ~CTartivoDlg() override;

    // Initialises the dialog before it first becomes visible, as the dialog manager does.
    void setVisible(bool visible) override;

    // The window commands and, after initialisation, the About entry. Shown as the dialog's
    // context menu, since the window manager owns the real window menu.
    QMenu* GetSystemMenu() const { return m_sysMenu; }

    // Moves the control contents into the members (true) or the members into the controls.
    bool UpdateData(bool bSaveAndValidate = true);

    // Puts the words of a word file into the input box, read in the background; false when an
    // earlier file is still being read. A file that cannot be taken gets a message box naming
    // it and saying why, and the input box keeps what it had.
    bool OpenWordFile(const QString& path);
    // Saves the sorted list to a file, one word a line; a failure gets a message box and leaves
    // an existing file as it was.
    bool SaveWordFile(const QString& path);

protected:
    virtual void DoDataExchange(bool bSaveAndValidate);
    virtual bool OnInitDialog();
    void OnSysCommand(int nID);
    void OnBnClickedSort();
    void OnOK();
    void OnFileOpen();
    void OnFileSave();

    // The file choosers; an empty name means the user cancelled.
    virtual QString GetOpenFileName();
    virtual QString GetSaveFileName();

    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createActions();
    void createSystemMenu();
    void showFileProblem(const QString& message);
    void OnWordFileLoaded(QTextDocument* document, const QString& text);

    QIcon m_hIcon;
    tartivo::CollationTable m_table;
    QString m_strInputCaption;
    QString m_strListCaption;
    QPushButton* m_btnSort = nullptr;
    QString m_strInput;
    SortedListView* m_lstSorted = nullptr;

    WordInputEdit* m_editInput = nullptr;
    QLineEdit* m_editInputCaption = nullptr;
    QLineEdit* m_editListCaption = nullptr;
    WordListModel* m_sortedWords = nullptr;
    WordDocumentLoader* m_loader = nullptr;
    QMenu* m_sysMenu = nullptr;
    QAction* m_actOpen = nullptr;
    QAction* m_actAbout = nullptr;
    QAction* m_actSave = nullptr;
    QAction* m_actDropRepeats = nullptr;
    QAction* m_actNumeric = nullptr;
    QString m_programDir;
    bool m_initialised = false;
};
