// The icon button in a real window: its drawing probed pixel by pixel in a
// memory DC over the states, hover and leave, clicks and the popup menu.
#include "controls/icon_button_win.h"

#include "controls_test_ids.h"
#include "test_canvas_win.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The message map below ties its click handler to this id. The check box test gives its button the
// same id so that its clicks are counted too.
constexpr UINT kButtonId = 1201;
constexpr COLORREF kHot = RGB(250, 250, 100), kRest = RGB(100, 100, 250), kFocus = RGB(250, 100, 250);
constexpr COLORREF kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0), kSilver = RGB(0xC0, 0xC0, 0xC0);

// The states the drawing reads, open to the tests.
class TestIconButton : public CIconButton {
public:
    using CIconButton::checkBox;
    using CIconButton::checked;
    using CIconButton::flat;
    using CIconButton::hover;
    using CIconButton::menuShowing;
    using CIconButton::toolTip;
};

// The parent: hears the clicks its buttons let through.
class ButtonHost : public CWnd {
public:
    int clicks = 0;
    void OnButtonClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ButtonHost, CWnd)
    ON_BN_CLICKED(kButtonId, OnButtonClicked)
END_MESSAGE_MAP()

// A 16 x 16 bitmap: the left half in `colour`, the right half in the
// transparent silver.
HBITMAP HalfSilverBitmap(COLORREF colour)
{
    // A new memory DC holds a monochrome bitmap, so the 16 x 16 one is made compatible with the
    // screen DC to keep its colours.
    HDC screen = ::GetDC(nullptr);
    HBITMAP bitmap = ::CreateCompatibleBitmap(screen, 16, 16);
    HDC dc = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(dc, bitmap);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            ::SetPixel(dc, x, y, x < 8 ? colour : kSilver);
    ::SelectObject(dc, old);
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    // The caller owns the bitmap; the tests here hand it to SetBitmapHandles and do not delete it
    // themselves.
    return bitmap;
}

// The host window is shared by the whole suite while the button is made anew for each test, so
// SetUp clears the click count, and the tests that look for posted commands first empty the queue.
class IconButtonTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new ButtonHost;
        host->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "buttons",
                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 300, 200, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete host;
        host = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(host->m_hWnd, nullptr);
        host->clicks = 0;
        ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(10, 10, 70, 50), host,
                                  kButtonId));
        // BS_PUSHBUTTON is 0, so owner-draw bits found here were added by the button's own
        // creation.
        ASSERT_TRUE(button.GetStyle() & BS_OWNERDRAW);
    }
    void TearDown() override
    {
        button.DestroyWindow();
        // Temporary CWnd objects are normally freed in idle time, and these tests run no idle
        // loop.
        CWnd::DeleteTempMap();
    }
    DRAWITEMSTRUCT Item(UINT state) const
    {
        DRAWITEMSTRUCT item{};
        item.CtlType = ODT_BUTTON;
        item.CtlID = kButtonId;
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button.m_hWnd;
        item.rcItem = {0, 0, 60, 40};
        return item;
    }

    static ButtonHost* host;
    TestIconButton button;
};

ButtonHost* IconButtonTest::host = nullptr;

