// The link label on a real static control: hover colours and underline, the
// fonts of the underline modes, and opening a link through the browser's
// open command when nothing handles the link itself.
#include "controls/link_label_win.h"

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The id goes in as the child window's menu handle and comes back in the low word of WM_COMMAND,
// so the clicks the tests send to the host name the same control that SetUp created.
constexpr UINT kLabelId = 1301;

// Records a failed open instead of letting the base class report it, and opens up two protected
// members so that the tests can read the hover state and the tool tip.
class TestLinkLabel : public CLinkLabel {
public:
    // -1 means that nothing was reported. It lies outside 0 to 32, the range in which the shell
    // returns its errors, so even an error code of 0 can be told from silence.
    INT_PTR failure = -1;
    using CLinkLabel::overLink;
    using CLinkLabel::toolTip;

protected:
    void ReportOpenFailure(INT_PTR code) noexcept override { failure = code; }
};

std::string ExeFolder()
{
    char path[MAX_PATH] = "";
    ::GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string folder(path);
    // The trailing backslash is kept, so callers append a bare file name. If the path held no
    // backslash, npos + 1 would wrap to 0 and the folder would be empty.
    return folder.substr(0, folder.find_last_of('\\') + 1);
}

// Runs the thread's messages for a while, so that timers and posted messages reach the label.
// Leave depends on this, since it moves the pointer but sends the label nothing itself.
void PumpFor(DWORD milliseconds)
{
    const DWORD start = ::GetTickCount();
    // The unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // still gives 32.
    while (::GetTickCount() - start < milliseconds) {
        MSG msg;
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
        ::Sleep(10);
    }
}

// The default value of a key under HKEY_CLASSES_ROOT, put back at the end.
class ClassesValue {
public:
    explicit ClassesValue(const char* keyName) : key(keyName)
    {
        char buffer[512] = "";
        // Goes in as the buffer's capacity in bytes and comes back as the length of the value.
        LONG size = sizeof buffer;
        hadValue = ::RegQueryValueA(HKEY_CLASSES_ROOT, keyName, buffer, &size) == ERROR_SUCCESS;
        oldValue = buffer;
    }
    ~ClassesValue()
    {
        // A key whose value could not be read is not written to, so this destructor does not bring
        // back the test's own class after RegDeleteTreeA has removed it.
        if (hadValue)
            Set(oldValue);
    }
    void Set(const std::string& value) const
    {
        ::RegSetValueA(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), DWORD(value.size()));
    }

private:
    std::string key, oldValue;
    bool hadValue = false;
};

// One host window serves the whole suite, while each test gets a fresh static control and label.
// The host is needed because colour requests and clicks go to a control's parent, and MFC reflects
// them from there to the label.
class LinkLabelTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        host = new CWnd;
        host->CreateEx(0, AfxRegisterWndClass(0, nullptr, (HBRUSH)(COLOR_BTNFACE + 1)), "links",
                       WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 340, 40, 300, 200, nullptr, nullptr);
    }
    static void TearDownTestSuite()
    {
        // The CWnd destructor also destroys the window that is still attached to it.
        delete host;
        host = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(host->m_hWnd, nullptr);
        // The control is made much larger than its text needs, 250 by 40, so that a test can see
        // it shrink. It is created without SS_NOTIFY, which the label has to add.
        HWND label = ::CreateWindowExA(0, "STATIC", "suitenoscheme:page", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10,
                                       250, 40, host->m_hWnd, HMENU(UINT_PTR(kLabelId)), nullptr, nullptr);
        ASSERT_NE(label, nullptr);
        ::SendMessageA(label, WM_SETFONT, WPARAM(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        // Text and font are already in place here, because the label takes its link from the text
        // and fits its size while it is being subclassed.
        ASSERT_TRUE(link.SubclassWindow(label));
    }
    void TearDown() override
    {
        link.DestroyWindow();
        // MFC normally frees its temporary window objects in the idle loop, which these tests do
        // not run.
        CWnd::DeleteTempMap();
    }
    // The colour the label asks its parent to draw in.
    COLORREF TextColour()
    {
        HDC dc = ::CreateCompatibleDC(nullptr);
        // The request goes to the host, not to the label, as a real static control would send it.
        // The answer is read back from the text colour left in the memory DC.
        host->SendMessage(WM_CTLCOLORSTATIC, WPARAM(dc), LPARAM(link.m_hWnd));
        const COLORREF colour = ::GetTextColor(dc);
        ::DeleteDC(dc);
        return colour;
    }
    bool Underlined() const
    {
        // Zeroed first, so a failed GetObjectA reads as not underlined.
        LOGFONTA font{};
        ::GetObjectA(HFONT(link.SendMessage(WM_GETFONT)), sizeof font, &font);
        return font.lfUnderline != 0;
    }
    void Enter()
    {
        // The pointer is really moved as well as the message sent, so the system's pointer
        // position agrees with the message.
        CRect screen;
        link.GetWindowRect(&screen);
        ::SetCursorPos(screen.left + 3, screen.top + 3);
        link.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(3, 3));
    }
    void Leave()
    {
        ::SetCursorPos(5, 5);
        PumpFor(300);
    }

    // Clicks the label with nothing handling its link but the web page
    // command, the recorder, and reads the command line it got.
    void OpenThroughTheWebPageCommand(const std::string& expectedLink);

    static CWnd* host;
    TestLinkLabel link;
};

