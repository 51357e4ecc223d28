// Notifications reflected to the controls that sent them, with the parent
// still getting what the control lets through; owner-drawn menu items.
#include "test_app_win.h"

#include <gtest/gtest.h>

// The class hierarchy as the runtime classes see it (outside the anonymous
// namespace: the macros define members used only through the tables).
class CBaseThing : public CObject {
    // DYNCREATE lets the runtime class make objects as well as answer questions of kind.
    // CAbstractThing below declares only DYNAMIC, so its CreateObject gives null.
    DECLARE_DYNCREATE(CBaseThing)
};
IMPLEMENT_DYNCREATE(CBaseThing, CObject)
class CDerivedThing : public CBaseThing {
    DECLARE_DYNCREATE(CDerivedThing)
};
IMPLEMENT_DYNCREATE(CDerivedThing, CBaseThing)
class CAbstractThing : public CObject {
    DECLARE_DYNAMIC(CAbstractThing)
};
IMPLEMENT_DYNAMIC(CAbstractThing, CObject)


namespace {

// One log for the controls and the parent, so a test sees not only who was asked but in which
// order. Seen() empties it.
std::vector<std::string> g_seen;

// A control that answers its own colour, drawing and clicks.
class CSelfishControl : public CWnd {
public:
    BOOL letParentSeeClicks = TRUE;
    // A stock object, which needs no deleting. Its handle is what the colour messages are expected
    // to return.
    HBRUSH brush = (HBRUSH)::GetStockObject(BLACK_BRUSH);

    // Returning a brush answers the message, so the parent's default colour is not used. The
    // logged number is the kind of control: 6 for a static, 3 for a button.
    HBRUSH CtlColor(CDC*, UINT nCtlColor)
    {
        g_seen.push_back("control colour " + std::to_string(nCtlColor));
        return brush;
    }
    void DrawItem(LPDRAWITEMSTRUCT)
    {
        g_seen.push_back("control draw");
    }
    // The result means "handled", the opposite of the flag: TRUE ends the click here, FALSE lets
    // it go on to the parent's own message map.
    BOOL OnClicked()
    {
        g_seen.push_back("control click");
        return !letParentSeeClicks;   // FALSE: the parent gets it too
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSelfishControl, CWnd)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_DRAWITEM_REFLECT()
    ON_CONTROL_REFLECT_EX(BN_CLICKED, OnClicked)
END_MESSAGE_MAP()

// A label that keeps its clicks (STN_CLICKED has the code of BN_CLICKED).
class CLinkLike : public CSelfishControl {
public:
    // A handler without a result cannot pass the click on, so the parent's OnStatic stays silent
    // whatever letParentSeeClicks says.
    void OnStaticClicked()
    {
        g_seen.push_back("control static click");
    }
    DECLARE_MESSAGE_MAP()
};

// This map is searched before the base class's. Both click codes are 0, so a click on the label
// matches here and never reaches OnClicked, while colour and drawing requests find no entry and
// fall through to the base map.
BEGIN_MESSAGE_MAP(CLinkLike, CSelfishControl)
    ON_CONTROL_REFLECT(STN_CLICKED, OnStaticClicked)
END_MESSAGE_MAP()

class CParent : public CWnd {
public:
    // The value stored through pResult becomes the result of the WM_NOTIFY message, which the test
    // reads back as 7.
    void OnNotified(NMHDR* pNMHDR, LRESULT* pResult)
    {
        g_seen.push_back("parent notify " + std::to_string((int)pNMHDR->code));
        *pResult = 7;
    }
    void OnSelChange() { g_seen.push_back("parent selchange"); }
    void OnButton() { g_seen.push_back("parent click"); }
    void OnStatic() { g_seen.push_back("parent static click"); }
    // Logs first and then calls the base class, which hands the drawing to the control. That gives
    // "parent draw|control draw"; without the base call the control would not be asked to draw.
    void OnDrawItem(int, LPDRAWITEMSTRUCT lpDrawItemStruct)
    {
        g_seen.push_back("parent draw");
        CWnd::OnDrawItem(0, lpDrawItemStruct);
    }
    DECLARE_MESSAGE_MAP()
};

// The numbers are the ids of the controls that the test creates: 100 is the button, 101 the label,
// 103 the slider and 104 the combo box.
BEGIN_MESSAGE_MAP(CParent, CWnd)
    ON_NOTIFY(NM_CUSTOMDRAW, 103, OnNotified)
    ON_CBN_SELCHANGE(104, OnSelChange)
    ON_BN_CLICKED(100, OnButton)
    ON_STN_CLICKED(101, OnStatic)
    ON_WM_DRAWITEM()
END_MESSAGE_MAP()

std::string Seen()
{
    // Joins the entries with a bar between them and empties the log, so a second call in a row
    // returns an empty string.
    std::string s;
    for (const std::string& x : g_seen)
        s += (s.empty() ? "" : "|") + x;
    g_seen.clear();
    return s;
}

TEST(Reflection, NotificationsReachTheControlAndTheParentStillGetsClicks)
{
    TestApp();
    CParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 200, 200, nullptr, nullptr));
    CSelfishControl button;
    CLinkLike label;
    ASSERT_TRUE(button.Create("BUTTON", "b", WS_VISIBLE | BS_OWNERDRAW, CRect(0, 0, 50, 20), &parent, 100));
    ASSERT_TRUE(label.Create("STATIC", "s", WS_VISIBLE | SS_NOTIFY, CRect(0, 30, 50, 50), &parent, 101));
    HDC hdc = ::GetDC(parent.m_hWnd);

