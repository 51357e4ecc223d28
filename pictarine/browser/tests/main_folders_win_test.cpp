// The main window opens folders below hidden ones (every dot-folder under
// Wine, AppData on Windows) from the command line, from [Path] and from the
// address box, and lists them; an existing folder a tree cannot show is
// reported, not dropped. A click on a folder of the tree, made with real
// mouse input, lists that folder, and so do the arrow keys.
#include "main_window_test_support_win.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"

#include "forms/application_win.h"
#include "forms/shell_tree_win.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// ".hidden dépôt\Été 2004", below the scratch folder.
const std::string kHiddenAlbum = ".hidden d\xC3\xA9p\xC3\xB4t\\\xC3\x89t\xC3\xA9 2004";

class MainFolders : public ::testing::Test {
protected:
    void SetUp() override
    {
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
    }
    void TearDown() override
    {
        StopPictarine();
        Application->OnException = nullptr;
        TfrmMain::FolderArgument = [] { return std::string(); };
        RemoveIni();
    }
    // Ini is UTF-8; the file is written as UTF-16 with its mark, as the
    // program keeps a file holding names outside the system's code page.
    void Start(const std::string& Argument, const std::string& Ini)
    {
        TfrmMain::FolderArgument = [Argument] { return Argument; };
        const std::wstring text = L"\xFEFF" + Utf8ToWide("[Startup]\r\nShowTips=0\r\n" + Ini);
        WriteIni(std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(wchar_t)));
        StartPictarine();
        ASSERT_NE(frmMain, nullptr);
    }
    // Shows the window and waits for its listing; the number of pictures listed.
    int32_t ShownCount()
    {
        frmMain->Show();
        EXPECT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished(); }));
        return frmMain->Thumbnail()->Count();
    }
    std::vector<std::string> messages;
};

TEST_F(MainFolders, ACommandLineFolderBelowAHiddenOne)
{
    const std::string album = MakePictureFolder(kHiddenAlbum, 3);
    Start(album, "");
    EXPECT_EQ(frmMain->stvFileListFolders->Path(), album);
    EXPECT_EQ(frmMain->edLocation->Text(), album);
    EXPECT_EQ(ShownCount(), 3);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(MainFolders, AStoredFolderBelowAHiddenOne)
{
    const std::string album = MakePictureFolder(kHiddenAlbum, 2);
    Start("", "[Path]\r\nFolders=" + album + "\r\n");
    EXPECT_EQ(frmMain->stvFileListFolders->Path(), album);
    EXPECT_EQ(ShownCount(), 2);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(MainFolders, AnAddressBelowAHiddenOne)
{
    const std::string plain = MakePictureFolder("plain", 1);
    const std::string album = MakePictureFolder(kHiddenAlbum, 4);
    Start(plain, "");
    ASSERT_EQ(ShownCount(), 1);
    frmMain->edLocation->SetText(album);
    SendMessageA(frmMain->edLocation->Handle(), WM_CHAR, '\r', 1);
    EXPECT_EQ(frmMain->stvFileListFolders->Path(), album);
    EXPECT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished(); }));
    EXPECT_EQ(frmMain->Thumbnail()->Count(), 4);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

// The "My pictures" tree shows its own folder only: a stored folder outside
// it exists but cannot be shown there, and says so once.
TEST_F(MainFolders, AnExistingFolderATreeCannotShowIsReported)
{
    const std::string elsewhere = MakePictureFolder("elsewhere", 1);
    Start("", "[Path]\r\nMyPictures=" + elsewhere + "\r\n");
    EXPECT_EQ(frmMain->stvFileListMyPictures->Path(), "");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(elsewhere), std::string::npos) << messages[0];
}

TEST_F(MainFolders, OneClickListsTheFolderClicked)
{
    const struct {
        const char* name;
        int count;
    } folders[] = {{"two", 2}, {"three", 3}, {"one", 1}}; // not in the tree's order
    std::string parent;
    for (const auto& f : folders) {
        const std::string made = MakePictureFolder(std::string("clicks\\") + f.name, f.count);
        parent = made.substr(0, made.find_last_of('\\'));
    }
    Start(parent, "");
    TShellTreeView* tree = frmMain->stvFileListFolders;
    // Above every other window of the shared screen, so that the clicks reach it.
    SetWindowPos(frmMain->Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ASSERT_EQ(ShownCount(), 0);
    tree->Expand(tree->Selected());
    Pump();

    auto listed = [&](const std::string& Folder) {
        return PumpUntil([&] {
            return frmMain->Thumbnail()->Folder() == Folder + "\\" && frmMain->Handshake().ThumbsFinished();
        });
    };
    for (const auto& f : folders) {
        SCOPED_TRACE(f.name);
        const std::string path = parent + "\\" + f.name;
        TTreeNode node = nullptr;
        for (TTreeNode c = tree->FirstChild(tree->Selected()); c; c = tree->NextSibling(c))
            if (tree->NodeText(c) == f.name)
                node = c;
        if (!node) // a folder clicked earlier is the selection now
            for (TTreeNode c = tree->FirstChild(tree->NodeParent(tree->Selected())); c; c = tree->NextSibling(c))
                if (tree->NodeText(c) == f.name)
                    node = c;
        ASSERT_NE(node, nullptr);
        RECT r{};
        std::memcpy(&r, &node, sizeof node); // the item goes in, its rectangle comes out
        ASSERT_TRUE(SendMessageA(tree->Handle(), TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(tree->Handle(), &at);
        ClickAt(at);
        EXPECT_TRUE(listed(path));
        EXPECT_EQ(tree->Path(), path);
        EXPECT_EQ(frmMain->edLocation->Text(), path);
        EXPECT_EQ(frmMain->Thumbnail()->Count(), f.count);
    }

    // The arrow keys move through the folders, each listed as it is reached
    // (the shell orders them one, three, two). The keys go to the tree
    // itself: the window another test program shows may hold the focus.
    const struct {
        WORD key;
        const char* name;
        int count;
    } steps[] = {{VK_DOWN, "three", 3}, {VK_DOWN, "two", 2}, {VK_UP, "three", 3}};
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        PostMessageA(tree->Handle(), WM_KEYDOWN, s.key, 1);
        PostMessageA(tree->Handle(), WM_KEYUP, s.key, 0xC0000001);
        EXPECT_TRUE(listed(parent + "\\" + s.name));
        EXPECT_EQ(frmMain->Thumbnail()->Count(), s.count);
    }
}

} // namespace
