// The view bar hosting a form view in a frame made as the main frame makes
// it, and the bars' sizes kept in the application profile, read back and
// written with the system's own registry tool.
#include "bar_harness_win.h"

#include "bar_test_ids.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class ViewBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        BarsApp();
        SetDragFullWindows(true);
        SetGradientCaptions(true);
    }
    void TearDown() override
    {
        DestroyFrame(frame);
        frame = nullptr;
    }
    HarnessFrame* frame = nullptr;
};

TestFormView* HostedView(TestViewBar& bar)
{
    if (bar.viewFrame == nullptr || bar.viewFrame->m_hWnd == nullptr)
        return nullptr;
    HWND pane = ::GetDlgItem(bar.viewFrame->m_hWnd, AFX_IDW_PANE_FIRST);
    return DYNAMIC_DOWNCAST(TestFormView, CWnd::FromHandlePermanent(pane));
}

TEST_F(ViewBarTest, HostsTheFormViewWhichGetsItsInitialUpdateAndFillsTheBar)
{
    TestFormView::initialUpdates = 0;
    frame = MakeFrame({ { BarSetup::View, AFX_IDW_DOCKBAR_BOTTOM, {}, "Advance Control Bar" } });
    ASSERT_NE(frame, nullptr);
    TestViewBar& bar = frame->Bar<TestViewBar>(0);
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CViewBar)));
    EXPECT_TRUE(bar.IsKindOf(RUNTIME_CLASS(CResizableBarCF)));
    EXPECT_EQ(bar.GetDlgCtrlID(), 0xE821);
    EXPECT_EQ(bar.GetStyle() & (WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN), (DWORD)(WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN));
    EXPECT_EQ(bar.GetParent()->GetDlgCtrlID(), AFX_IDW_DOCKBAR_BOTTOM);
    // The frame's creation gave the view its initial update, once.
    EXPECT_EQ(TestFormView::initialUpdates, 1);
    ASSERT_NE(bar.viewFrame, nullptr);
    EXPECT_EQ(bar.viewFrame->GetParent(), &bar);
    EXPECT_TRUE(bar.viewFrame->GetStyle() & WS_CLIPCHILDREN);
    TestFormView* view = HostedView(bar);
    ASSERT_NE(view, nullptr);
    EXPECT_NE(view->GetDlgItem(IDC_BAR_TEST_EDIT), nullptr);
    // Without a context of its own the view's frame is the thread's main window (none here).
    EXPECT_EQ(bar.createContext.m_pNewViewClass, RUNTIME_CLASS(TestFormView));
    EXPECT_EQ(bar.createContext.m_pCurrentFrame, nullptr);

    // The frame fills the bar's client area and the view fills the frame, also after a resize.
    for (int dy : { 0, -40, 25 }) {
        SCOPED_TRACE(dy);
        if (dy != 0)
            DragEdge(bar, HTTOP, CSize(0, dy));
        CRect client = ClientScreenRect(bar);
        EXPECT_EQ(ScreenRect(*bar.viewFrame), client);
        EXPECT_EQ(ScreenRect(*view), ClientScreenRect(*bar.viewFrame));
        EXPECT_FALSE(client.IsRectEmpty());
    }
    EXPECT_EQ(ScreenRect(bar).Height(), 200 + 40 - 25);
}

TEST_F(ViewBarTest, CaptionIsActiveWhileTheFocusIsInTheView)
{
    frame = MakeFrame({ { BarSetup::View, AFX_IDW_DOCKBAR_BOTTOM, {}, "Advance Control Bar" } });
    ASSERT_NE(frame, nullptr);
    TestViewBar& bar = frame->Bar<TestViewBar>(0);
    TestFormView* view = HostedView(bar);
    ASSERT_NE(view, nullptr);
    CWnd* edit = view->GetDlgItem(IDC_BAR_TEST_EDIT);
    ASSERT_NE(edit, nullptr);
    frame->SetActiveWindow();
    edit->SetFocus();
    ASSERT_EQ(CWnd::GetFocus(), edit);
    Pump();
    EXPECT_TRUE(bar.active);
    frame->SetFocus();
    Pump();
    EXPECT_FALSE(bar.active);
}