    // Filled in as Windows would for an owner-drawn button. The control to draw is identified by
    // its window handle as well as by its id.
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = 100;
    dis.hwndItem = button.m_hWnd;
    dis.hDC = hdc;

    struct Row {
        const char* label;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        BOOL letParentSee;
        const char* seen;
        LRESULT result;   // -1: not checked
    };
    // The messages are sent to the parent, where a real control would send them. The colour rows
    // expect the brush as result, and the two click rows for the button differ only in whether it
    // lets the parent see the click.
    const Row rows[] = {
        { "colour of a static", WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)label.m_hWnd, TRUE,
          "control colour 6", (LRESULT)label.brush },
        { "colour of a button", WM_CTLCOLORBTN, (WPARAM)hdc, (LPARAM)button.m_hWnd, TRUE,
          "control colour 3", (LRESULT)button.brush },
        { "drawing", WM_DRAWITEM, 100, (LPARAM)&dis, TRUE, "parent draw|control draw", TRUE },
        { "click, passed on", WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)button.m_hWnd, TRUE,
          "control click|parent click", -1 },
        { "click, kept", WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), (LPARAM)button.m_hWnd, FALSE,
          "control click", -1 },
        { "static click, kept by ON_CONTROL_REFLECT", WM_COMMAND, MAKEWPARAM(101, STN_CLICKED),
          (LPARAM)label.m_hWnd, TRUE, "control static click", -1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Only the button's flag follows the row. The label keeps its default TRUE, and its click
        // still stops at the label.
        button.letParentSeeClicks = row.letParentSee;
        // Creating and showing the controls may already have logged colour or drawing requests, so
        // each row starts from an empty log.
        g_seen.clear();
        LRESULT result = parent.SendMessage(row.message, row.wParam, row.lParam);
        EXPECT_EQ(Seen(), row.seen);
        if (row.result != -1) {
            EXPECT_EQ(result, row.result);
        }
    }

    // Notifications of controls that do not keep them: by code and id.
    HWND hSlider = ::CreateWindowExA(0, TRACKBAR_CLASSA, "", WS_CHILD, 0, 90, 50, 20, parent.m_hWnd, (HMENU)103,
                                     nullptr, nullptr);
    // Like the slider, made directly through Windows with no control object attached, so only the
    // parent's map can answer for it.
    HWND hCombo = ::CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 120, 50, 80, parent.m_hWnd,
                                    (HMENU)104, nullptr, nullptr);
    // The fields are the sender's window, its id and the code. NM_CUSTOMDRAW is negative and
    // stored unsigned; the handler casts it back to int, which gives the "-12" in the log.
    NMHDR nm{ hSlider, 103, (UINT)NM_CUSTOMDRAW };
    NMHDR other{ hSlider, 103, (UINT)NM_CLICK };
    struct NotifyRow {
        const char* label;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* seen;
        LRESULT result;
    };
    // A handled WM_COMMAND returns 1 and an unhandled one 0. The rows with another code come from
    // the same controls, so they show that the id alone does not select a handler.
    const NotifyRow notifyRows[] = {
        { "notification with a handler", WM_NOTIFY, 103, (LPARAM)&nm, "parent notify -12", 7 },
        { "other notification code", WM_NOTIFY, 103, (LPARAM)&other, "", 0 },
        { "combo box selection", WM_COMMAND, MAKEWPARAM(104, CBN_SELCHANGE), (LPARAM)hCombo, "parent selchange", 1 },
        { "combo box, other code", WM_COMMAND, MAKEWPARAM(104, CBN_DROPDOWN), (LPARAM)hCombo, "", 0 },
    };
    for (const NotifyRow& row : notifyRows) {
        SCOPED_TRACE(row.label);
        g_seen.clear();
        // The message has to be sent before the log is read, since the handlers write the log
        // during the send.
        EXPECT_EQ(parent.SendMessage(row.message, row.wParam, row.lParam), row.result);
        EXPECT_EQ(Seen(), row.seen);
    }

    // A control that does not answer leaves the parent's default.
    CWnd plain;
    ASSERT_TRUE(plain.Create("STATIC", "p", WS_VISIBLE, CRect(0, 60, 50, 80), &parent, 102));
    LRESULT result = parent.SendMessage(WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)plain.m_hWnd);
    // The same message given straight to the default procedure supplies the expected brush, so the
    // test does not depend on the system's colours.
    EXPECT_EQ(result, ::DefWindowProcA(parent.m_hWnd, WM_CTLCOLORSTATIC, (WPARAM)hdc, (LPARAM)plain.m_hWnd));
    ::ReleaseDC(parent.m_hWnd, hdc);
    // Takes the child windows along, including the slider and the combo box, which no object here
    // would destroy.
    parent.DestroyWindow();
}

