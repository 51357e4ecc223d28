// The main and viewer windows' Edit under Wine: the editor opens modally on
// a copy of the shown image, under its file's name, at the main window's
// bounds; closing it after a save over that file reloads the browser; its
// Print shows the program's print dialog.
#include "main_window_test_support_win.h"

#include "browser/definition.h"

#include "window/frm_editor_win.h"
#include "browser/frm_main_win.h"
#include "frm_print_win.h"
#include "browser/frm_viewer_win.h"
#include "browser/start.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"

#include "testsupport/file_printer_win.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

using namespace mainwindow_test;

namespace {

// What the editor showed while it was open, seen from inside its modal loop.
struct Seen {
    bool Shown = false;
    bool Modal = false;
    std::string Caption;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    int ImageWidth = 0, ImageHeight = 0;
    std::function<void()> WhileOpen; // runs once inside the loop, before the close
};
Seen gSeen;

void CALLBACK LookAndClose(HWND, UINT, UINT_PTR Id, DWORD)
{
    if (!frmEditor->Modal())
        return; // not open yet
    KillTimer(nullptr, Id);
    gSeen.Shown = IsWindowVisible(frmEditor->Handle()) != FALSE;
    gSeen.Modal = frmEditor->Modal();
    gSeen.Caption = frmEditor->Caption();
    gSeen.Left = frmEditor->Left();
    gSeen.Top = frmEditor->Top();
    gSeen.Width = frmEditor->Width();
    gSeen.Height = frmEditor->Height();
    if (frmEditor->Editor()) {
        gSeen.ImageWidth = frmEditor->Editor()->Display().Width();
        gSeen.ImageHeight = frmEditor->Editor()->Display().Height();
    }
    if (gSeen.WhileOpen)
        gSeen.WhileOpen();
    frmEditor->Close();
}

// What the print dialog showed when the editor's Print opened it.
struct PrintSeen {
    bool Modal = false;
    const TBitmap* Image = nullptr;
    const TBitmap* Display = nullptr; // the editor's own picture
    int ImageWidth = 0, ImageHeight = 0;
    std::string Title;
    int Ticks = 0; // timer ticks spent waiting for the dialog
};
PrintSeen gPrintSeen;

BOOL CALLBACK CancelDialog(HWND Wnd, LPARAM)
{
    char name[16] = {};
    GetClassNameA(Wnd, name, sizeof(name));
    if (IsWindowVisible(Wnd) && std::string(name) == "#32770")
        PostMessageA(Wnd, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
}

void CALLBACK LookAtPrintAndClose(HWND, UINT, UINT_PTR Id, DWORD)
{
    if (!frmPrint->Modal()) {
        if (++gPrintSeen.Ticks < 100)
            return; // not open yet
        // Something else came up instead (the printer set-up dialog, say):
        // cancel it so that the test goes on to report it.
        KillTimer(nullptr, Id);
        EnumThreadWindows(GetCurrentThreadId(), CancelDialog, 0);
        return;
    }
    KillTimer(nullptr, Id);
    gPrintSeen.Modal = true;
    gPrintSeen.Image = frmPrint->Preview()->Image();
    gPrintSeen.Display = &frmEditor->Editor()->Display();
    if (gPrintSeen.Image) {
        gPrintSeen.ImageWidth = gPrintSeen.Image->Width();
        gPrintSeen.ImageHeight = gPrintSeen.Image->Height();
    }
    gPrintSeen.Title = frmPrint->Preview()->Title();
    frmPrint->Close();
}

class EditorHandOff : public ::testing::Test {
protected:
    void SetUp() override
    {
        RemoveIni();
        StartPictarine();
        // No tips dialog at the first show: it would wait for an answer.
        Definition::ShowTipsAtStartup = false;
        ASSERT_NE(frmEditor, nullptr);
        folder = MakePictureFolder("edit", 2);
        frmMain->stvFileListFolders->SetPath(folder);
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 2; }));
        frmMain->Thumbnail()->First();
        ASSERT_TRUE(PumpUntil([] { return !frmMain->CurrentFile().empty() && !frmMain->Viewer()->Loading(); }));
        frmMain->SetBounds(30, 40, 700, 500);
        gSeen = Seen{};
        oldReload = TfrmEditor::ReloadBrowser;
    }
    void TearDown() override
    {
        TfrmEditor::ReloadBrowser = oldReload;
        StopPictarine();
        RemoveIni();
    }
    // Runs Command and checks what the editor showed meanwhile.
    void EditThrough(const std::function<void()>& Command, const std::string& File)
    {
        SetTimer(nullptr, 0, 50, LookAndClose);
        Command();
        EXPECT_TRUE(gSeen.Shown);
        EXPECT_TRUE(gSeen.Modal);
        EXPECT_EQ(gSeen.Caption, "Pictarine Editor --" + File);
        EXPECT_EQ(gSeen.Left, frmMain->Left());
        EXPECT_EQ(gSeen.Top, frmMain->Top());
        EXPECT_EQ(gSeen.Width, frmMain->Width());
        EXPECT_EQ(gSeen.Height, frmMain->Height());
        // The pictures are 40 x 30 (main_window_test_support_win.cpp).
        EXPECT_EQ(gSeen.ImageWidth, 40);
        EXPECT_EQ(gSeen.ImageHeight, 30);
        EXPECT_EQ(frmEditor->Editor(), nullptr) << "closing frees the engine";
    }

    std::string folder;
    std::function<void(bool)> oldReload;
};