CWnd* LinkLabelTest::host = nullptr;

TEST_F(LinkLabelTest, SubclassingTakesTheTextAndFitsIt)
{
    EXPECT_STREQ(link.GetUrl(), "suitenoscheme:page");
    // Without SS_NOTIFY a static control sends its parent no STN_CLICKED.
    EXPECT_TRUE(link.GetStyle() & SS_NOTIFY);
    EXPECT_EQ(link.GetUnderlineMode(), -1);
    EXPECT_FALSE(Underlined());
    CRect client;
    link.GetClientRect(&client);
    EXPECT_LT(client.Width(), 250) << "sized to its text";
    EXPECT_GT(client.Width(), 20);
    EXPECT_LT(client.Height(), 40);
    ASSERT_NE(link.toolTip.m_hWnd, nullptr);
    EXPECT_EQ(link.toolTip.GetToolCount(), 1);
    char text[64] = "";
    TTTOOLINFOA info{};
    info.cbSize = sizeof info;
    info.hwnd = link.m_hWnd;
    // The tip finds a tool by its window and id together, so both must match what the label
    // registered.
    info.uId = 1;
    info.lpszText = text;
    link.toolTip.SendMessage(TTM_GETTEXTA, sizeof text, LPARAM(&info));
    EXPECT_STREQ(text, "suitenoscheme:page") << "the tip shows the link";
}

TEST_F(LinkLabelTest, HoverColourAndUnderlineComeAndGo)
{
    // A COLORREF is 0x00BBGGRR: 0x00EE0000 is a blue, and 0x000000FF, expected under the pointer,
    // is pure red.
    EXPECT_EQ(TextColour(), COLORREF(0x00EE0000));
    Enter();
    EXPECT_EQ(TextColour(), COLORREF(0x000000FF));
    EXPECT_TRUE(Underlined());
    Leave();
    EXPECT_FALSE(link.overLink);
    EXPECT_EQ(TextColour(), COLORREF(0x00EE0000));
    EXPECT_FALSE(Underlined());
}

TEST_F(LinkLabelTest, AlwaysUnderlinedStaysUnderlined)
{
    link.SetUnderlineMode(1);
    EXPECT_TRUE(Underlined());
    Enter();
    Leave();
    EXPECT_TRUE(Underlined());
    link.SetUnderlineMode(0);
    EXPECT_FALSE(Underlined()) << "mode 0 has its plain font";
}

TEST_F(LinkLabelTest, UnhandledLinkOpensWithTheWebPageCommand)
{
    struct Row {
        const char* label;
        const char* link;
    };
    // The row with the null link must come first: it relies on the link taken from the label's
    // text, which SetUrl replaces in the second row.
    const Row rows[] = {
        { "ASCII", nullptr },   // the label's own text
        { "Latin-1 and Chinese", "suitenoscheme:\xc3\xa9t\xc3\xa9/\xe5\x9b\xbe" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.link != nullptr)
            link.SetUrl(row.link);
        OpenThroughTheWebPageCommand(row.link != nullptr ? row.link : "suitenoscheme:page");
    }
}

// Points .htm at a class of the test's own whose open command is the recorder, clicks the label,
// then waits for the recorder's file. The old record is deleted first, so a file found later comes
// from this click.
void LinkLabelTest::OpenThroughTheWebPageCommand(const std::string& expectedLink)
{
    const std::string recorder = ExeFolder() + "link_recorder.exe";
    const std::string record = recorder + ".txt";
    ::DeleteFileA(record.c_str());
    ClassesValue htm(".htm");
    htm.Set("SuiteLinkTest.Page");
    ClassesValue command("SuiteLinkTest.Page\\shell\\open\\command");
    command.Set("\"" + recorder + "\" \"%1\"");

    host->SendMessage(WM_COMMAND, MAKEWPARAM(kLabelId, STN_CLICKED), LPARAM(link.m_hWnd));
    EXPECT_EQ(link.failure, -1) << "reported a failure";
    EXPECT_TRUE(link.IsVisited());
    EXPECT_EQ(TextColour(), COLORREF(0x008B1A55));

    std::string line;
    // The recorder is a separate process, so its file is polled for up to 100 times 50 ms, about 5
    // seconds. It is renamed into place when complete, so the first text read is the whole line.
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
    // The whole command line is compared, including the two spaces before the link. Both sides are
    // UTF-8, which is what lets the accented and Chinese characters match byte for byte.
    EXPECT_EQ(line, "\"" + recorder + "\"  \"" + expectedLink + "\"");
    ::RegDeleteTreeA(HKEY_CLASSES_ROOT, "SuiteLinkTest.Page");
}

TEST_F(LinkLabelTest, LinkWithNoWayToOpenIsReported)
{
    ClassesValue htm(".htm");
    // This class has no open command, so the fallback through the web page type fails too.
    htm.Set("SuiteLinkTest.Missing");
    host->SendMessage(WM_COMMAND, MAKEWPARAM(kLabelId, STN_CLICKED), LPARAM(link.m_hWnd));
    // The lower bound proves that a report was made, as failure starts at -1. Shell results above
    // 32 would mean success.
    EXPECT_GE(link.failure, 0);
    EXPECT_LE(link.failure, 32);
    EXPECT_FALSE(link.IsVisited());
}

}  // namespace
