// The main window opens folders below hidden ones (every dot-folder under
// Wine, AppData on Windows) from the command line, from [Path] and from the
// address box, and lists them; an existing folder a tree cannot show is
// reported, not dropped.
#include "main_window_test_support_win.h"

#include "browser/frm_main_win.h"
#include "browser/start.h"

#include "forms/application_win.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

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

} // namespace
