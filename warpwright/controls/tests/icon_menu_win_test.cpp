// The icon menu built from a test MENU and tool bar resource: the item
// flags, the sizes, mnemonics, and its drawing probed pixel by pixel.
#include "controls/icon_menu_win.h"

#include "controls_test_ids.h"
#include "test_canvas_win.h"
#include "icon_menu_rules.h"

#include <gtest/gtest.h>

namespace {

// Runs the icon menu against real Win32 menus, with a fixed button face colour so that pixels can
// be compared exactly. The fixture sets the drawing environment, loads the menu, then loads the
// tool bar that supplies the images. Tests reach a popup's item record through MFC's handle map
// and hand its address to MeasureItem and DrawItem as item data, as the system would. Drawing goes
// to a memory canvas, whose pixels are compared with colours from the same rules the rule tests
// check. The environment is set through a static call, so a test that changes it relies on the
// next SetUp to put it back.
constexpr COLORREF kFace = RGB(192, 192, 192);

// The face colour is changed once for the whole suite, while the menu object is new for every
// test. SetSysColors affects the whole desktop, not just this process, so the saved colour has to
// be put back at the end.
class IconMenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The tool bar bitmap's background is the classic button face.
        savedFace = ::GetSysColor(COLOR_BTNFACE);
        const INT element = COLOR_BTNFACE;
        ::SetSysColors(1, &element, &kFace);
    }
    static void TearDownTestSuite()
    {
        const INT element = COLOR_BTNFACE;
        ::SetSysColors(1, &element, &savedFace);
    }
    void SetUp() override
    {
        // The values are the system version number, whether the classic theme is on, and a last
        // one that is nonzero for the classic drawing. It comes before loading so that the menu is
        // built under a known look, whatever the previous test left.
        CIconMenu::SetEnvironment({1, false, 0});
        ASSERT_TRUE(menu.LoadMenu(IDM_TEST_ICON_MENU));
        ASSERT_TRUE(menu.LoadToolbar(IDR_TEST_TOOLBAR));
    }
    CMenu* Popup(int position) { return CMenu::FromHandle(::GetSubMenu(menu.m_hMenu, position)); }
    CIconMenu* PopupObject(int position)
    {
        // FromHandlePermanent finds only objects attached to a handle, whereas FromHandle would
        // make a temporary plain CMenu. A popup that is not a CIconMenu therefore gives null here,
        // and Record would dereference it.
        return dynamic_cast<CIconMenu*>(CMenu::FromHandlePermanent(::GetSubMenu(menu.m_hMenu, position)));
    }
    const CIconMenu::Item* Record(int popup, int position)
    {
        // The record stays owned by the popup's list; callers only borrow the pointer and should
        // fetch it again after the items change.
        return PopupObject(popup)->GetItems()[size_t(position)].get();
    }
    // Draws one item of a popup into a fresh canvas.
    void Draw(Canvas& canvas, const CIconMenu::Item* record, UINT state, int width = 160, int height = 24)
    {
        // Zeroing leaves the action and window fields empty; the item is described by its id,
        // state, rectangle and record alone.
        DRAWITEMSTRUCT draw{};
        draw.CtlType = ODT_MENU;
        draw.itemID = UINT(record->id);
        draw.itemState = state;
        draw.hDC = canvas.dc();
        draw.rcItem = {0, 0, width, height};
        draw.itemData = reinterpret_cast<ULONG_PTR>(record);
        // The call goes to the menu bar's object although the record belongs to a popup, so the
        // item must be identified from the structure passed in.
        menu.DrawItem(&draw);
    }

    static COLORREF savedFace;
    CIconMenu menu;
};

COLORREF IconMenuTest::savedFace = 0;

