// CWnd: handle maps, creation of any window class, subclassing.
#include "mfc/mfc_win.h"

#include <gtest/gtest.h>

namespace {

// Records the messages its window got, in order.
class CRecordingWnd : public CWnd {
public:
    // Holds the messages sent during creation too, because the object is attached before CreateEx
    // returns. Tests search it for one message and don't compare the whole sequence, which the
    // system decides.
    std::vector<UINT> seen;
    int preSubclassCalls = 0;
    void PreSubclassWindow() noexcept override { ++preSubclassCalls; }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override
    {
        // Recorded before the base call, so messages sent from inside that call land after the one
        // that caused them. Passing everything on keeps the window's normal behaviour under test.
        seen.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(WindowMap, CreateAttachesPermanentObjectForAnyClass)
{
    struct Row {
        const char* label;
        const char* className;
    };
    // A null class name leaves the choice to CreateEx. The system controls bring their own window
    // procedure, and must still end up attached to the object exactly as the framework's own
    // classes do.
    const Row rows[] = {
        { "default class", nullptr },
        { "system static", "STATIC" },
        { "system button", "BUTTON" },
        { "registered class", AfxRegisterWndClass(CS_DBLCLKS) },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CRecordingWnd wnd;
        ASSERT_TRUE(wnd.CreateEx(0, row.className, "x", WS_POPUP, 0, 0, 50, 20, nullptr, nullptr));
        // The permanent lookup must find the object itself, and FromHandle must return that same
        // pointer instead of making a temporary object for a handle that already has one.
        EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
        EXPECT_EQ(CWnd::FromHandle(wnd.m_hWnd), &wnd);
        EXPECT_EQ(wnd.preSubclassCalls, 1);
        // WM_NCCREATE and WM_CREATE already came through the object.
        EXPECT_NE(std::find(wnd.seen.begin(), wnd.seen.end(), (UINT)WM_CREATE), wnd.seen.end());
        // Copied before the destruction, since m_hWnd is null afterwards and the old value is
        // needed to show that its map entry is gone.
        HWND hWnd = wnd.m_hWnd;
        EXPECT_TRUE(wnd.DestroyWindow());
        EXPECT_EQ(wnd.m_hWnd, nullptr);
        EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    }
}

TEST(WindowMap, TemporaryObjectsLiveUntilTheMapIsCleared)
{
    // Made by the system call directly, so no permanent object stands behind the handle and
    // FromHandle has to make a temporary one.
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "t", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hWnd, nullptr);
    CWnd* temp = CWnd::FromHandle(hWnd);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hWnd), nullptr);
    // A second lookup gives the same temporary object. After DeleteTempMap the pointer in temp
    // must not be used again.
    EXPECT_EQ(CWnd::FromHandle(hWnd), temp);
    CWnd::DeleteTempMap();
    ::DestroyWindow(hWnd);   // still alive: the temporary object never owned it
}

TEST(WindowMap, SubclassDlgItemTakesTheControlOfItsParent)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "p", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    HWND hEdit = ::CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 50, 20, parent.m_hWnd, (HMENU)42, nullptr, nullptr);
    CRecordingWnd edit;
    // The only child has id 42, so asking for 43 fails. The failure must come before
    // PreSubclassWindow is called and leave the object free for the second try.
    EXPECT_FALSE(edit.SubclassDlgItem(43, &parent));   // no such control
    EXPECT_EQ(edit.preSubclassCalls, 0);
    ASSERT_TRUE(edit.SubclassDlgItem(42, &parent));
    EXPECT_EQ(edit.m_hWnd, hEdit);
    EXPECT_EQ(edit.preSubclassCalls, 1);
    CRecordingWnd twice;
    // The handle already belongs to edit, so a second permanent object is refused and the map
    // stays one to one.
    EXPECT_FALSE(twice.SubclassWindow(hEdit));   // one object per window
    parent.DestroyWindow();
    // Destroying the parent destroys the child as well, and its object must have let go of the
    // handle by then, without a call on edit itself.
    EXPECT_EQ(edit.m_hWnd, nullptr);
}

