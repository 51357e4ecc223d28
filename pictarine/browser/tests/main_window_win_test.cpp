// The main window in-process under Wine: its size and panes with and without
// a settings file, the folder argument against [Path], the layouts of the
// view modes and full screen, every menu shortcut sent as key messages, and
// the mouse wheel over the preview and over the browser.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "frm_slide_show_win.h"
#include "browser/start.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/clipboard_win.h"
#include "testsupport/files.h"
#include "utf8names/utf8_names.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// Runs the program in the test's own process and checks its window after settings, layout changes,
// shortcuts and file operations. A test sets TfrmMain::FolderArgument first where it needs one,
// then calls Start with the settings text, then ShowOn or Show, and pumps messages until the state
// it waits for is reached. The tests share the global frmMain, static hooks and one settings file,
// so TearDown stops the program and clears what the next test would inherit. File operations and
// shell calls are replaced by lambdas that record their arguments.
class MainWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        StopPictarine();
        // The hook is static and some tests give it a lambda that refers to their local variables,
        // so it must not outlast the test.
        TfrmMain::FolderArgument = [] { return std::string(); };
        // Removed after the stop, so that a file written while stopping does not reach the next
        // test either.
        RemoveIni();
    }
    void Start(const std::string& Ini)
    {
        // An empty text means no settings file at all, which is a different start from an empty
        // file.
        if (Ini.empty())
            RemoveIni();
        else
            WriteIni(Ini);
        StartPictarine();
        // A failed ASSERT leaves Start but not the test that called it.
        ASSERT_NE(frmMain, nullptr);
        // No tips dialog at the first show: it would wait for an answer.
        tipsAtStart = Definition::ShowTipsAtStartup;
        // The value the start produced is kept in tipsAtStart just before this overwrites it, so a
        // test can still check it.
        Definition::ShowTipsAtStartup = false;
    }
    bool tipsAtStart = false;
    // Shows the window on Folder and waits until its thumbnails are made.
    void ShowOn(const std::string& Folder)
    {
        // The folder is chosen before the window shows, so the first wait already covers its
        // listing.
        frmMain->stvFileListFolders->SetPath(Folder);
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished(); }));
        // A finished handshake does not say that files were found, so an empty listing has to fail
        // here.
        ASSERT_GT(frmMain->Thumbnail()->Count(), 0);
    }
    // The origin is 0,0 because a child's BoundsRect is measured from its parent's client area,
    // which lets the two be compared directly.
    static TRect ClientOf(TControl* C) { return TRect{0, 0, C->ClientWidth(), C->ClientHeight()}; }
};

TEST_F(MainWindow, WithoutASettingsFile)
{
    TfrmMain::FolderArgument = [] { return std::string(); };
    Start("");
    const int sw = GetSystemMetrics(SM_CXSCREEN), sh = GetSystemMetrics(SM_CYSCREEN);
    EXPECT_EQ(frmMain->Width(), 600);
    EXPECT_EQ(frmMain->Height(), 600);
    // Centred on the screen: at 1024x768 a 600x600 window stands at 212,84.
    EXPECT_EQ(frmMain->Left(), (sw - 600) / 2);
    EXPECT_EQ(frmMain->Top(), (sh - 600) / 2);
    // Both pane sizes are half of what remains after a fixed number of pixels; the integer
    // division drops an odd pixel, here as in the expected value.
    EXPECT_EQ(frmMain->plLeftBackgroundBack->Width(), (frmMain->ClientWidth() - 8) / 2);
    EXPECT_EQ(frmMain->plFilelistBackground->Height(), (frmMain->plLeftBackground->Height() - 4) / 2);
    EXPECT_EQ(frmMain->sideFileInfo->OpenWidth(), 200);
    EXPECT_EQ(frmMain->lvExif->ColumnWidth(0), 50);
    EXPECT_EQ(frmMain->lvExif->ColumnWidth(1), 50);
    EXPECT_TRUE(tipsAtStart);
    // Status panels 1 to 3 wait for a file.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(frmMain->StatusBar->Panel(i).Width, 0);
    // The format pictures and badges, from the window's image lists.
    for (int i = 1; i <= Definition::kFormatIconCount; ++i) {
        // The icons are counted from 1 up to and including kFormatIconCount, so the number in the
        // trace is the index into FormatIcons.
        SCOPED_TRACE(i);
        // ASSERT rather than EXPECT, since the lines below would follow a null pointer.
        ASSERT_NE(Definition::FormatIcons[static_cast<size_t>(i)].Large, nullptr);
        EXPECT_EQ(Definition::FormatIcons[static_cast<size_t>(i)].Large->Width(), 32);
        EXPECT_EQ(Definition::FormatIcons[static_cast<size_t>(i)].Small->Width(), 18);
        EXPECT_EQ(Definition::FormatIcons[static_cast<size_t>(i)].Small->Height(), 9);
    }
    ASSERT_NE(Definition::ExifBadgeNormal, nullptr);
    EXPECT_EQ(Definition::ExifBadgeNormal->Width(), 18);
}

