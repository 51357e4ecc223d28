// The e-mail dialog in-process under Wine, with the recording MAPI library
// beside the test program as mapi32.dll: the main window's EMail button and
// menu item handing it the selected files of a folder named in Latin-1 and
// Chinese below a hidden one, "&Ok" sending them as they are or as JPEG
// copies in the temporary folder, a picture that cannot be loaded reported
// with nothing sent, its list emptied on every close, its controls and
// texts, and the [EMail] keys through a save and a load.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "frm_email_win.h"

#include "formats/jpeg.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "testsupport/file_identity_win.h"
#include "testsupport/scratch.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// ".hidden mail\Été 图片 album", below the scratch folder.
const std::string kAlbum = ".hidden mail\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87 album";

std::string RecordFile()
{
    return ProgramFolder() + "mapi_messages.txt";
}

// The messages the recorder wrote, each as its lines without "end".
std::vector<std::vector<std::string>> Messages()
{
    std::vector<std::vector<std::string>> messages;
    std::ifstream in(std::filesystem::u8path(RecordFile()), std::ios::binary);
    std::vector<std::string> current;
    for (std::string line; std::getline(in, line);) {
        if (line == "end") {
            messages.push_back(current);
            current.clear();
        } else {
            current.push_back(line);
        }
    }
    return messages;
}

void RemoveRecords()
{
    DeleteFileW(Utf8ToWide(RecordFile()).c_str());
}

// Whether the recorded attachment line leads the client, through the code
// page's calls, to the file Utf8 and names it; what is wrong otherwise.
std::string AttachmentProblem(const std::string& Line, const std::string& Utf8)
{
    const std::string head = "attachment position=-1 path=";
    const size_t file = Line.rfind(" file=");
    if (Line.compare(0, head.size(), head) != 0 || file == std::string::npos)
        return "not an attachment placed nowhere: " + Line;
    const std::string path = Line.substr(head.size(), file - head.size());
    const std::string name = Line.substr(file + 6);
    // The file's own name where the code page spells it, else the file part
    // of the path sent.
    const std::string own = testsupport::ExactlyInCodePage(Utf8.substr(Utf8.find_last_of('\\') + 1));
    const std::string want = own.empty() ? path.substr(path.find_last_of('\\') + 1) : own;
    if (name != want)
        return "the name " + name + " is not " + want;
    const std::string identity = testsupport::FileIdentity(Utf8);
    const std::string got = testsupport::CodePageFileIdentity(path);
    if (identity.empty() || got != identity)
        return path + " does not open " + Utf8;
    return "";
}

class EMailWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        album = MakePictureFolder(kAlbum, 1);
        // A JPEG beside the bitmap, which goes out as it is.
        TBitmap b;
        b.SetPixelFormat(pf24bit);
        b.SetSize(24, 16);
        TJpegPicture jpeg;
        jpeg.Assign(&b);
        jpeg.Compress();
        jpeg.SaveToFile(album + "\\b photo.jpg");
        WriteUnicodeIni("[Startup]\r\nShowTips=0\r\n[Path]\r\nFolders=" + album + "\r\n" + extraIni);
        DropQuitMessages();
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
        RemoveRecords();
        StartPictarine();
        ASSERT_NE(frmEMail, nullptr);
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished(); }));
        ASSERT_EQ(frmMain->Thumbnail()->Count(), 2);
    }
    void TearDown() override
    {
        StopPictarine();
        Application->OnException = nullptr;
        RemoveIni();
        RemoveRecords();
    }
    std::string album;
    std::string extraIni;
    std::vector<std::string> messages;
};

std::string RunMailDialog(const std::function<void()>& Open, std::function<void()> Inside)
{
    return RunModal(frmEMail, Open, std::move(Inside));
}

