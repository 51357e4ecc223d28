// The export dialog in-process under Wine: the main window's Export button
// opening it, names refused in words with the box focused, the copies of
// three pictures named in Latin-1, Chinese and with a space written into a
// folder below a hidden one, short and detailed, a second export replacing
// the first, a file in the base's place, a marked file gone since, and a
// folder with no path chosen. The trees it leaves are checked again from
// outside with find and cmp.
#include "main_window_test_support_win.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "export/export_names.h"
#include "frm_export_win.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "testsupport/paths.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// Where the pictures and the exports are kept for the outside check, with
// the separators the shell's tree reports.
std::string WindowsPath(std::string Path)
{
    std::replace(Path.begin(), Path.end(), '/', '\\');
    return Path;
}
const std::string kTrees = WindowsPath(EXPORT_TREES);
const std::string kSources = kTrees + "\\sources";
// The folder chosen in the tree: ".hidden out\Été 出口".
const std::string kChosen = kTrees + "\\.hidden out\\\xC3\x89t\xC3\xA9 \xE5\x87\xBA\xE5\x8F\xA3";
const std::string kCafe = "caf\xC3\xA9 1.bmp";
const std::string kPhoto = "\xE7\x85\xA7\xE7\x89\x87.bmp";
const std::string kSpace = "with space.bmp";

std::string Bytes(const std::string& Name)
{
    std::ifstream in(Utf8ToWide(Name).c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every file and folder below Folder, as "a\b" paths, sorted; folders end
// in "\".
std::vector<std::string> Tree(const std::string& Folder)
{
    std::vector<std::string> found;
    const std::filesystem::path root = testsupport::Utf8Path(Folder);
    std::error_code e;
    for (std::filesystem::recursive_directory_iterator it(root, e), end; !e && it != end; it.increment(e))
        found.push_back(it->path().lexically_relative(root).u8string() + (it->is_directory() ? "\\" : ""));
    std::sort(found.begin(), found.end());
    return found;
}

void RemoveTree(const std::string& Folder)
{
    std::error_code e;
    std::filesystem::remove_all(testsupport::Utf8Path(Folder), e);
}

void MakeFolder(const std::string& Path)
{
    std::filesystem::create_directories(testsupport::Utf8Path(Path));
}

// A small picture of its own size and colour, so that no two files agree.
void MakePicture(const std::string& Name, int Width, TColor Colour)
{
    TBitmap b;
    b.SetPixelFormat(pf24bit);
    b.SetSize(Width, 20);
    b.Canvas()->Brush()->SetColor(Colour);
    b.Canvas()->FillRect(TRect{0, 0, Width, 20});
    b.SaveToFile(Name);
}

class ExportWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        WriteIni("[Startup]\r\nShowTips=0\r\n");
        DropQuitMessages();
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
        TfrmMain::FolderArgument = [] { return std::string(); };
        StartPictarine();
        ASSERT_NE(frmExport, nullptr);
        frmMain->Show();
        Pump();
        frmExport->FetchCopies = [this](TCopyLists& Lists) { Lists = copies; };
    }
    void TearDown() override
    {
        StopPictarine();
        Application->OnException = nullptr;
        RemoveIni();
    }
    // Runs Inside in the dialog the Export button opens; "" when it showed
    // and closed.
    static std::string Run(std::function<void()> Inside)
    {
        return RunModal(frmExport, [] { frmMain->btnExport->Click(); }, std::move(Inside));
    }
    TCopyLists copies;
    std::vector<std::string> messages;
};