TEST_F(MainWindow, StoredBoundsAreClamped)
{
    // Some of these values are usable and some are not: Top=7, Height=700 and the widths 170 and
    // 150 are kept, while the window's Width=300 and Left=5000 and the pane's Height=99999 give
    // way. Col2=0x20 is hexadecimal and comes back as 32.
    Start("[Self]\r\nWidth=300\r\nLeft=5000\r\nTop=7\r\nHeight=700\r\n[Sub]\r\nWidth=170\r\nHeight=99999\r\n"
          "[Exif]\r\nWidth=150\r\nCol1=70\r\nCol2=0x20\r\n[Startup]\r\nShowTips=0\r\n");
    const int sw = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(frmMain->Width(), 600);
    // An unusable Left falls back to the centre, worked out with the corrected width of 600 and
    // not with the stored 300.
    EXPECT_EQ(frmMain->Left(), (sw - 600) / 2);
    EXPECT_EQ(frmMain->Top(), 7);
    EXPECT_EQ(frmMain->Height(), 700);
    EXPECT_EQ(frmMain->plLeftBackgroundBack->Width(), 170);
    // The stored height is replaced by the same half that a start without settings gives, not by
    // the largest height that would fit.
    EXPECT_EQ(frmMain->plFilelistBackground->Height(), (frmMain->plLeftBackground->Height() - 4) / 2);
    EXPECT_EQ(frmMain->sideFileInfo->OpenWidth(), 150);
    EXPECT_EQ(frmMain->lvExif->ColumnWidth(0), 70);
    EXPECT_EQ(frmMain->lvExif->ColumnWidth(1), 32);
    EXPECT_FALSE(Definition::ShowTipsAtStartup);
}

TEST_F(MainWindow, AFolderArgumentWinsOverTheSettings)
{
    const std::string stored = MakePictureFolder("stored", 1), argument = MakePictureFolder("argument", 1);
    TfrmMain::FolderArgument = [&] { return argument; };
    // A [Path] folder its tree cannot show (outside the My pictures root)
    // leaves that tree alone and is reported instead of ending the start.
    std::vector<std::string> messages;
    // Set before Start, because the report comes while the program starts, and taken away right
    // after it, because the lambda refers to a local variable.
    Application->OnException = [&](TObject*, const std::string& Message) { messages.push_back(Message); };
    Start("[Path]\r\nFolders=" + stored + "\r\nMyPictures=C:\\windows\r\n");
    Application->OnException = nullptr;
    EXPECT_EQ(frmMain->stvFileListFolders->Path(), argument);
    EXPECT_EQ(frmMain->edLocation->Text(), argument);
    EXPECT_EQ(frmMain->stvFileListMyPictures->Path(), "");
    // Exactly one report: the folder that gave way to the argument must not cause a second one.
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(MainWindow, ABadFolderArgumentKeepsTheSettings)
{
    const std::string stored = MakePictureFolder("stored", 1);
    // The folder does not exist, so the start has to fall back to the stored path instead of
    // showing nothing.
    TfrmMain::FolderArgument = [] { return std::string("C:\\no such folder"); };
    Start("[Path]\r\nFolders=" + stored + "\r\n");
    EXPECT_EQ(frmMain->stvFileListFolders->Path(), stored);
}

TEST_F(MainWindow, LayoutsMoveThePanesAndFullScreenCoversTheScreen)
{
    Start("");
    frmMain->Show();
    Pump();
    TfrmMain& f = *frmMain;
    // The rows run in order and build on each other. A layout leaves a pane it does not need where
    // it was: viewer only keeps the right pane in plBackground, and browser only keeps the viewer
    // pane where the full layout put it. Changing the order changes the expected parents.
    struct Case {
        int32_t layout;
        TPanel* viewerParent;
        TPanel* rightParent;
        TPanel* front; // the pane brought to the front of its parent, or none
    } cases[] = {
        {lyViewerOnly, f.plBackgroundBack, f.plBackground, f.plViewerBackground},
        {lyFull, f.plLeftBackground, f.plBackground, nullptr},
        {lyBrowserOnly, f.plLeftBackground, f.plBackgroundBack, f.plRightBackground},
        {lyViewerBrowser, f.plLeftBackgroundBack, f.plBackground, f.plViewerBackground},
        {lyFull, f.plLeftBackground, f.plBackground, nullptr},
    };
    // Saved once before the first SetLayout; the layout that is restored at the end is saved again
    // further down.
    f.SaveLayout();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        // The second argument asks for full screen; here the window keeps its frame.
        f.SetLayout(c.layout, false);
        Pump();
        EXPECT_EQ(f.plViewerBackground->Parent(), c.viewerParent);
        EXPECT_EQ(f.plRightBackground->Parent(), c.rightParent);
        if (c.front) {
            // Covering the whole of its new parent, above the rest.
            EXPECT_EQ(c.front->BoundsRect(), ClientOf(c.front->Parent()));
            // GW_CHILD returns the child at the top of the Z order, so equality means that no
            // sibling lies above the pane.
            EXPECT_EQ(GetWindow(c.front->Parent()->Handle(), GW_CHILD), c.front->Handle());
        }
        // The layouts move the background panes; the viewer and the thumbnails must stay inside
        // their own pane throughout.
        EXPECT_EQ(f.Viewer()->Parent(), f.plViewerBackground);
        EXPECT_EQ(f.Thumbnail()->Parent(), f.plRightBackground);
    }
    // Full screen: the screen's bounds, no menu, caption, tool bar or status bar.
    const TRect before = f.BoundsRect();
    // The last row put the full layout back, so that is what is saved here and what RestoreLayout
    // has to bring back.
    f.SaveLayout();
    f.SetLayout(lyViewerOnly, true);
    Pump();
    EXPECT_EQ(f.BoundsRect(), (TRect{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}));
    EXPECT_EQ(GetMenu(f.Handle()), nullptr);
    EXPECT_EQ(GetWindowLongPtrA(f.Handle(), GWL_STYLE) & WS_CAPTION, 0);
    EXPECT_FALSE(f.tbarMain->Visible());
    EXPECT_FALSE(f.StatusBar->Visible());
    EXPECT_EQ(f.plViewerBackground->BoundsRect(), ClientOf(f.plBackgroundBack));
    f.RestoreLayout();
    Pump();
    // Compared with the bounds taken before full screen, so the window must return to its old
    // place as well as to its old size.
    EXPECT_EQ(f.BoundsRect(), before);
    EXPECT_EQ(GetMenu(f.Handle()), f.mmMain->MenuHandle());
    // WS_CAPTION consists of two style bits, so the masked value is compared with the whole
    // constant; a test for nonzero would accept one of them alone.
    EXPECT_EQ(GetWindowLongPtrA(f.Handle(), GWL_STYLE) & WS_CAPTION, WS_CAPTION);
    EXPECT_TRUE(f.tbarMain->Visible());
    EXPECT_TRUE(f.StatusBar->Visible());
    EXPECT_EQ(f.plViewerBackground->Parent(), f.plLeftBackground);
}