// The modal cases share one test: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(EMailWindow, TheCommandsOpenItOkSendsTheFilesAndEveryCloseEmptiesIt)
{
    ASSERT_FALSE(Application->Terminated());
    TfrmEMail& d = *frmEMail;
    const std::string bitmap = album + "\\pic00.bmp", jpeg = album + "\\b photo.jpg";
    const std::string copy = Definition::TempDir + "pic00.jpg";
    ASSERT_FALSE(Definition::TempDir.empty());
    DeleteFileW(Utf8ToWide(copy).c_str());

    // ---- "&Ok": the originals by the tool button, then the copies by the
    // menu item.
    const struct {
        const char* label;
        bool byMenu, converted;
        std::vector<std::string> sent;
    } sends[] = {
        {"the originals, by the tool button", false, false, {jpeg, bitmap}},
        {"a copy of the bitmap, by the menu item", true, true, {jpeg, copy}},
    };
    for (const auto& s : sends) {
        SCOPED_TRACE(s.label);
        RemoveRecords();
        frmMain->Thumbnail()->SelectAll();
        frmMain->tmSlideShow->SetEnabled(true);
        ASSERT_EQ(RunMailDialog([&] { s.byMenu ? frmMain->muFileEMail->Click() : frmMain->btnEMail->Click(); },
                                [&] {
                                    EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
                                    EXPECT_EQ(d.Files(), (std::vector<std::string>{jpeg, bitmap})) << "in the grid's order";
                                    UserClick(s.converted ? d.rbSendConverted : d.rbSendOriginal);
                                    d.tbQuality->SetPosition(75);
                                    UserClick(d.btnOk);
                                }),
                  "");
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_TRUE(d.Files().empty());
        EXPECT_FALSE(d.Visible());
        EXPECT_TRUE(frmMain->Visible());
        const auto sent = Messages();
        ASSERT_EQ(sent.size(), 1u) << "the recorder beside the program took no message: Wine's own MAPI32 "
                                      "was loaded unless the prefix's DllOverrides name mapi32 native first";
        const std::vector<std::string>& m = sent[0];
        ASSERT_EQ(m.size(), 5u);
        EXPECT_EQ(m[0], "message flags=11 window=1");
        for (size_t i = 0; i < 2; ++i)
            EXPECT_EQ(AttachmentProblem(m[1 + i], s.sent[i]), "");
        EXPECT_EQ(m[3], "subject=(null)");
        EXPECT_EQ(m[4], "note=(null)");
    }
    // The copy is a JPEG of the bitmap's size.
    TJpegPicture picture;
    picture.LoadFromFile(copy);
    EXPECT_EQ(picture.Width(), 40);
    EXPECT_EQ(picture.Height(), 30);
    DeleteFileW(Utf8ToWide(copy).c_str());

    // ---- A picture that cannot be loaded: reported, the dialog open,
    // nothing sent.
    testsupport::TempFolder broken("broken \xE5\x9B\xBE");
    const std::string cut = (broken / "cut short.bmp").u8string();
    {
        std::ifstream in(std::filesystem::u8path(bitmap), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(std::filesystem::u8path(cut), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    RemoveRecords();
    ASSERT_EQ(RunMailDialog(
                  [&] {
                      d.SetFiles({TSelectedFile{jpeg, "", ""}, TSelectedFile{cut, "", ""}});
                      d.ShowModal();
                  },
                  [&] {
                      UserClick(d.rbSendConverted);
                      UserClick(d.btnOk);
                      ASSERT_EQ(messages.size(), 1u);
                      EXPECT_NE(messages[0].find(cut), std::string::npos) << messages[0];
                      EXPECT_TRUE(d.Visible());
                      UserClick(d.btnCancel);
                  }),
              "");
    EXPECT_EQ(Messages().size(), 0u) << "nothing sent";
    messages.clear();

    // ---- Every close empties the list: "&Cancel", Esc and the title bar;
    // the next send takes only what is selected then.
    frmMain->Thumbnail()->SelectAll();
    for (const DialogClose& c : CancellingCloses(&d, d.btnCancel, d.rbSendOriginal)) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(RunMailDialog([] { frmMain->btnEMail->Click(); },
                                [&] {
                                    EXPECT_EQ(d.Files().size(), 2u);
                                    c.close();
                                }),
                  "");
        EXPECT_TRUE(d.Files().empty());
    }
    EXPECT_EQ(Messages().size(), 0u);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(EMailWindow, EveryControlWithItsText)
{
    TfrmEMail& d = *frmEMail;
    EXPECT_EQ(d.Caption(), "Image sharing setup");
    const struct {
        TControl* control;
        const char* text;
    } controls[] = {
        {d.rbSendOriginal, "Send original files (for high quality)"},
        {d.rbSendConverted, "Send after converting to JPG format (for small size)"},
        {d.btnOk, "&Ok"},
        {d.btnCancel, "&Cancel"},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.control->Caption(), c.text);
        EXPECT_STREQ(c.control->Parent()->ClassName(), "TzebForm");
    }
    // The note in four lines that read as one text.
    const std::vector<std::string> lines = d.mmNote->Lines();
    EXPECT_EQ(lines.size(), 4u);
    std::string note;
    for (const std::string& l : lines)
        note += l;
    EXPECT_EQ(note, "Files other than jpg format usually have bigger file size. Convert such files before sending will "
                    "greatly reduce file size. Animated gif files are suggested to avoid conversion as to keep the "
                    "animated effects.");
    EXPECT_EQ(SendMessageW(d.mmNote->Handle(), EM_GETLINECOUNT, 0, 0), 4) << "each line fits the memo's width";
    EXPECT_TRUE(d.mmNote->ReadOnly());
    EXPECT_EQ(LabelsCaptioned(d, "Quality"), 1);
    // The defaults of [EMail]: originals, quality 90.
    EXPECT_TRUE(d.rbSendOriginal->Checked());
    EXPECT_FALSE(d.rbSendConverted->Checked());
    EXPECT_EQ(d.tbQuality->Min(), 1);
    EXPECT_EQ(d.tbQuality->Max(), 100);
    EXPECT_EQ(d.tbQuality->Position(), 90);
    EXPECT_TRUE(d.btnOk->Default);
    EXPECT_TRUE(d.btnCancel->Cancel);
    UserClick(d.rbSendConverted);
    EXPECT_FALSE(d.rbSendOriginal->Checked());
}

class EMailSettings : public EMailWindow {
protected:
    void SetUp() override
    {
        extraIni = "[EMail]\r\nSendOriginal=0\r\nSaveQuality=33\r\n";
        EMailWindow::SetUp();
    }
};

TEST_F(EMailSettings, BothKeysAreShownSavedAndLoadedBack)
{
    auto check = [](const char* When) {
        SCOPED_TRACE(When);
        EXPECT_TRUE(frmEMail->rbSendConverted->Checked());
        EXPECT_FALSE(frmEMail->rbSendOriginal->Checked());
        EXPECT_EQ(frmEMail->tbQuality->Position(), 33);
    };
    check("read on the first show");
    SaveSettingsAfresh();
    EXPECT_EQ(StoredSetting("EMail", "SendOriginal"), "0");
    EXPECT_EQ(StoredSetting("EMail", "SaveQuality"), "33");
    RestartPictarine();
    check("read back");
}

} // namespace
