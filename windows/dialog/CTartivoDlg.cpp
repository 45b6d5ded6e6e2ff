/*
 * Runs the main window as a modeless dialog with its own message loop. Text goes from the input
 * box, typed or read from a file, through a collator into m_words, which fills the list and is
 * what saving and copying use. DialogProc keeps the object's pointer in the window and hands
 * messages to HandleMessage, which picks the handler. OnInitDialog loads the table that sorting
 * needs; the numeric collator is built later from the same path. The two sorting options are flags
 * read at the next sort, so changing one leaves the present list alone.
 */
#include "CTartivoDlg.h"

#include "CAboutDlg.h"
#include "CommandIds.h"
#include "ResourceIds.h"
#include "WordList.h"

#include <commdlg.h>
#include <cstring>
#include <shellapi.h>
#include <utility>

namespace {

constexpr const char* tableFileName = "UrduCollationTable.txt";
constexpr const wchar_t* tableFileNameWide = L"UrduCollationTable.txt";
// Posted by OnInitDialog so that the start file opens once the dialog is on screen.
constexpr UINT WM_OPEN_START_FILE = WM_APP + 1;
// Pairs of label and pattern, each ended by a NUL; the literal's own terminator adds the second
// NUL that ends the list.
constexpr wchar_t wordFileFilter[] = L"متن فائلیں (*.txt)\0*.txt\0تمام فائلیں (*.*)\0*.*\0";

// The application's name, as MFC gives it: the executable's base name.
std::wstring applicationName() {
    wchar_t path[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring name = path;
    // Without a separator npos + 1 is 0 and the whole name stays. A path such as C:\Apps\Sort.exe
    // gives Sort.
    name = name.substr(name.find_last_of(L"\\/") + 1);
    return name.substr(0, name.rfind(L'.'));
}

// An edit control shows a line break only as CR LF.
std::wstring withCrLf(std::u16string_view text) {
    // Expects bare LF line ends, since each LF gets a CR whatever stands before it.
    std::wstring lines;
    lines.reserve(text.size() + text.size() / 8);
    for (const char16_t unit : text) {
        if (unit == u'\n')
            lines += L'\r';
        lines += static_cast<wchar_t>(unit);
    }
    return lines;
}

// Returns true only when the clipboard has accepted the text.
bool putOnClipboard(HWND owner, const std::wstring& text) {
    if (!OpenClipboard(owner))
        return false;
    EmptyClipboard();
    // CF_UNICODETEXT must end in a NUL, hence the one unit more.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    bool placed = false;
    if (memory != nullptr) {
        if (void* target = GlobalLock(memory)) {
            std::memcpy(target, text.c_str(), bytes);
            GlobalUnlock(memory);
            placed = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
        }
        // Once SetClipboardData succeeds the system owns the memory, so it is freed here only when
        // that did not happen.
        if (!placed)
            GlobalFree(memory);
    }
    CloseClipboard();
    return placed;
}

} // namespace

CTartivoDlg::CTartivoDlg(std::wstring startFile)
    : m_hIcon(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP_ICON))),
      m_hAccel(LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDR_ACCELERATORS))),
      m_startFile(std::move(startFile)) {}

// Blocks like a modal dialog and returns the id that closed the window, or -1 if it could not be
// created. WM_INITDIALOG runs inside CreateDialogParamW, so m_hWnd is already set when the loop
// begins.
INT_PTR CTartivoDlg::DoModal() {
    if (CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_MAIN_DIALOG), nullptr,
                           &CTartivoDlg::DialogProc, reinterpret_cast<LPARAM>(this)) == nullptr)
        return -1;
    MSG message;
    // The usual way out is WM_DESTROY clearing m_hWnd; WM_QUIT (0) and an error (-1) from
    // GetMessageW end the loop too.
    while (m_hWnd != nullptr && GetMessageW(&message, nullptr, 0, 0) > 0) {
        // Accelerators get the message first, then the dialog's keyboard handling such as Tab and
        // Enter. What either has handled must not be dispatched again.
        if (TranslateAcceleratorW(m_hWnd, m_hAccel, &message) || IsDialogMessageW(m_hWnd, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return m_result;
}

INT_PTR CALLBACK CTartivoDlg::DialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* dialog = reinterpret_cast<CTartivoDlg*>(lParam);
        // The pointer and m_hWnd are set before OnInitDialog, whose own calls send messages back
        // through this procedure.
        SetWindowLongPtrW(window, DWLP_USER, lParam);
        dialog->m_hWnd = window;
        return dialog->OnInitDialog();
    }
    auto* dialog = reinterpret_cast<CTartivoDlg*>(GetWindowLongPtrW(window, DWLP_USER));
    // Some messages, WM_SETFONT for one, come before WM_INITDIALOG, when no pointer is stored yet;
    // they get the default handling.
    return dialog == nullptr ? FALSE : dialog->HandleMessage(message, wParam, lParam);
}