// The modal cases share one test: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(ExportWindow, OkCopiesEveryMarkedFileIntoItsSubfolderAndRefusesInWords)
{
    ASSERT_FALSE(Application->Terminated());
    // Made afresh here alone: the trees stay for the outside check.
    RemoveTree(kTrees);
    MakeFolder(kSources);
    MakeFolder(kChosen);
    MakePicture(kSources + "\\" + kCafe, 30, clRed);
    MakePicture(kSources + "\\" + kPhoto, 31, clGreen);
    MakePicture(kSources + "\\" + kSpace, 32, clBlue);
    TfrmExport& d = *frmExport;
    const std::string cafe = kSources + "\\" + kCafe, photo = kSources + "\\" + kPhoto,
                      space = kSources + "\\" + kSpace;
    copies[1] = {{cafe, 2}, {photo, 2}, {space, 3}}; // 4R
    copies[3] = {{cafe, 1}};                         // 6R
    copies[5] = {{space, 1}};                        // 8R+
    copies[7] = {{space, 2}};                        // 10R+
    d.stvPath->SetPath(kChosen);
    ASSERT_EQ(d.stvPath->Path(), kChosen);

    // ---- names refused in words; the dialog stays open with the box focused.
    const struct {
        const char* name;
        std::string message;
    } refused[] = {
        {"", kExportBlankName},
        {"Lab: May", ExportFolderNameProblem(":")},
        {"..", kExportBadPath},
        {"prints.", kExportBadPath},
        {"   ", kExportBadPath},
    };
    ASSERT_EQ(Run([&] {
                  for (const auto& r : refused) {
                      SCOPED_TRACE(std::string("'") + r.name + "'");
                      messages.clear();
                      d.edFolderName->SetText(r.name);
                      d.btnOk->SetFocus();
                      UserClick(d.btnOk);
                      EXPECT_EQ(messages, std::vector<std::string>{r.message});
                      EXPECT_TRUE(d.Visible());
                      EXPECT_EQ(GetFocus(), d.edFolderName->Handle());
                      EXPECT_EQ(d.stvPath->Path(), kChosen) << "the tree's choice stays";
                  }
                  UserClick(d.btnCancel);
              }),
              "");
    EXPECT_TRUE(Tree(kChosen).empty()) << "nothing made";

    // ---- the copies, short names; twice, the second replacing the first.
    const std::vector<std::string> shortTree = {
        "For PhotoStudio\\",
        "For PhotoStudio\\10Rplus-2\\",
        "For PhotoStudio\\10Rplus-2\\" + kSpace,
        "For PhotoStudio\\4R-2\\",
        "For PhotoStudio\\4R-2\\" + kCafe,
        "For PhotoStudio\\4R-2\\" + kPhoto,
        "For PhotoStudio\\4R-3\\",
        "For PhotoStudio\\4R-3\\" + kSpace,
        "For PhotoStudio\\6R-1\\",
        "For PhotoStudio\\6R-1\\" + kCafe,
        "For PhotoStudio\\8Rplus-1\\",
        "For PhotoStudio\\8Rplus-1\\" + kSpace,
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        messages.clear();
        if (round == 1) {
            std::ofstream(Utf8ToWide(kChosen + "\\For PhotoStudio\\4R-2\\" + kCafe).c_str(), std::ios::binary)
                << "an older copy";
        }
        ASSERT_EQ(Run([&] {
                      d.edFolderName->SetText("For PhotoStudio");
                      UserClick(d.btnOk);
                  }),
                  "");
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(Tree(kChosen), shortTree);
        for (const std::string& entry : shortTree) {
            if (entry.back() == '\\')
                continue;
            EXPECT_EQ(Bytes(kChosen + "\\" + entry), Bytes(kSources + "\\" + entry.substr(entry.rfind('\\') + 1)))
                << entry;
        }
    }

    // ---- detailed names.
    ASSERT_EQ(Run([&] {
                  d.edFolderName->SetText("Detailed");
                  d.cboxDetailedSubfolder->SetChecked(true);
                  UserClick(d.btnOk);
              }),
              "");
    d.cboxDetailedSubfolder->SetChecked(false);
    std::vector<std::string> detailed;
    for (const std::string& entry : Tree(kChosen + "\\Detailed"))
        detailed.push_back(entry);
    EXPECT_EQ(detailed, (std::vector<std::string>{
                            "1 copies each in 6R size\\",
                            "1 copies each in 6R size\\" + kCafe,
                            "1 copies each in 8Rplus size\\",
                            "1 copies each in 8Rplus size\\" + kSpace,
                            "2 copies each in 10Rplus size\\",
                            "2 copies each in 10Rplus size\\" + kSpace,
                            "2 copies each in 4R size\\",
                            "2 copies each in 4R size\\" + kCafe,
                            "2 copies each in 4R size\\" + kPhoto,
                            "3 copies each in 4R size\\",
                            "3 copies each in 4R size\\" + kSpace,
                        }));

    // ---- a file where the base should be: said in words, nothing copied.
    std::ofstream(Utf8ToWide(kChosen + "\\Blocked").c_str(), std::ios::binary) << "a file";
    std::vector<std::string> before = Tree(kChosen);
    messages.clear();
    ASSERT_EQ(Run([&] {
                  d.edFolderName->SetText("Blocked");
                  UserClick(d.btnOk);
                  EXPECT_TRUE(d.Visible());
                  UserClick(d.btnCancel);
              }),
              "");
    EXPECT_EQ(messages, std::vector<std::string>{kExportBadPath});
    EXPECT_EQ(Tree(kChosen), before);

    // ---- a marked file deleted since: the others copied, the lost one named.
    const std::string gone = kSources + "\\gone " + kPhoto;
    copies = {};
    copies[1] = {{gone, 1}, {space, 1}};
    copies[2] = {{cafe, 1}};
    messages.clear();
    ASSERT_EQ(Run([&] {
                  d.edFolderName->SetText("Partial");
                  UserClick(d.btnOk);
              }),
              "");
    EXPECT_EQ(messages, std::vector<std::string>{ExportFailureMessage({gone})});
    EXPECT_EQ(Tree(kChosen + "\\Partial"),
              (std::vector<std::string>{"4R-1\\", "4R-1\\" + kSpace, "5R-1\\", "5R-1\\" + kCafe}));

    // ---- a folder with no path (My Computer) chosen: nothing happens.
    const TTreeNode desktop = d.stvPath->RootNode();
    d.stvPath->Expand(desktop);
    TTreeNode virtualFolder = nullptr;
    for (TTreeNode n = d.stvPath->FirstChild(desktop); n && !virtualFolder; n = d.stvPath->NextSibling(n))
        if (d.stvPath->NodePath(n).empty())
            virtualFolder = n;
    ASSERT_NE(virtualFolder, nullptr) << "the desktop lists a folder with no path";
    d.stvPath->SetSelected(virtualFolder);
    ASSERT_EQ(d.stvPath->Path(), "");
    const std::string name = "Virtual choice " + std::to_string(GetCurrentProcessId());
    before = Tree(kChosen);
    messages.clear();
    ASSERT_EQ(Run([&] {
                  d.edFolderName->SetText(name);
                  UserClick(d.btnOk);
                  EXPECT_TRUE(d.Visible());
                  UserClick(d.btnCancel);
              }),
              "");
    EXPECT_TRUE(messages.empty());
    const DWORD atRoot = GetFileAttributesW(Utf8ToWide(CurrentDriveRoot() + "\\" + name).c_str());
    EXPECT_EQ(atRoot, INVALID_FILE_ATTRIBUTES) << "nothing made at the drive's root";
    if (atRoot != INVALID_FILE_ATTRIBUTES) {
        RemoveTree(CurrentDriveRoot() + "\\" + name);
    }
    EXPECT_EQ(Tree(kChosen), before);
}

TEST_F(ExportWindow, EveryControlWithItsText)
{
    TfrmExport& d = *frmExport;
    EXPECT_EQ(d.Caption(), "Photo exporting setup");
    EXPECT_EQ(d.lbPath->Caption(), "Select output path");
    EXPECT_EQ(d.lbFolderName->Caption(), "Folder for export");
    EXPECT_EQ(d.edFolderName->Text(), "For PhotoStudio");
    EXPECT_EQ(d.cboxDetailedSubfolder->Caption(), "Detailed name for subfolder");
    EXPECT_FALSE(d.cboxDetailedSubfolder->Checked());
    EXPECT_EQ(d.btnOk->Caption(), "&Ok");
    EXPECT_EQ(d.btnCancel->Caption(), "&Cancel");
    EXPECT_EQ(d.stvPath->Root(), "") << "rooted at the desktop";
}

} // namespace
