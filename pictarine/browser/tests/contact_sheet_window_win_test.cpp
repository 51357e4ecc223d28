// The contact-sheet dialog in-process under Wine: the main window's C.Sheet
// button and menu item handing it the selected files of a folder named in
// Latin-1 and Chinese below a hidden one, "&Ok" writing the sheet into the
// chosen tree's folder and the main window showing it there, the numbers,
// lists and folders it refuses with the dialog left open, its list emptied
// on every close, its controls and texts, the colour panels, and the
// [ContactSheet] keys through a save and a load.
#include "main_window_test_support_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/start.h"
#include "frm_contact_sheet_win.h"

#include "formats/jpeg.h"
#include "imageio/image_texts.h"
#include "thumbnails/thumb_texts.h"

#include "forms/application_win.h"
#include "forms/bitmap.h"
#include "forms/shell_tree_win.h"
#include "utf8names/utf8_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace mainwindow_test;

namespace {

// ".hidden sheets\Été 图片 album", below the scratch folder.
const std::string kAlbum = ".hidden sheets\\\xC3\x89t\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87 album";

std::string RunSheetDialog(const std::function<void()>& Open, std::function<void()> Inside)
{
    return RunModal(frmContactSheet, Open, std::move(Inside));
}

// The sheets written into Folder (UTF-8), by name.
std::vector<std::string> SheetsIn(const std::string& Folder)
{
    std::vector<std::string> sheets;
    WIN32_FIND_DATAW found;
    const HANDLE find = FindFirstFileW(Utf8ToWide(Folder + "\\Contact*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE)
        return sheets;
    do
        sheets.push_back(WideToUtf8(found.cFileName));
    while (FindNextFileW(find, &found));
    FindClose(find);
    return sheets;
}

void RemoveSheets(const std::string& Folder)
{
    for (const std::string& s : SheetsIn(Folder))
        DeleteFileW(Utf8ToWide(Folder + "\\" + s).c_str());
}

class ContactSheetWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        album = MakePictureFolder(kAlbum, 3);
        WriteUnicodeIni("[Startup]\r\nShowTips=0\r\n[Path]\r\nFolders=" + album + "\r\n" + extraIni);
        DropQuitMessages();
        Application->OnException = [this](TObject*, const std::string& Message) { messages.push_back(Message); };
        StartPictarine();
        ASSERT_NE(frmContactSheet, nullptr);
        frmMain->Show();
        ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished(); }));
        ASSERT_EQ(frmMain->Thumbnail()->Count(), 3);
    }
    void TearDown() override
    {
        StopPictarine();
        Application->OnException = nullptr;
        RemoveIni();
    }
    // The selected files as the dialog is to receive them.
    static std::vector<TContactSheetEntry> Selected()
    {
        std::vector<TSelectedFile> list;
        frmMain->Thumbnail()->SelectedList(list);
        std::vector<TContactSheetEntry> entries;
        for (const TSelectedFile& f : list)
            entries.push_back({f.FileName, f.SizeText, f.TimeText});
        return entries;
    }
    std::string album;
    std::string extraIni;
    std::vector<std::string> messages;
};