// One test: the program's start and end happen once per process (the end
// of the first run would end every later modal loop).
TEST_F(EditorHandOff, EditOpensTheEditorAndASaveOverTheFileReloadsTheBrowser)
{
    const std::string file = frmMain->CurrentFile();
    {
        SCOPED_TRACE("the main window's Edit");
        EditThrough([] { frmMain->btnEdit->Click(); }, file);
    }
    {
        SCOPED_TRACE("a save over the edited file");
        std::vector<std::string> reloads;
        TfrmEditor::ReloadBrowser = [&](bool Overwrote) {
            reloads.push_back(Overwrote ? "overwrote" : "folder");
            oldReload(Overwrote);
        };
        auto oldDialog = TfrmEditor::ExecuteSaveDialog;
        TfrmEditor::ExecuteSaveDialog = [&](TSaveDialog& d) {
            d.FileName = file;
            return true;
        };
        gSeen = Seen{};
        gSeen.WhileOpen = [] { frmEditor->SaveImageAs(); };
        EditThrough([] { frmMain->btnEdit->Click(); }, file);
        TfrmEditor::ExecuteSaveDialog = oldDialog;
        TfrmEditor::ReloadBrowser = oldReload;
        EXPECT_EQ(reloads, std::vector<std::string>{"overwrote"});
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && !frmMain->Viewer()->Loading(); }));
        EXPECT_EQ(frmMain->Thumbnail()->Count(), 2);
    }
    {
        SCOPED_TRACE("the editor's Print, through the print dialog");
        testsupport::FilePrinter printer("Pictarine Editor Test Printer",
                                         (testsupport::ScratchFolder() / "editor_print.ps").string());
        ASSERT_TRUE(printer.Installed()) << printer.Error();
        gSeen = Seen{};
        gPrintSeen = PrintSeen{};
        gSeen.WhileOpen = [] {
            SetTimer(nullptr, 0, 50, LookAtPrintAndClose);
            frmEditor->muFilePrint->Click();
        };
        EditThrough([] { frmMain->btnEdit->Click(); }, file);
        EXPECT_TRUE(gPrintSeen.Modal);
        ASSERT_NE(gPrintSeen.Image, nullptr);
        EXPECT_NE(gPrintSeen.Image, gPrintSeen.Display) << "a copy, not the editor's picture";
        EXPECT_EQ(gPrintSeen.ImageWidth, 40);
        EXPECT_EQ(gPrintSeen.ImageHeight, 30);
        EXPECT_EQ(gPrintSeen.Title, file);
        // Closed, the dialog keeps nothing of the copy the editor has freed.
        EXPECT_FALSE(frmPrint->Visible());
        EXPECT_EQ(frmPrint->Preview()->Image(), nullptr);
    }
    {
        SCOPED_TRACE("the viewer window's Edit");
        frmMain->muFileViewer->Click();
        ASSERT_TRUE(PumpUntil([] { return frmViewer->Guard().Loaded() && !frmViewer->Viewer()->Loading(); }));
        gSeen = Seen{};
        EditThrough([] { frmViewer->btnEdit->Click(); }, file);
        frmViewer->Close();
        Pump();
    }
    {
        SCOPED_TRACE("Edit on a file that cannot be loaded");
        const std::string broken = folder + "\\broken.bmp";
        std::FILE* f = std::fopen(broken.c_str(), "wb");
        ASSERT_TRUE(f);
        std::fputs("BM not a bitmap", f);
        std::fclose(f);
        frmMain->RefreshThumbnails();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 3; }));
        frmMain->Thumbnail()->SelectByName(broken);
        ASSERT_TRUE(PumpUntil([&] { return frmMain->CurrentFile() == broken && !frmMain->Viewer()->Loading(); }));
        ASSERT_TRUE(frmMain->btnEdit->Enabled());
        gSeen = Seen{};
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, LookAndClose);
        try {
            frmMain->btnEdit->Click();
            ADD_FAILURE() << "nothing said about the file";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), "There is nothing to edit: \"" + broken + "\" could not be loaded");
        }
        Pump();
        KillTimer(nullptr, timer);
        EXPECT_FALSE(gSeen.Shown) << "no editor on an empty picture";
    }
}

} // namespace
