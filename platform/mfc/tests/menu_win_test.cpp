// CMenu: the permanent and temporary maps, and owner-drawn items whose
// WM_MEASUREITEM and WM_DRAWITEM reach the permanent menu object, both when
// the messages are sent directly and inside a real popup under Wine.
#include "mfc/mfc_win.h"

#include <vector>

#include <gtest/gtest.h>

namespace {

// Records the owner-drawn calls and fills each item in the colour kept in
// its item data.
class CRecordingMenu : public CMenu {
public:
    // The values are copied out of the message's structure, which belongs to the sender and need
    // not outlive the call. The rectangle stays zero for a measured item, since measuring comes
    // before the item has a place.
    struct Call {
        UINT itemId;
        ULONG_PTR itemData;
        RECT rect;
    };
    std::vector<Call> measured, drawn;
    static constexpr UINT kItemHeight = 24;

    // Answers by writing the size into the sender's structure. Both tests compare the height with
    // kItemHeight to see that the answer came from here.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) noexcept override
    {
        measured.push_back({mis->itemID, mis->itemData, {}});
        mis->itemWidth = 120;
        mis->itemHeight = kItemHeight;
    }
    // The fill colour comes from the item data alone, so a pixel read back later tells which item
    // was drawn there. The device context is wrapped only temporarily, and TearDown ends such
    // wrappers.
    void DrawItem(LPDRAWITEMSTRUCT dis) noexcept override
    {
        drawn.push_back({dis->itemID, dis->itemData, dis->rcItem});
        CDC::FromHandle(dis->hDC)->FillSolidRect(&dis->rcItem, COLORREF(dis->itemData));
    }
};

// Adds no handlers, so the owner-draw messages take the route that CWnd itself gives them.
class CMenuOwner : public CWnd {};

// The owner window of the tests: one for the suite, since showing and
// destroying a top-level window costs Wine about two seconds here.
class MenuTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        owner = new CMenuOwner;
        owner->CreateEx(0, AfxRegisterWndClass(0), "menus", WS_OVERLAPPED | WS_VISIBLE, 60, 60, 300, 200, nullptr,
                        nullptr);
    }
    static void TearDownTestSuite()
    {
        delete owner;
        owner = nullptr;
    }
    // Runs after each test, so that no temporary wrapper is left for the next one to find under a
    // reused handle.
    void TearDown() override
    {
        MfcDeleteTempDrawingMaps();
        CWnd::DeleteTempMap();
    }
    static CMenuOwner* owner;
};

CMenuOwner* MenuTest::owner = nullptr;

TEST_F(MenuTest, PermanentAndTemporaryObjects)
{
    HMENU raw = ::CreatePopupMenu();
    ::AppendMenuA(raw, MF_STRING, 32775, "&Add      Point");

    // No object holds the menu yet, so this makes a temporary wrapper. The permanent map stays
    // empty, and a second lookup returns the same wrapper.
    CMenu* temp = CMenu::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CMenu::FromHandlePermanent(raw), nullptr);
    EXPECT_EQ(CMenu::FromHandle(raw), temp);
    CString text;
    // The count covers the ampersand and the spaces: 4 for "&Add", 6 spaces and 5 for "Point" make
    // 15.
    EXPECT_EQ(temp->GetMenuString(32775, text, MF_BYCOMMAND), 15);
    EXPECT_STREQ(text, "&Add      Point");
    // No item has the id 1. The string still holds the previous text, so this also shows that a
    // failed lookup clears it.
    EXPECT_EQ(temp->GetMenuString(1, text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "");
    MfcDeleteTempDrawingMaps();
    EXPECT_TRUE(::IsMenu(raw)) << "a temporary wrapper destroyed what it borrowed";

    {
        // The inner scope lets the destructor run before the last check. Detach gives the menu up,
        // so it has to be attached again, or the object would have nothing to destroy at the
        // closing brace.
        CMenu owned;
        ASSERT_TRUE(owned.Attach(raw));
        EXPECT_EQ(CMenu::FromHandlePermanent(raw), &owned);
        EXPECT_EQ(CMenu::FromHandle(raw), &owned) << "the permanent object wins";
        CMenu second;
        EXPECT_FALSE(second.Attach(raw)) << "one permanent object per menu";
        EXPECT_EQ(owned.Detach(), raw);
        EXPECT_EQ(CMenu::FromHandlePermanent(raw), nullptr);
        EXPECT_TRUE(owned.Attach(raw));
    }
    EXPECT_FALSE(::IsMenu(raw)) << "the owning object destroys its menu";

    CMenu bar, popup;
    ASSERT_TRUE(bar.CreateMenu());
    ASSERT_TRUE(popup.CreatePopupMenu());
    popup.AppendMenu(MF_STRING, 57664, "&About Warpwright...");
    // A menu destroys its submenus along with itself, so the popup object lets go of its handle
    // here and leaves the bar as the one owner.
    bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), "&Help");
    CMenu* sub = bar.GetSubMenu(0);
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetMenuItemID(0), 57664u);
    EXPECT_EQ(bar.GetSubMenu(5), nullptr);
}

