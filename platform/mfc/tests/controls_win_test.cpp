// The control wrappers against the controls themselves: each wrapper call is
// checked by what the control then reports through its own messages or
// Win32, and owner drawing of a button is reflected to the button object.
#include "mfc/mfc_win.h"

#include <cstring>
#include <cwchar>
#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {

// A visible top-level parent for the controls of one test.
// Showing and destroying a top-level window costs Wine about two seconds
// without a window manager, so the suite shares one; each test's controls
// go with their objects.
class ControlHost : public ::testing::Test {
protected:
    // The window is created once for the suite, before the first fixture object exists, because
    // the `parent` member dereferences `host` while the fixture is being constructed.
    static void SetUpTestSuite()
    {
        host = new CWnd;
        // A window class takes a system colour as its background in the form of the colour index
        // plus one, cast to a brush handle. WS_CLIPCHILDREN keeps the parent's own painting off
        // the controls placed on it.
        host->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "controls",
                       WS_OVERLAPPED | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 400, 300, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        delete host;   // destroys the window
        host = nullptr;
    }
    // A fatal failure here makes the test body be skipped, so a host window that could not be
    // created shows up as one clear failure and no control is created on a null parent.
    void SetUp() override { ASSERT_NE(parent.m_hWnd, nullptr); }
    void TearDown() override
    {
        // These tests run no message loop whose idle work would clear the temporary wrappers made
        // by FromHandle, so they are dropped after each test. A pointer got from FromHandle must
        // therefore not be kept from one test to the next.
        MfcDeleteTempDrawingMaps();
        CWnd::DeleteTempMap();
    }
    // Takes a position and a size, while CRect wants two corners: At(5, 80, 200, 30) gives the
    // rectangle (5, 80, 205, 110).
    static CRect At(int x, int y, int cx, int cy) { return CRect(x, y, x + cx, y + cy); }

    static CWnd* host;
    // Bound anew for each test, since every test gets its own fixture object; it refers to the
    // shared window and does not own it.
    CWnd& parent = *host;
};

CWnd* ControlHost::host = nullptr;

TEST_F(ControlHost, ComboBox)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(CBS_DROPDOWNLIST | WS_CHILD | WS_VISIBLE, At(5, 5, 150, 120), &parent, 1009));
    EXPECT_EQ(combo.GetDlgCtrlID(), 1009);
    // The style has no CBS_SORT, so the strings keep the order in which they are added and the
    // indices 0, 1 and 2 used below are certain.
    for (const char* text : {"Source Warp", "Target Warp", "Morph Merge"})
        combo.AddString(text);
    EXPECT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetCurSel(), CB_ERR) << "no selection at first";
    // A combo box answers with the index now selected, unlike the tab control further down, which
    // answers with the one selected before.
    EXPECT_EQ(combo.SetCurSel(2), 2);
    EXPECT_EQ(::SendMessageA(combo.m_hWnd, CB_GETCURSEL, 0, 0), 2);

    struct Row {
        int index;
        // With three strings, index 3 is one past the end and -1 lies before the start; both must
        // give an empty text.
        const char* want;
    } rows[] = {{0, "Source Warp"}, {2, "Morph Merge"}, {3, ""}, {-1, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.index);
        // Filled beforehand so that a failed read has to empty the string: had GetLBText left it
        // alone, the rows that want "" would find "poison".
        CString text("poison");
        combo.GetLBText(row.index, text);
        EXPECT_STREQ(text, row.want);
    }
    // The -1 starts the search before the first item, so the whole list is looked through.
    EXPECT_EQ(combo.FindStringExact(-1, "target warp"), 1) << "the control compares without case";
    EXPECT_NE(combo.SetItemData(1, 0x1234), CB_ERR);
    EXPECT_EQ(combo.GetItemData(1), DWORD_PTR(0x1234));
    EXPECT_EQ(combo.DeleteString(0), 2) << "the count left";
    combo.ResetContent();
    EXPECT_EQ(combo.GetCount(), 0);
}