TEST_F(MainWindow, TheViewModeButtonCyclesTheLayouts)
{
    Start("");
    frmMain->Show();
    TfrmMain& f = *frmMain;
    // The window starts in the full mode, so four clicks go once round and end where they began.
    // In browser only the viewer pane is still in plBackgroundBack, because the viewer-only step
    // before it left it there.
    const struct {
        int32_t mode;
        TPanel* viewerParent;
        TPanel* rightParent;
        int checked; // index of the checked popup item
    } steps[] = {
        {vmViewerBrowser, f.plLeftBackgroundBack, f.plBackground, 1},
        {vmViewerOnly, f.plBackgroundBack, f.plBackground, 2},
        {vmBrowserOnly, f.plBackgroundBack, f.plBackgroundBack, 3},
        {vmFull, f.plLeftBackground, f.plBackground, 0},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.mode);
        f.btnViewMode->Click();
        EXPECT_EQ(f.ViewState().ViewMode, s.mode);
        EXPECT_EQ(f.plViewerBackground->Parent(), s.viewerParent);
        EXPECT_EQ(f.plRightBackground->Parent(), s.rightParent);
        // The popup items do not follow the order of the clicks: the full mode has index 0 but
        // comes last in the cycle.
        EXPECT_TRUE(f.pmViewModes[static_cast<size_t>(s.checked)]->Checked());
    }
}

// A key as the message loop receives it, with the modifiers held.
void CALLBACK CancelSlideShowDialog(HWND, UINT, UINT_PTR Id, DWORD)
{
    // A Windows timer repeats until it is killed; this one is to fire once.
    KillTimer(nullptr, Id);
    frmSlideShow->SetModalResult(mrCancel);
}

// Posted key messages do not change the key state, so the modifiers are written into the thread's
// key table by hand. A shortcut that looks up Ctrl or Shift while handling the message then finds
// them held.
void SendKey(WORD Key, bool Ctrl, bool Shift, bool Alt)
{
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    // The high bit, 0x80, marks a key as down in this table.
    keys[VK_CONTROL] = Ctrl ? 0x80 : 0;
    keys[VK_SHIFT] = Shift ? 0x80 : 0;
    keys[VK_MENU] = Alt ? 0x80 : 0;
    SetKeyboardState(keys);
    HWND target = frmMain->Handle();
    // With Alt held, Windows reports keys as WM_SYSKEYDOWN and WM_SYSKEYUP. The last argument is a
    // repeat count of 1; for the release, the two top bits add that the key was down and is now
    // going up.
    PostMessageA(target, Alt ? WM_SYSKEYDOWN : WM_KEYDOWN, Key, 1);
    PostMessageA(target, Alt ? WM_SYSKEYUP : WM_KEYUP, Key, 0xC0000001);
    // The messages must be handled before the modifiers are cleared below, or Ctrl+A would arrive
    // as a plain A.
    Pump();
    keys[VK_CONTROL] = keys[VK_SHIFT] = keys[VK_MENU] = 0;
    SetKeyboardState(keys);
}