// The items of one owner-drawn popup: command items and a nested popup,
// whose WM_MEASUREITEM carries the popup's handle as its id.
struct OwnerDrawnPopup {
    // Both menus keep their permanent objects, so each can be asked about its own items. The
    // colour of an item is also its identity in the tests.
    CRecordingMenu menu;
    CRecordingMenu nested;
    OwnerDrawnPopup()
    {
        menu.CreatePopupMenu();
        nested.CreatePopupMenu();
        // With MF_OWNERDRAW the last argument is no string but a value that Windows hands back as
        // the item data, hence the colour cast to a pointer.
        nested.AppendMenu(MF_OWNERDRAW, 32862, reinterpret_cast<LPCSTR>(RGB(0, 0, 255)));
        menu.AppendMenu(MF_OWNERDRAW, 32775, reinterpret_cast<LPCSTR>(RGB(255, 0, 0)));
        menu.AppendMenu(MF_OWNERDRAW, 32776, reinterpret_cast<LPCSTR>(RGB(0, 160, 0)));
        menu.AppendMenu(MF_OWNERDRAW | MF_POPUP, reinterpret_cast<UINT_PTR>(nested.m_hMenu),
                        reinterpret_cast<LPCSTR>(RGB(255, 0, 255)));
    }
    // The item id in the owner-draw structures is a UINT, so the handle is cut to that width
    // before it is compared.
    UINT NestedId() const { return UINT(reinterpret_cast<UINT_PTR>(nested.m_hMenu)); }
};

TEST_F(MenuTest, SentOwnerDrawMessagesReachTheMenuObject)
{
    OwnerDrawnPopup popup;
    CMenu plain;   // owner-drawn items in a menu without an object of ours
    plain.CreatePopupMenu();
    // Detaching leaves a live menu that no object holds. The test has to destroy this handle
    // itself at the end.
    HMENU plainHandle = plain.Detach();
    ::AppendMenuA(plainHandle, MF_OWNERDRAW, 40001, nullptr);

    struct Row {
        const char* label;
        UINT itemId;
        ULONG_PTR itemData;
        CRecordingMenu* want;   // null: nobody of ours is asked
    } rows[] = {
        {"command item", 32776, RGB(0, 160, 0), &popup.menu},
        {"nested popup item, by its handle", popup.NestedId(), RGB(255, 0, 255), &popup.menu},
        {"item of the nested popup", 32862, RGB(0, 0, 255), &popup.nested},
        {"item of a menu without object", 40001, 0, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both logs start empty for each row, so a size of 1 means this message and no earlier
        // one.
        popup.menu.measured.clear();
        popup.nested.measured.clear();
        // Width and height go in as 0, so a height of 24 afterwards can only be the menu object's
        // answer.
        MEASUREITEMSTRUCT mis = {ODT_MENU, 0, row.itemId, 0, 0, row.itemData};
        // The message carries no menu handle, and the owner window was created without a menu. The
        // object has to be found from the item id, which for the nested popup is its handle.
        owner->SendMessage(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&mis));
        for (CRecordingMenu* m : {&popup.menu, &popup.nested}) {
            if (m == row.want) {
                ASSERT_EQ(m->measured.size(), 1u);
                EXPECT_EQ(m->measured[0].itemData, row.itemData);
                EXPECT_EQ(mis.itemHeight, CRecordingMenu::kItemHeight);
            } else {
                EXPECT_TRUE(m->measured.empty());
            }
        }
    }

    // WM_DRAWITEM names the menu itself.
    CClientDC dc(owner);
    // For a menu item the window field carries the menu's handle, so the object can be looked up
    // directly.
    DRAWITEMSTRUCT dis = {ODT_MENU, 0, 32775, ODA_DRAWENTIRE, 0,
                          reinterpret_cast<HWND>(popup.menu.m_hMenu), dc.m_hDC, {0, 0, 30, 10}, RGB(255, 0, 0)};
    owner->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    ASSERT_EQ(popup.menu.drawn.size(), 1u);
    EXPECT_EQ(popup.menu.drawn[0].itemId, 32775u);
    // (15, 5) is the middle of the 30 by 10 item. Reading the pixel back needs a visible window,
    // because GetPixel fails outside the clipping region.
    EXPECT_EQ(dc.GetPixel(15, 5), RGB(255, 0, 0));
    dis.hwndItem = reinterpret_cast<HWND>(plainHandle);
    owner->SendMessage(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&dis));
    EXPECT_EQ(popup.menu.drawn.size(), 1u) << "a menu without object is not ours to draw";
    ::DestroyMenu(plainHandle);
}