TEST_F(ControlHost, EditAndButton)
{
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, At(5, 5, 100, 22), &parent, 1008));
    edit.SetWindowText("0.49");
    edit.LimitText(5);
    // The limit bounds what is entered afterwards. The text has four characters and the
    // replacement below swaps two for two, so the limit of 5 never cuts anything.
    EXPECT_EQ(edit.GetLimitText(), 5u);
    // The end of a selection is exclusive: 1 to 3 covers ".4" in "0.49", which is why replacing it
    // with "xy" leaves "0xy9".
    edit.SetSel(1, 3);
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(end, 3);
    // The form without arguments packs both ends into one value, the start in the low word and the
    // end in the high word.
    EXPECT_EQ(edit.GetSel(), DWORD(MAKELONG(1, 3)));
    edit.ReplaceSel("xy");
    char text[16] = "";
    edit.GetWindowText(text, sizeof text);
    EXPECT_STREQ(text, "0xy9");
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    // The control keeps its read-only state as a style bit, so the window style shows whether the
    // message took effect.
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);

    CButton check;
    ASSERT_TRUE(check.Create("Enable &Resize", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, At(5, 40, 120, 20), &parent,
                             1077));
    EXPECT_EQ(check.GetCheck(), BST_UNCHECKED);
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(::SendMessageA(check.m_hWnd, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The low four bits of the style hold the kind of button as a number, not as separate flags,
    // so they are masked out and compared as a whole.
    EXPECT_EQ(check.GetButtonStyle() & 0x0F, UINT(BS_AUTOCHECKBOX));
    check.SetButtonStyle(BS_PUSHBUTTON);
    EXPECT_EQ(check.GetButtonStyle() & 0x0F, UINT(BS_PUSHBUTTON));

    CStatic icon;
    ASSERT_TRUE(icon.Create("", WS_CHILD | WS_VISIBLE | SS_ICON, At(5, 70, 32, 32), &parent));
    // A system icon loaded with a null instance is shared, so the test does not destroy it.
    HICON app = ::LoadIconA(nullptr, MAKEINTRESOURCEA(32512));   // IDI_APPLICATION
    icon.SetIcon(app);
    EXPECT_EQ(icon.GetIcon(), app);
}

TEST_F(ControlHost, ListView)
{
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, At(5, 5, 380, 200), &parent, 1094));
    const DWORD exStyle = LVS_EX_FULLROWSELECT | LVS_EX_TRACKSELECT | LVS_EX_FLATSB;
    list.SetExtendedStyle(exStyle);
    // Masked to the bits that were set, so that other extended styles in the control would not
    // disturb the comparison.
    EXPECT_EQ(list.GetExtendedStyle() & exStyle, exStyle);

    struct Column {
        const char* heading;
        int width;
    } columns[] = {{"Index", 20}, {"Source Point", 90}, {"Target Point", 90}, {"Morph Point", 90}};
    // The columns go in before any item, since the texts set below at subitems 1 to 3 belong to
    // these columns.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.InsertColumn(i, columns[i].heading, LVCFMT_LEFT, columns[i].width), i);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(list.GetColumnWidth(i), columns[i].width);

    EXPECT_EQ(list.InsertItem(0, "0"), 0);
    EXPECT_EQ(list.InsertItem(1, "1"), 1);
    EXPECT_TRUE(list.SetItemText(0, 1, "300, 200"));
    EXPECT_TRUE(list.SetItemText(0, 3, "150.5, 100.0"));
    const std::string longText(700, 'q');   // longer than the first buffer tried
    EXPECT_TRUE(list.SetItemText(1, 2, longText.c_str()));

    struct Row {
        int item, sub;
        // Besides the texts that were set, the rows cover a subitem that never got one (0/2) and
        // an item that does not exist (5/0); both must read as an empty string. Row 1/2 makes
        // GetItemText go past its first buffer.
        std::string want;
    } rows[] = {{0, 0, "0"}, {0, 1, "300, 200"}, {0, 2, ""}, {0, 3, "150.5, 100.0"}, {1, 2, longText}, {5, 0, ""}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.item << "/" << row.sub);
        EXPECT_EQ(std::string(list.GetItemText(row.item, row.sub)), row.want);
    }

    EXPECT_TRUE(list.SetItemData(1, 77));
    EXPECT_EQ(list.GetItemData(1), DWORD_PTR(77));
    // The second argument gives the new state bits and the third the mask of bits that may change;
    // a bit missing from the mask would be left as it was.
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
    // Starting from -1 includes item 0 in the search. Item 1 is the only one selected, so it is
    // found first.
    EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 1);
    EXPECT_EQ(list.GetItemState(1, LVIS_SELECTED), UINT(LVIS_SELECTED));
    EXPECT_TRUE(list.EnsureVisible(1, FALSE));
    // Items after the deleted one move up, so the former item 1 is now item 0.
    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(list.GetItemCount(), 1);
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(list.GetItemCount(), 0);
}