TEST_F(MainWindow, EveryShortcutReachesItsCommand)
{
    Start("");
    const std::string folder = MakePictureFolder("shortcuts", 6);
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    TThumbnail& t = *f.Thumbnail();
    // What the replaced operations were asked to do: the targets opened, and the file lists of the
    // last copy and the last deletion.
    std::vector<std::string> shell, copied, recycled;
    TfrmMain::OpenWithShell = [&](const std::string& target) { shell.push_back(target); };
    // Returning true reports success although no file is touched, so the six pictures stay for the
    // rows that follow.
    t.SetShellFileOps({[&](HWND, const std::vector<std::string>& files, const std::string&) {
                           copied = files;
                           return true;
                       },
                       [&](HWND, const std::vector<std::string>& files) {
                           recycled = files;
                           return true;
                       }});
    auto selected = [&] {
        std::vector<TSelectedFile> list;
        t.SelectedList(list);
        return list.size();
    };
    // Waiting for the end of loading is not enough, as a viewer without a file is not loading
    // either.
    auto viewerReady = [&] { return !f.Viewer()->Loading() && !f.Viewer()->CurrentFile().empty(); };
    const std::string help = ProgramFolder() + "PictarineHelp.chm";
    std::vector<std::string> errors;
    Application->OnException = [&](TObject*, const std::string& Message) { errors.push_back(Message); };

    struct Row {
        const char* label;
        WORD key;
        bool ctrl, shift, alt;
        // Optional set-up; an empty function means that the row starts from what the row before
        // left.
        std::function<void()> before;
        // Asked repeatedly while messages are handled, so it must stay true once the command has
        // worked and must not change anything.
        std::function<bool()> reached;
    } rows[] = {
        {"Home: first image", VK_HOME, false, false, false, [&] { t.Last(); }, [&] { return t.CurrentIndex() == 0; }},
        {"PgDn: next image", VK_NEXT, false, false, false, {}, [&] { return t.CurrentIndex() == 1; }},
        {"PgUp: previous image", VK_PRIOR, false, false, false, {}, [&] { return t.CurrentIndex() == 0; }},
        {"End: last image", VK_END, false, false, false, {}, [&] { return t.CurrentIndex() == t.Count() - 1; }},
        {"F4: auto size", VK_F4, false, false, false, {}, [&] { return !f.muViewAutoSize->Checked(); }},
        {"F4 again", VK_F4, false, false, false, {}, [&] { return f.muViewAutoSize->Checked(); }},
        {"F5: viewer only", VK_F5, false, false, false, {}, [&] { return f.ViewState().ViewMode == vmViewerOnly; }},
        {"F6: browser only", VK_F6, false, false, false, {}, [&] { return f.ViewState().ViewMode == vmBrowserOnly; }},
        {"F7: viewer+browser", VK_F7, false, false, false, {},
         [&] { return f.ViewState().ViewMode == vmViewerBrowser; }},
        {"F8: full mode", VK_F8, false, false, false, {}, [&] { return f.ViewState().ViewMode == vmFull; }},
        {"F9: slide show", VK_F9, false, false, false,
         [&] {
             // The timer is switched on first so that the row can see F9 switch it off; left off,
             // the check would hold without the key.
             f.tmSlideShow->SetEnabled(true);
             // The set-up dialog opens modally: cancel it from inside its loop.
             SetTimer(nullptr, 0, 300, CancelSlideShowDialog);
         },
         [&] { return !f.tmSlideShow->Enabled() && !frmSlideShow->Visible(); }},
        {"Ctrl+A: select all", 'A', true, false, false, {}, [&] { return selected() == size_t(t.Count()); }},
        {"Ctrl+N: select none", 'N', true, false, false, {}, [&] { return t.NoneSelected(); }},
        {"Ctrl+I: invert selection", 'I', true, false, false, {}, [&] { return selected() == size_t(t.Count()); }},
        {"Ctrl+C: copy the files", 'C', true, false, false, [&] { OpenClipboard(nullptr), EmptyClipboard(), CloseClipboard(); },
         [&] { return Clipboard()->HasFormat(CF_HDROP); }},
        {"Ctrl+V: paste the files", 'V', true, false, false, {}, [&] { return copied.size() == size_t(t.Count()); }},
        {"Ctrl+Del: delete the selection", VK_DELETE, true, false, false, {},
         [&] { return recycled.size() == size_t(t.Count()); }},
        {"Ctrl+Shift+C: copy the image", 'C', true, true, false,
         [&] {
             t.First();
             // Copying the image needs a loaded picture, and First only starts the change of file.
             PumpUntil(viewerReady);
             // Emptied so that a bitmap found afterwards can only come from this shortcut.
             OpenClipboard(nullptr), EmptyClipboard(), CloseClipboard();
         },
         [&] { return Clipboard()->HasFormat(CF_BITMAP); }},
        {"F1: help", VK_F1, false, false, false, [&] { testsupport::WriteFile(std::filesystem::u8path(help), {}); },
         [&] { return !shell.empty() && shell.back() == help; }},
        {"Ctrl+H: home page", 'H', true, false, false, {},
         [&] { return shell.size() == 2 && shell.back().rfind("http://", 0) == 0; }},
        {"F1 without the help file says what is missing", VK_F1, false, false, false,
         [&] { std::filesystem::remove(std::filesystem::u8path(help)); },
         [&] {
             // Two calls were recorded by the F1 and Ctrl+H rows. The count must still be 2, which
             // shows that the missing help file was not handed to the shell.
             return shell.size() == 2
                 && errors == std::vector<std::string>{"Help is not available: the help file \"" + help
                                                       + "\" was not found"};
         }},
    };
    for (Row& r : rows) {
        SCOPED_TRACE(r.label);
        // Calling an empty std::function throws, so rows without set-up are skipped here.
        if (r.before)
            r.before();
        SendKey(r.key, r.ctrl, r.shift, r.alt);
        // The condition is tested before any waiting, so a command that finished inside SendKey
        // costs no time; slower ones get five seconds.
        EXPECT_TRUE(PumpUntil(r.reached, 5000));
    }
    // The static hook and the application's handler both refer to local variables of this test and
    // have to go before those do.
    TfrmMain::OpenWithShell = {};
    Application->OnException = nullptr;
}

