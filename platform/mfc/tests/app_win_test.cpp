// The application: the recent-file list in the registry and the menu, the
// command line, and a thread's start and end.
#include "test_app_win.h"
#include "test_resource.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <string>
#include <thread>

namespace {

// "reg query" of the key, as (name, data) pairs in the order reg prints them.
std::vector<std::pair<std::string, std::string>> RegQuery(const std::string& key)
{
    // Stays empty when the pipe can't be opened or the key has no string values, so a missing key
    // fails the caller's comparison instead of ending the run.
    std::vector<std::pair<std::string, std::string>> values;
    std::string command = "reg query \"" + key + "\"";
    FILE* pipe = _popen(command.c_str(), "r");
    if (pipe == nullptr)
        return values;
    char line[1024];
    // A line longer than 1023 characters would arrive in pieces, which is far more than the short
    // paths stored here need.
    while (std::fgets(line, sizeof line, pipe) != nullptr) {
        std::string s(line);
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        // Lines without the type word, such as the key's own heading and blank lines, are skipped.
        // The name is what stands before the word and the data what follows its 6 letters.
        size_t type = s.find("REG_SZ");
        if (type == std::string::npos)
            continue;
        std::string name = s.substr(0, type);
        std::string data = s.substr(type + 6);
        // Text of blanks alone becomes empty: the first erase gets npos and removes everything,
        // then the second finds nothing, and npos + 1 is 0, which is a valid start for an empty
        // string.
        auto trim = [](std::string& t) {
            t.erase(0, t.find_first_not_of(" \t"));
            t.erase(t.find_last_not_of(" \t") + 1);
        };
        trim(name);
        trim(data);
        values.emplace_back(name, data);
    }
    _pclose(pipe);
    return values;
}

// Fills an 8-entry list with nine paths, names one of them again in other letter case, saves, and
// checks the registry from outside through RegQuery before a second list object reads it back.
TEST(RecentFiles, ListIsKeptInTheProfileAndReadBack)
{
    CTestApp& app = TestApp();
    app.SetRegistryKey("MfcTestKey");
    // A null entry name deletes the whole section, so values left by an earlier run can't get into
    // the list loaded next.
    app.WriteProfileString("Recent File List", nullptr, nullptr);
    app.LoadStdProfileSettings(8);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    // Each path goes to the front. After nine of them the list is p9 down to p2, and p1 has fallen
    // off the end because the list has 8 places.
    for (int i = 1; i <= 9; ++i) {
        char path[64];
        wsprintfA(path, "C:\\projects\\p%d.mor", i);
        app.AddToRecentFileList(path);
    }
    app.AddToRecentFileList("C:\\PROJECTS\\P5.MOR");   // already there: moves to the top
    app.SaveStdProfileSettings();

    auto values = RegQuery("HKCU\\Software\\MfcTestKey\\MfcTest\\Recent File List");
    const std::vector<std::pair<std::string, std::string>> expected = {
        { "File1", "C:\\PROJECTS\\P5.MOR" }, { "File2", "C:\\projects\\p9.mor" },
        { "File3", "C:\\projects\\p8.mor" }, { "File4", "C:\\projects\\p7.mor" },
        { "File5", "C:\\projects\\p6.mor" }, { "File6", "C:\\projects\\p4.mor" },
        { "File7", "C:\\projects\\p3.mor" }, { "File8", "C:\\projects\\p2.mor" },
    };
    // Compares names, data, order and count at once. P5 leaves its old place between p6 and p4, so
    // the entries before it move down by one while p4, p3 and p2 stay, and the new spelling
    // replaces the old one.
    EXPECT_EQ(values, expected);

    // A new list reads what is stored.
    CRecentFileList list(0, "Recent File List", "File%d", 8);
    list.ReadList();
    EXPECT_EQ(std::string(list[0]), "C:\\PROJECTS\\P5.MOR");
    EXPECT_EQ(std::string(list[7]), "C:\\projects\\p2.mor");
}

// Names are UTF-8: one in Latin-1 and Chinese letters is stored, read back
// and shown in the menu whole.
TEST(RecentFiles, NamesOutsideAsciiKeepTheirLetters)
{
    // The same clean start as in the test before: the section is deleted before the list is
    // loaded, so the one name added here is File1.
    CTestApp& app = TestApp();
    app.SetRegistryKey("MfcTestKey");
    app.WriteProfileString("Recent File List", nullptr, nullptr);
    app.LoadStdProfileSettings(8);
    ASSERT_NE(app.m_pRecentFileList, nullptr);
    // The same path twice, once as UTF-8 bytes and once as UTF-16. The bytes C3 A9 are U+00E9 and
    // E5 9B BE are U+56FE, so a conversion through the ANSI code page would show up as a
    // difference.
    const std::string name = "C:\\\xC3\xA9t\xC3\xA9\\\xE5\x9B\xBE 1.mor";
    const std::wstring wide = L"C:\\\u00E9t\u00E9\\\u56FE 1.mor";
    app.AddToRecentFileList(name.c_str());
    app.SaveStdProfileSettings();

    HKEY key = nullptr;
    // Read with the wide registry calls, so that the test sees the stored characters themselves
    // and not a second conversion that could hide a wrong first one.
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\MfcTestKey\\MfcTest\\Recent File List", 0, KEY_READ,
                              &key),
              ERROR_SUCCESS);
    wchar_t stored[64] = L"";
    // The size is in bytes, 128 for 64 wide characters. The array starts zeroed, so the shorter
    // string read into it stays terminated.
    DWORD size = sizeof stored;
    EXPECT_EQ(::RegQueryValueExW(key, L"File1", nullptr, nullptr, (LPBYTE)stored, &size), ERROR_SUCCESS);
    ::RegCloseKey(key);
    EXPECT_EQ(std::wstring(stored), wide);

    CRecentFileList list(0, "Recent File List", "File%d", 8);
    list.ReadList();
    EXPECT_EQ(std::string(list[0]), name);

    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    // Set up by hand the way a frame does when a popup opens: the menu, the position and id of the
    // item being updated, and the number of items.
    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndex = 0;
    state.m_nID = ID_FILE_MRU_FILE1;
    state.m_nIndexMax = 1;
    list.UpdateMenu(&state);
    wchar_t text[64] = L"";
    ::GetMenuStringW(hMenu, 0, text, 64, MF_BYPOSITION);
    // Entry 0 of a list that starts at 0 gets the number 1, with the ampersand making that digit
    // its access key.
    EXPECT_EQ(std::wstring(text), L"&1 " + wide);
    ::DestroyMenu(hMenu);
}

