// The shell folder tree under Wine: its folders against what find lists in a
// folder the oracle script made, with the paths winepath gives; selecting by
// path, refusals of files and of folders outside the root, the desktop as
// root, a new folder appearing by itself, and folders below hidden ones.
#include "forms/application_win.h"
#include "forms/form_win.h"
#include "forms/shell_tree_win.h"
#include "forms/std_controls_win.h"
#include "testsupport/paths.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Path is UTF-8: the build folder may lie below a folder named outside ASCII.
std::vector<std::string> ReadLines(const std::string& Path)
{
    std::ifstream in(testsupport::Utf8Path(Path));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            lines.push_back(line);
    return lines;
}

std::vector<std::string> SortedNoCase(std::vector<std::string> V)
{
    std::sort(V.begin(), V.end(), [](const std::string& a, const std::string& b) {
        return lstrcmpiA(a.c_str(), b.c_str()) < 0;
    });
    return V;
}

class ShellTree : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        CoInitialize(nullptr);
        RegisterStandardControls();
    }
    void SetUp() override
    {
        const std::string oracle = SHELL_TREE_ORACLE_DIR;
        expected = ReadLines(oracle + "/expected.txt");
        const auto win = ReadLines(oracle + "/winpath.txt");
        ASSERT_EQ(win.size(), 1u);
        root = win[0];
        ASSERT_EQ(expected.size(), 4u) << "the oracle script made four visible folders";
        form = new TForm(Application);
        form->SetBounds(0, 0, 300, 400);
        tree = new TShellTreeView(form);
        tree->SetParent(form);
        tree->SetAlign(TAlign::alClient);
        form->AfterConstruction();
    }
    void TearDown() override { delete form; }

    TTreeNode Child(TTreeNode Parent, const std::string& Caption)
    {
        for (TTreeNode c = tree->FirstChild(Parent); c; c = tree->NextSibling(c))
            if (lstrcmpiA(tree->NodeText(c).c_str(), Caption.c_str()) == 0)
                return c;
        return nullptr;
    }

    std::vector<std::string> expected;
    std::string root;
    TForm* form = nullptr;
    TShellTreeView* tree = nullptr;
};

TEST_F(ShellTree, FoldersOfTheRootAsFindListsThem)
{
    tree->SetRootCaption("Album");
    tree->SetRoot(root);
    TTreeNode top = tree->RootNode();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(tree->NodeText(top), "Album");
    EXPECT_EQ(tree->NodePath(top), root);
    // Folders only: no file, no hidden folder.
    EXPECT_EQ(SortedNoCase(tree->ChildCaptions(top)), SortedNoCase(expected));
    for (const std::string& name : expected) {
        SCOPED_TRACE(name);
        TTreeNode c = Child(top, name);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(tree->NodePath(c), root + "\\" + name);
    }
    // The shell's order: names without regard to case.
    EXPECT_EQ(tree->ChildCaptions(top), SortedNoCase(tree->ChildCaptions(top)));
    // Children wait for their node's first expansion.
    TTreeNode alpha = Child(top, "alpha");
    EXPECT_EQ(tree->FirstChild(alpha), nullptr);
    tree->Expand(alpha);
    EXPECT_EQ(tree->ChildCaptions(alpha), std::vector<std::string>{"inner"});
}

TEST_F(ShellTree, PathSelectsAFolderAndRefusesOthers)
{
    tree->SetRoot(root);
    EXPECT_EQ(tree->Path(), "");
    tree->SetPath(root + "\\alpha\\inner\\");
    EXPECT_EQ(tree->Path(), root + "\\alpha\\inner");
    const struct {
        const char* label;
        std::string path;
    } refused[] = {
        {"a file", root + "\\file.txt"},
        {"a missing folder", root + "\\nothing"},
        {"outside the root", "C:\\windows"},
        {"empty", ""},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.label);
        EXPECT_THROW(tree->SetPath(r.path), EShellTreeError);
        EXPECT_EQ(tree->Path(), root + "\\alpha\\inner"); // the selection stays
    }
    EXPECT_THROW(tree->SetRoot(root + "\\file.txt"), EShellTreeError);
    EXPECT_EQ(tree->NodePath(tree->RootNode()), root); // the old root stays
}

TEST_F(ShellTree, FromTheDesktop)
{
    tree->SetRoot("");
    TTreeNode top = tree->RootNode();
    ASSERT_NE(top, nullptr);
    // Virtual folders (My Computer, the trash) have no path.
    bool virtualFolder = false;
    for (TTreeNode c = tree->FirstChild(top); c; c = tree->NextSibling(c))
        virtualFolder |= tree->NodePath(c).empty();
    EXPECT_TRUE(virtualFolder);
    tree->SetPath("C:\\windows\\system32");
    EXPECT_TRUE(lstrcmpiA(tree->Path().c_str(), "C:\\windows\\system32") == 0) << tree->Path();
    tree->SetPath(root);
    EXPECT_EQ(tree->Path(), root);
}