TEST_F(IconButtonTest, DrawingOverTheStates)
{
    // The first bitmap is the main one and shows while hot; the green second one shows at rest.
    ASSERT_EQ(button.SetBitmapHandles(HalfSilverBitmap(kRed), kSilver, HalfSilverBitmap(kGreen), kSilver), 0);
    button.SetStateColor(0, kHot);
    button.SetStateColor(2, kRest);
    button.SetStateColor(4, kFocus);
    const COLORREF highlight = ::GetSysColor(COLOR_BTNHILIGHT), shadow = ::GetSysColor(COLOR_BTNSHADOW);

    // `corner` tells the border: highlight for a raised edge, shadow for a sunken one, the
    // background itself where none is drawn, and black for the frame around a focused 3d button.
    struct Row {
        const char* name;
        bool flat, hover, checkBox, checked, menu;
        UINT itemState;
        COLORREF background, corner, image;
        bool shifted;
    } rows[] = {
        {"flat at rest", true, false, false, false, false, 0, kRest, kRest, kGreen, false},
        {"flat hovered", true, true, false, false, false, 0, kHot, highlight, kRed, false},
        {"flat pressed", true, true, false, false, false, ODS_SELECTED, kHot, shadow, kRed, true},
        {"checked check box", true, false, true, true, false, 0, kHot, shadow, kRed, false},
        {"unchecked check box", true, false, true, false, false, 0, kRest, kRest, kGreen, false},
        {"focused", true, false, false, false, false, ODS_FOCUS, kFocus, kFocus, kGreen, false},
        {"menu shown", true, false, false, false, true, 0, kHot, shadow, kRed, true},
        {"3d at rest", false, false, false, false, false, 0, kRest, highlight, kGreen, false},
        {"3d focused", false, false, false, false, false, ODS_FOCUS, kFocus, RGB(0, 0, 0), kGreen, false},
        {"3d pressed", false, false, false, false, false, ODS_SELECTED, kHot, shadow, kRed, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        button.flat = row.flat;
        button.hover = row.hover;
        button.checkBox = row.checkBox;
        button.checked = row.checked;
        button.menuShowing = row.menu;
        Canvas canvas(60, 40);
        DRAWITEMSTRUCT item = Item(row.itemState);
        item.hDC = canvas.dc();
        button.DrawItem(&item);
        // Left of the image, which starts at (60 - 16) / 2 = 22, and inside the border, so only
        // the background is here.
        EXPECT_EQ(canvas.at(6, 20), row.background);
        EXPECT_EQ(canvas.at(0, 0), row.corner);
        // The image sits centred at (22, 12); its silver right half shows the background.
        EXPECT_EQ(canvas.at(25, 20), row.image);
        // Column 34 lies in the silver half, 30 to 37, as 25 lies in the coloured one, 22 to 29;
        // both stay there if a press moves the image by up to 3 pixels. (22, 12) is the image's
        // first pixel, so a move right or down uncovers the background there.
        EXPECT_EQ(canvas.at(34, 20), row.background) << "transparent pixels";
        EXPECT_EQ(canvas.at(22, 12), row.shifted ? row.background : row.image) << "a press moves the image";
    }
}

TEST_F(IconButtonTest, FocusWithoutItsOwnColourKeepsTheRestingColour)
{
    button.SetStateColor(2, kRest);
    Canvas canvas(60, 40);
    DRAWITEMSTRUCT item = Item(ODS_FOCUS);
    item.hDC = canvas.dc();
    button.DrawItem(&item);
    EXPECT_EQ(canvas.at(6, 20), kRest);
}

TEST_F(IconButtonTest, DisabledDrawsTheImageGreyed)
{
    ASSERT_EQ(button.SetBitmapHandles(HalfSilverBitmap(kRed), kSilver), 0);
    button.SetStateColor(2, kRest);
    Canvas canvas(60, 40);
    DRAWITEMSTRUCT item = Item(ODS_DISABLED);
    item.hDC = canvas.dc();
    button.DrawItem(&item);
    EXPECT_EQ(canvas.at(6, 20), kRest);
    const COLORREF image = canvas.at(25, 20);
    EXPECT_NE(image, kRed);
    // Enough to tell grey from a tinted red: pure red would give 255 against 0.
    EXPECT_EQ(GetRValue(image), GetBValue(image)) << "grey, not coloured";
}

TEST_F(IconButtonTest, ReturnCodes)
{
    EXPECT_EQ(button.SetStateColor(5, kRed), 0);
    EXPECT_EQ(button.SetStateColor(6, kRed), 3);
    EXPECT_EQ(button.SetBitmapHandles(reinterpret_cast<HBITMAP>(0x1234), kSilver), 1) << "no size to read";
    EXPECT_EQ(button.SetPopupMenu(999, host->m_hWnd), 1);
    EXPECT_EQ(button.SetPopupMenu(IDM_TEST_POPUP, host->m_hWnd), 0);
    // The button must not delete its present bitmap when the same handle comes in again; GetObject
    // returns 0 for a handle that has been deleted.
    HBITMAP same = HalfSilverBitmap(kRed);
    ASSERT_EQ(button.SetBitmapHandles(same, kSilver), 0);
    EXPECT_EQ(button.SetBitmapHandles(same, kSilver), 0) << "the present bitmap handed in again";
    BITMAP info{};
    EXPECT_NE(::GetObjectA(same, sizeof info, &info), 0) << "still alive";
}

TEST_F(IconButtonTest, BitmapResourceDrawsThroughItsTransparentColour)
{
    EXPECT_EQ(button.SetBitmapResources(999, kSilver), 1) << "no such bitmap";
    // 40 x 20: a red square at (4, 4)-(16, 16) on silver, then a blue one.
    ASSERT_EQ(button.SetBitmapResources(IDR_TEST_TOOLBAR, kSilver), 0);
    button.SetStateColor(2, kRest);
    Canvas canvas(60, 40);
    DRAWITEMSTRUCT item = Item(0);
    item.hDC = canvas.dc();
    button.DrawItem(&item);
    // The 40 x 20 bitmap is centred at ((60 - 40) / 2, (40 - 20) / 2) = (10, 10), so each probe is
    // 10 plus a pixel of the bitmap.
    EXPECT_EQ(canvas.at(10 + 8, 10 + 8), kRed);
    EXPECT_EQ(canvas.at(10 + 28, 10 + 8), RGB(0, 0, 255));
    EXPECT_EQ(canvas.at(10 + 1, 10 + 1), kRest) << "silver shows the background";
    EXPECT_EQ(canvas.at(10 + 20, 10 + 18), kRest);
}

TEST_F(IconButtonTest, Tooltip)
{
    button.SetTooltipText(nullptr);
    EXPECT_EQ(button.toolTip.m_hWnd, nullptr) << "nothing for no text";
    button.SetTooltipText("Morph");
    ASSERT_NE(button.toolTip.m_hWnd, nullptr);
    EXPECT_EQ(button.toolTip.GetToolCount(), 1);
    // A width that is set lets the tip break long text into lines; without one the answer would be
    // -1.
    EXPECT_EQ(button.toolTip.SendMessage(TTM_GETMAXTIPWIDTH), 400);
    button.SetTooltipText("Morph again");
    EXPECT_EQ(button.toolTip.GetToolCount(), 1) << "one tool, its text replaced";
    char text[64] = "";
    TTTOOLINFOA info{};
    info.cbSize = sizeof info;
    // The window and the id together name a tool, so the text is found only if the button
    // registered its tool under id 1.
    info.hwnd = button.m_hWnd;
    info.uId = 1;
    info.lpszText = text;
    button.toolTip.SendMessage(TTM_GETTEXTA, sizeof text, LPARAM(&info));
    EXPECT_STREQ(text, "Morph again");
}

TEST_F(IconButtonTest, HoverAndLeave)
{
    // The real pointer is put where the move messages say it is, so the test holds whether the
    // button goes by the message's point or asks the system for the pointer.
    CRect screen;
    button.GetWindowRect(&screen);
    ::SetCursorPos(screen.left + 20, screen.top + 20);
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(button.hover);
    button.SendMessage(WM_MOUSELEAVE);
    EXPECT_FALSE(button.hover);

    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(20, 20));
    EXPECT_TRUE(button.hover);
    ::SetCursorPos(screen.right + 50, screen.bottom + 50);
    // (100, 100) is outside the 60 x 40 button, so a move with such a point has to end the hover
    // without a WM_MOUSELEAVE.
    button.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_FALSE(button.hover) << "the pointer is elsewhere";

    ::SetCursorPos(screen.left + 20, screen.top + 20);
    button.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_FALSE(button.hover) << "a drag from elsewhere does not light it";
}