TEST_F(ControlHost, TabSliderSpinAndProgress)
{
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, At(5, 5, 300, 60), &parent, 1096));
    EXPECT_EQ(tabs.InsertItem(0, "Distortion"), 0);
    EXPECT_EQ(tabs.InsertItem(1, "Transparence"), 1);
    EXPECT_EQ(tabs.GetItemCount(), 2);
    // The first tab inserted into an empty control becomes the selected one by itself, which is
    // why the previous selection is 0 and not -1.
    EXPECT_EQ(tabs.SetCurSel(1), 0) << "the previous selection";
    EXPECT_EQ(tabs.GetCurSel(), 1);
    CRect item;
    EXPECT_TRUE(tabs.GetItemRect(0, &item));
    EXPECT_FALSE(item.IsRectEmpty());
    EXPECT_TRUE(tabs.DeleteAllItems());
    EXPECT_EQ(tabs.GetItemCount(), 0);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE, At(5, 80, 200, 30), &parent, 1004));
    slider.SetRange(0, 100, TRUE);
    slider.SetPos(49);
    slider.SetPageSize(5);
    EXPECT_EQ(slider.GetRangeMin(), 0);
    EXPECT_EQ(slider.GetRangeMax(), 100);
    EXPECT_EQ(slider.GetPos(), 49);
    EXPECT_EQ(slider.GetPageSize(), 5);
    // Above the maximum of 100 set earlier, so the control stores 100 instead.
    slider.SetPos(150);
    EXPECT_EQ(slider.GetPos(), 100) << "the control clamps to its range";

    CEdit buddy;
    ASSERT_TRUE(buddy.Create(WS_CHILD | WS_VISIBLE, At(5, 120, 60, 22), &parent, 1047));
    CSpinButtonCtrl spin;
    // UDS_SETBUDDYINT makes the spin button write its position into the buddy window as text, and
    // UDS_ALIGNRIGHT places it at the buddy's right edge once the buddy is set.
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT, At(70, 120, 16, 22), &parent,
                            1050));
    // The return value is the earlier buddy. There is none, as the style does not include
    // UDS_AUTOBUDDY, which would have picked one.
    EXPECT_EQ(spin.SetBuddy(&buddy), nullptr);
    EXPECT_EQ(spin.GetBuddy()->m_hWnd, buddy.m_hWnd);
    // The range has to be set before the position: positions are held within it, and 1000 is
    // tested as the upper end.
    spin.SetRange(0, 1000);
    spin.SetBase(10);
    int lower = -1, upper = -1;
    spin.GetRange(lower, upper);
    EXPECT_EQ(lower, 0);
    EXPECT_EQ(upper, 1000);
    EXPECT_EQ(spin.GetBase(), 10u);
    spin.SetPos(1000);
    EXPECT_EQ(spin.GetPos(), 1000);
    char shown[16] = "";
    buddy.GetWindowText(shown, sizeof shown);
    // The comma comes from the control's thousands separator, which is on unless UDS_NOTHOUSANDS
    // is given.
    EXPECT_STREQ(shown, "1,000") << "the buddy shows the position";
    // The position needs the 32-bit messages: 70000 cut to 16 bits would come back as 70000 -
    // 65536 = 4464.
    spin.SetRange(0, 100000);
    spin.SetPos(70000);
    EXPECT_EQ(spin.GetPos(), 70000) << "positions beyond 16 bits survive";

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(WS_CHILD | WS_VISIBLE, At(5, 160, 200, 16), &parent, 1013));
    progress.SetRange(0, 100);
    EXPECT_EQ(progress.SetPos(40), 0) << "the previous position";
    EXPECT_EQ(progress.GetPos(), 40);
    // OffsetPos also returns the position before the move, so 40 is expected here and 50 only from
    // the next GetPos.
    EXPECT_EQ(progress.OffsetPos(10), 40);
    EXPECT_EQ(progress.GetPos(), 50);
    progress.SetStep(25);
    // Advances by the step just set: 50 + 25 = 75.
    progress.StepIt();
    EXPECT_EQ(progress.GetPos(), 75);
}