// Whole folders are replaced by dots until the path fits. In the second row, keeping "morphs\"
// would give 31 characters, so it goes too and 24 remain; the third row fits at exactly 30. A file
// name that is too long by itself, 32 characters in the fourth row, is shown whole without its
// folder. For a network path the server and share are kept.
TEST(RecentFiles, DisplayNamesAreCutToThirtyCharacters)
{
    struct Row {
        const char* path;
        const char* shown;
    };
    const Row rows[] = {
        { "C:\\a\\short.mor", "C:\\a\\short.mor" },
        { "C:\\projects\\2026\\december\\morphs\\face.mor", "C:\\projects\\...\\face.mor" },
        { "C:\\one\\two\\three\\four\\five\\six\\x.mor", "C:\\one\\...\\four\\five\\six\\x.mor" },
        { "C:\\folder\\a-file-name-that-is-long-too.mor", "a-file-name-that-is-long-too.mor" },
        { "\\\\server\\share\\deep\\deeper\\deepest\\f.mor", "\\\\server\\share\\...\\f.mor" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        CString shown = AfxAbbreviatePath(row.path, 30, TRUE);
        EXPECT_EQ(std::string(shown), row.shown);
        // The limit is 30, except where the file name alone is longer: the fourth row is allowed
        // its 32.
        EXPECT_LE(shown.GetLength(), 30 > (int)strlen(row.shown) ? 30 : (int)strlen(row.shown));
    }
}

// The placeholder item is first updated with an empty list and then with two entries, between two
// neighbours that have to keep their places around it.
TEST(RecentFiles, MenuPlaceholderShowsTheEntries)
{
    CTestApp& app = TestApp();
    CRecentFileList list(0, "Recent File List", "File%d", 8);
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_FILE_NEW, "&New");
    ::AppendMenuA(hMenu, MF_STRING, ID_FILE_MRU_FILE1, "Recent File");
    ::AppendMenuA(hMenu, MF_STRING, ID_APP_EXIT, "E&xit");

    CCmdUI state;
    state.m_hMenu = hMenu;
    state.m_nIndex = 1;
    state.m_nID = ID_FILE_MRU_FILE1;
    state.m_nIndexMax = 3;
    list.UpdateMenu(&state);   // empty list: the placeholder, disabled
    EXPECT_EQ(::GetMenuItemCount(hMenu), 3);
    EXPECT_TRUE(::GetMenuState(hMenu, 1, MF_BYPOSITION) & MF_GRAYED);

    list.Add("C:\\x\\a&b.mor");
    list.Add("C:\\x\\second.mor");
    // Position and id are set again so that the second update starts at the placeholder, whatever
    // the first one did to them.
    state.m_nIndex = 1;
    state.m_nID = ID_FILE_MRU_FILE1;
    list.UpdateMenu(&state);
    // The newest entry comes first. An ampersand in a file name is doubled, as a menu would
    // otherwise take it for an access key and not show it.
    const char* expected[] = { "&New", "&1 C:\\x\\second.mor", "&2 C:\\x\\a&&b.mor", "E&xit" };
    ASSERT_EQ(::GetMenuItemCount(hMenu), 4);
    for (int i = 0; i < 4; ++i) {
        char text[128] = "";
        ::GetMenuStringA(hMenu, (UINT)i, text, (int)sizeof text, MF_BYPOSITION);
        EXPECT_STREQ(text, expected[i]);
    }
    // The ids count up from ID_FILE_MRU_FILE1, so the second entry, at position 2 after "New", has
    // that id plus 1.
    EXPECT_EQ(::GetMenuItemID(hMenu, 2), (UINT)ID_FILE_MRU_FILE1 + 1);
    ::DestroyMenu(hMenu);
    (void)app;
}

