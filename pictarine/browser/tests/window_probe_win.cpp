// A helper of the screenshot test, run beside Pictarine under the same Wine:
// reads a panel's text from the main window's status bar, the selected
// folder of its visible folder tree or the rows of its EXIF list (through
// memory in Pictarine's process, as the messages' buffers must be there), or
// asks the window to close.
// Texts are read through the wide messages and calls and printed as UTF-8;
// the texts asked for come from the wide command line, so that a title or an
// item named outside the code page is found.
//     window_probe status N     prints panel N's text
//     window_probe folder       prints the selected tree node's text
//     window_probe treetop      prints the text of the tree's top shown item
//     window_probe exif         prints the EXIF list's screen rectangle
//                               (left top right bottom), then a line
//                               "name<TAB>value" per row
//     window_probe close        posts WM_CLOSE
//     window_probe bounds       prints the window's left, top, width, height
//     window_probe place L T W H moves and sizes the window (without waiting)
//     window_probe toolbutton TEXT  prints the screen rectangle (left top
//                               right bottom) of the button of that caption
//                               on the main tool bar or the print-size bar
//     window_probe tab TEXT     likewise of the folder pages' tab of that text
//     window_probe node TEXT    likewise of the label of the visible folder
//                               tree's shown node of that text
//     window_probe window TITLE prints the screen rectangle of the program's
//                               visible window of that title
//     window_probe above TITLE  prints the program's visible top-level
//                               windows above that one, nearest first: a
//                               title, or <class> when untitled, a line
//     window_probe control TITLE TEXT  likewise of a visible control of that
//                               text in that window
//     window_probe treeitem TITLE TEXT  likewise of the shown item of that
//                               text in the folder tree of that window
//     window_probe command TEXT sends the main tool bar's button of that
//                               caption its command, shown or hidden, as a
//                               click does (without waiting)
#include <windows.h>
#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>