TEST_F(IconMenuTest, MenuBarPlainPopupsOwnerDrawn)
{
    ASSERT_EQ(::GetMenuItemCount(menu.m_hMenu), 2);
    for (int position = 0; position < 2; ++position) {
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        // GetMenuItemInfo fills in only what the mask asks for, and TRUE below selects the item by
        // position instead of by id.
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU;
        ASSERT_TRUE(::GetMenuItemInfoW(menu.m_hMenu, UINT(position), TRUE, &info));
        EXPECT_FALSE(info.fType & MFT_OWNERDRAW) << "menu bar item " << position;
        EXPECT_NE(info.hSubMenu, nullptr);
        EXPECT_TRUE(CIconMenu::IsIconMenu(Popup(position)));
    }
    // The bar item's text can still be read back from the system because that item stays an
    // ordinary string item.
    wchar_t title[32] = L"";
    ::GetMenuStringW(menu.m_hMenu, 0, title, 32, MF_BYPOSITION);
    EXPECT_STREQ(title, L"&File");

    struct Row {
        int popup, position;
        UINT id;
        bool separator, grayed;
    } rows[] = {
        {0, 0, ID_TEST_OPEN, false, false}, {0, 1, 0, true, false},  {0, 2, ID_TEST_EXIT, false, false},
        {1, 0, ID_TEST_CUT, false, false},  {1, 1, ID_TEST_SELECT_ALL, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.popup << "/" << row.position);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_DATA | MIIM_STATE;
        ASSERT_TRUE(::GetMenuItemInfoW(::GetSubMenu(menu.m_hMenu, row.popup), UINT(row.position), TRUE, &info));
        EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
        EXPECT_EQ((info.fType & MFT_SEPARATOR) != 0, row.separator);
        if (!row.separator) {   // the system reports separators as greyed
            EXPECT_EQ((info.fState & MFS_GRAYED) != 0, row.grayed);
        }
        EXPECT_EQ(info.wID, row.id);
        // The item data is the record's own address, which is what lets the measure and draw
        // messages lead back to the text and image.
        EXPECT_EQ(info.dwItemData, reinterpret_cast<ULONG_PTR>(Record(row.popup, row.position)));
    }
    CMenu plain;
    plain.CreatePopupMenu();
    EXPECT_FALSE(CIconMenu::IsIconMenu(&plain));
}

TEST_F(IconMenuTest, AcceleratorsAlignedAndImagesTaken)
{
    EXPECT_EQ(Record(0, 0)->text.substr(Record(0, 0)->text.find(L'\t')), L"\tCtrl+O");
    // rfind with start 0 can match only at the beginning, so this tests for a prefix. "&Open" has
    // 5 characters, and a tab beyond index 5 proves that at least one blank was added.
    EXPECT_EQ(Record(0, 0)->text.rfind(L"&Open", 0), 0u);
    EXPECT_GT(Record(0, 0)->text.find(L'\t'), 5u) << "padded to the level's widest text";
    EXPECT_EQ(Record(0, 2)->text, L"E&xit");
    EXPECT_GE(Record(0, 0)->image, 0);
    EXPECT_GE(Record(1, 0)->image, 0);
    EXPECT_EQ(Record(0, 2)->image, -1);
    // The shared image list is searched by command id and must give the index kept in the record.
    // Open and Cut are neighbours in it, so with four images per command their indices differ by
    // 4.
    EXPECT_EQ(CIconMenu::FindGlobalImage(ID_TEST_CUT), Record(1, 0)->image);
    // Each command has its image and three derived ones.
    EXPECT_EQ(Record(1, 0)->image - Record(0, 0)->image, 4);
    const int before = ImageList_GetImageCount(CIconMenu::GetGlobalImages());
    // SetUp has already loaded this tool bar, so a second load must reuse its entries rather than
    // append to the list.
    ASSERT_TRUE(menu.LoadToolbar(IDR_TEST_TOOLBAR));
    EXPECT_EQ(ImageList_GetImageCount(CIconMenu::GetGlobalImages()), before) << "replaced in place";
    EXPECT_FALSE(menu.LoadToolbar(999));
    const UINT ids[] = {IDR_TEST_TOOLBAR, 999};
    // One id that cannot be loaded makes the whole call report failure, even though the first one
    // is good.
    EXPECT_FALSE(menu.LoadToolbars(ids, 2));
}

