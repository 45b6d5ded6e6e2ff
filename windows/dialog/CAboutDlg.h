#pragma once

#include <windows.h>

// The About box (template 100): the icon, the name and version, and OK. Its template holds
// everything; it has no behaviour beyond closing.
class CAboutDlg {
public:
    explicit CAboutDlg(HWND parent) : m_parent(parent) {}
    INT_PTR DoModal();

private:
    static INT_PTR CALLBACK DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND m_parent;
};