TEST_F(MainWindow, SelectingFromTheMenuSetsTheCommandsOnTheSelection)
{
    Start("");
    ShowOn(MakePictureFolder("select", 3));
    TfrmMain& f = *frmMain;
    TThumbnail& t = *f.Thumbnail();
    ASSERT_TRUE(f.CurrentFile().empty()); // a new listing: no current file
    std::vector<std::string> recycled;
    t.SetShellFileOps({[](HWND, const std::vector<std::string>&, const std::string&) { return true; },
                       [&](HWND, const std::vector<std::string>& files) {
                           recycled = files;
                           return true;
                       }});
    // Writes the enabled state of the commands as a row of 1 and 0, so that one comparison covers
    // them and a failure shows by position which one differs.
    auto commands = [&] {
        std::string on;
        for (TMenuItem* m : {f.muEditCopy, f.muEditDelete})
            on += m->Enabled() ? '1' : '0';
        for (TToolButton* b : {f.btnEMail, f.btnContactSheet, f.btnClear})
            on += b->Enabled() ? '1' : '0';
        for (TToolButton* b : f.btnSizes)
            on += b->Enabled() ? '1' : '0';
        return on;
    };
    // Thirteen characters: two menu items, three tool buttons and the eight entries of btnSizes.
    const std::string allOn(13, '1'), allOff(13, '0');
    // Nothing is selected yet, so the commands must start switched off; otherwise the first row
    // would prove nothing.
    ASSERT_EQ(commands(), allOff);
    // Inverting works on what the row before left: after select none it selects the three files,
    // and a second time it clears them.
    const struct {
        const char* label;
        WORD key;
        bool anySelected;
    } rows[] = {
        {"Ctrl+A: select all", 'A', true},
        {"Ctrl+N: select none", 'N', false},
        {"Ctrl+I: invert selection", 'I', true},
        {"Ctrl+I again", 'I', false},
        {"Ctrl+A again", 'A', true},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        SendKey(r.key, true, false, false);
        // The selection is checked first, so that a shortcut that did not work is not mistaken for
        // commands that failed to follow it.
        ASSERT_EQ(t.NoneSelected(), !r.anySelected);
        EXPECT_EQ(commands(), r.anySelected ? allOn : allOff) << "Copy, Delete, EMail, C.Sheet, Clear, the sizes";
    }
    // Select all, then Delete: the three files go to the recycle bin.
    SendKey(VK_DELETE, true, false, false);
    // The count also shows that the whole selection went out in one call, since the hook replaces
    // its list each time.
    EXPECT_EQ(recycled.size(), 3u);
}

TEST_F(MainWindow, DeletingTheCurrentFileLeavesNoCurrentFile)
{
    Start("");
    const std::string folder = MakePictureFolder("delete current", 3);
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    TThumbnail& t = *f.Thumbnail();
    // Unlike in the tests above, the deletion really removes the files, because the folder has to
    // be empty when it is listed again.
    t.SetShellFileOps({[](HWND, const std::vector<std::string>&, const std::string&) { return true; },
                       [](HWND, const std::vector<std::string>& files) {
                           for (const std::string& file : files)
                               DeleteFileA(file.c_str());
                           return true;
                       }});
    t.First();
    // There must be a current, fully loaded file before the deletion, or the empty names checked
    // at the end would mean nothing.
    ASSERT_TRUE(PumpUntil([&] { return !f.Viewer()->Loading() && f.CurrentFile() == folder + "\\pic00.bmp"; }));
    ASSERT_GT(f.StatusBar->Panel(1).Width, 0);
    ASSERT_TRUE(f.btnEdit->Enabled());
    SendKey('A', true, false, false);
    SendKey(VK_DELETE, true, false, false);
    // ThumbsFinished can still be true from the first listing, so the wait also asks for a count
    // of zero.
    ASSERT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished() && t.Count() == 0; }));
    EXPECT_EQ(f.CurrentFile(), "");
    EXPECT_EQ(f.Viewer()->CurrentFile(), "");
    // Panels 1 to 3 describe the current file and must close; panel 0 is left out because it holds
    // the totals of the folder.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(f.StatusBar->Panel(i).Width, 0) << "status panel " << i;
    for (TToolButton* b : {f.btnEdit, f.btnPrint, f.btnWallpaper})
        EXPECT_FALSE(b->Enabled()) << b->Caption();
    EXPECT_FALSE(f.muEditCopyImage->Enabled());
}