// Feeds ParseParam as the command-line parser would. A file name turns FileNew into FileOpen, but
// leaves a command that was set before, FileNothing or the print flag's FilePrint, as it is.
TEST(CommandLine, ParametersSetTheShellCommandAndSplash)
{
    struct Row {
        const char* label;
        int presetCommand;
        std::vector<std::pair<const char*, BOOL>> params;   // text, is a flag
        int command;
        BOOL splash;
        const char* fileName;
    };
    const Row rows[] = {
        { "nothing", CCommandLineInfo::FileNew, { { "", TRUE } }, CCommandLineInfo::FileNew, TRUE, "" },
        { "a file", CCommandLineInfo::FileNew, { { "a.mor", FALSE } }, CCommandLineInfo::FileOpen, TRUE, "a.mor" },
        { "preset nothing, a file", CCommandLineInfo::FileNothing, { { "a.mor", FALSE } },
          CCommandLineInfo::FileNothing, TRUE, "a.mor" },
        { "embedded", CCommandLineInfo::FileNew, { { "Embedding", TRUE } }, CCommandLineInfo::FileNew, FALSE, "" },
        { "print", CCommandLineInfo::FileNew, { { "p", TRUE }, { "a.mor", FALSE } }, CCommandLineInfo::FilePrint,
          TRUE, "a.mor" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        CCommandLineInfo info;
        info.m_nShellCommand = row.presetCommand;
        // The last argument marks the final parameter, where the outcome is settled; "p" followed
        // by "a.mor" passes FALSE and then TRUE.
        for (size_t i = 0; i < row.params.size(); ++i)
            info.ParseParam(row.params[i].first, row.params[i].second, i + 1 == row.params.size());
        EXPECT_EQ(info.m_nShellCommand, row.command);
        EXPECT_EQ(info.m_bShowSplash, row.splash);
        EXPECT_EQ(std::string(info.m_strFileName), row.fileName);
    }
}

// A thread that records its stages.
class CStageThread : public CWinThread {
public:
    // What InitInstance returns. FALSE makes the thread skip Run and end through ExitInstance.
    BOOL init = TRUE;
    // Belongs to the test and is written from the thread without a lock, so the test reads it
    // while the thread is suspended or after it has finished.
    std::string* log;
    HANDLE hGone;
    explicit CStageThread(std::string* l, HANDLE gone) : log(l), hGone(gone) {}
    // Signals the event from the destructor, which lets a test see the deletion of an object it
    // may no longer touch.
    ~CStageThread() noexcept override { ::SetEvent(hGone); }
    BOOL InitInstance() noexcept override
    {
        *log += "init,";
        return init;
    }
    // Adds 1 to the exit code so that the two ways out differ: 41 after a run, 40 when the start
    // was refused and ExitInstance was called directly.
    int Run() noexcept override
    {
        *log += "run,";
        return ExitInstance() + 1;
    }
    int ExitInstance() noexcept override
    {
        *log += "exit,";
        return 40;
    }
};

// Runs the thread to its end three ways and checks the stages, the exit code and who deletes the
// object.
TEST(Threads, StartRunAndEnd)
{
    struct Row {
        const char* label;
        BOOL init;
        BOOL autoDelete;
        const char* stages;
        DWORD exitCode;
    };
    const Row rows[] = {
        { "runs", TRUE, FALSE, "init,run,exit,", 41 },
        { "refused start", FALSE, FALSE, "init,exit,", 40 },
        { "deletes itself", TRUE, TRUE, "init,run,exit,", 41 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        std::string log;
        // Manual reset and not signalled at first, so the event stays set once the destructor has
        // run and can be waited on more than once.
        HANDLE hGone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
        CStageThread* thread = new CStageThread(&log, hGone);
        thread->init = row.init;
        thread->m_bAutoDelete = row.autoDelete;
        // A tiny stack, as the morph worker asks for; the system raises it.
        HANDLE hThread = nullptr;
        ASSERT_TRUE(thread->CreateThread(0, 500));
        // With m_bAutoDelete set, the object may be gone as soon as CreateThread returns. Its
        // members are therefore used in this branch alone, and the exit code is checked for the
        // other rows.
        if (!row.autoDelete) {
            hThread = thread->m_hThread;
            ASSERT_EQ(::WaitForSingleObject(hThread, 10000), WAIT_OBJECT_0);
            DWORD code = 0;
            ::GetExitCodeThread(hThread, &code);
            EXPECT_EQ(code, row.exitCode);
            // The thread has ended but its object still exists: the event is unset until the
            // delete below.
            EXPECT_EQ(::WaitForSingleObject(hGone, 0), (DWORD)WAIT_TIMEOUT);
            delete thread;
        }
        // For the self-deleting row this is also the wait for the thread's work, which makes
        // reading the log below possible.
        EXPECT_EQ(::WaitForSingleObject(hGone, 10000), WAIT_OBJECT_0);
        EXPECT_EQ(log, row.stages);
        ::CloseHandle(hGone);
    }
}

TEST(Threads, SuspendedThreadRunsOnlyWhenResumed)
{
    std::string log;
    HANDLE hGone = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CStageThread* thread = new CStageThread(&log, hGone);
    thread->m_bAutoDelete = FALSE;
    ASSERT_TRUE(thread->CreateThread(CREATE_SUSPENDED));
    // The thread is suspended, so the wait has to run out, and the log is still empty after those
    // 100 milliseconds.
    EXPECT_EQ(::WaitForSingleObject(thread->m_hThread, 100), (DWORD)WAIT_TIMEOUT);
    EXPECT_EQ(log, "");
    thread->ResumeThread();
    EXPECT_EQ(::WaitForSingleObject(thread->m_hThread, 10000), WAIT_OBJECT_0);
    EXPECT_EQ(log, "init,run,exit,");
    delete thread;
    ::CloseHandle(hGone);
}

// The test application records each box and returns boxAnswer without showing anything. The second
// call passes a string id, whose text has to be loaded before it gets there.
TEST(MessageBoxes, AfxMessageBoxGoesThroughTheApplication)
{
    CTestApp& app = TestApp();
    app.boxes.clear();
    app.boxAnswer = IDNO;
    EXPECT_EQ(AfxMessageBox("Hello", MB_YESNO), IDNO);
    EXPECT_EQ(AfxMessageBox(AFX_IDP_PARSE_INT), IDNO);
    ASSERT_EQ(app.boxes.size(), 2u);
    EXPECT_EQ(app.boxes[0].text, "Hello");
    EXPECT_EQ(app.boxes[0].type, (UINT)MB_YESNO);
    EXPECT_EQ(app.boxes[1].text, "Please enter an integer.");
    // The application object is shared, so tests that run later find it answering OK.
    app.boxAnswer = IDOK;
}

// This process's visible message box, or null.
BOOL CALLBACK MatchOwnBox(HWND window, LPARAM param)
{
    // An EnumWindows callback. The class "#32770" is that of system dialogs, message boxes
    // included; returning FALSE ends the enumeration with the match stored through param.
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    wchar_t className[16] = L"";
    ::GetClassNameW(window, className, 16);
    if (process == ::GetCurrentProcessId() && ::IsWindowVisible(window) && std::wstring(className) == L"#32770") {
        *reinterpret_cast<HWND*>(param) = window;
        return FALSE;
    }
    return TRUE;
}

std::wstring WideText(HWND window)
{
    wchar_t text[512] = L"";
    ::GetWindowTextW(window, text, 512);
    return text;
}

// Reads the message box that comes up, as the user sees it (its caption and
// its text through the wide calls), and answers it with OK.
class BoxReader {
public:
    // Polls from a second thread because the call that shows the box blocks the test's own thread
    // until the box is answered. 400 rounds of 25 milliseconds give it about ten seconds.
    BoxReader()
        : thread([this] {
              for (int i = 0; i < 400 && !done; ++i) {
                  HWND box = nullptr;
                  ::EnumWindows(MatchOwnBox, reinterpret_cast<LPARAM>(&box));
                  // 0xFFFF is the id of the static control that holds a message box's text. Until
                  // that control exists the loop goes round again.
                  HWND text = box != nullptr ? ::GetDlgItem(box, 0xFFFF) : nullptr;
                  if (text != nullptr) {
                      // Both texts are copied before OK is posted, since the windows are gone soon
                      // after it.
                      caption = WideText(box);
                      message = WideText(text);
                      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
                      return;
                  }
                  ::Sleep(25);
              }
          })
    {
    }
    // Destroying a std::thread that is still joinable ends the program, so a test that leaves
    // early has to join here.
    ~BoxReader() { Join(); }
    void Join()
    {
        // Ends the polling when no box came. A second call, from the destructor, finds nothing
        // left to join.
        done = true;
        if (thread.joinable())
            thread.join();
    }
    std::wstring caption, message;

private:
    // Declared before the thread, as caption and message are: members are initialised in this
    // order, and the thread uses all three as soon as it starts.
    std::atomic<bool> done{false};
    std::thread thread;
};

// The first two rows name CWinApp::DoMessageBox explicitly, which bypasses the test application's
// recording version and brings up a real box. "caf\xE9" is not valid UTF-8, as E9 would need two
// more bytes after it, so it has to be read in the code page instead.
TEST(MessageBoxes, TextsOutsideTheCodePageShowWhole)
{
    CTestApp& app = TestApp();
    CWnd noOwner;
    const struct {
        const char* label;
        int (*show)(CTestApp& app, CWnd& wnd, const char* text);
        const char* text;
        const wchar_t* caption;
        const wchar_t* shown;
    } rows[] = {
        {"the application's box", [](CTestApp& a, CWnd&, const char* t) { return a.CWinApp::DoMessageBox(t, MB_OK, 0); },
         "Cannot open C:\\.hidden\\\xC3\x89t\xC3\xA9\\\xE5\x9B\xBE.mor", L"MfcTest",
         L"Cannot open C:\\.hidden\\\u00C9t\u00E9\\\u56FE.mor"},
        {"a text in the code page", [](CTestApp& a, CWnd&, const char* t) { return a.CWinApp::DoMessageBox(t, MB_OK, 0); },
         "caf\xE9", L"MfcTest", L"caf\u00E9"},
        {"a window's box with its caption",
         [](CTestApp&, CWnd& w, const char* t) { return w.MessageBox(t, "\xE5\x9B\xBE caf\xC3\xA9", MB_OK); },
         "\xC3\xA9t\xC3\xA9 \xE5\x9B\xBE", L"\u56FE caf\u00E9", L"\u00E9t\u00E9 \u56FE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        // Has to exist before the box is shown, because show returns only after the reader has
        // answered.
        BoxReader reader;
        EXPECT_EQ(row.show(app, noOwner, row.text), IDOK);
        // After the join the reader's strings can be read without a race.
        reader.Join();
        EXPECT_EQ(reader.caption, row.caption);
        EXPECT_EQ(reader.message, row.shown);
    }
}

} // namespace