namespace {

// Window enumeration callbacks are stdcall: named functions, not lambdas,
// so that the 32-bit build takes them.
BOOL CALLBACK MatchMainWindow(HWND Wnd, LPARAM Param)
{
    wchar_t title[64] = {};
    GetWindowTextW(Wnd, title, 64);
    if (IsWindowVisible(Wnd) && std::wcscmp(title, L"Pictarine") == 0) {
        *reinterpret_cast<HWND*>(Param) = Wnd;
        return FALSE;
    }
    return TRUE;
}

struct ChildOfClass {
    const char* ClassName;
    HWND Found;
};

BOOL CALLBACK MatchVisibleChild(HWND Wnd, LPARAM Param)
{
    auto* wanted = reinterpret_cast<ChildOfClass*>(Param);
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (lstrcmpiA(cls, wanted->ClassName) == 0 && IsWindowVisible(Wnd)) {
        wanted->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

HWND FindMainWindow()
{
    HWND found = nullptr;
    EnumWindows(MatchMainWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

HWND FindChild(HWND Main, const char* ClassName)
{
    ChildOfClass wanted{ClassName, nullptr};
    EnumChildWindows(Main, MatchVisibleChild, reinterpret_cast<LPARAM>(&wanted));
    return wanted.Found;
}

// The window's visible tool bars, in window order.
struct TToolBars {
    HWND Found[8];
    int Count;
};

BOOL CALLBACK CollectToolBars(HWND Wnd, LPARAM Param)
{
    auto* bars = reinterpret_cast<TToolBars*>(Param);
    char cls[64] = {};
    GetClassNameA(Wnd, cls, sizeof(cls));
    if (lstrcmpiA(cls, TOOLBARCLASSNAMEA) == 0 && IsWindowVisible(Wnd) && bars->Count < 8)
        bars->Found[bars->Count++] = Wnd;
    return TRUE;
}

void PrintUtf8(const wchar_t* Text)
{
    char text[4 * 2048] = {};
    WideCharToMultiByte(CP_UTF8, 0, Text, -1, text, sizeof(text) - 1, nullptr, nullptr);
    std::printf("%s\n", text);
}

// Memory in the window's process for a message's buffers.
class TRemote {
public:
    static constexpr SIZE_T kBytes = 8192;
    explicit TRemote(HWND Wnd)
    {
        DWORD pid = 0;
        GetWindowThreadProcessId(Wnd, &pid);
        FProcess = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, pid);
        if (FProcess)
            FMemory = static_cast<char*>(VirtualAllocEx(FProcess, nullptr, kBytes, MEM_COMMIT, PAGE_READWRITE));
    }
    ~TRemote()
    {
        if (FMemory)
            VirtualFreeEx(FProcess, FMemory, 0, MEM_RELEASE);
        if (FProcess)
            CloseHandle(FProcess);
    }
    bool Ok() const { return FMemory != nullptr; }
    char* At(SIZE_T Offset) const { return FMemory + Offset; }
    void Write(SIZE_T Offset, const void* Data, SIZE_T Size) const
    {
        SIZE_T put = 0;
        WriteProcessMemory(FProcess, FMemory + Offset, Data, Size, &put);
    }
    void Read(SIZE_T Offset, void* Data, SIZE_T Size) const
    {
        SIZE_T got = 0;
        ReadProcessMemory(FProcess, FMemory + Offset, Data, Size, &got);
    }

private:
    HANDLE FProcess = nullptr;
    char* FMemory = nullptr;
};

int PanelText(HWND Bar, int Panel)
{
    TRemote remote(Bar);
    const LRESULT r = SendMessageW(Bar, SB_GETTEXTLENGTHW, static_cast<WPARAM>(Panel), 0);
    if (!remote.Ok() || LOWORD(r) >= TRemote::kBytes / sizeof(wchar_t))
        return 4;
    SendMessageW(Bar, SB_GETTEXTW, static_cast<WPARAM>(Panel), reinterpret_cast<LPARAM>(remote.At(0)));
    wchar_t text[TRemote::kBytes / sizeof(wchar_t)] = {};
    remote.Read(0, text, TRemote::kBytes - sizeof(wchar_t));
    PrintUtf8(text);
    return 0;
}

int SelectedFolder(HWND Tree)
{
    TRemote remote(Tree);
    if (!remote.Ok())
        return 4;
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(Tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    item.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
    item.cchTextMax = 1024;
    remote.Write(0, &item, sizeof(item));
    SendMessageW(Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At(0)));
    wchar_t text[1025] = {};
    remote.Read(1024, text, 1024 * sizeof(wchar_t));
    PrintUtf8(text);
    return 0;
}

int ListRows(HWND List)
{
    RECT r{};
    GetWindowRect(List, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    TRemote remote(List);
    if (!remote.Ok())
        return 4;
    const int count = static_cast<int>(SendMessageW(List, LVM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        for (int column = 0; column < 2; ++column) {
            LVITEMW item{};
            item.iSubItem = column;
            item.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
            item.cchTextMax = 1024;
            remote.Write(0, &item, sizeof(item));
            SendMessageW(List, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At(0)));
            wchar_t text[1025] = {};
            remote.Read(1024, text, 1024 * sizeof(wchar_t));
            char utf8[4 * 1025] = {};
            WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof(utf8) - 1, nullptr, nullptr);
            std::printf(column == 0 ? "%s\t" : "%s\n", utf8);
        }
    }
    return 0;
}

void PrintScreenRect(HWND Wnd, RECT R)
{
    MapWindowPoints(Wnd, nullptr, reinterpret_cast<POINT*>(&R), 2);
    std::printf("%ld %ld %ld %ld\n", R.left, R.top, R.right, R.bottom);
}

// The tool bar button of that caption, shown or hidden; false when none.
bool FindToolButton(HWND Bar, const wchar_t* Caption, TBBUTTON& Found, int& Index)
{
    TRemote remote(Bar);
    if (!remote.Ok())
        return false;
    const int count = static_cast<int>(SendMessageW(Bar, TB_BUTTONCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        SendMessageW(Bar, TB_GETBUTTON, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At(0)));
        TBBUTTON button{};
        remote.Read(0, &button, sizeof(button));
        if (button.fsStyle & BTNS_SEP)
            continue;
        // The length comes in characters, without the terminating zero.
        const LRESULT length = SendMessageW(Bar, TB_GETBUTTONTEXTW, static_cast<WPARAM>(button.idCommand),
                                            reinterpret_cast<LPARAM>(remote.At(1024)));
        wchar_t text[1024] = {};
        if (length > 0 && length < 1023)
            remote.Read(1024, text, static_cast<SIZE_T>(length) * sizeof(wchar_t));
        if (std::wcscmp(text, Caption) == 0) {
            Found = button;
            Index = i;
            return true;
        }
    }
    return false;
}

int ToolButtonRect(HWND Bar, const wchar_t* Caption)
{
    TBBUTTON button{};
    int index = 0;
    if (!FindToolButton(Bar, Caption, button, index))
        return 5;
    TRemote remote(Bar);
    if (!remote.Ok())
        return 4;
    SendMessageW(Bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(remote.At(0)));
    RECT r{};
    remote.Read(0, &r, sizeof(r));
    PrintScreenRect(Bar, r);
    return 0;
}

// The rectangle of the tab whose text is Caption.
int TabRect(HWND Tabs, const wchar_t* Caption)
{
    TRemote remote(Tabs);
    if (!remote.Ok())
        return 4;
    const int count = static_cast<int>(SendMessageW(Tabs, TCM_GETITEMCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
        item.cchTextMax = 1023;
        remote.Write(0, &item, sizeof(item));
        wchar_t text[1024] = {};
        if (!SendMessageW(Tabs, TCM_GETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At(0))))
            continue;
        remote.Read(1024, text, 1023 * sizeof(wchar_t));
        if (std::wcscmp(text, Caption) != 0)
            continue;
        SendMessageW(Tabs, TCM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(remote.At(0)));
        RECT r{};
        remote.Read(0, &r, sizeof(r));
        PrintScreenRect(Tabs, r);
        return 0;
    }
    return 5;
}

int SendToolCommand(HWND Bar, const wchar_t* Caption)
{
    TBBUTTON button{};
    int index = 0;
    if (!FindToolButton(Bar, Caption, button, index))
        return 5;
    PostMessageW(GetParent(Bar), WM_COMMAND, MAKEWPARAM(button.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(Bar));
    return 0;
}

// The screen rectangle of the shown tree item of that text.
int TreeItemRect(HWND Tree, const wchar_t* Wanted)
{
    TRemote remote(Tree);
    if (!remote.Ok())
        return 4;
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(Tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    for (; item; item = reinterpret_cast<HTREEITEM>(
                     SendMessageW(Tree, TVM_GETNEXTITEM, TVGN_NEXTVISIBLE, reinterpret_cast<LPARAM>(item)))) {
        TVITEMW tv{};
        tv.mask = TVIF_TEXT;
        tv.hItem = item;
        tv.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
        tv.cchTextMax = 1024;
        remote.Write(0, &tv, sizeof(tv));
        SendMessageW(Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At(0)));
        wchar_t text[1025] = {};
        remote.Read(1024, text, 1024 * sizeof(wchar_t));
        if (std::wcscmp(text, Wanted) != 0)
            continue;
        // The rectangle's first field carries the item in.
        remote.Write(0, &item, sizeof(item));
        SendMessageW(Tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(remote.At(0)));
        RECT r{};
        remote.Read(0, &r, sizeof(r));
        PrintScreenRect(Tree, r);
        return 0;
    }
    return 5;
}

struct TitledWindow {
    const wchar_t* Title;
    DWORD Process;
    HWND Found;
};

BOOL CALLBACK MatchTitledWindow(HWND Wnd, LPARAM Param)
{
    auto* wanted = reinterpret_cast<TitledWindow*>(Param);
    wchar_t title[256] = {};
    GetWindowTextW(Wnd, title, 256);
    DWORD process = 0;
    GetWindowThreadProcessId(Wnd, &process);
    if (IsWindowVisible(Wnd) && process == wanted->Process && std::wcscmp(title, wanted->Title) == 0) {
        wanted->Found = Wnd;
        return FALSE;
    }
    return TRUE;
}

// The visible top-level window of that title in the main window's process.
HWND FindTitledWindow(HWND Main, const wchar_t* Title)
{
    TitledWindow wanted{Title, 0, nullptr};
    GetWindowThreadProcessId(Main, &wanted.Process);
    EnumWindows(MatchTitledWindow, reinterpret_cast<LPARAM>(&wanted));
    return wanted.Found;
}

HWND FindChildByText(HWND Window, const wchar_t* Text)
{
    TitledWindow wanted{Text, 0, nullptr};
    GetWindowThreadProcessId(Window, &wanted.Process);
    EnumChildWindows(Window, MatchTitledWindow, reinterpret_cast<LPARAM>(&wanted));
    return wanted.Found;
}

// The visible top-level windows of the program that lie above Wnd in the
// z-order, nearest first: their titles, or their classes in angle brackets
// when untitled.
int PrintWindowsAbove(HWND Wnd)
{
    DWORD program = 0;
    GetWindowThreadProcessId(Wnd, &program);
    for (HWND w = GetWindow(Wnd, GW_HWNDPREV); w; w = GetWindow(w, GW_HWNDPREV)) {
        DWORD process = 0;
        GetWindowThreadProcessId(w, &process);
        if (process != program || !IsWindowVisible(w))
            continue;
        wchar_t text[256] = {};
        if (GetWindowTextW(w, text, 256) == 0) {
            wchar_t cls[128] = {};
            GetClassNameW(w, cls, 128);
            swprintf(text, 256, L"<%ls>", cls);
        }
        PrintUtf8(text);
    }
    return 0;
}

// The text of the first item the tree shows at its top.
int TopTreeItem(HWND Tree)
{
    TRemote remote(Tree);
    if (!remote.Ok())
        return 4;
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = reinterpret_cast<HTREEITEM>(SendMessageW(Tree, TVM_GETNEXTITEM, TVGN_FIRSTVISIBLE, 0));
    if (!item.hItem)
        return 5;
    item.pszText = reinterpret_cast<wchar_t*>(remote.At(1024));
    item.cchTextMax = 1024;
    remote.Write(0, &item, sizeof(item));
    SendMessageW(Tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(remote.At(0)));
    wchar_t text[1025] = {};
    remote.Read(1024, text, 1024 * sizeof(wchar_t));
    PrintUtf8(text);
    return 0;
}

int PrintWindowRect(HWND Wnd)
{
    RECT r{};
    GetWindowRect(Wnd, &r);
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

int Run(HWND Main, int Argc, wchar_t** Argv)
{
    auto is = [&](const wchar_t* Command, int Args) {
        return Argc >= 2 + Args && std::wcscmp(Argv[1], Command) == 0;
    };
    if (is(L"status", 1)) {
        HWND bar = FindChild(Main, STATUSCLASSNAMEA);
        return bar ? PanelText(bar, _wtoi(Argv[2])) : 5;
    }
    if (is(L"folder", 0)) {
        HWND tree = FindChild(Main, WC_TREEVIEWA);
        return tree ? SelectedFolder(tree) : 5;
    }
    if (is(L"treetop", 0)) {
        HWND tree = FindChild(Main, WC_TREEVIEWA);
        return tree ? TopTreeItem(tree) : 5;
    }
    if (is(L"exif", 0)) {
        HWND list = FindChild(Main, WC_LISTVIEWA);
        return list ? ListRows(list) : 5;
    }
    if (is(L"close", 0)) {
        PostMessageW(Main, WM_CLOSE, 0, 0);
        return 0;
    }
    if (is(L"bounds", 0)) {
        RECT r{};
        GetWindowRect(Main, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (is(L"place", 4)) {
        // Asynchronous: a window whose thread is busy is not waited for.
        SetWindowPos(Main, nullptr, _wtoi(Argv[2]), _wtoi(Argv[3]), _wtoi(Argv[4]), _wtoi(Argv[5]),
            SWP_ASYNCWINDOWPOS | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (is(L"toolbutton", 1)) {
        // The main tool bar first, then the print-size bar.
        TToolBars bars{{}, 0};
        EnumChildWindows(Main, CollectToolBars, reinterpret_cast<LPARAM>(&bars));
        for (int i = 0; i < bars.Count; ++i)
            if (ToolButtonRect(bars.Found[i], Argv[2]) == 0)
                return 0;
        return 5;
    }
    if (is(L"tab", 1)) {
        HWND tabs = FindChild(Main, WC_TABCONTROLA);
        return tabs ? TabRect(tabs, Argv[2]) : 5;
    }
    if (is(L"node", 1)) {
        HWND tree = FindChild(Main, WC_TREEVIEWA);
        return tree ? TreeItemRect(tree, Argv[2]) : 5;
    }
    if (is(L"window", 1)) {
        HWND window = FindTitledWindow(Main, Argv[2]);
        return window ? PrintWindowRect(window) : 5;
    }
    if (is(L"above", 1)) {
        HWND window = FindTitledWindow(Main, Argv[2]);
        return window ? PrintWindowsAbove(window) : 5;
    }
    if (is(L"control", 2)) {
        HWND window = FindTitledWindow(Main, Argv[2]);
        HWND control = window ? FindChildByText(window, Argv[3]) : nullptr;
        if (!control)
            return 5;
        RECT r{};
        GetClientRect(control, &r);
        PrintScreenRect(control, r);
        return 0;
    }
    if (is(L"treeitem", 2)) {
        HWND window = FindTitledWindow(Main, Argv[2]);
        HWND tree = window ? FindChild(window, WC_TREEVIEWA) : nullptr;
        return tree ? TreeItemRect(tree, Argv[3]) : 5;
    }
    if (is(L"command", 1)) {
        HWND bar = FindChild(Main, TOOLBARCLASSNAMEA);
        return bar ? SendToolCommand(bar, Argv[2]) : 5;
    }
    std::fprintf(stderr, "usage: window_probe status N | folder | treetop | exif | close | bounds | place L T W H | "
                         "toolbutton TEXT | tab TEXT | node TEXT | window TITLE | above TITLE | control TITLE TEXT | "
                         "treeitem TITLE TEXT | command TEXT\n");
    return 1;
}

} // namespace

int main()
{
    HWND main = FindMainWindow();
    if (!main) {
        std::fprintf(stderr, "window_probe: no visible Pictarine window\n");
        return 2;
    }
    // The texts as typed, whatever the code page: from the wide command line.
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    const int result = argv ? Run(main, argc, argv) : 1;
    LocalFree(argv);
    return result;
}