TEST_F(MainWindow, EveryLayoutChangeFitsThePictureAgain)
{
    Start("");
    const std::string folder = MakePictureFolder("refit", 1);
    {
        TBitmap big; // larger than every layout's preview
        big.SetPixelFormat(pf24bit);
        // The small pictures are 40x30 and could not show whether an image was scaled down to the
        // pane, hence this one of 800x600.
        big.SetSize(800, 600);
        big.SaveToFile(folder + "\\big.bmp");
    }
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    TViewer& v = *f.Viewer();
    f.Thumbnail()->SelectByName(folder + "\\big.bmp");
    ASSERT_TRUE(PumpUntil([&] { return f.CurrentFile() == folder + "\\big.bmp"; }));
    // Fitted: inside the preview's area and as wide or as high as it.
    std::string seen;
    // A fitted picture touches the area in one direction and stays inside it in the other. In an
    // area of 300x400 the 800x600 picture becomes 300x225: the width matches and the height is
    // smaller.
    auto fitted = [&] {
        const int w = v.PaintBox()->Width(), h = v.PaintBox()->Height();
        // Rewritten at each poll, so a failure message shows the sizes of the last attempt.
        seen = "area " + std::to_string(w) + "x" + std::to_string(h) + ", picture " + std::to_string(v.Image().Width())
            + "x" + std::to_string(v.Image().Height()) + (v.Loading() ? ", loading" : "");
        return !v.Loading() && v.CurrentFile() == folder + "\\big.bmp" && v.Image().Width() <= w
            && v.Image().Height() <= h && (v.Image().Width() == w || v.Image().Height() == h);
    };
    ASSERT_TRUE(PumpUntil(fitted)) << seen;
    // Every row starts in the layout the previous one left: full, viewer+browser, viewer only,
    // full, viewer only, viewer+browser, and full again by way of browser only.
    const struct {
        const char* label;
        std::function<void()> change;
    } rows[] = {
        {"V.Mode: viewer+browser", [&] { f.btnViewMode->Click(); }},
        {"V.Mode: viewer only", [&] { f.btnViewMode->Click(); }},
        {"F8: full mode", [&] { SendKey(VK_F8, false, false, false); }},
        {"F5: viewer only", [&] { SendKey(VK_F5, false, false, false); }},
        {"F7: viewer+browser", [&] { SendKey(VK_F7, false, false, false); }},
        {"F6 then F8: browser only, then full", [&] {
             SendKey(VK_F6, false, false, false);
             SendKey(VK_F8, false, false, false);
         }},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        const TRect before = v.PaintBox()->BoundsRect();
        r.change();
        Pump();
        // If the area kept its size, the picture fitted earlier would still pass the check below
        // without being fitted again.
        EXPECT_NE(v.PaintBox()->BoundsRect(), before) << "the layout gives the preview another size";
        EXPECT_TRUE(PumpUntil(fitted)) << seen;
    }
}

TEST_F(MainWindow, ChoosingTheShownFolderAgainListsItAgain)
{
    Start("");
    const std::string folder = MakePictureFolder("chosen again", 2);
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    f.Thumbnail()->First();
    ASSERT_TRUE(PumpUntil([&] { return f.CurrentFile() == folder + "\\pic00.bmp"; }));
    // Each row first adds a picture outside the program.
    auto addPicture = [&](const char* Name) {
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(40, 30);
        b.SaveToFile(folder + "\\" + Name);
    };
    const struct {
        const char* label;
        const char* added;
        std::function<void()> choose;
    } rows[] = {
        {"a click on the shown folder", "new1.bmp", [&] { f.stvFileListFolders->Click(); }},
        {"Enter on its address", "new2.bmp",
         [&] {
             f.edLocation->SetText(folder);
             // Enter reaches the address box as the character '\r'. It is sent directly to the
             // control, so it needs neither the focus nor the message queue.
             SendMessageA(f.edLocation->Handle(), WM_CHAR, '\r', 1);
         }},
    };
    int expected = 2;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.label);
        addPicture(r.added);
        // Each row adds one picture, so the listing must grow to 3 and then to 4.
        ++expected;
        r.choose();
        // The count is part of the wait because the earlier listing had already finished when the
        // row began.
        EXPECT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished() && f.Thumbnail()->Count() == expected; }))
            << f.Thumbnail()->Count() << " files listed";
        // Finding the text at position 0 makes this a test of the beginning only; the total size
        // that follows is left open.
        EXPECT_EQ(f.StatusBar->Panel(0).Text.rfind("Total " + std::to_string(expected) + " images", 0), 0u);
        // Listed again, not anew: the current file and its panels stay.
        EXPECT_EQ(f.CurrentFile(), folder + "\\pic00.bmp");
        EXPECT_GT(f.StatusBar->Panel(1).Width, 0);
    }
}

