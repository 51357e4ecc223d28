// Keys pressed as the keyboard presses them, through the system's input
// queue into the focused window: typed into the address box they edit its
// text and leave the files alone; F1 in the editor opens the help file
// beside the program. The test runs alone: it needs the foreground.
#include "main_window_test_support_win.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "window/frm_editor_win.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/clipboard_win.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// One start for the whole program: under Wine, keys from the input queue
// stop reaching the windows of a second start in the same process.
class MainKeys : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = MakePictureFolder("keys\\typed in", 6);
        TfrmMain::FolderArgument = [] { return folder; };
        WriteIni("[Startup]\r\nShowTips=0\r\n");
        StartPictarine();
    }
    static void TearDownTestSuite()
    {
        StopPictarine();
        TfrmMain::FolderArgument = [] { return std::string(); };
        RemoveIni();
    }
    void SetUp() override
    {
        ASSERT_NE(frmMain, nullptr);
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
    }
    void TearDown() override
    {
        Application->OnException = nullptr;
        TfrmEditor::OpenWithShell = {};
    }
    // Window above every other on the shared screen and in the foreground,
    // where the keys go.
    static void ToFront(TForm* Form)
    {
        SetWindowPos(Form->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        SetForegroundWindow(Form->Handle());
        Pump();
    }
    // Lets the keys come through the queue and be handled.
    static void Settle() { PumpUntil([] { return false; }, 300); }
    static std::string folder;
    std::vector<std::string> messages;
};
std::string MainKeys::folder;

TEST_F(MainKeys, TypedInTheAddressBoxTheFileKeysEditItsText)
{
    const std::string other = MakePictureFolder("keys\\pasted folder", 2);
    TfrmMain& f = *frmMain;
    TThumbnail& t = *f.Thumbnail();
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished(); }));
    ASSERT_EQ(t.Count(), 6);
    std::vector<std::string> pasted, recycled;
    t.SetShellFileOps({[&](HWND, const std::vector<std::string>& files, const std::string&) {
                           pasted = files;
                           return true;
                       },
                       [&](HWND, const std::vector<std::string>& files) {
                           recycled = files;
                           return true;
                       }});
    t.First();
    t.Next();
    t.Next();
    ASSERT_EQ(t.CurrentIndex(), 2);
    auto selectedCount = [&] {
        std::vector<TSelectedFile> list;
        t.SelectedList(list);
        return list.size();
    };
    const size_t selected = selectedCount();

    ToFront(&f);
    HWND box = f.edLocation->Handle();
    RECT r{};
    GetWindowRect(box, &r);
    ClickAt(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
    ASSERT_TRUE(PumpUntil([&] { return GetFocus() == box; }, 5000));
    ASSERT_FALSE(f.edLocation->ReadOnly());
    const std::string shown = f.edLocation->Text();
    ASSERT_EQ(shown, folder);
    const DWORD length = static_cast<DWORD>(shown.size());

    auto selection = [&] {
        DWORD start = 0, end = 0;
        SendMessageA(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return std::to_string(start) + "-" + std::to_string(end);
    };
    const struct {
        const char* label;
        WORD key;
        bool ctrl;
        std::function<void()> before;
        std::string text, selection; // the box's after the key
    } rows[] = {
        {"End", VK_END, false, {}, shown, std::to_string(length) + "-" + std::to_string(length)},
        {"Home", VK_HOME, false, {}, shown, "0-0"},
        {"PgDn", VK_NEXT, false, {}, shown, "0-0"},
        {"PgUp", VK_PRIOR, false, {}, shown, "0-0"},
        {"Ctrl+A", 'A', true, {}, shown, "0-" + std::to_string(length)},
        {"Ctrl+Del", VK_DELETE, true, {}, "", "0-0"},
        {"Ctrl+V", 'V', true, [&] { Clipboard()->SetAsText(other); }, other,
         std::to_string(other.size()) + "-" + std::to_string(other.size())},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.before)
            row.before();
        PressKey(row.key, row.ctrl);
        Settle();
        EXPECT_EQ(f.edLocation->Text(), row.text);
        EXPECT_EQ(selection(), row.selection);
        // The files stay as they were.
        EXPECT_EQ(t.CurrentIndex(), 2);
        EXPECT_EQ(selectedCount(), selected);
        EXPECT_EQ(pasted, std::vector<std::string>{});
        EXPECT_EQ(recycled, std::vector<std::string>{});
    }
    // Enter goes to the folder typed.
    PressKey(VK_RETURN);
    EXPECT_TRUE(PumpUntil([&] { return t.Folder() == other + "\\" && f.Handshake().ThumbsFinished(); }));
    EXPECT_EQ(t.Count(), 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// The help file lies beside the program; the current folder holds another
// one, which is not the one opened.
TEST_F(MainKeys, F1InTheEditorOpensTheHelpFileBesideTheProgram)
{
    const std::string current = folder + "\\";
    SetCurrentDirectoryW(Utf8ToWide(current).c_str());
    const std::string help = ProgramFolder() + "PictarineHelp.chm";
    for (const std::string& file : {help, current + "PictarineHelp.chm"})
        testsupport::WriteFile(std::filesystem::u8path(file), {});
    std::vector<std::string> shell;
    TfrmEditor::OpenWithShell = [&](const std::string& Target, int) { shell.push_back(Target); };

    TBitmap picture;
    picture.SetPixelFormat(pf24bit);
    picture.SetSize(40, 30);
    frmEditor->LoadImage(picture);
    frmEditor->SetFileName(current + "pic00.bmp");
    frmEditor->Show();
    ToFront(frmEditor);
    ASSERT_TRUE(PumpUntil([] { return GetForegroundWindow() == frmEditor->Handle(); }, 5000));
    PressKey(VK_F1);
    EXPECT_TRUE(PumpUntil([&] { return !shell.empty(); }, 5000));
    EXPECT_EQ(shell, std::vector<std::string>{help});
    frmEditor->Hide();
    SetCurrentDirectoryW(Utf8ToWide(ProgramFolder()).c_str());
    std::filesystem::remove(std::filesystem::u8path(help));
    EXPECT_EQ(messages, std::vector<std::string>{});
}

} // namespace