TEST_F(IconMenuTest, Measures)
{
    struct Row {
        int popup, position;
        bool separator;
    } rows[] = {{0, 0, false}, {0, 1, true}, {1, 1, false}};
    for (const Row& row : rows) {
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(Record(row.popup, row.position));
        menu.MeasureItem(&measure);
        if (row.separator) {
            EXPECT_EQ(measure.itemHeight, 3u);
        } else {
            // A row is at least 24 high but grows with the system's menu height, which depends on
            // the machine.
            EXPECT_EQ(int(measure.itemHeight), std::max(24, ::GetSystemMetrics(SM_CYMENU)));
            // The fixed parts add up to 32, so a larger width shows that the text was measured
            // too.
            EXPECT_GT(measure.itemWidth, 20u + 4 + 8);
        }
    }
}

TEST_F(IconMenuTest, Mnemonics)
{
    // The low word is the position and the high word 2 is MNC_EXECUTE. Exit is at 2 because the
    // separator at 1 counts.
    EXPECT_EQ(CIconMenu::FindMnemonic('x', MF_POPUP, Popup(0)), MAKELRESULT(2, 2));
    EXPECT_EQ(CIconMenu::FindMnemonic('O', MF_POPUP, Popup(0)), MAKELRESULT(0, 2));
    EXPECT_EQ(CIconMenu::FindMnemonic('q', MF_POPUP, Popup(0)), 0);
    EXPECT_EQ(CIconMenu::FindMnemonic('x', 0, Popup(0)), 0) << "not a popup";
    EXPECT_EQ(CIconMenu::FindMnemonic('a', MF_POPUP, Popup(1)), 0) << "a greyed item is not chosen";

    // An item added behind the menu's back is taken over on the next lookup.
    ::AppendMenuW(::GetSubMenu(menu.m_hMenu, 0), MF_STRING, 399, L"&Zoom");
    // The lookup itself must notice that the popup has more items than records, add the record and
    // make the new item owner-drawn.
    EXPECT_EQ(CIconMenu::FindMnemonic('z', MF_POPUP, Popup(0)), MAKELRESULT(3, 2));
    ASSERT_EQ(PopupObject(0)->GetItems().size(), 4u);
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE;
    ::GetMenuItemInfoW(::GetSubMenu(menu.m_hMenu, 0), 3, TRUE, &info);
    EXPECT_TRUE(info.fType & MFT_OWNERDRAW);
}

// The frame greys and enables items while the menus live (its update
// handlers); a mnemonic follows the state the item has when the key comes,
// not the one it was created with.
TEST_F(IconMenuTest, MnemonicsFollowTheItemsPresentState)
{
    // createdGreyed is the state from the menu resource, greyedNow the one set just before the
    // lookup; both combinations are tried for either starting state.
    const struct {
        UINT id;
        UINT key;
        int position;
        bool createdGreyed;
        bool greyedNow;
    } cases[] = {
        {ID_TEST_CUT, 't', 0, false, false},
        {ID_TEST_CUT, 't', 0, false, true},
        {ID_TEST_SELECT_ALL, 'a', 1, true, false},
        {ID_TEST_SELECT_ALL, 'a', 1, true, true},
    };
    HMENU edit = ::GetSubMenu(menu.m_hMenu, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.position << (c.greyedNow ? " greyed" : " enabled"));
        // Confirms the starting state, which also depends on the previous case having restored the
        // item at the end of its round.
        ASSERT_EQ((::GetMenuState(edit, c.id, MF_BYCOMMAND) & MF_GRAYED) != 0, c.createdGreyed);
        ::EnableMenuItem(edit, c.id, MF_BYCOMMAND | (c.greyedNow ? MF_GRAYED : MF_ENABLED));
        // Twice: looking up must not change what the next lookup finds.
        for (int round = 0; round < 2; ++round) {
            EXPECT_EQ(CIconMenu::FindMnemonic(c.key, MF_POPUP, Popup(1)),
                      c.greyedNow ? 0 : MAKELRESULT(c.position, 2));
        }
        ::EnableMenuItem(edit, c.id, MF_BYCOMMAND | (c.createdGreyed ? MF_GRAYED : MF_ENABLED));
    }
    // The same holds after the records were rebuilt for a popup.
    ::EnableMenuItem(edit, ID_TEST_SELECT_ALL, MF_BYCOMMAND | MF_ENABLED);
    // The records are rebuilt while the item is enabled and the item is greyed afterwards, so a
    // state copied into the record at this point would give a wrong hit below.
    CIconMenu::PrepareForPopup(PopupObject(1));
    EXPECT_EQ(CIconMenu::FindMnemonic('a', MF_POPUP, Popup(1)), MAKELRESULT(1, 2));
    ::EnableMenuItem(edit, ID_TEST_SELECT_ALL, MF_BYCOMMAND | MF_GRAYED);
    EXPECT_EQ(CIconMenu::FindMnemonic('a', MF_POPUP, Popup(1)), 0);
}