TEST_F(ControlHost, ToolTipTools)
{
    CButton button;
    ASSERT_TRUE(button.Create("Lock", WS_CHILD | WS_VISIBLE, At(5, 5, 80, 24), &parent, 1101));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    // A tool tip is a popup window, so the window passed to Create becomes its owner and not its
    // parent.
    EXPECT_EQ(::GetWindow(tip.m_hWnd, GW_OWNER), parent.m_hWnd);
    CRect client;
    button.GetClientRect(&client);
    // A tool is known by its window together with its id. This one covers a rectangle of the
    // button under id 1; the next covers the whole parent window and is given no id.
    EXPECT_TRUE(tip.AddTool(&button, "Lock Distortion and Transparence(or Blend)", &client, 1));
    EXPECT_TRUE(tip.AddTool(&parent, "whole window"));
    EXPECT_EQ(tip.GetToolCount(), 2);

    char text[80] = "";
    TTTOOLINFOA info;
    ASSERT_TRUE(tip.GetToolInfo(&info, &button, 1));
    EXPECT_EQ(CRect(info.rect), client);
    tip.UpdateTipText("Enable Blend", &button, 1);
    // GetToolInfo has filled in the fields that identify the tool, so the same structure serves
    // for the text request. The text pointer must first be aimed at a local buffer for the control
    // to write into.
    info.lpszText = text;
    ::SendMessageA(tip.m_hWnd, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
    EXPECT_STREQ(text, "Enable Blend");

    // Called without an id, as the tool was added, so it takes away the whole-window tool and
    // leaves the button's.
    tip.DelTool(&parent);
    EXPECT_EQ(tip.GetToolCount(), 1);
    EXPECT_EQ(tip.SetMaxTipWidth(400), -1) << "the previous width: none set";
    tip.DestroyWindow();
}

// Names outside the code page (Latin beyond cp1252, Chinese), given to the
// list view, tab and tooltip wrappers in UTF-8: the controls hold them whole,
// read back with their wide messages, and the wrappers give them back in
// UTF-8.
const char* const kOutsideNames[] = {
    "\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87",   // "Été 图片"
    "\xC5\x90rs\xC3\xA9g \xC4\x85",                 // "Őrség ą"
};

std::wstring Wide(const char* utf8)
{
    // With a length of -1 the count includes the terminating zero. MB_ERR_INVALID_CHARS makes
    // malformed UTF-8 give 0 instead of replacement characters.
    const int n = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
    // At least one element is kept even when the conversion fails, so that &wide[0] is valid; the
    // result is then an empty string, which the caller asserts against.
    std::wstring wide(size_t(n > 0 ? n : 1), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, &wide[0], n);
    // Drops the terminator that was counted in. For the first name above, n is 7 and the result
    // has 6 characters.
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

TEST_F(ControlHost, ItemTextsOutsideTheCodePageReadBackWhole)
{
    // The controls are created once and serve every name, which is why each pass of the loop ends
    // by emptying them again.
    CListCtrl list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT, At(5, 5, 380, 100), &parent, 1094));
    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(WS_CHILD | WS_VISIBLE, At(5, 110, 300, 40), &parent, 1096));
    CButton button;
    ASSERT_TRUE(button.Create("Lock", WS_CHILD | WS_VISIBLE, At(5, 160, 80, 24), &parent, 1101));
    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));

    for (const char* name : kOutsideNames) {
        SCOPED_TRACE(name);
        const std::wstring want = Wide(name);
        ASSERT_FALSE(want.empty());
        // Shared by the readWide functions of all the rows, which capture it by reference.
        wchar_t got[128];
        // The rows build on one another and must stay in this order: the columns exist before the
        // item, the item before its subitem, and the tool is added before its text is updated.
        struct Row {
            const char* what;
            std::function<void()> set;         // through the wrapper
            std::function<void()> readWide;    // into got, with the wide message
            std::function<std::string()> readBack;   // through the wrapper
        } rows[] = {
            {"list column heading",
             [&] {
                 list.InsertColumn(0, name, LVCFMT_LEFT, 120);
                 // The second column is there for the subitem row, which sets a text at subitem 1.
                 list.InsertColumn(1, "second", LVCFMT_LEFT, 120);
             },
             [&] {
                 LVCOLUMNW column{};
                 column.mask = LVCF_TEXT;
                 column.pszText = got;
                 column.cchTextMax = 128;
                 ::SendMessageW(list.m_hWnd, LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
             },
             [&] {
                 char text[128] = "";
                 LVCOLUMNA column{};
                 column.mask = LVCF_TEXT;
                 column.pszText = text;
                 column.cchTextMax = sizeof text;
                 // Sent through the wrapper's own SendMessage and not ::SendMessageA, since what
                 // is tested is that the wrapper answers the ANSI message in UTF-8.
                 list.SendMessage(LVM_GETCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
                 return std::string(text);
             }},
            {"list item", [&] { list.InsertItem(0, name); },
             [&] {
                 // No mask is needed: LVM_GETITEMTEXTW takes the item index as the message
                 // parameter and reads just the subitem, the buffer and its size from the
                 // structure.
                 LVITEMW item{};
                 item.pszText = got;
                 item.cchTextMax = 128;
                 ::SendMessageW(list.m_hWnd, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
             },
             [&] { return std::string(list.GetItemText(0, 0)); }},
            {"list subitem", [&] { list.SetItemText(0, 1, name); },
             [&] {
                 LVITEMW item{};
                 item.iSubItem = 1;
                 item.pszText = got;
                 item.cchTextMax = 128;
                 ::SendMessageW(list.m_hWnd, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
             },
             [&] {
                 char text[128] = "";
                 LVITEMA item{};
                 // Unlike the item text message, this request takes everything from the structure:
                 // the mask says that text is wanted, and the zeroed iItem means the first item.
                 item.mask = LVIF_TEXT;
                 item.iSubItem = 1;
                 item.pszText = text;
                 item.cchTextMax = sizeof text;
                 list.GetItem(&item);
                 return std::string(text);
             }},
            {"tab", [&] { tabs.InsertItem(0, name); },
             [&] {
                 TCITEMW item{};
                 item.mask = TCIF_TEXT;
                 item.pszText = got;
                 item.cchTextMax = 128;
                 ::SendMessageW(tabs.m_hWnd, TCM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
             },
             [&] {
                 char text[128] = "";
                 TCITEMA item{};
                 item.mask = TCIF_TEXT;
                 item.pszText = text;
                 item.cchTextMax = sizeof text;
                 tabs.GetItem(0, &item);
                 return std::string(text);
             }},
            {"tooltip added", [&] { tip.AddTool(&button, name, nullptr, 7); },
             [&] {
                 TTTOOLINFOW info{};
                 // The size tells the control which layout it is given. The V2 size leaves out the
                 // trailing field that older versions of the control do not accept.
                 info.cbSize = TTTOOLINFOW_V2_SIZE;
                 info.hwnd = button.m_hWnd;
                 info.uId = 7;
                 info.lpszText = got;
                 ::SendMessageW(tip.m_hWnd, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&info));
             },
             [&] {
                 char text[80] = "";
                 TTTOOLINFOA info{};
                 ::memset(&info, 0, sizeof info);
                 tip.GetToolInfo(&info, &button, 7);
                 info.lpszText = text;
                 tip.SendMessage(TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&info));
                 return std::string(text);
             }},
            {"tooltip updated",
             [&] {
                 // The tool already holds this name from the row before, so an UpdateTipText that
                 // did nothing would go unnoticed; the placeholder makes sure that the second call
                 // has to change the text.
                 tip.UpdateTipText("placeholder", &button, 7);
                 tip.UpdateTipText(name, &button, 7);
             },
             [&] {
                 // Reads the text with the tool info message, where the row before used the plain
                 // text message, so both ways of asking the control are covered.
                 TTTOOLINFOW info{};
                 info.cbSize = TTTOOLINFOW_V2_SIZE;
                 info.hwnd = button.m_hWnd;
                 info.uId = 7;
                 info.lpszText = got;
                 ::SendMessageW(tip.m_hWnd, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&info));
             },
             [&] {
                 char text[80] = "";
                 TTTOOLINFOA info;
                 tip.GetToolInfo(&info, &button, 7);
                 info.lpszText = text;
                 tip.SendMessage(TTM_GETTOOLINFOA, 0, reinterpret_cast<LPARAM>(&info));
                 return std::string(text);
             }},
        };
        for (const Row& row : rows) {
            SCOPED_TRACE(row.what);
            row.set();
            // Every row expects the same text, so the buffer is emptied first; otherwise a read
            // that failed would pass on what the row before left in it.
            got[0] = L'\0';
            row.readWide();
            EXPECT_TRUE(want == got) << "the control holds another text";
            EXPECT_EQ(row.readBack(), std::string(name));
        }
        list.DeleteAllItems();
        // From the last column to the first: deleting column 0 first would turn column 1 into
        // column 0, and the next call would miss it.
        list.DeleteColumn(1);
        list.DeleteColumn(0);
        tabs.DeleteAllItems();
        tip.DelTool(&button, 7);
        EXPECT_EQ(tip.GetToolCount(), 0);
    }

    // A long text of three-byte characters, longer than the first buffer
    // tried, comes back whole.
    std::string longName;
    // Makes 900 bytes of UTF-8 but only 300 UTF-16 units, so a buffer size that is enough in one
    // count may be too small in the other.
    for (int i = 0; i < 300; ++i)
        longName += "\xE5\x9B\xBE";
    list.InsertColumn(0, "c", LVCFMT_LEFT, 60);
    list.InsertItem(0, longName.c_str());
    EXPECT_EQ(std::string(list.GetItemText(0, 0)), longName);
    tip.DestroyWindow();
}

// An owner-drawn button that paints itself green: the parent's WM_DRAWITEM
// must come back to the button object.
class CGreenButton : public CButton {
public:
    int draws = 0;
    UINT lastType = 0;
    void DrawItem(LPDRAWITEMSTRUCT drawItem) noexcept override
    {
        ++draws;
        lastType = drawItem->CtlType;
        // A temporary wrapper around the handle the system passed in. It does not own the device
        // context, and the fixture's TearDown clears it away.
        CDC* dc = CDC::FromHandle(drawItem->hDC);
        dc->FillSolidRect(&drawItem->rcItem, RGB(0, 255, 0));
    }
};

TEST_F(ControlHost, OwnerDrawnButtonDrawsThroughReflection)
{
    CGreenButton button;
    ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, At(20, 20, 40, 30), &parent, 1093));
    button.Invalidate();
    // UpdateWindow sends WM_PAINT at once instead of leaving it in the queue, so the button has
    // been drawn by the next line although no message loop runs.
    button.UpdateWindow();
    EXPECT_GE(button.draws, 1);
    EXPECT_EQ(button.lastType, UINT(ODT_BUTTON));
    CClientDC dc(&button);
    // The centre of the 40 by 30 button, read back from the window itself, shows that the drawing
    // reached the screen and not just that DrawItem was called.
    EXPECT_EQ(dc.GetPixel(20, 15), RGB(0, 255, 0));
}