// Ends the popup once it has painted, after reading the screen under it.
struct PopupProbe {
    // A timer procedure without a window gets no pointer of the caller's, so the running probe is
    // reached through this static. It must be set before the timer starts.
    static PopupProbe* active;
    HMENU menu = nullptr;
    std::vector<COLORREF> centres;   // screen colour at each item's centre
    int ticks = 0;

    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR id, DWORD)
    {
        PopupProbe* p = active;
        // The first two ticks only count. At 100 ms each, the colours are read about 300 ms after
        // the start, and EndMenu then lets TrackPopupMenu return.
        if (++p->ticks < 3)   // give the popup time to paint
            return;
        // Read the popup window's own surface, which no other window can cover.
        HWND popup = ::FindWindowA("#32768", nullptr);
        // A window DC starts at the window's outer corner, borders included. The item rectangles
        // are in screen coordinates, so the window's left and top are subtracted: with the window
        // at x = 100, a centre at 163 is read at 63.
        HDC surface = ::GetWindowDC(popup);
        RECT window = {};
        ::GetWindowRect(popup, &window);
        const int count = ::GetMenuItemCount(p->menu);
        for (int i = 0; i < count; ++i) {
            RECT r = {};
            ::GetMenuItemRect(nullptr, p->menu, i, &r);   // null: the popup's own window
            p->centres.push_back(::GetPixel(surface, (r.left + r.right) / 2 - window.left,
                                            (r.top + r.bottom) / 2 - window.top));
        }
        ::ReleaseDC(popup, surface);
        ::KillTimer(nullptr, id);
        ::EndMenu();
    }
};
PopupProbe* PopupProbe::active = nullptr;

TEST_F(MenuTest, TrackedPopupMeasuresAndDrawsThroughTheMenuObject)
{
    OwnerDrawnPopup popup;
    PopupProbe probe;
    probe.menu = popup.menu.m_hMenu;
    PopupProbe::active = &probe;
    ::SetForegroundWindow(owner->m_hWnd);
    // The timer has to run before the menu opens: TrackPopupMenu returns only once the menu has
    // closed, and its own message loop delivers the ticks.
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 100, &PopupProbe::OnTimer);
    ASSERT_NE(timer, 0u);
    popup.menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_TOPALIGN, 100, 100, owner);
    ::KillTimer(nullptr, timer);
    // The probe is a local object, so the static must not keep pointing at it.
    PopupProbe::active = nullptr;

    // In the order the items were appended, which is also the order expected of the measuring and
    // of the centres.
    struct Row {
        UINT itemId;
        COLORREF colour;
    } rows[] = {{32775, RGB(255, 0, 0)}, {32776, RGB(0, 160, 0)}, {popup.NestedId(), RGB(255, 0, 255)}};
    ASSERT_EQ(popup.menu.measured.size(), 3u) << "each item is measured once";
    ASSERT_EQ(probe.centres.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(popup.menu.measured[i].itemId, rows[i].itemId);
        EXPECT_EQ(popup.menu.measured[i].itemData, ULONG_PTR(rows[i].colour));
        bool drawn = false;
        // An item may be painted more than once, so its calls are searched by id, not taken by
        // position.
        for (const auto& call : popup.menu.drawn)
            if (call.itemId == rows[i].itemId) {
                drawn = true;
                EXPECT_EQ(call.rect.bottom - call.rect.top, LONG(CRecordingMenu::kItemHeight));
            }
        EXPECT_TRUE(drawn);
        EXPECT_EQ(probe.centres[i], rows[i].colour) << "the item's own drawing is on the screen";
    }
    EXPECT_TRUE(popup.nested.measured.empty()) << "the nested popup never opened";
}

}   // namespace
