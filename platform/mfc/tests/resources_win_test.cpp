// Strings, menus and bitmaps loaded from the program's resources (see
// resources_win_test.rc), and the clean failure for ids that are not there.
#include "mfc/mfc_win.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Loads string, menu and bitmap resources by id and compares them with known contents. The menu
// and bitmap tests then ask for an id without a resource and expect a false result and a null
// handle. The tests share no state and can run in any order.
TEST(ResourcesTest, StringTableEntries)
{
    struct Row {
        UINT id;
        bool found;
        const char* want;
    } rows[] = {
        {32782, true, "Create New Project\nNew Morph"},
        {32783, true, "x"},
        {32784, false, ""},   // same block of 16, no entry
        {100, false, ""},     // no block at all
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // The string starts with text in it, so a failed load must also clear it: for id 100 the
        // result has to be "" and not "poison".
        CString text("poison");
        EXPECT_EQ(text.LoadString(row.id) != FALSE, row.found);
        EXPECT_STREQ(text, row.want);
    }
    // The tool bar's button text is the part after the last line break.
    CString prompt;
    ASSERT_TRUE(prompt.LoadString(32782));
    // The last break is at index 18, so Mid(19) gives "New Morph". In a text without a break,
    // ReverseFind gives -1 and Mid(0) would return the whole text.
    EXPECT_STREQ(prompt.Mid(prompt.ReverseFind('\n') + 1), "New Morph");
}

TEST(ResourcesTest, MenuFromResource)
{
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(196));
    // A lookup by handle must give this very object, which shows that loading entered it in the
    // permanent map.
    EXPECT_EQ(CMenu::FromHandlePermanent(menu.m_hMenu), &menu);
    CMenu* popup = menu.GetSubMenu(0);
    ASSERT_NE(popup, nullptr);
    // Position 2 is the separator: it still counts as an item, with id 0 and no text.
    struct Row {
        int position;
        UINT id;
        const char* text;
    } rows[] = {{0, 32775, "&Add      Point"}, {1, 32859, "Add  &Two Points"}, {2, 0, ""}, {3, 32777, "&Delete   Point"}};
    EXPECT_EQ(popup->GetMenuItemCount(), 4);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(popup->GetMenuItemID(row.position), row.id);
        CString text;
        popup->GetMenuString(row.position, text, MF_BYPOSITION);
        EXPECT_STREQ(text, row.text);
    }
    CMenu missing;
    EXPECT_FALSE(missing.LoadMenu(197));
    EXPECT_EQ(missing.m_hMenu, nullptr);
}

TEST(ResourcesTest, BitmapFromResource)
{
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadBitmap(143));
    BITMAP info = {};
    ASSERT_TRUE(bitmap.GetBitmap(&info));
    EXPECT_EQ(info.bmWidth, 2);
    EXPECT_EQ(info.bmHeight, 2);

    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(nullptr));
    CBitmap* old = dc.SelectObject(&bitmap);
    // The four colours differ, so a flipped or mirrored image or swapped colour channels would
    // show: a vertical flip puts red at 0,0 and green at 1,0.
    struct Row {
        int x, y;
        COLORREF want;
    } rows[] = {{0, 0, RGB(0, 0, 255)}, {1, 0, RGB(255, 255, 255)}, {0, 1, RGB(255, 0, 0)}, {1, 1, RGB(0, 255, 0)}};
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.x << "," << row.y);
        EXPECT_EQ(dc.GetPixel(row.x, row.y), row.want);
    }
    // GDI does not delete a bitmap while a DC has it selected, so the previous one goes back
    // first.
    dc.SelectObject(old);

    CBitmap missing;
    EXPECT_FALSE(missing.LoadBitmap(144));
    EXPECT_EQ(missing.m_hObject, nullptr);
}

}   // namespace