TEST_F(ControlHost, WindowDCsGiveTheirDCBack)
{
    CClientDC client(&parent);
    ASSERT_NE(client.m_hDC, nullptr);
    // The red square is a mark: the window DC below must find the same pixel at its own
    // coordinates.
    client.FillSolidRect(0, 0, 10, 10, RGB(255, 0, 0));
    EXPECT_EQ(client.GetPixel(5, 5), RGB(255, 0, 0));

    {
        CWindowDC window(&parent);
        ASSERT_NE(window.m_hDC, nullptr);
        // The window DC starts at the window's top-left corner, frame included.
        CRect windowRect, clientRect;
        parent.GetWindowRect(&windowRect);
        parent.GetClientRect(&clientRect);
        parent.ClientToScreen(&clientRect);
        // Both corners are in screen coordinates by now, so their difference is the width of the
        // frame at the left and its height at the top. Client point (5, 5) lies at that offset
        // plus 5 in the window DC.
        const CSize offset = clientRect.TopLeft() - windowRect.TopLeft();
        EXPECT_EQ(window.GetPixel(offset.cx + 5, offset.cy + 5), RGB(255, 0, 0));
    }

    // A paint DC validates what it painted when it ends.
    parent.InvalidateRect(nullptr, FALSE);
    CRect update;
    // The last argument is FALSE so that asking does not erase the background; the region stays
    // invalid for the paint DC that follows.
    EXPECT_TRUE(::GetUpdateRect(parent.m_hWnd, &update, FALSE));
    {
        CPaintDC paint(&parent);
        EXPECT_NE(paint.m_hDC, nullptr);
        // The rectangle to paint must match what was invalid before BeginPaint, which is why it
        // was noted first.
        EXPECT_EQ(CRect(paint.m_ps.rcPaint), update);
    }
    EXPECT_FALSE(::GetUpdateRect(parent.m_hWnd, &update, FALSE));
}

