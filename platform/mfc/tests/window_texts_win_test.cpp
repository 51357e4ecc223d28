// Window texts outside the code page: the framework's windows are Unicode
// windows, its texts UTF-8, and a name in Latin-1 or Chinese reaches the
// screen and comes back whole. Read and set here through the wide calls, as
// the system and other programs see them.
#include "mfc/mfc_win.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// "Été 图 - Warpwright" in UTF-8 and in UTF-16, written out so that the
// source's own encoding plays no part.
const char kName[] = "\xc3\x89t\xc3\xa9 \xe5\x9b\xbe - Warpwright";
const wchar_t kWideName[] = L"\u00c9t\u00e9 \u56fe - Warpwright";

std::wstring WideText(HWND hWnd)
{
    wchar_t text[256] = L"";
    ::GetWindowTextW(hWnd, text, 256);
    return text;
}

std::string Utf8Text(const CWnd& wnd)
{
    CString text;
    wnd.GetWindowText(text);
    return std::string(text);
}

// A class whose procedure is the framework's, registered by the narrow
// call, as a library of windows of its own does.
const char* NarrowClassOfTheFrameworksProcedure()
{
    static const char* name = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = &AfxWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "TextsNarrowAfxClass";
        ::RegisterClassA(&wc);
        return "TextsNarrowAfxClass";
    }();
    return name;
}

TEST(WindowTexts, CreatedWindowsShowTheirNameWhole)
{
    struct Row {
        const char* label;
        const char* className;
        BOOL unicode;   // a window of the framework's own class
    };
    const Row rows[] = {
        { "default class", nullptr, TRUE },
        { "registered class", AfxRegisterWndClass(CS_DBLCLKS), TRUE },
        { "system static", "STATIC", TRUE },
        { "system edit", "EDIT", TRUE },
        { "narrow class of the framework's procedure", NarrowClassOfTheFrameworksProcedure(), TRUE },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, row.className, kName, WS_POPUP, 0, 0, 200, 40, nullptr, nullptr));
        EXPECT_EQ(::IsWindowUnicode(wnd.m_hWnd), row.unicode);
        EXPECT_EQ(WideText(wnd.m_hWnd), kWideName);
        EXPECT_EQ(Utf8Text(wnd), kName);
        wnd.DestroyWindow();
    }
}

TEST(WindowTexts, TextsGoAndComeWholeThroughEveryKindOfWindow)
{
    struct Row {
        const char* label;
        const char* className;
        bool subclass;   // an existing control taken over, instead of created
    };
    const Row rows[] = {
        { "default class", nullptr, false },
        { "created edit", "EDIT", false },
        { "subclassed edit", "EDIT", true },
        { "subclassed static", "STATIC", true },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CWnd wnd;
        if (row.subclass) {
            HWND hWnd = ::CreateWindowExW(0, row.className[0] == 'E' ? L"EDIT" : L"STATIC", L"", WS_POPUP, 0, 0,
                                          200, 40, nullptr, nullptr, nullptr, nullptr);
            ASSERT_TRUE(wnd.SubclassWindow(hWnd));
        } else {
            ASSERT_TRUE(wnd.CreateEx(0, row.className, "", WS_POPUP, 0, 0, 200, 40, nullptr, nullptr));
        }
        wnd.SetWindowText(kName);
        EXPECT_EQ(WideText(wnd.m_hWnd), kWideName);
        EXPECT_EQ(wnd.GetWindowTextLength(), (int)std::strlen(kName));

        ::SetWindowTextW(wnd.m_hWnd, kWideName);
        EXPECT_EQ(Utf8Text(wnd), kName);
        char whole[64] = "";
        EXPECT_EQ(wnd.GetWindowText(whole, (int)sizeof whole), (int)std::strlen(kName));
        EXPECT_STREQ(whole, kName);
        // Five bytes hold "Ét" and the NUL: the "é" that would not fit is
        // left out whole, not cut in half.
        char cut[5] = "";
        EXPECT_EQ(wnd.GetWindowText(cut, (int)sizeof cut), 3);
        EXPECT_STREQ(cut, "\xc3\x89t");
        wnd.DestroyWindow();
    }
}

TEST(WindowTexts, DialogItemTextsGoAndComeWhole)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 100, nullptr, nullptr));
    HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD, 0, 0, 280, 24, parent.m_hWnd, (HMENU)101, nullptr,
                                  nullptr);
    ASSERT_NE(edit, nullptr);

    parent.SetDlgItemText(101, kName);
    EXPECT_EQ(WideText(edit), kWideName);

    ::SetWindowTextW(edit, L"\u56fe\u7247 caf\u00e9.bmp");
    CString read;
    EXPECT_EQ(parent.GetDlgItemText(101, read), (int)std::strlen("\xe5\x9b\xbe\xe7\x89\x87 caf\xc3\xa9.bmp"));
    EXPECT_STREQ(read, "\xe5\x9b\xbe\xe7\x89\x87 caf\xc3\xa9.bmp");
    parent.DestroyWindow();
}