TEST_F(IconButtonTest, CheckBoxClicksToggleAndTheParentHearsThem)
{
    CIconButton check;
    ASSERT_TRUE(check.Create("Mode", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(80, 10, 140, 50), host, kButtonId));
    EXPECT_FALSE(check.IsChecked());
    // An MFC parent first offers a WM_COMMAND to the control that sent it and then looks in its
    // own map. Both must take place: the check box toggles and the host still counts the click.
    host->SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), LPARAM(check.m_hWnd));
    EXPECT_TRUE(check.IsChecked());
    EXPECT_EQ(host->clicks, 1);
    EXPECT_EQ(check.SendMessage(BM_GETCHECK), BST_CHECKED);
    check.SendMessage(BM_SETCHECK, BST_UNCHECKED);
    EXPECT_FALSE(check.IsChecked());
    check.SendMessage(BM_SETCHECK, BST_INDETERMINATE);
    EXPECT_TRUE(check.IsChecked());

    EXPECT_EQ(button.SetChecked(TRUE), 0);
    EXPECT_FALSE(button.IsChecked()) << "a push button does not check";
    check.DestroyWindow();
}

TEST_F(IconButtonTest, DisablingPassesTheFocusOnlyWhenHeld)
{
    CIconButton other;
    ASSERT_TRUE(other.Create("", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(80, 10, 140, 50), host,
                             kButtonId + 1));
    other.SetFocus();
    button.EnableWindow(FALSE);
    EXPECT_EQ(::GetFocus(), other.m_hWnd) << "the focus stays where it is";
    button.EnableWindow(TRUE);
    button.SetFocus();
    ASSERT_EQ(::GetFocus(), button.m_hWnd);
    button.EnableWindow(FALSE);
    EXPECT_NE(::GetFocus(), button.m_hWnd);
    other.DestroyWindow();
}