// The modal cases share one test: once a test has ended the program, the
// application counts as terminated and modal loops end at once.
TEST_F(ContactSheetWindow, TheCommandsOpenItOkWritesTheSheetAndRefusalsKeepItOpen)
{
    ASSERT_FALSE(Application->Terminated());
    TfrmContactSheet& d = *frmContactSheet;
    const std::vector<std::string> rootBefore = SheetsIn(CurrentDriveRoot());
    // The "Captures" tree with its own folder chosen, as a user leaves it.
    frmMain->stvFileListCaptures->SetPath(Definition::CapturesDir);
    const std::string captures = frmMain->stvFileListCaptures->Path();
    ASSERT_FALSE(captures.empty());
    RemoveSheets(captures);

    // ---- "&Ok": the tool button with a BMP into the folder shown, then the
    // menu item with a JPEG into "Captures" while "Folders" is active.
    const struct {
        const char* label;
        bool byMenu, jpeg;
        TRadioButton* tree;
        int32_t page;
        std::string folder;
        size_t files; // the pictures, then the first sheet too
    } saves[] = {
        {"BMP into Folders, by the tool button", false, false, d.rbFolders, 0, album, 3},
        {"JPG into Captures, by the menu item", true, true, d.rbCaptures, 2, captures, 4},
    };
    for (const auto& s : saves) {
        SCOPED_TRACE(s.label);
        ASSERT_EQ(frmMain->pageFileList->ActivePageIndex(), 0);
        frmMain->Thumbnail()->SelectAll();
        const std::vector<TContactSheetEntry> selected = Selected();
        ASSERT_EQ(selected.size(), s.files);
        EXPECT_EQ(selected[0].FileName.substr(0, album.size()), album);
        frmMain->tmSlideShow->SetEnabled(true);
        ASSERT_EQ(RunSheetDialog([&] { s.byMenu ? frmMain->muFileContactSheet->Click() : frmMain->btnContactSheet->Click(); },
                                 [&] {
                                     EXPECT_FALSE(frmMain->tmSlideShow->Enabled());
                                     ASSERT_EQ(d.Files().size(), s.files);
                                     for (size_t i = 0; i < s.files; ++i) {
                                         EXPECT_EQ(d.Files()[i].FileName, selected[i].FileName);
                                         EXPECT_EQ(d.Files()[i].SizeText, selected[i].SizeText);
                                         EXPECT_EQ(d.Files()[i].TimeText, selected[i].TimeText);
                                     }
                                     UserClick(s.jpeg ? d.rbJpg : d.rbBmp);
                                     UserClick(s.tree);
                                     d.tbQuality->SetPosition(75);
                                     UserClick(d.btnOk);
                                 }),
                  "");
        EXPECT_EQ(messages, std::vector<std::string>{});
        EXPECT_TRUE(d.Files().empty());
        const std::vector<std::string> sheets = SheetsIn(s.folder);
        ASSERT_EQ(sheets.size(), 1u);
        const std::string& name = sheets[0];
        const std::string extension = s.jpeg ? ".jpg" : ".bmp";
        EXPECT_EQ(name.substr(name.size() - 4), extension);
        EXPECT_EQ(name.find_first_not_of("0123456789", 7), name.size() - 4) << name << ": Contact, the ticks";
        const std::string path = s.folder + "\\" + name;
        std::unique_ptr<TGraphic> sheet;
        if (s.jpeg)
            sheet = std::make_unique<TJpegPicture>();
        else
            sheet = std::make_unique<TBitmap>();
        sheet->LoadFromFile(path);
        EXPECT_EQ(sheet->Width(), 400);
        EXPECT_EQ(sheet->Height(), 500);
        // The main window shows the page of that tree and the sheet selected.
        EXPECT_TRUE(PumpUntil([&] { return frmMain->CurrentFile() == path; })) << frmMain->CurrentFile();
        EXPECT_EQ(frmMain->pageFileList->ActivePageIndex(), s.page);
    }
    RemoveSheets(captures);
    // Back to the pictures alone.
    RemoveSheets(album);
    frmMain->ShowSavedFile(0, album + "\\pic00.bmp");
    ASSERT_TRUE(PumpUntil([] { return frmMain->Handshake().ThumbsFinished() && frmMain->Thumbnail()->Count() == 3; }));

    // ---- Refusals: the message, the dialog open, nothing written.
    const std::string noRoom = "The page size, margins, spacings and texts leave no room for the thumbnails.";
    const std::string grid = "The sheet needs at least one column and one row of thumbnails.";
    const struct {
        const char* label;
        TEdit* edit;
        const char* text;
        std::string message;
    } refusals[] = {
        {"no integer", d.edPageWidth, "4OO", "'4OO' is not a valid integer value"},
        {"no columns", d.edColumns, "0", grid},
        {"rows below 0", d.edRows, "-1", grid},
        {"a negative margin", d.edMarginsH, "-3", "Margins and spacings cannot be less than 0."},
        {"margins across the page", d.edMarginsH, "200", noRoom},
        {"spacing down the page", d.edSpacingV, "300", noRoom},
        {"a page beyond a bitmap", d.edPageHeight, "1000000",
         "A page of 400 x 1000000 pixels is larger than a picture can be."},
    };
    frmMain->Thumbnail()->SelectAll();
    ASSERT_EQ(RunSheetDialog([] { frmMain->btnContactSheet->Click(); },
                             [&] {
                                 UserClick(d.rbFolders);
                                 for (const auto& r : refusals) {
                                     SCOPED_TRACE(r.label);
                                     const std::string before = r.edit->Text();
                                     r.edit->SetText(r.text);
                                     messages.clear();
                                     UserClick(d.btnOk);
                                     EXPECT_EQ(messages, std::vector<std::string>{r.message});
                                     EXPECT_TRUE(d.Visible());
                                     EXPECT_EQ(d.Files().size(), 3u);
                                     r.edit->SetText(before);
                                 }
                                 // A tree with no current folder: the drive's
                                 // root is not taken instead.
                                 const auto folderOfPage = d.FolderOfPage;
                                 d.FolderOfPage = [](int32_t) { return std::string(); };
                                 messages.clear();
                                 UserClick(d.btnOk);
                                 EXPECT_EQ(messages, std::vector<std::string>{kContactSheetNoFolder});
                                 EXPECT_TRUE(d.Visible());
                                 d.FolderOfPage = folderOfPage;
                                 UserClick(d.btnCancel);
                             }),
              "");
    EXPECT_EQ(SheetsIn(album), std::vector<std::string>{});
    // C.Sheet stays enabled for a current file that is not selected: an
    // empty list is refused, not written as an empty picture.
    frmMain->Thumbnail()->SelectNone();
    ASSERT_FALSE(frmMain->CurrentFile().empty());
    ASSERT_EQ(RunSheetDialog([] { frmMain->btnContactSheet->Click(); },
                             [&] {
                                 EXPECT_TRUE(d.Files().empty());
                                 messages.clear();
                                 UserClick(d.btnOk);
                                 EXPECT_EQ(messages,
                                           std::vector<std::string>{"No images are selected for the contact sheet."});
                                 EXPECT_TRUE(d.Visible());
                                 UserClick(d.btnCancel);
                             }),
              "");
    EXPECT_EQ(SheetsIn(album), std::vector<std::string>{});
    const std::vector<std::string> atRoot = SheetsIn(CurrentDriveRoot());
    EXPECT_EQ(atRoot, rootBefore) << "nothing new at the root of " << CurrentDriveRoot();
    for (const std::string& sheet : atRoot)
        if (std::find(rootBefore.begin(), rootBefore.end(), sheet) == rootBefore.end())
            DeleteFileW(Utf8ToWide(CurrentDriveRoot() + "\\" + sheet).c_str());

    // ---- Every close empties the list: "&Cancel", Esc and the title bar.
    messages.clear();
    frmMain->Thumbnail()->SelectAll();
    for (const DialogClose& c : CancellingCloses(&d, d.btnCancel, d.edHeader)) {
        SCOPED_TRACE(c.label);
        ASSERT_EQ(RunSheetDialog([] { frmMain->btnContactSheet->Click(); },
                                 [&] {
                                     EXPECT_EQ(d.Files().size(), 3u);
                                     c.close();
                                 }),
                  "");
        EXPECT_TRUE(d.Files().empty());
    }
    EXPECT_EQ(SheetsIn(album), std::vector<std::string>{});
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(ContactSheetWindow, EveryControlWithItsText)
{
    TfrmContactSheet& d = *frmContactSheet;
    EXPECT_EQ(d.Caption(), " Contact sheet setup");
    const struct {
        TControl* control;
        const char* text;
        TControl* parent;
    } controls[] = {
        {d.gbPage, " Page size/Margins ", nullptr},
        {d.gbThumbnail, " Thumbnail number/Spacing ", nullptr},
        {d.gbText, " Text ", nullptr},
        {d.gbBackground, " Thumbnail / Background ", nullptr},
        {d.gbFormat, " Format ", nullptr},
        {d.gbSavePath, " Save to current path of  ", nullptr},
        {d.btnSelectFont, "Select", d.gbText},
        {d.cboxTextBackColorUse, "Text Back color", d.gbText},
        {d.cboxHeaderUse, "Header", d.gbText},
        {d.cboxFooterUse, "Footer", d.gbText},
        {d.cboxFilenameUse, "File name", d.gbText},
        {d.cboxFilesizeUse, "File size", d.gbText},
        {d.cboxFiledateUse, "File date", d.gbText},
        {d.rbBmp, "BMP", d.gbFormat},
        {d.rbJpg, "JPG", d.gbFormat},
        {d.rbFolders, "Folders", d.gbSavePath},
        {d.rbMypictures, "My pictures", d.gbSavePath},
        {d.rbCaptures, "Captures", d.gbSavePath},
        {d.btnOk, "&Ok", nullptr},
        {d.btnCancel, "&Cancel", nullptr},
    };
    for (const auto& c : controls) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.control->Caption(), c.text);
        if (c.parent)
            EXPECT_EQ(c.control->Parent(), c.parent);
        else
            EXPECT_STREQ(c.control->Parent()->ClassName(), "TzebForm");
    }
    // The number boxes with their defaults, in their boxes.
    const struct {
        TEdit* edit;
        const char* text;
        TControl* parent;
    } edits[] = {{d.edPageWidth, "400", d.gbPage},   {d.edPageHeight, "500", d.gbPage},
                 {d.edMarginsH, "10", d.gbPage},     {d.edMarginsV, "20", d.gbPage},
                 {d.edColumns, "3", d.gbThumbnail},  {d.edRows, "3", d.gbThumbnail},
                 {d.edSpacingH, "10", d.gbThumbnail}, {d.edSpacingV, "10", d.gbThumbnail},
                 {d.edHeader, "", d.gbText},         {d.edFooter, "", d.gbText}};
    for (const auto& e : edits) {
        SCOPED_TRACE(e.edit->Name());
        EXPECT_EQ(e.edit->Text(), e.text);
        EXPECT_EQ(e.edit->Parent(), e.parent);
        EXPECT_STREQ(e.edit->ClassName(), "TzebEdit");
    }
    // The labels, by their texts, in their boxes.
    const struct {
        const char* text;
        TControl* parent;
    } labels[] = {{"Page size", d.gbPage},          {"Margins", d.gbPage},
                  {"Thumbnail", d.gbThumbnail},     {"(images)", d.gbThumbnail},
                  {"Spacing", d.gbThumbnail},       {"Text font", d.gbText},
                  {"Thumbnail background color", d.gbBackground},
                  {"Page background color", d.gbBackground}, {"Quality", d.gbFormat}};
    for (const auto& l : labels) {
        SCOPED_TRACE(l.text);
        EXPECT_EQ(LabelsCaptioned(d, l.text, l.parent), 1);
    }
    // The defaults of [ContactSheet]: header, footer and file name on, BMP,
    // "My pictures", quality 90.
    EXPECT_TRUE(d.cboxTextBackColorUse->Checked());
    EXPECT_TRUE(d.cboxHeaderUse->Checked());
    EXPECT_TRUE(d.cboxFooterUse->Checked());
    EXPECT_TRUE(d.cboxFilenameUse->Checked());
    EXPECT_FALSE(d.cboxFilesizeUse->Checked());
    EXPECT_FALSE(d.cboxFiledateUse->Checked());
    EXPECT_TRUE(d.rbBmp->Checked());
    EXPECT_FALSE(d.rbJpg->Checked());
    EXPECT_TRUE(d.rbMypictures->Checked());
    EXPECT_EQ(d.tbQuality->Min(), 0);
    EXPECT_EQ(d.tbQuality->Max(), 100);
    EXPECT_EQ(d.tbQuality->Position(), 90);
    EXPECT_EQ(d.plTextBackcolor->Color(), 255u);
    EXPECT_EQ(d.plThumbBackcolor->Color(), 15780518u);
    EXPECT_EQ(d.plBackColor->Color(), 16777215u);
    EXPECT_TRUE(d.btnOk->Default);
    EXPECT_TRUE(d.btnCancel->Cancel);
    // The two groups are apart: choosing a format leaves the folder alone.
    UserClick(d.rbJpg);
    EXPECT_TRUE(d.rbMypictures->Checked());
    UserClick(d.rbCaptures);
    EXPECT_TRUE(d.rbJpg->Checked());
    EXPECT_FALSE(d.rbBmp->Checked());
    EXPECT_FALSE(d.rbMypictures->Checked());
    // "Select" does nothing.
    UserClick(d.btnSelectFont);
    EXPECT_EQ(messages, std::vector<std::string>{});
}