TEST_F(MainWindow, AShowKeepsTheCommandsOfTheCurrentFile)
{
    // As after the viewer window handed back: the file is shown again, and
    // the commands on it stay usable.
    Start("");
    ShowOn(MakePictureFolder("reshow", 3));
    TfrmMain& f = *frmMain;
    f.Thumbnail()->First();
    // One step on from the first of three pictures leaves a neighbour on both sides, so both the
    // previous and the next button have reason to be enabled.
    f.Thumbnail()->Next();
    Pump();
    ASSERT_EQ(f.Thumbnail()->CurrentIndex(), 1); // the middle one of three
    ASSERT_FALSE(f.CurrentFile().empty());
    ASSERT_TRUE(f.btnEdit->Enabled());
    f.Hide();
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished(); }));
    EXPECT_TRUE(f.btnEdit->Enabled());
    EXPECT_TRUE(f.btnPrint->Enabled());
    EXPECT_TRUE(f.btnPrev->Enabled());
    EXPECT_TRUE(f.btnNext->Enabled());
    // The requested file is compared, not the loaded one, so the check does not depend on how far
    // loading has got.
    EXPECT_EQ(f.Viewer()->RequestedFile(), f.CurrentFile());
}

TEST_F(MainWindow, StatusTextsOfAFile)
{
    Start("");
    const std::string folder = MakePictureFolder("status", 2);
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    // Two 40x30 24-bit BMP files of 54 + 30 x 120 bytes each.
    ASSERT_EQ(std::filesystem::file_size(folder + "\\pic00.bmp"), 3654u);
    // Two files make 7308 bytes, and 7308 / 1024 = 7.13, shown as 7.1.
    EXPECT_EQ(f.StatusBar->Panel(0).Text, "Total 2 images (7.1 KB)");
    f.Thumbnail()->First();
    Pump();
    EXPECT_EQ(f.StatusBar->Panel(1).Text, folder + "\\pic00.bmp");
    EXPECT_EQ(f.StatusBar->Panel(3).Text, "40x30x24b");
    // 3654 / 1024 is 3.568 and the expected text says 3.5, so the digits after the first decimal
    // are cut off and not rounded. What follows the comma is not checked.
    EXPECT_EQ(f.StatusBar->Panel(2).Text.rfind("3.5 KB , ", 0), 0u) << f.StatusBar->Panel(2).Text;
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(f.StatusBar->Panel(i).Width, 0);
}

// The browser's progress is drawn in the status bar's last panel, a bar as
// long as the share made; a report that leaves the share as it was draws
// nothing, and the end takes the bar away.
TEST_F(MainWindow, TheProgressBarIsDrawnWhenItMovesOnly)
{
    Start("");
    ShowOn(MakePictureFolder("progress", 2));
    TfrmMain& f = *frmMain;
    int draws = 0;
    // Kept from step to step: a step that draws nothing is measured against the rectangle of the
    // last drawing.
    TRect drawn{};
    // The program's own handler is kept and called from the replacement; without it the bar would
    // be counted but not painted, and the pixel checks would fail.
    const TDrawPanelEvent paint = f.StatusBar->OnDrawPanel;
    f.StatusBar->OnDrawPanel = [&](TObject* Sender, int Panel, const TRect& Rect) {
        if (Panel == TfrmMain::kProgressPanel) {
            ++draws;
            drawn = Rect;
        }
        paint(Sender, Panel, Rect);
    };
    HWND bar = f.StatusBar->Handle();
    // Paints any area still waiting, so that it is not counted as a drawing of the first step.
    UpdateWindow(bar);
    struct Step {
        const char* Label;
        std::function<void()> Report;
        int Percent;
        int Draws;
    };
    TThumbnail* browser = f.Thumbnail();
    // The events are raised by hand, as the browser would raise them. A report of 130 is held at
    // 100, so the report of 100 after it changes nothing and must not draw.
    const Step steps[] = {
        {"30 %", [&] { browser->OnProgress(browser, 30); }, 30, 1},
        {"30 % again", [&] { browser->OnProgress(browser, 30); }, 30, 0},
        {"75 %", [&] { browser->OnProgress(browser, 75); }, 75, 1},
        {"past 100 %: a file tried again", [&] { browser->OnProgress(browser, 130); }, 100, 1},
        {"100 % again", [&] { browser->OnProgress(browser, 100); }, 100, 0},
        {"the end", [&] { browser->OnComplete(browser); }, 0, 1},
    };
    const COLORREF progress = static_cast<COLORREF>(Definition::ProgressBarColor);
    for (const Step& s : steps) {
        SCOPED_TRACE(s.Label);
        draws = 0;
        s.Report();
        // Paints now instead of waiting for the message loop, so the number of drawings is final
        // when it is compared.
        UpdateWindow(bar);
        EXPECT_EQ(f.Progress(), s.Percent);
        EXPECT_EQ(draws, s.Draws);
        // The pixels tested lie two to either side of the bar's end, which needs a panel of some
        // width to mean anything.
        ASSERT_GT(drawn.Right - drawn.Left, 20);
        // In a panel 100 pixels wide starting at 0, 30 % ends at 30: pixel 28 must have the bar's
        // colour and pixel 32 must not.
        const int end = drawn.Left + (drawn.Right - drawn.Left) * s.Percent / 100;
        const int y = (drawn.Top + drawn.Bottom) / 2;
        HDC dc = GetDC(bar);
        // At 0 % there is no bar to the left of the end, and at 100 % no panel to the right of it,
        // so those sides are left out.
        if (s.Percent > 0) {
            EXPECT_EQ(GetPixel(dc, end - 2, y), progress);
        }
        if (s.Percent < 100) {
            EXPECT_NE(GetPixel(dc, end + 2, y), progress);
        }
        ReleaseDC(bar, dc);
    }
}

