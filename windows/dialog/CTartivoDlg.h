#pragma once

#include <tartivo/Collator.h>

#include <optional>
#include <string>
#include <vector>
#include <windows.h>

// The main dialog (template 102): the input box, the Sort button and the list of sorted words,
// with Urdu texts and the whole layout mirrored right to left. Besides Sort: a word file from
// the command line, by drag and drop or Ctrl+O; Ctrl+S saves the list; Ctrl+C in the list copies
// its words; the list's context menu holds Save and two options for the next Sort.
class CTartivoDlg {
public:
    // startFile: a word file to open once the dialog is up, or empty.
    explicit CTartivoDlg(std::wstring startFile);

    // Shows the dialog and runs its message loop until it closes. The loop is the program's
    // own, rather than the dialog manager's, so that the keyboard accelerators reach it.
    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    INT_PTR HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    BOOL OnInitDialog();
    bool OnSysCommand(UINT nID);
    bool OnPaint();
    HCURSOR OnQueryDragIcon() const { return m_hIcon; }
    void OnBnClickedSort();
    void OnCommand(UINT id);
    void OnContextMenu(HWND control, POINT at);
    void OnDropFiles(HDROP drop);
    void OnFileOpen();
    void OnFileSave();
    void OnEditCopy();
    void OnClose(INT_PTR result);

    bool LoadTable();
    const tartivo::Collator* CollatorForSort();
    bool OpenWordFile(const std::wstring& path);
    bool SaveWordFile(const std::wstring& path);
    void ShowFileProblem(const std::wstring& message);
    void ShowTableMissing();
    std::wstring WindowText(int controlId) const;

    HWND m_hWnd = nullptr;
    HICON m_hIcon;
    HACCEL m_hAccel;
    std::wstring m_strInputCaption;
    std::wstring m_strListCaption;
    HWND m_btnSort = nullptr;
    std::wstring m_strInput;
    HWND m_lstSorted = nullptr;

    std::string m_tablePath;
    std::optional<tartivo::Collator> m_collator;
    std::optional<tartivo::Collator> m_numericCollator;
    std::vector<std::u16string> m_words;
    bool m_dropRepeats = false;
    bool m_numeric = false;
    std::wstring m_startFile;
    INT_PTR m_result = IDCANCEL;
};