INT_PTR CTartivoDlg::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SYSCOMMAND:
        return OnSysCommand(static_cast<UINT>(wParam));
    case WM_PAINT:
        return OnPaint();
    case WM_QUERYDRAGICON:
        // One of the few messages whose answer a dialog procedure returns directly rather than
        // through DWLP_MSGRESULT.
        return reinterpret_cast<INT_PTR>(OnQueryDragIcon());
    case WM_COMMAND:
        // The high word is dropped, so a menu item, an accelerator and a button reach the same
        // handler by id alone.
        OnCommand(LOWORD(wParam));
        return TRUE;
    case WM_CONTEXTMENU:
        // The casts to short keep the sign: a monitor left of the main one has negative
        // coordinates, and the keyboard's 0xFFFF must become -1 for OnContextMenu to know it.
        OnContextMenu(reinterpret_cast<HWND>(wParam),
                      POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        return TRUE;
    case WM_DROPFILES:
        OnDropFiles(reinterpret_cast<HDROP>(wParam));
        return TRUE;
    case WM_OPEN_START_FILE:
        OpenWordFile(m_startFile);
        return TRUE;
    case WM_DESTROY:
        // Ends the loop in DoModal.
        m_hWnd = nullptr;
        return TRUE;
    default:
        return FALSE;
    }
}

BOOL CTartivoDlg::OnInitDialog() {
    m_btnSort = GetDlgItem(m_hWnd, IDC_SORT_BUTTON);
    m_lstSorted = GetDlgItem(m_hWnd, IDC_SORTED_LIST);
    // A pasted or opened word list may be far longer than an edit control's default limit.
    SendDlgItemMessageW(m_hWnd, IDC_INPUT_TEXT, EM_SETLIMITTEXT, 0, 0);

    // With FALSE this is the window's own copy of the system menu, so the added item appears in no
    // other window.
    if (HMENU pSysMenu = GetSystemMenu(m_hWnd, FALSE)) {
        wchar_t strAboutMenu[128] = {};
        LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUT_MENU, strAboutMenu, 128);
        // If the string cannot be loaded the buffer stays empty, and the separator is left out
        // along with the item.
        if (strAboutMenu[0] != L'\0') {
            AppendMenuW(pSysMenu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(pSysMenu, MF_STRING, IDM_ABOUT, strAboutMenu);
        }
    }

    SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon));

    SetWindowTextW(m_hWnd, L"KORVAN-اردو چھانٹی ایپلی کیشن");

    m_strInputCaption = L"چھانٹی کے لیے الفاظ داخل کریں";
    m_strListCaption = L"چھانٹی کیے گئے الفاظ";

    SetWindowTextW(m_btnSort, L"چھانٹیں   >>");

    SetDlgItemTextW(m_hWnd, IDC_INPUT_CAPTION, m_strInputCaption.c_str());
    SetDlgItemTextW(m_hWnd, IDC_LIST_CAPTION, m_strListCaption.c_str());
    SetDlgItemTextW(m_hWnd, IDC_INPUT_TEXT, m_strInput.c_str());

    DragAcceptFiles(m_hWnd, TRUE);
    if (!m_startFile.empty())
        PostMessageW(m_hWnd, WM_OPEN_START_FILE, 0, 0);

    // The window stays open without a table; a later Sort of some text then reports it again.
    if (LoadTable())
        return TRUE;
    ShowTableMissing();
    return FALSE;
}

// The table in the working directory when there is one, else the one beside the program.
bool CTartivoDlg::LoadTable() {
    const bool inWorkingDirectory =
        GetFileAttributesA(tableFileName) != INVALID_FILE_ATTRIBUTES;
    // The path is kept because CollatorForSort reads the table again for numeric order.
    m_tablePath = inWorkingDirectory ? tableFileName : tartivo::Collator::shippedTablePath();
    // The whole order, as tartivo-sort's: words alike at the tertiary strength (with and
    // without a ZWNJ) go by their text rather than their input order.
    tartivo::CollatorOptions options;
    options.strength = tartivo::Strength::identical;
    try {
        m_collator.emplace(m_tablePath, options);
        return true;
    } catch (const tartivo::TableError&) {
        return false;
    }
}

void CTartivoDlg::ShowTableMissing() {
    const std::wstring text = L"ERROR: " + std::wstring(tableFileNameWide) + L" file is missing";
    MessageBoxW(m_hWnd, text.c_str(), applicationName().c_str(), MB_OK);
}