// A folder and a file named in Latin-1 and Chinese, with spaces, show their
// own names in the folder tree, the address box and the status bar; each is
// read back through the wide API.
TEST_F(MainWindow, NamesOutsideAsciiShowWhole)
{
    const std::string album = "\xC3\x89t\xC3\xA9 2004 \xE5\x9B\xBE\xE7\x89\x87"; // "Été 2004 图片"
    const std::string folder = MakePictureFolder(album, 2);
    const std::string cafe = folder + "\\caf\xC3\xA9.bmp";
    // The wide call is needed because the Chinese part of the path may have no place in the
    // system's code page.
    ASSERT_TRUE(MoveFileW(Utf8ToWide(folder + "\\pic00.bmp").c_str(), Utf8ToWide(cafe).c_str()));
    // Set before Start, so the names also pass through the folder argument on their way to the
    // tree.
    TfrmMain::FolderArgument = [&] { return folder; };
    Start("");
    TfrmMain& f = *frmMain;
    f.Show();
    ASSERT_TRUE(PumpUntil([&] { return f.Handshake().ThumbsFinished(); }));
    ASSERT_EQ(f.Thumbnail()->Count(), 2);

    wchar_t node[MAX_PATH] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    // The selected node is the opened folder, so its text must be the last part of the path alone.
    item.hItem = f.stvFileListFolders->Selected();
    item.pszText = node;
    item.cchTextMax = MAX_PATH;
    // Sent as the wide message: the ANSI one would return the text through the code page, where
    // lost characters would look like a fault of the tree.
    SendMessageW(f.stvFileListFolders->Handle(), TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(std::wstring(node), Utf8ToWide(album));

    wchar_t address[MAX_PATH] = {};
    GetWindowTextW(f.edLocation->Handle(), address, MAX_PATH);
    EXPECT_EQ(std::wstring(address), Utf8ToWide(folder));

    // The name is given here without its folder, while the current file below is compared by its
    // whole path.
    f.Thumbnail()->SelectByName("caf\xC3\xA9.bmp");
    Pump();
    ASSERT_EQ(f.CurrentFile(), cafe);
    wchar_t status[MAX_PATH] = {};
    // The message carries no buffer length; the path has to fit the MAX_PATH characters provided.
    SendMessageW(f.StatusBar->Handle(), SB_GETTEXTW, 1, reinterpret_cast<LPARAM>(status));
    EXPECT_EQ(std::wstring(status), Utf8ToWide(cafe));
}

TEST_F(MainWindow, WheelOverThePreviewAndOverTheBrowser)
{
    Start("");
    // Thirty pictures make a list long enough for the browser to scroll.
    const std::string folder = MakePictureFolder("wheel", 30);
    ShowOn(folder);
    TfrmMain& f = *frmMain;
    TThumbnail& t = *f.Thumbnail();
    t.First();
    Pump();
    auto wheel = [&](TControl* over, int delta) {
        RECT r;
        GetWindowRect(over->Handle(), &r);
        // A wheel message gives its position in screen coordinates, here the middle of the
        // control.
        const LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // The turn is in the high word, 120 for one notch; turning down is negative.
        PostMessageA(over->Handle(), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), at);
        Pump();
    };
    TControl* preview = f.Viewer()->PaintBox();
    TControl* browser = t.PaintBox();
    wheel(preview, -120);
    EXPECT_EQ(t.CurrentIndex(), 1) << "down over the preview: next";
    wheel(preview, 120);
    EXPECT_EQ(t.CurrentIndex(), 0) << "up over the preview: previous";
    wheel(preview, 120);
    // At the first file a further turn up has to stay there and not wrap round to the last.
    EXPECT_EQ(t.CurrentIndex(), 0) << "on the first file";
    const int32_t y = t.YOffset();
    wheel(browser, -120);
    // The offset of the cells falls as the view moves toward the end.
    EXPECT_EQ(t.YOffset(), y - Definition::ThumbCellHeight / 2) << "down over the browser scrolls 75";
    wheel(browser, 120);
    // One notch back has to undo the scroll exactly, so y can serve again as the starting offset
    // below.
    EXPECT_EQ(t.YOffset(), y);

    // Browser only: the preview beneath takes no wheel.
    f.btnViewMode->Click();
    f.btnViewMode->Click();
    // Three clicks from the full mode pass viewer+browser and viewer only and arrive at browser
    // only.
    f.btnViewMode->Click();
    ASSERT_EQ(f.ViewState().ViewMode, vmBrowserOnly);
    wheel(browser, -120);
    EXPECT_EQ(t.YOffset(), y - 75);
    // The scroll alone would not prove it: had the preview taken the turn as well, the index would
    // have gone to 1.
    EXPECT_EQ(t.CurrentIndex(), 0);
}

} // namespace