// Records the messages of its window in order, to check message maps.
class CMapped : public CWnd {
public:
    std::vector<std::string> log;
    // The base class's result is passed on, because -1 from this message would make Windows
    // abandon the creation.
    int OnCreate(LPCREATESTRUCT lpcs)
    {
        log.push_back("create");
        return CWnd::OnCreate(lpcs);
    }
    void OnSize(UINT, int cx, int cy) { log.push_back("size " + std::to_string(cx) + "x" + std::to_string(cy)); }
    void OnLButtonDown(UINT, CPoint point)
    {
        log.push_back("down " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    // The result of the handler is the result of the message, so the sender gets the sum: 40 + 2 =
    // 42.
    LRESULT OnUser(WPARAM w, LPARAM l) { return (LRESULT)(w + l); }
    void OnCommandRange(UINT nID) { log.push_back("range " + std::to_string(nID)); }
    // Logs before calling the base class, while the window still exists.
    void OnDestroy()
    {
        log.push_back("destroy");
        CWnd::OnDestroy();
    }
    DECLARE_MESSAGE_MAP()
};

// Each entry takes wParam and lParam apart into the arguments of its handler. Both ends of the
// command range belong to it, so 509 would match and 510 does not.
BEGIN_MESSAGE_MAP(CMapped, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
    ON_MESSAGE(WM_USER + 5, OnUser)
    ON_COMMAND_RANGE(500, 509, OnCommandRange)
END_MESSAGE_MAP()

TEST(MessageMaps, EntriesUnpackTheirArguments)
{
    TestApp();
    CMapped wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "m", WS_POPUP, 0, 0, 50, 40, nullptr, nullptr));
    // Creating the window has already logged its own messages, which do not belong to the rows.
    wnd.log.clear();
    struct Row {
        const char* label;
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        const char* logged;
        LRESULT result;
    };
    // The mouse position is packed as two 16-bit words and has to be widened with its sign: -5 is
    // stored as 0xFFFB and would otherwise arrive as 65531. Handled commands return 1, others 0.
    const Row rows[] = {
        { "size", WM_SIZE, SIZE_RESTORED, MAKELPARAM(30, 20), "size 30x20", 0 },
        { "negative mouse position", WM_LBUTTONDOWN, 0, MAKELPARAM(-5, 7), "down -5,7", 0 },
        { "any message", WM_USER + 5, 40, 2, "", 42 },
        { "command in the range", WM_COMMAND, 503, 0, "range 503", 1 },
        { "command outside", WM_COMMAND, 510, 0, "", 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        wnd.log.clear();
        EXPECT_EQ(wnd.SendMessage(row.message, row.wParam, row.lParam), row.result);
        // Only the last entry is compared. An empty log reads as an empty string, which is what
        // the rows without a logging handler expect.
        std::string logged = wnd.log.empty() ? "" : wnd.log.back();
        EXPECT_EQ(logged, row.logged);
    }
    wnd.DestroyWindow();
    // The log belongs to the object and not to the window, so it can still be read after the
    // window is gone.
    EXPECT_EQ(wnd.log.back(), "destroy");
}

TEST(RuntimeClasses, KindAndCreation)
{
    struct Row {
        CRuntimeClass* cls;
        CRuntimeClass* asked;
        bool kindOf;
    };
    // The relation holds for a direct base and for one further up, but not downwards: a base
    // object is not of the derived kind. Each class in the first column must be creatable, since
    // the loop makes an object of it.
    const Row rows[] = {
        { RUNTIME_CLASS(CDerivedThing), RUNTIME_CLASS(CBaseThing), true },
        { RUNTIME_CLASS(CDerivedThing), RUNTIME_CLASS(CObject), true },
        { RUNTIME_CLASS(CBaseThing), RUNTIME_CLASS(CDerivedThing), false },
        { RUNTIME_CLASS(CFrameWnd), RUNTIME_CLASS(CWnd), true },
        { RUNTIME_CLASS(CMDIChildWnd), RUNTIME_CLASS(CFrameWnd), true },
        { RUNTIME_CLASS(CWnd), RUNTIME_CLASS(CFrameWnd), false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.cls->m_lpszClassName) + " of " + row.asked->m_lpszClassName);
        CObject* object = row.cls->CreateObject();
        ASSERT_NE(object, nullptr);
        // The object has to report the class that made it and not one of its bases, even though it
        // is held through a CObject pointer.
        EXPECT_EQ(object->GetRuntimeClass(), row.cls);
        EXPECT_EQ(object->IsKindOf(row.asked) != FALSE, row.kindOf);
        // CreateObject hands the object over to the caller, so each row deletes its own.
        delete object;
    }
    EXPECT_EQ(RUNTIME_CLASS(CAbstractThing)->CreateObject(), nullptr);   // not creatable
    EXPECT_STREQ(RUNTIME_CLASS(CDerivedThing)->m_lpszClassName, "CDerivedThing");
}

} // namespace