TEST_F(ViewBarTest, ContextFallsBackToTheMainWindow)
{
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 100 }, "Main" } });
    ASSERT_NE(frame, nullptr);
    CWinThread* thread = AfxGetThread();
    ASSERT_NE(thread, nullptr);
    thread->m_pMainWnd = frame;
    TestViewBar bar;
    // Also when the bar cannot be made: no parent.
    EXPECT_FALSE(bar.CreateWithView(nullptr, RUNTIME_CLASS(TestFormView), nullptr, "No parent", 0x50002800, 0xE821));
    EXPECT_EQ(bar.createContext.m_pCurrentFrame, frame);
    // A given context is copied as it is.
    CCreateContext context;
    context.m_pCurrentFrame = nullptr;
    TestViewBar other;
    EXPECT_FALSE(other.CreateWithView(nullptr, RUNTIME_CLASS(TestFormView), &context, "No parent", 0x50002800, 0xE821));
    EXPECT_EQ(other.createContext.m_pCurrentFrame, nullptr);
    EXPECT_EQ(other.createContext.m_pNewViewClass, RUNTIME_CLASS(TestFormView));
    thread->m_pMainWnd = nullptr;
    // Both go without windows, their unused frames with them.
}

// ---- the profile ----

// "reg query" of a key: each REG_DWORD value by name.
std::map<std::string, unsigned long> RegQueryDwords(const std::string& key)
{
    std::map<std::string, unsigned long> values;
    std::string command = "reg query \"" + key + "\"";
    FILE* pipe = _popen(command.c_str(), "r");
    if (pipe == nullptr)
        return values;
    char line[1024];
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string s(line);
        size_t type = s.find("REG_DWORD");
        if (type == std::string::npos)
            continue;
        std::string name = s.substr(0, type);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        values[name] = std::strtoul(s.c_str() + type + 9, nullptr, 0);
    }
    _pclose(pipe);
    return values;
}

int RegAddDword(const std::string& key, const std::string& name, unsigned long value)
{
    char data[16];
    std::snprintf(data, sizeof data, "0x%08lx", value);
    std::string command = "reg add \"" + key + "\" /v " + name + " /t REG_DWORD /d " + data + " /f >NUL";
    return std::system(command.c_str());
}

TEST_F(ViewBarTest, SizeStateGoesToTheProfileAndComesBackAtLeastTheMinimum)
{
    BarsApp().SetRegistryKey("WarpwrightBarTests");
    frame = MakeFrame({ { BarSetup::Caption, AFX_IDW_DOCKBAR_TOP, { 200, 100 }, "Kept" } });
    ASSERT_NE(frame, nullptr);
    CaptionBar& bar = frame->Caption(0);
    bar.sizeHorz = CSize(300, 111);
    bar.sizeVert = CSize(122, 333);
    bar.sizeFloat = CSize(144, 155);
    bar.SaveSizeState("Layout");
    const std::string key = "HKCU\\Software\\WarpwrightBarTests\\BarsTest\\Layout-RBar-" +
                            std::to_string(bar.GetDlgCtrlID());
    const std::map<std::string, unsigned long> saved = {
        { "sizeFloatCX", 144 }, { "sizeFloatCY", 155 }, { "sizeHorzCX", 300 },
        { "sizeHorzCY", 111 },  { "sizeVertCX", 122 },  { "sizeVertCY", 333 },
    };
    EXPECT_EQ(RegQueryDwords(key), saved);

    // Written by the registry tool: a width below the minimum, a negative
    // height; the rest as saved.
    ASSERT_EQ(RegAddDword(key, "sizeHorzCX", 10), 0);
    ASSERT_EQ(RegAddDword(key, "sizeFloatCY", 0xFFFFFFFBul), 0);   // -5
    ASSERT_EQ(RegAddDword(key, "sizeVertCY", 400), 0);
    bar.sizeHorz = bar.sizeVert = bar.sizeFloat = CSize(50, 50);
    bar.LoadSizeState("Layout");
    EXPECT_EQ(bar.sizeHorz, CSize(33, 111));
    EXPECT_EQ(bar.sizeVert, CSize(122, 400));
    EXPECT_EQ(bar.sizeFloat, CSize(144, 32));

    // A section that is not there leaves the sizes alone.
    bar.LoadSizeState("Nothing");
    EXPECT_EQ(bar.sizeHorz, CSize(33, 111));
}

} // namespace