TEST_F(ControlHost, ImageListMasksTheTransparentColour)
{
    // Two 20x20 images side by side: blue with a 0xC0C0C0 square, then red.
    CClientDC screen(nullptr);
    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&screen));
    CBitmap strip;
    // Made to match the screen and not `memory`: a new memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with it would have no colours.
    ASSERT_TRUE(strip.CreateCompatibleBitmap(&screen, 40, 20));
    CBitmap* old = memory.SelectObject(&strip);
    memory.FillSolidRect(0, 0, 20, 20, RGB(0, 0, 255));
    memory.FillSolidRect(5, 5, 10, 10, RGB(0xC0, 0xC0, 0xC0));
    memory.FillSolidRect(20, 0, 20, 20, RGB(255, 0, 0));
    // The strip has to leave the DC before it goes to the image list, as a bitmap can be selected
    // into only one DC at a time.
    memory.SelectObject(old);

    CImageList images;
    ASSERT_TRUE(images.Create(20, 20, ILC_MASK | ILC_COLORDDB, 0, 4));
    // Returns the index of the first image added. The strip is 40 wide and an image 20, so this
    // one call adds two.
    EXPECT_EQ(images.Add(&strip, RGB(0xC0, 0xC0, 0xC0)), 0);
    EXPECT_EQ(images.GetImageCount(), 2);

    // Image 0 (blue, masked square) drawn on yellow: the square shows yellow.
    CBitmap target;
    ASSERT_TRUE(target.CreateCompatibleBitmap(&screen, 20, 20));
    old = memory.SelectObject(&target);
    memory.FillSolidRect(0, 0, 20, 20, RGB(255, 255, 0));
    EXPECT_TRUE(images.Draw(&memory, 0, CPoint(0, 0), ILD_TRANSPARENT));
    // The square covers 5 to 14 in both directions, so (10, 10) lies inside it and (2, 2) in the
    // blue around it.
    EXPECT_EQ(memory.GetPixel(10, 10), RGB(255, 255, 0)) << "the transparent colour";
    EXPECT_EQ(memory.GetPixel(2, 2), RGB(0, 0, 255));
    memory.SelectObject(old);

    // The icon belongs to the caller. The list copies its picture in Add and Replace, so it can be
    // destroyed right after them.
    HICON icon = images.ExtractIcon(1);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(images.Add(icon), 2);
    EXPECT_EQ(images.Replace(0, icon), 0);
    ::DestroyIcon(icon);
    EXPECT_EQ(images.GetImageCount(), 3);

    // From here on the handle belongs to the test, which has to destroy it itself at the end.
    HIMAGELIST handle = images.Detach();
    EXPECT_EQ(images.m_hImageList, nullptr);
    EXPECT_EQ(ImageList_GetImageCount(handle), 3) << "a detached list stays alive";
    CImageList* temp = CImageList::FromHandle(handle);
    EXPECT_EQ(temp->GetImageCount(), 3);
    // Deletes the wrapper that `temp` points to, so `temp` must not be used after this line.
    MfcDeleteTempDrawingMaps();
    EXPECT_EQ(ImageList_GetImageCount(handle), 3) << "the temporary wrapper only borrowed it";
    ImageList_Destroy(handle);
}

}   // namespace