TEST_F(ShellTree, ANewFolderAppearsAndAGoneOneGoes)
{
    tree->SetRoot(root);
    tree->SetAutoRefresh(true);
    form->Show();
    const std::string made = root + "\\delta new";
    ASSERT_TRUE(CreateDirectoryW(Utf8ToWide(made).c_str(), nullptr));
    auto has = [&](const char* name) {
        auto names = tree->ChildCaptions(tree->RootNode());
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    auto waitFor = [&](bool present) {
        for (int i = 0; i < 100 && has("delta new") != present; ++i) {
            Application->ProcessMessages();
            Sleep(50);
        }
        return has("delta new") == present;
    };
    EXPECT_TRUE(waitFor(true));
    ASSERT_TRUE(RemoveDirectoryW(Utf8ToWide(made).c_str()));
    EXPECT_TRUE(waitFor(false));
    EXPECT_EQ(SortedNoCase(tree->ChildCaptions(tree->RootNode())), SortedNoCase(expected));
}

// Folders whose names lie outside the system's code page and ASCII, made
// through the wide API: the tree shows and selects them by their UTF-8 names.
TEST_F(ShellTree, FoldersNamedOutsideAscii)
{
    testsupport::TempFolder album("shell tree names");
    const std::wstring base = album.Path().wstring();
    const struct {
        const wchar_t* wide;
        const char* utf8;
    } folders[] = {
        {L"\u00C9t\u00E9 2004", "\xC3\x89t\xC3\xA9 2004"},                   // "Été 2004"
        {L"\u56FE\u7247 \u96C6", "\xE5\x9B\xBE\xE7\x89\x87 \xE9\x9B\x86"}, // "图片 集"
        {L"plain", "plain"},
    };
    for (const auto& f : folders)
        ASSERT_TRUE(CreateDirectoryW((base + L"\\" + f.wide).c_str(), nullptr));
    const std::string root = album.Path().u8string();
    tree->SetRoot(root);
    std::vector<std::string> want;
    for (const auto& f : folders)
        want.push_back(f.utf8);
    std::sort(want.begin(), want.end());
    std::vector<std::string> shown = tree->ChildCaptions(tree->RootNode());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, want);
    for (const auto& f : folders) {
        SCOPED_TRACE(f.utf8);
        const std::string path = root + "\\" + f.utf8;
        tree->SetPath(path);
        EXPECT_EQ(tree->Path(), path);
        EXPECT_EQ(tree->NodeText(tree->Selected()), f.utf8);
    }
}

// Folders below hidden ones (every dot-folder under Wine, AppData on
// Windows): the tree does not list the hidden ones, yet selects any folder
// below them by its path, from its root or from the desktop, and keeps them
// while they exist when their parent is listed again.
TEST_F(ShellTree, FoldersBelowHiddenOnesAreSelected)
{
    testsupport::TempFolder album("shell tree hidden");
    const std::filesystem::path base = album.Path();
    const std::filesystem::path dot = base / L".hidden d\u00E9p\u00F4t";  // ".hidden dépôt"
    const std::filesystem::path marked = base / L"Marked \u56FE\u7247"; // "Marked 图片"
    const std::filesystem::path old = base / L".old";
    std::filesystem::create_directories(dot / L"\u00C9t\u00E9 2004" / L"inner");
    std::filesystem::create_directories(marked / L"sub");
    std::filesystem::create_directories(old);
    std::filesystem::create_directories(base / L"shown");
    ASSERT_TRUE(SetFileAttributesW(marked.c_str(), FILE_ATTRIBUTE_HIDDEN));
    for (const auto& hidden : {dot, marked, old}) {
        const DWORD a = GetFileAttributesW(hidden.c_str());
        ASSERT_TRUE(a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_HIDDEN)) << hidden.u8string();
    }
    const std::string root = base.u8string();
    const std::string dotName = ".hidden d\xC3\xA9p\xC3\xB4t", markedName = "Marked \xE5\x9B\xBE\xE7\x89\x87";
    const std::string inner = root + "\\" + dotName + "\\\xC3\x89t\xC3\xA9 2004\\inner";

    tree->SetRoot(root);
    tree->SetAutoRefresh(true);
    form->Show();
    EXPECT_EQ(tree->ChildCaptions(tree->RootNode()), std::vector<std::string>{"shown"});
    for (const std::string& path :
         {inner, root + "\\" + markedName + "\\sub", root + "\\" + dotName, root + "\\.old", inner}) {
        SCOPED_TRACE(path);
        tree->SetPath(path);
        EXPECT_EQ(tree->Path(), path);
    }
    EXPECT_EQ(tree->NodeText(tree->Selected()), "inner");

    // A change in the root lists it again: the hidden folders stay while
    // they exist.
    auto waitFor = [&](auto Done) {
        for (int i = 0; i < 100 && !Done(); ++i) {
            Application->ProcessMessages();
            Sleep(50);
        }
        return Done();
    };
    auto shown = [&] { return SortedNoCase(tree->ChildCaptions(tree->RootNode())); };
    ASSERT_EQ(shown(), SortedNoCase({dotName, ".old", markedName, "shown"}));
    std::filesystem::remove(old);
    std::filesystem::create_directories(base / "added");
    EXPECT_TRUE(waitFor([&] {
        const auto names = shown();
        return std::find(names.begin(), names.end(), "added") != names.end();
    }));
    EXPECT_EQ(shown(), SortedNoCase({"added", dotName, markedName, "shown"}));
    EXPECT_EQ(tree->Path(), inner);

    // From the desktop, down through My Computer and the drive.
    tree->SetAutoRefresh(false); // the watches let the folders go
    tree->SetRoot("");
    tree->SetPath(inner);
    EXPECT_TRUE(lstrcmpiW(Utf8ToWide(tree->Path()).c_str(), Utf8ToWide(inner).c_str()) == 0) << tree->Path();
}

} // namespace