TEST_F(IconMenuTest, FlatDrawing)
{
    // The last argument is false to match the environment from SetUp, and kFace can be used
    // directly because the suite has installed it as the button face.
    const warpwright::MenuColours colours = warpwright::ComputeMenuColours(
        ::GetSysColor(COLOR_WINDOW), kFace, ::GetSysColor(COLOR_HIGHLIGHT), false);
    // Image column 24 wide; the image sits at (2, 2) in a 24-pixel row.
    {
        SCOPED_TRACE("plain item without an image");
        Canvas canvas(160, 24);
        Draw(canvas, Record(0, 2), 0);
        // x = 1 lies in the image column, and (150, 1) lies far to the right and near the top,
        // clear of the label.
        EXPECT_EQ(canvas.at(1, 12), colours.imageColumn);
        EXPECT_EQ(canvas.at(150, 1), colours.background);
    }
    {
        SCOPED_TRACE("selected item with an image: raised over its shadow");
        Canvas canvas(160, 24);
        Draw(canvas, Record(0, 0), ODS_SELECTED);
        EXPECT_EQ(canvas.at(150, 12), colours.selection);
        // The frame has the undiluted highlight colour, while the inside has the lightened one.
        EXPECT_EQ(canvas.at(0, 0), ::GetSysColor(COLOR_HIGHLIGHT)) << "framed";
        // Selection moves the image from (2, 2) to (1, 1), so its pixel (6, 6) lands at (7, 7).
        EXPECT_EQ(canvas.at(2 - 1 + 6, 2 - 1 + 6), RGB(255, 0, 0)) << "the image, up and left";
        // The shadow starts at (3, 3), so its pixel (15, 15) is at (18, 18). There the raised
        // image is transparent, and the shadow shows through.
        EXPECT_EQ(canvas.at(2 + 1 + 15, 2 + 1 + 15), RGB(115, 115, 115)) << "its shadow, down and right";
    }
    {
        SCOPED_TRACE("resting item with an image");
        Canvas canvas(160, 24);
        Draw(canvas, Record(0, 0), 0);
        const COLORREF image = canvas.at(2 + 6, 2 + 6);
        EXPECT_EQ(GetRValue(image), 255);
        // Full red with equal green and blue holds for red lightened by any amount, so the test
        // does not fix how pale the resting image is.
        EXPECT_EQ(GetGValue(image), GetBValue(image));
        EXPECT_EQ(canvas.at(2 + 18, 2 + 18), colours.imageColumn) << "transparent outside the image";
    }
    {
        SCOPED_TRACE("separator");
        Canvas canvas(160, 3);
        Draw(canvas, Record(0, 1), 0, 160, 3);
        EXPECT_EQ(canvas.at(1, 1), colours.imageColumn);
        EXPECT_NE(canvas.at(60, 0), colours.background) << "the etched line";
    }
    {
        SCOPED_TRACE("disabled, selected: drawn as not selected");
        Canvas canvas(160, 24);
        // Both flags arrive together when the selection rests on a greyed item; the greyed state
        // has to win.
        Draw(canvas, Record(1, 1), ODS_SELECTED | ODS_GRAYED);
        EXPECT_EQ(canvas.at(150, 12), colours.background);
    }
}