// Reads the message being handled, as the link label does with its cursor position.
class CMessageReader : public CWnd {
public:
    MSG seen{};
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) noexcept override
    {
        // The copy is taken while the message is being handled; after SendMessage returns, the
        // current message is no longer this one.
        if (message == WM_USER + 1)
            seen = *GetCurrentMessage();
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(WindowMap, CurrentMessageIsTheOneBeingHandled)
{
    CMessageReader wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "r", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Sent directly, with no message loop to fill in a MSG, so the framework has to build the
    // record from the call's own arguments.
    wnd.SendMessage(WM_USER + 1, 12, 34);
    EXPECT_EQ(wnd.seen.hwnd, wnd.m_hWnd);
    EXPECT_EQ(wnd.seen.message, (UINT)WM_USER + 1);
    EXPECT_EQ(wnd.seen.wParam, 12u);
    EXPECT_EQ(wnd.seen.lParam, 34);
    DWORD pos = ::GetMessagePos();
    // The cast keeps the sign: on a monitor left of the primary one a low word of 0xFFF6 means x =
    // -10, not 65526.
    EXPECT_EQ(wnd.seen.pt.x, (short)LOWORD(pos));
    wnd.DestroyWindow();
}

TEST(WindowMap, SubclassedControlKeepsItsBehaviourAfterDetach)
{
    HWND hWnd = ::CreateWindowExA(0, "STATIC", "before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    CRecordingWnd wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hWnd));
    EXPECT_EQ(wnd.preSubclassCalls, 1);
    ::SetWindowTextA(hWnd, "after");
    char text[16] = "";
    ::GetWindowTextA(hWnd, text, (int)sizeof text);
    EXPECT_STREQ(text, "after");
    // The text read back shows that the control's own procedure still ran; this shows that the
    // message passed through the object on its way there.
    EXPECT_NE(std::find(wnd.seen.begin(), wnd.seen.end(), (UINT)WM_SETTEXT), wnd.seen.end());
    // Only the link is cut here. The window lives on with its former procedure, which must store
    // the next text without the object, so the test destroys the handle itself.
    EXPECT_EQ(wnd.UnsubclassWindow(), hWnd);
    ::SetWindowTextA(hWnd, "again");
    ::GetWindowTextA(hWnd, text, (int)sizeof text);
    EXPECT_STREQ(text, "again");
    ::DestroyWindow(hWnd);
}

} // namespace

// The chart-like classes of the second DLL.
#include "chart_dll/test_chart_win.h"

namespace {

class CChartParent : public CWnd {
public:
    // Raised only through the message map, so a count of 1 proves that the chart's notification
    // reached this parent object once.
    int curveChanges = 0;
    LRESULT OnCurveChanged(WPARAM, LPARAM)
    {
        ++curveChanges;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CChartParent, CWnd)
    ON_MESSAGE(WM_USER + 11, OnCurveChanged)
END_MESSAGE_MAP()

TEST(WindowMap, ClassAndObjectsOfAnotherModuleShareOneHandleMap)
{
    // Must come first: both Create calls below name this class and fail while it is unregistered.
    ASSERT_TRUE(RegisterTestChartClass());
    CChartParent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_OVERLAPPEDWINDOW, 0, 0, 300, 200, nullptr, nullptr));

    // The DLL's class made by this module, and by the DLL's own object type.
    CWnd plain;
    ASSERT_TRUE(plain.Create("MfcTestChart", "", WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 50), &parent, 1000));
    CTestChart chart;
    ASSERT_TRUE(chart.Create("MfcTestChart", "", WS_CHILD | WS_VISIBLE, CRect(0, 60, 100, 110), &parent, 1001));

    struct Row {
        const char* label;
        CWnd* wnd;
        UINT message;
        LRESULT result;
    };
    // The same message gives different answers by object: the class procedure returns 77 behind
    // either one, while the second message gets 1035 from the map of chart and 0 from plain, which
    // has no entry for it.
    const Row rows[] = {
        { "class procedure behind a plain object", &plain, WM_TEST_CLASS_PROC, 77 },
        { "class procedure behind the DLL's object", &chart, WM_TEST_CLASS_PROC, 77 },
        { "the DLL object's own map", &chart, WM_TEST_OBJECT_MAP, 1035 },
        { "no map entry in a plain object", &plain, WM_TEST_OBJECT_MAP, 0 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(row.wnd->SendMessage(row.message), row.result);
        EXPECT_EQ(TestChartLookUp(row.wnd->m_hWnd), row.wnd);   // the DLL sees the same object
        EXPECT_EQ(CWnd::FromHandlePermanent(row.wnd->m_hWnd), row.wnd);
    }
    chart.NotifyParent();
    EXPECT_EQ(parent.curveChanges, 1);
    EXPECT_EQ(chart.GetDlgCtrlID(), 1001);
    EXPECT_EQ(chart.GetParent(), &parent);
    parent.DestroyWindow();
    EXPECT_EQ(chart.m_hWnd, nullptr);   // the children went with their parent
}

} // namespace