// Runs inside the menu's own message loop, which still dispatches timer messages; that is how a
// test gets out of a click that blocks while the menu is open.
VOID CALLBACK EndTheMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    ::EndMenu();
}

TEST_F(IconButtonTest, CancelledPopupPostsNothing)
{
    ASSERT_EQ(button.SetPopupMenu(IDM_TEST_POPUP, host->m_hWnd), 0);
    MSG stale;
    while (::PeekMessageA(&stale, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    // Started before the click, since the SendMessage below does not return until the menu has
    // ended.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 300, EndTheMenu);
    ASSERT_NE(timer, 0u);
    host->SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), LPARAM(button.m_hWnd));
    EXPECT_EQ(host->clicks, 1);
    EXPECT_FALSE(button.menuShowing);
    MSG posted;
    EXPECT_FALSE(::PeekMessageA(&posted, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
}

// Finds the open menu by #32768, the system's window class for menus. The down key selects the
// first item and return chooses it; without a menu window nothing is posted and the test fails on
// the missing command.
VOID CALLBACK ChooseFirstItem(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    HWND menuWindow = ::FindWindowA("#32768", nullptr);
    if (!menuWindow) {
        ::EndMenu();
        return;
    }
    ::PostMessageA(menuWindow, WM_KEYDOWN, VK_DOWN, 0);
    ::PostMessageA(menuWindow, WM_KEYDOWN, VK_RETURN, 0);
}

// What the tooltip showed while the menu was open, looked at after the tip's
// own delay has passed; then the menu ends.
HWND g_tipWatched = nullptr;
// These are globals because a timer callback receives no pointer of the caller's.
bool g_tipShownOverMenu = false;
bool g_menuSeen = false;

VOID CALLBACK LookForTheTipThenEndTheMenu(HWND, UINT, UINT_PTR id, DWORD)
{
    ::KillTimer(nullptr, id);
    // Recorded too, so that a menu which never opened cannot pass for a tip that stayed hidden.
    g_menuSeen = ::FindWindowA("#32768", nullptr) != nullptr;
    g_tipShownOverMenu = ::IsWindowVisible(g_tipWatched) != FALSE;
    ::EndMenu();
}

// The pointer comes onto the button and clicks it before the tip's delay is
// over: the menu opens under the pointer, and the tip must not come up over
// it (the menu's own loop passes the tooltip nothing that would end it).
TEST_F(IconButtonTest, NoTipShowsOverThePopupMenu)
{
    ASSERT_EQ(button.SetPopupMenu(IDM_TEST_POPUP, host->m_hWnd), 0);
    button.SetTooltipText("Reset");
    ASSERT_NE(button.toolTip.m_hWnd, nullptr);
    // Asked from the tip, so the timer outlasts the actual delay: with 500 ms the look comes at
    // 1500 ms, when a tip still pending would have shown.
    const UINT initialMs = UINT(button.toolTip.SendMessage(TTM_GETDELAYTIME, TTDT_INITIAL));
    CRect screen;
    button.GetWindowRect(&screen);
    ::SetCursorPos(screen.left + 20, screen.top + 20);
    // The messages a click brings, through the button's pre-translation as
    // the message loop passes them.
    const UINT sequence[][2] = { { WM_MOUSEMOVE, 0 }, { WM_LBUTTONDOWN, MK_LBUTTON }, { WM_LBUTTONUP, 0 } };
    for (const auto& m : sequence) {
        MSG msg{ button.m_hWnd, m[0], m[1], MAKELPARAM(20, 20), ::GetTickCount(), { screen.left + 20, screen.top + 20 } };
        // Only the pre-translation is run and nothing is dispatched; the click itself is the
        // WM_COMMAND sent below.
        button.PreTranslateMessage(&msg);
    }
    g_tipWatched = button.toolTip.m_hWnd;
    g_tipShownOverMenu = false;
    g_menuSeen = false;
    ASSERT_NE(::SetTimer(nullptr, 0, initialMs + 1000, LookForTheTipThenEndTheMenu), 0u);
    host->SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), LPARAM(button.m_hWnd));
    EXPECT_TRUE(g_menuSeen);
    EXPECT_FALSE(g_tipShownOverMenu) << "the tip came up over the menu";

    // Once the menu is gone the tip works again.
    MSG move{ button.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(21, 21), ::GetTickCount(), { screen.left + 21, screen.top + 21 } };
    ::SetCursorPos(screen.left + 21, screen.top + 21);
    button.PreTranslateMessage(&move);
    const DWORD begin = ::GetTickCount();
    // The unsigned difference stays right when the tick count wraps to 0. The loop dispatches
    // messages because the tip's own delay timer arrives as one.
    while (!button.toolTip.IsWindowVisible() && ::GetTickCount() - begin < initialMs + 3000) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            ::DispatchMessageA(&msg);
        ::Sleep(20);
    }
    EXPECT_TRUE(button.toolTip.IsWindowVisible()) << "the tip no longer shows after the menu";
    button.toolTip.SendMessage(TTM_POP);
}