TEST_F(ContactSheetWindow, AColourPanelTakesAConfirmedChoiceOfTheColourDialog)
{
    TfrmContactSheet& d = *frmContactSheet;
    const struct {
        TPanel* panel;
        TColor before;
    } panels[] = {{d.plTextBackcolor, 255}, {d.plThumbBackcolor, 15780518}, {d.plBackColor, 16777215}};
    int n = 0;
    for (const auto& p : panels) {
        SCOPED_TRACE(p.panel->Name());
        ASSERT_EQ(p.panel->Color(), p.before);
        ColourAnswer answer;
        answer.red = 1;
        answer.confirm = false;
        AnswerNextColourDialog(answer);
        p.panel->Click();
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(answer.shown, p.before) << "opened on the panel's colour";
        EXPECT_EQ(p.panel->Color(), p.before);
        answer = {};
        answer.red = 10 + n;
        answer.green = 100;
        answer.blue = 200 - n;
        AnswerNextColourDialog(answer);
        p.panel->Click();
        ASSERT_TRUE(answer.seen);
        EXPECT_EQ(p.panel->Color(), static_cast<TColor>(RGB(10 + n, 100, 200 - n)));
        ++n;
    }
    const TContactSheetPage page = d.Page();
    EXPECT_EQ(page.TextBackColor, static_cast<TColor>(RGB(10, 100, 200)));
    EXPECT_EQ(page.ThumbBackColor, static_cast<TColor>(RGB(11, 100, 199)));
    EXPECT_EQ(page.BackColor, static_cast<TColor>(RGB(12, 100, 198)));
}