// The collator of the next Sort: the plain one, or one that orders digit runs by value,
// made from the same table when first asked for.
const tartivo::Collator* CTartivoDlg::CollatorForSort() {
    // Null means that no table could be loaded, and the caller tells the user.
    if (!m_collator)
        return nullptr;
    if (!m_numeric)
        return &*m_collator;
    if (!m_numericCollator) {
        // Starting from the plain collator's options keeps the same strength, so the two differ
        // only in how they treat digits.
        tartivo::CollatorOptions options = m_collator->options();
        options.numeric = true;
        try {
            // If this throws, the optional stays empty and the next numeric sort tries again.
            m_numericCollator.emplace(m_tablePath, options);
        } catch (const tartivo::TableError&) {
            return nullptr;
        }
    }
    return &*m_numericCollator;
}

bool CTartivoDlg::OnSysCommand(UINT nID) {
    // Windows uses the low four bits of a system command itself, so they are masked off; IDM_ABOUT
    // must therefore have them zero.
    if ((nID & 0xFFF0) == IDM_ABOUT) {
        CAboutDlg dlgAbout(m_hWnd);
        dlgAbout.DoModal();
        return true;
    }
    return false; // the dialog manager's default processing
}

// Draws only while minimized, when the icon stands for the window; otherwise false leaves painting
// to the dialog manager.
bool CTartivoDlg::OnPaint() {
    if (!IsIconic(m_hWnd))
        return false;
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(m_hWnd, &paint);
    SendMessageW(m_hWnd, WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    const int cxIcon = GetSystemMetrics(SM_CXICON);
    const int cyIcon = GetSystemMetrics(SM_CYICON);
    RECT rect;
    GetClientRect(m_hWnd, &rect);
    // The + 1 rounds an odd remainder up: a width of 37 and an icon of 32 give x = 3.
    const int x = (rect.right - rect.left - cxIcon + 1) / 2;
    const int y = (rect.bottom - rect.top - cyIcon + 1) / 2;
    DrawIcon(dc, x, y, m_hIcon);
    EndPaint(m_hWnd, &paint);
    return true;
}

void CTartivoDlg::OnCommand(UINT id) {
    switch (id) {
    case IDC_SORT_BUTTON:
        OnBnClickedSort();
        break;
    // Esc and the close box arrive as IDCANCEL, so every ordinary way of closing passes through
    // OnClose.
    case IDOK:
    case IDCANCEL:
        OnClose(id);
        break;
    case ID_FILE_OPEN:
        OnFileOpen();
        break;
    case ID_FILE_SAVE:
        OnFileSave();
        break;
    case ID_EDIT_COPY:
        OnEditCopy();
        break;
    case ID_HELP_ABOUT:
        OnSysCommand(IDM_ABOUT);
        break;
    case ID_DROP_REPEATS:
        m_dropRepeats = !m_dropRepeats;
        break;
    case ID_NUMERIC_ORDER:
        m_numeric = !m_numeric;
        break;
    default:
        break;
    }
}

void CTartivoDlg::OnClose(INT_PTR result) {
    // The result is stored first, as DestroyWindow sends WM_DESTROY before it returns. EndDialog
    // would not do here: it is for modal dialogs.
    m_result = result;
    DestroyWindow(m_hWnd);
}

std::wstring CTartivoDlg::WindowText(int controlId) const {
    HWND control = GetDlgItem(m_hWnd, controlId);
    // One unit more for the terminator. The reported length may exceed the real one, so the text
    // is then cut to the number of units copied.
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

void CTartivoDlg::OnBnClickedSort() {
    // The list and m_words are emptied together before either early return, so saving and copying
    // never offer words the list no longer shows.
    SendMessageW(m_lstSorted, LB_RESETCONTENT, 0, 0);
    m_words.clear();
    m_strInput = WindowText(IDC_INPUT_TEXT);
    if (m_strInput.empty())
        return;
    const tartivo::Collator* collator = CollatorForSort();
    if (collator == nullptr) {
        ShowTableMissing();
        return;
    }
    m_words = sortInputText(m_strInput, *collator, m_dropRepeats);
    // Filled without a repaint per word.
    SendMessageW(m_lstSorted, WM_SETREDRAW, FALSE, 0);
    // Only a hint that spares repeated allocation: the number of words, and the input's size as an
    // estimate of their bytes.
    SendMessageW(m_lstSorted, LB_INITSTORAGE, m_words.size(),
                 static_cast<LPARAM>(m_strInput.size() * sizeof(wchar_t)));
    // char16_t and Windows' wchar_t are both 16 bits wide, so the word's pointer can be passed as
    // it is.
    for (const std::u16string& word : m_words)
        SendMessageW(m_lstSorted, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(word.c_str()));
    SendMessageW(m_lstSorted, WM_SETREDRAW, TRUE, 0);
    // Needed because nothing added while redrawing was off has been painted.
    InvalidateRect(m_lstSorted, nullptr, TRUE);
}

void CTartivoDlg::OnContextMenu(HWND control, POINT at) {
    if (control != m_lstSorted)
        return;
    // The right edge is used because the menu is right-aligned and laid out from right to left.
    if (at.x == -1 && at.y == -1) { // from the keyboard: at the list's corner
        RECT rect;
        GetWindowRect(m_lstSorted, &rect);
        at = {rect.right, rect.top};
    }
    HMENU menu = CreatePopupMenu();
    AppendMenuW(menu, MF_STRING, ID_FILE_SAVE, L"فہرست &محفوظ کریں…\tCtrl+S");
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuW(menu, MF_STRING | (m_dropRepeats ? MF_CHECKED : 0U), ID_DROP_REPEATS,
                L"&دہرائے گئے الفاظ ایک بار");
    AppendMenuW(menu, MF_STRING | (m_numeric ? MF_CHECKED : 0U), ID_NUMERIC_ORDER,
                L"اعداد کو ان کی &قدر سے ترتیب دیں");
    // The choice comes back to this window as WM_COMMAND and so runs through OnCommand, like a
    // shortcut key.
    TrackPopupMenu(menu, TPM_RIGHTALIGN | TPM_LAYOUTRTL | TPM_RIGHTBUTTON, at.x, at.y, 0, m_hWnd,
                   nullptr);
    // The menu belongs to no window, so nothing else would destroy it.
    DestroyMenu(menu);
}

void CTartivoDlg::OnDropFiles(HDROP drop) {
    // The first dropped file; a word list is one file.
    std::wstring path(static_cast<std::size_t>(DragQueryFileW(drop, 0, nullptr, 0)) + 1, L'\0');
    // The first query gave the length without its NUL, this one copies the path; DragFinish comes
    // after, since it releases the handle.
    path.resize(DragQueryFileW(drop, 0, path.data(), static_cast<UINT>(path.size())));
    DragFinish(drop);
    if (!path.empty())
        OpenWordFile(path);
}

// An empty problem means success. On failure the input box keeps its text; on success only the
// input changes, and the list waits for the next Sort.
bool CTartivoDlg::OpenWordFile(const std::wstring& path) {
    const WordFileText file = readWordFile(path);
    if (!file.problem.empty()) {
        ShowFileProblem(file.problem);
        return false;
    }
    m_strInput = withCrLf(file.text);
    SetDlgItemTextW(m_hWnd, IDC_INPUT_TEXT, m_strInput.c_str());
    return true;
}

bool CTartivoDlg::SaveWordFile(const std::wstring& path) {
    // Writes the words of the last sort, not what the input box holds now.
    const std::wstring problem = saveWordFile(path, m_words);
    if (problem.empty())
        return true;
    ShowFileProblem(problem);
    return false;
}

void CTartivoDlg::ShowFileProblem(const std::wstring& message) {
    MessageBoxW(m_hWnd, message.c_str(), applicationName().c_str(),
                MB_OK | MB_ICONWARNING | MB_RTLREADING | MB_RIGHT);
}

void CTartivoDlg::OnFileOpen() {
    wchar_t path[32768] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = m_hWnd;
    request.lpstrFilter = wordFileFilter;
    request.lpstrFile = path;
    // Counted in characters, not bytes. The zeroed buffer opens the dialog with no file name
    // filled in.
    request.nMaxFile = sizeof path / sizeof path[0];
    request.lpstrTitle = L"فائل کھولیں";
    request.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    // Cancelling also returns zero, and then nothing changes.
    if (GetOpenFileNameW(&request))
        OpenWordFile(path);
}

void CTartivoDlg::OnFileSave() {
    wchar_t path[32768] = {};
    OPENFILENAMEW request{};
    request.lStructSize = sizeof request;
    request.hwndOwner = m_hWnd;
    request.lpstrFilter = wordFileFilter;
    request.lpstrFile = path;
    request.nMaxFile = sizeof path / sizeof path[0];
    request.lpstrTitle = L"فہرست محفوظ کریں";
    // Added when the user types no extension: words becomes words.txt.
    request.lpstrDefExt = L"txt";
    // OFN_NOCHANGEDIR matters beyond this dialog: m_tablePath may be a bare file name, and the
    // numeric collator may still have to open it from the working directory.
    request.Flags = OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR;
    if (GetSaveFileNameW(&request))
        SaveWordFile(path);
}

// Ctrl+C: in the list, every sorted word (it selects one at a time); elsewhere the focused
// control's own copy.
void CTartivoDlg::OnEditCopy() {
    // Null when no window of this thread has the focus, and then nothing is copied.
    HWND focus = GetFocus();
    if (focus == m_lstSorted)
        putOnClipboard(m_hWnd, linesForClipboard(m_words));
    else if (focus != nullptr)
        SendMessageW(focus, WM_COPY, 0, 0);
}