// Sees the framework's form of the text messages: what WM_SETTEXT and the
// creation data carried, and it may answer WM_GETTEXT itself.
class CTextReader : public CWnd {
public:
    std::string created, set;
    bool answerText = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override
    {
        if (message == WM_CREATE)
            created = reinterpret_cast<LPCREATESTRUCT>(lParam)->lpszName;
        if (message == WM_SETTEXT)
            set = reinterpret_cast<const char*>(lParam);
        if (message == WM_GETTEXT && answerText) {
            char* out = reinterpret_cast<char*>(lParam);
            const size_t n = std::min(std::strlen(kName), (size_t)wParam - 1);
            std::memcpy(out, kName, n);
            out[n] = '\0';
            return (LRESULT)n;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(WindowTexts, HandlersReadAndAnswerTextsInUtf8)
{
    CTextReader wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, kName, WS_POPUP, 0, 0, 200, 40, nullptr, nullptr));
    EXPECT_EQ(wnd.created, kName);

    // A text set by another program's wide call reaches the handler as
    // UTF-8, and the default handling keeps it whole.
    ::SetWindowTextW(wnd.m_hWnd, L"caf\u00e9 \u56fe");
    EXPECT_EQ(wnd.set, "caf\xc3\xa9 \xe5\x9b\xbe");
    EXPECT_EQ(WideText(wnd.m_hWnd), L"caf\u00e9 \u56fe");

    // The handler's own answer in UTF-8 reaches a wide caller whole, and
    // cut to its buffer between characters.
    wnd.answerText = true;
    wchar_t text[64] = L"";
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_GETTEXT, 64, (LPARAM)text), (LRESULT)std::wcslen(kWideName));
    EXPECT_STREQ(text, kWideName);
    wchar_t cut[3] = L"";
    EXPECT_EQ(::SendMessageW(wnd.m_hWnd, WM_GETTEXT, 3, (LPARAM)cut), 2);
    EXPECT_STREQ(cut, L"\u00c9t");
    wnd.DestroyWindow();
}

TEST(WindowTexts, ComboAndListItemsGoAndComeWhole)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr));
    struct Row {
        const char* label;
        const wchar_t* className;
        DWORD style;
        UINT getText;   // the control's own message, read wide
    };
    const Row rows[] = {
        { "combo box", L"COMBOBOX", CBS_DROPDOWNLIST, CB_GETLBTEXT },
        { "list box", L"LISTBOX", 0, LB_GETTEXT },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        HWND hWnd = ::CreateWindowExW(0, row.className, L"", WS_CHILD | row.style, 0, 0, 280, 120, parent.m_hWnd,
                                      (HMENU)102, nullptr, nullptr);
        ASSERT_NE(hWnd, nullptr);
        CComboBox combo;   // its messages for either control, through CWnd::SendMessage
        const bool isCombo = row.getText == CB_GETLBTEXT;
        combo.Attach(hWnd);
        auto send = [&](UINT comboMsg, UINT listMsg, WPARAM w, LPARAM l) {
            return combo.SendMessage(isCombo ? comboMsg : listMsg, w, l);
        };
        EXPECT_EQ(send(CB_ADDSTRING, LB_ADDSTRING, 0, (LPARAM) "plain"), 0);
        EXPECT_EQ(send(CB_ADDSTRING, LB_ADDSTRING, 0, (LPARAM)kName), 1);
        wchar_t shown[64] = L"";
        ::SendMessageW(hWnd, row.getText, 1, (LPARAM)shown);
        EXPECT_STREQ(shown, kWideName);
        // The length counts UTF-8 bytes, so a buffer of it holds the item.
        EXPECT_EQ(send(CB_GETLBTEXTLEN, LB_GETTEXTLEN, 1, 0), (LRESULT)std::strlen(kName));
        char item[64] = "";
        EXPECT_EQ(send(CB_GETLBTEXT, LB_GETTEXT, 1, (LPARAM)item), (LRESULT)std::strlen(kName));
        EXPECT_STREQ(item, kName);
        EXPECT_EQ(send(CB_FINDSTRINGEXACT, LB_FINDSTRINGEXACT, (WPARAM)-1, (LPARAM)kName), 1);
        EXPECT_EQ(send(CB_GETLBTEXTLEN, LB_GETTEXTLEN, 5, 0), isCombo ? CB_ERR : LB_ERR);
        combo.Detach();
        ::DestroyWindow(hWnd);
    }
    parent.DestroyWindow();
}

TEST(WindowTexts, MenuItemTextsGoAndComeWhole)
{
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    ::AppendMenuW(menu.m_hMenu, MF_STRING, 100, L"old");
    CCmdUI state;
    state.m_pMenu = &menu;
    state.m_hMenu = menu.m_hMenu;
    state.m_nIndex = 0;
    state.m_nID = 100;
    state.SetText(kName);
    wchar_t shown[64] = L"";
    ::GetMenuStringW(menu.m_hMenu, 100, shown, 64, MF_BYCOMMAND);
    EXPECT_STREQ(shown, kWideName);
    CString read;
    EXPECT_EQ(menu.GetMenuString(100, read, MF_BYCOMMAND), (int)std::strlen(kName));
    EXPECT_STREQ(read, kName);
    ASSERT_TRUE(menu.AppendMenu(MF_STRING, 101, kName));
    ::GetMenuStringW(menu.m_hMenu, 101, shown, 64, MF_BYCOMMAND);
    EXPECT_STREQ(shown, kWideName);
}

} // namespace