TEST_F(IconButtonTest, ChosenPopupCommandIsPostedToTheOwner)
{
    ASSERT_EQ(button.SetPopupMenu(IDM_TEST_POPUP, host->m_hWnd), 0);
    MSG stale;
    while (::PeekMessageA(&stale, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
    }
    ASSERT_NE(::SetTimer(nullptr, 0, 300, ChooseFirstItem), 0u);
    host->SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), LPARAM(button.m_hWnd));
    MSG posted{};
    // PeekMessage returns posted messages, not sent ones, so this holds only if the command was
    // posted.
    ASSERT_TRUE(::PeekMessageA(&posted, host->m_hWnd, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(posted.wParam), IDC_TEST_FIRST);
    EXPECT_EQ(HIWORD(posted.wParam), 0);
}

// The folder of the test program, where the recorder that stands in for the
// link's handler lies.
std::string ProgramFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// A link of a scheme of the test's own, opened by the button: the recorder
// registered as the scheme's handler writes the command line it got (UTF-8
// of the wide one), so a link outside the code page arrives whole or not.
TEST_F(IconButtonTest, LinkOutsideTheCodePageOpensWhole)
{
    const std::string recorder = ProgramFolder() + "link_recorder.exe";
    const std::string record = recorder + ".txt";
    const char* const scheme = "suiteiconlink";
    HKEY key = nullptr;
    // The shell treats a key under HKEY_CLASSES_ROOT as a link scheme when it has a value named
    // URL Protocol. Writing there needs the matching rights, so the test fails here without them.
    ASSERT_EQ(::RegCreateKeyExA(HKEY_CLASSES_ROOT, scheme, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    ::RegSetValueExA(key, "URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE*>(""), 1);
    ::RegCloseKey(key);
    // Both parts are quoted, so spaces in the folder or in the link, as in the second row, do not
    // split the argument.
    const std::string command = "\"" + recorder + "\" \"%1\"";
    ASSERT_EQ(::RegSetValueA(HKEY_CLASSES_ROOT, "suiteiconlink\\shell\\open\\command", REG_SZ, command.c_str(),
                             DWORD(command.size())),
              ERROR_SUCCESS);

    struct Row {
        const char* label;
        const char* link;
    } rows[] = {
        {"ASCII", "suiteiconlink:page"},
        {"Latin beyond the code page and Chinese", "suiteiconlink:\xC3\x89t\xC3\xA9 \xC5\x90/\xE5\x9B\xBE\xE7\x89\x87"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        ::DeleteFileA(record.c_str());
        ASSERT_EQ(button.SetLinkUrl(row.link), 0);
        host->SendMessage(WM_COMMAND, MAKEWPARAM(kButtonId, BN_CLICKED), LPARAM(button.m_hWnd));
        std::string line;
        // The handler is a separate process, so the record is polled: up to 100 times 50 ms, about
        // 5 seconds. An empty file counts as not written yet.
        for (int i = 0; i < 100 && line.empty(); ++i) {
            std::ifstream in(record, std::ios::binary);
            if (in) {
                std::ostringstream all;
                all << in.rdbuf();
                line = all.str();
            }
            if (line.empty())
                ::Sleep(50);
        }
        ASSERT_FALSE(line.empty()) << "the link's handler never ran";
        EXPECT_EQ(line.compare(0, recorder.size() + 2, "\"" + recorder + "\""), 0) << line;
        // The link is sought with its quotes, so a shortened link or one with replaced characters
        // is not found.
        EXPECT_NE(line.find("\"" + std::string(row.link) + "\""), std::string::npos) << line;
    }
    ::DeleteFileA(record.c_str());
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, scheme);
}


}  // namespace