namespace {

// A menu that draws and measures its owner-drawn items itself.
class CDrawingMenu : public CMenu {
public:
    std::vector<UINT> drawn;
    std::vector<UINT> measured;
    void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct) noexcept override { drawn.push_back(lpDrawItemStruct->itemID); }
    // Besides noting the id, it writes a size into the sender's structure. The test reads the
    // width of 80 back as proof that the answer arrived.
    void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct) noexcept override
    {
        measured.push_back(lpMeasureItemStruct->itemID);
        lpMeasureItemStruct->itemWidth = 80;
        lpMeasureItemStruct->itemHeight = 20;
    }
};

TEST(OwnerDrawnMenus, ItemsReachTheirMenusObject)
{
    TestApp();
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "menus", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));
    CMenu bar;
    ASSERT_TRUE(bar.CreateMenu());
    CDrawingMenu popup;
    ASSERT_TRUE(popup.CreatePopupMenu());
    ASSERT_TRUE(popup.AppendMenu(MF_OWNERDRAW, 700, (LPCTSTR)(ULONG_PTR)1));
    // The popup's object keeps its handle, so the menu can be found both from that handle and as a
    // submenu of the bar.
    ASSERT_TRUE(bar.AppendMenu(MF_POPUP, (UINT_PTR)popup.m_hMenu, "&Items"));
    // Puts the bar on the window, which the measuring step at the end depends on.
    ASSERT_TRUE(frame.SetMenu(&bar));
    HMENU hStranger = ::CreatePopupMenu();   // a menu no object holds

    HDC hdc = ::GetDC(frame.m_hWnd);
    struct Row {
        const char* label;
        HMENU hMenu;
        UINT itemID;
        // A running total, as the log is not cleared between rows. It stays at 1 after the second
        // row because the stranger's item must not reach the popup.
        size_t drawnAfter;
    };
    const Row rows[] = {
        { "item of the object's menu", popup.m_hMenu, 700, 1 },
        { "item of a menu without object", hStranger, 701, 1 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_MENU;
        dis.itemID = row.itemID;
        // The window field carries the menu's handle here, so the item id plays no part in finding
        // the object.
        dis.hwndItem = (HWND)row.hMenu;
        dis.hDC = hdc;
        frame.SendMessage(WM_DRAWITEM, 0, (LPARAM)&dis);
        EXPECT_EQ(popup.drawn.size(), row.drawnAfter);
    }
    EXPECT_EQ(popup.drawn.at(0), 700u);

    // Measuring names only the item: the window's menu bar is searched.
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_MENU;
    mis.itemID = 700;
    frame.SendMessage(WM_MEASUREITEM, 0, (LPARAM)&mis);
    // Exactly one call: the popup was never opened, so Windows has not measured the item on its
    // own account.
    ASSERT_EQ(popup.measured.size(), 1u);
    EXPECT_EQ(mis.itemWidth, 80u);

    ::ReleaseDC(frame.m_hWnd, hdc);
    ::SetMenu(frame.m_hWnd, nullptr);
    ::DestroyMenu(hStranger);
    // The bar was taken off the window first. Windows destroys a menu that is still assigned to a
    // window together with it, and this one belongs to the bar object.
    frame.DestroyWindow();
}

} // namespace