// [ContactSheet] with every key away from its default.
const char* const kStoredKeys =
    "[ContactSheet]\r\nPageWidth=640\r\nPageHeight=480\r\nMarginsHorz=7\r\nMarginsVert=9\r\nThumbColumns=4\r\n"
    "ThumbRows=2\r\nSpacingHorz=5\r\nSpacingVert=6\r\nTextBackColorUse=0\r\nTextBackColor=1193046\r\n"
    "FooterUse=0\r\nHeaderUse=0\r\nFooter=Page \xC3\xA9t\xC3\xA9\r\nHeader=\xE5\x9B\xBE\xE7\x89\x87 2004\r\n"
    "FilenameUse=0\r\nFilesizeUse=1\r\nFiledateUse=1\r\nThumbBackColor=2236962\r\nBackColor=3355443\r\n"
    "SaveFormat=Jpg\r\nQuality=33\r\nSavePath=Captures\r\n";

class ContactSheetSettings : public ContactSheetWindow {
protected:
    void SetUp() override
    {
        extraIni = kStoredKeys;
        ContactSheetWindow::SetUp();
    }
};

TEST_F(ContactSheetSettings, EveryKeyIsShownSavedAndLoadedBack)
{
    auto check = [](const char* When) {
        SCOPED_TRACE(When);
        TfrmContactSheet& d = *frmContactSheet;
        const TContactSheetPage p = d.Page();
        EXPECT_EQ(p.Numbers.PageWidth, 640);
        EXPECT_EQ(p.Numbers.PageHeight, 480);
        EXPECT_EQ(p.Numbers.MarginsH, 7);
        EXPECT_EQ(p.Numbers.MarginsV, 9);
        EXPECT_EQ(p.Numbers.Columns, 4);
        EXPECT_EQ(p.Numbers.Rows, 2);
        EXPECT_EQ(p.Numbers.SpacingH, 5);
        EXPECT_EQ(p.Numbers.SpacingV, 6);
        EXPECT_FALSE(p.TextBackColorUse);
        EXPECT_EQ(p.TextBackColor, 1193046u);
        EXPECT_FALSE(p.Texts.FooterUse);
        EXPECT_FALSE(p.Texts.HeaderUse);
        EXPECT_EQ(p.Footer, "Page \xC3\xA9t\xC3\xA9");
        EXPECT_EQ(p.Header, "\xE5\x9B\xBE\xE7\x89\x87 2004");
        EXPECT_FALSE(p.Texts.FilenameUse);
        EXPECT_TRUE(p.Texts.FilesizeUse);
        EXPECT_TRUE(p.Texts.FiledateUse);
        EXPECT_EQ(p.ThumbBackColor, 2236962u);
        EXPECT_EQ(p.BackColor, 3355443u);
        EXPECT_TRUE(d.rbJpg->Checked());
        EXPECT_FALSE(d.rbBmp->Checked());
        EXPECT_EQ(d.tbQuality->Position(), 33);
        EXPECT_TRUE(d.rbCaptures->Checked());
        EXPECT_FALSE(d.rbMypictures->Checked());
        EXPECT_EQ(d.SavePageIndex(), 2);
    };
    check("read on the first show");
    // Written back as they stand, then read into a new program.
    SaveSettingsAfresh();
    const struct {
        const char *key, *text;
    } written[] = {{"PageWidth", "640"},         {"PageHeight", "480"},       {"MarginsHorz", "7"},
                   {"MarginsVert", "9"},         {"ThumbColumns", "4"},       {"ThumbRows", "2"},
                   {"SpacingHorz", "5"},         {"SpacingVert", "6"},        {"TextBackColorUse", "0"},
                   {"TextBackColor", "1193046"}, {"FooterUse", "0"},          {"HeaderUse", "0"},
                   {"FilenameUse", "0"},         {"FilesizeUse", "1"},        {"FiledateUse", "1"},
                   {"ThumbBackColor", "2236962"}, {"BackColor", "3355443"},   {"SaveFormat", "Jpg"},
                   {"Quality", "33"},            {"SavePath", "Captures"},
                   {"Footer", "Page \xC3\xA9t\xC3\xA9"}, {"Header", "\xE5\x9B\xBE\xE7\x89\x87 2004"}};
    for (const auto& w : written) {
        SCOPED_TRACE(w.key);
        EXPECT_EQ(StoredSetting("ContactSheet", w.key), w.text);
    }
    RestartPictarine();
    check("read back");
}

} // namespace