// A label fills the width its measure asked for, up to the item's right
// edge: only the accelerator keeps 20 pixels from it.
TEST_F(IconMenuTest, LabelReachesTheMeasuredWidth)
{
    struct Row {
        const char* name;
        CIconMenu::Environment env;
    } rows[] = {{"flat", {1, false, 0}}, {"classic", {1, false, 1}}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CIconMenu::SetEnvironment(row.env);
        // Exit has no accelerator, so the 20 pixels kept free on the right must not be taken from
        // its label.
        const CIconMenu::Item* exit = Record(0, 2);
        MEASUREITEMSTRUCT measure{};
        measure.CtlType = ODT_MENU;
        measure.itemData = reinterpret_cast<ULONG_PTR>(exit);
        // Measured again under the present environment, since the row is then drawn at exactly the
        // width this returns.
        menu.MeasureItem(&measure);
        const int width = int(measure.itemWidth), height = int(measure.itemHeight);
        Canvas canvas(width + 8, height);
        Draw(canvas, exit, 0, width, height);
        int textPixels = 0;
        // Looks only at the last 20 pixels of the item. One pixel of pure menu text colour is
        // enough, as smoothed edges may have other colours.
        for (int x = width - 20; x < width; ++x)
            for (int y = 0; y < height; ++y)
                textPixels += canvas.at(x, y) == ::GetSysColor(COLOR_MENUTEXT);
        EXPECT_GT(textPixels, 0) << "the end of \"Exit\" is cut off";
    }
}

TEST_F(IconMenuTest, XpAndClassicThemeColours)
{
    const COLORREF highlight = ::GetSysColor(COLOR_HIGHLIGHT);
    struct Row {
        const char* name;
        CIconMenu::Environment env;
        COLORREF column, selection;
        // The XP look has a column 27 wide, the classic theme on the same system one of 24. The
        // probes at columnWidth - 1 and columnWidth pin the border to the exact pixel.
        int columnWidth;
    } rows[] = {
        {"XP", {7, false, 0}, kFace, warpwright::LightenColour(highlight, 70), 27},
        {"XP, classic theme", {7, true, 0}, warpwright::LightenColour(kFace, 25),
         warpwright::LightenColour(highlight, 85), 24},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CIconMenu::SetEnvironment(row.env);
        Canvas canvas(160, 27);
        Draw(canvas, Record(0, 2), 0, 160, 27);
        EXPECT_EQ(canvas.at(row.columnWidth - 1, 13), row.column);
        EXPECT_NE(canvas.at(row.columnWidth, 13), row.column);
        Canvas selected(160, 27);
        Draw(selected, Record(0, 2), ODS_SELECTED, 160, 27);
        EXPECT_EQ(selected.at(150, 13), row.selection);
    }
}

TEST_F(IconMenuTest, ClassicDrawingOnPaletteDevices)
{
    // A nonzero last value selects the classic drawing, which uses plain system colours and none
    // of the mixed ones.
    CIconMenu::SetEnvironment({1, false, 1});
    Canvas canvas(160, 24);
    Draw(canvas, Record(0, 2), ODS_SELECTED);
    EXPECT_EQ(canvas.at(150, 12), ::GetSysColor(COLOR_HIGHLIGHT));
    // The area at the left keeps the menu colour even though the item is selected; the highlight
    // covers the text side.
    EXPECT_EQ(canvas.at(5, 12), ::GetSysColor(COLOR_MENU));
}

TEST_F(IconMenuTest, DestroyForgetsThePopups)
{
    CMenu* file = Popup(0);
    // The handle is copied now because the CMenu behind file must not be relied on once the menu
    // has been destroyed.
    const HMENU handle = file->m_hMenu;
    menu.DestroyMenu();
    EXPECT_EQ(menu.m_hMenu, nullptr);
    CMenu stale;
    // Setting the member directly avoids Attach, which would enter the dead handle in MFC's handle
    // map.
    stale.m_hMenu = handle;
    EXPECT_FALSE(CIconMenu::IsIconMenu(&stale));
    // CMenu's destructor destroys the menu it holds, so the borrowed handle is taken out before
    // stale goes out of scope.
    stale.m_hMenu = nullptr;
    EXPECT_FALSE(::IsMenu(handle));
}

}  // namespace
