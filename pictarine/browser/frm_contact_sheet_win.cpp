// The contact-sheet dialog: its layout, "&Ok", the colour panels and the
// [ContactSheet] keys.
#include "frm_contact_sheet_win.h"

#include "browser/frm_main_win.h"

#include "formats/jpeg.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/shell_tree_win.h"
#include "forms/sysutils.h"

#include <windows.h>

// Runs the contact-sheet dialog, from its controls and stored choices to a picture file on disk.
// SetFiles must supply the files first. On Ok, SaveSheet collects the controls into a page, has it
// checked and painted, then writes it to the folder that FolderOfPage names. ShowSaved then
// presents the result, and the file list is emptied. BindSettings ties the same controls to stored
// keys, so a page is built from whatever the boxes hold at that moment, restored or typed.
TfrmContactSheet* frmContactSheet = nullptr;

TfrmContactSheet::TfrmContactSheet(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("gbPage", gbPage);
    b.Field("gbThumbnail", gbThumbnail);
    b.Field("gbText", gbText);
    b.Field("gbBackground", gbBackground);
    b.Field("gbFormat", gbFormat);
    b.Field("gbSavePath", gbSavePath);
    b.Field("edPageWidth", edPageWidth);
    b.Field("edPageHeight", edPageHeight);
    b.Field("edMarginsH", edMarginsH);
    b.Field("edMarginsV", edMarginsV);
    b.Field("edColumns", edColumns);
    b.Field("edRows", edRows);
    b.Field("edSpacingH", edSpacingH);
    b.Field("edSpacingV", edSpacingV);
    b.Field("btnSelectFont", btnSelectFont);
    b.Field("plTextBackcolor", plTextBackcolor);
    b.Field("cboxTextBackColorUse", cboxTextBackColorUse);
    b.Field("cboxHeaderUse", cboxHeaderUse);
    b.Field("cboxFooterUse", cboxFooterUse);
    b.Field("edHeader", edHeader);
    b.Field("edFooter", edFooter);
    b.Field("cboxFilenameUse", cboxFilenameUse);
    b.Field("cboxFilesizeUse", cboxFilesizeUse);
    b.Field("cboxFiledateUse", cboxFiledateUse);
    b.Field("plThumbBackcolor", plThumbBackcolor);
    b.Field("plBackColor", plBackColor);
    b.Field("rbBmp", rbBmp);
    b.Field("rbJpg", rbJpg);
    b.Field("tbQuality", tbQuality);
    b.Field("rbFolders", rbFolders);
    b.Field("rbMypictures", rbMypictures);
    b.Field("rbCaptures", rbCaptures);
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    b.Field("CD", CD);
    b.Event("btnOkClick", this, &TfrmContactSheet::btnOkClick);
    b.Event("ColorPanelClick", this, &TfrmContactSheet::ColorPanelClick);
    b.Event("FormClose", this, &TfrmContactSheet::FormClose);
    LoadLayout("TFRMCONTACTSHEET", b);
    // Both hooks are plain function objects, so a caller can replace them. The defaults look up
    // frmMain when they are called, not here, so the dialog can be built before the main window
    // exists.
    FolderOfPage = [](int32_t PageIndex) {
        TShellTreeView* trees[] = {frmMain->stvFileListFolders, frmMain->stvFileListMyPictures,
                                   frmMain->stvFileListCaptures};
        // PageIndex is used unchecked, so it must be 0, 1 or 2, in the same order SavePageIndex
        // returns.
        return trees[PageIndex]->Path();
    };
    ShowSaved = [](int32_t PageIndex, const std::string& FileName) { frmMain->ShowSavedFile(PageIndex, FileName); };
    // This has to follow LoadLayout, because BindSettings copies the control pointers the layout
    // fills in. With no main window the keys stay unbound until someone calls BindSettings.
    if (frmMain)
        BindSettings(frmMain->Settings());
}

// Replaces the previous list instead of adding to it, so calling it twice keeps only the second
// selection.
void TfrmContactSheet::SetFiles(const std::vector<TContactSheetEntry>& Entries)
{
    FFiles = Entries;
}

TContactSheetPage TfrmContactSheet::Page()
{
    // Each edit box is paired with the address of its number inside p, so the loop below writes
    // straight into the page. A new number box needs only another pair here.
    TContactSheetPage p;
    TContactSheetNumbers& n = p.Numbers;
    const std::pair<TEdit*, int32_t*> numbers[] = {
        {edPageWidth, &n.PageWidth}, {edPageHeight, &n.PageHeight}, {edMarginsH, &n.MarginsH},
        {edMarginsV, &n.MarginsV},   {edColumns, &n.Columns},       {edRows, &n.Rows},
        {edSpacingH, &n.SpacingH},   {edSpacingV, &n.SpacingV}};
    // Boxes are converted in table order and the first one that fails ends the call, so a
    // half-filled page is never returned.
    for (const auto& number : numbers)
        *number.second = StrToInt(number.first->Text());
    p.Texts.HeaderUse = cboxHeaderUse->Checked();
    p.Texts.FooterUse = cboxFooterUse->Checked();
    p.Texts.FilenameUse = cboxFilenameUse->Checked();
    p.Texts.FilesizeUse = cboxFilesizeUse->Checked();
    p.Texts.FiledateUse = cboxFiledateUse->Checked();
    p.Header = edHeader->Text();
    p.Footer = edFooter->Text();
    p.BackColor = plBackColor->Color();
    p.ThumbBackColor = plThumbBackcolor->Color();
    p.TextBackColor = plTextBackcolor->Color();
    p.TextBackColorUse = cboxTextBackColorUse->Checked();
    return p;
}

int32_t TfrmContactSheet::SavePageIndex() const
{
    // With none of the three checked this still answers 2, whereas the SavePath key stores -1 for
    // that state.
    return rbFolders->Checked() ? 0 : rbMypictures->Checked() ? 1 : 2;
}

std::string TfrmContactSheet::SaveSheet()
{
    // One snapshot of the controls serves both the check and the painting, so what was checked is
    // what gets painted.
    const TContactSheetPage page = Page();
    const std::string problem = ContactSheetProblem(page.Numbers, page.Texts, ContactSheetLineHeight(*Font()),
                                                    FFiles.size());
    // An empty text means the page can be made; otherwise the text itself is the message the user
    // sees. Checking before any bitmap exists keeps impossible sizes away from the painter.
    if (!problem.empty())
        throw Exception(problem);
    const bool jpeg = rbJpg->Checked();
    // The tick count keeps names apart: with JPEG chosen and 81234 ticks the file is
    // Contact81234.jpg in the chosen folder. An empty name means there was no folder to write
    // into.
    const std::string name = ContactSheetFileName(FolderOfPage(SavePageIndex()), GetTickCount(), jpeg);
    if (name.empty())
        throw Exception(kContactSheetNoFolder);
    TBitmap sheet;
    PaintContactSheet(sheet, page, *Font(), FFiles);
    if (jpeg) {
        TJpegPicture picture;
        // The quality is set before Compress runs. The cast keeps only the low eight bits, so the
        // slider has to stay within 0 to 255; 80 passes unchanged, while 300 would become 44.
        picture.CompressionQuality = static_cast<uint8_t>(tbQuality->Position());
        picture.Assign(&sheet);
        picture.Compress();
        picture.SaveToFile(name);
    } else {
        sheet.SaveToFile(name);
    }
    return name;
}

// SaveSheet comes first because it raises on failure, which leaves the file list intact for
// another try with corrected settings.
void TfrmContactSheet::btnOkClick(TObject*)
{
    // A refusal or a failed write is reported and the dialog stays.
    const std::string name = SaveSheet();
    ShowSaved(SavePageIndex(), name);
    FFiles.clear();
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
}

// Drops the list on closing, so the next opening needs a fresh SetFiles.
void TfrmContactSheet::FormClose(TObject*, TCloseAction&)
{
    FFiles.clear();
}

void TfrmContactSheet::ColorPanelClick(TObject* Sender)
{
    // One handler serves several colour panels and tells them apart by Sender; a sender that is no
    // panel is ignored.
    auto* panel = dynamic_cast<TPanel*>(Sender);
    if (!panel)
        return;
    // The colour dialog starts from the panel's present colour, and cancelling it leaves the panel
    // untouched.
    CD->Color = panel->Color();
    if (CD->Execute())
        panel->SetColor(CD->Color);
}

namespace {

TSettingValue Number(int32_t N)
{
    return TSettingValue{"", N};
}

// Checks the Word-th of Group and clears the others; a word outside the
// group leaves it as it is.
void Choose(std::initializer_list<TRadioButton*> Group, int32_t Word)
{
    // The getters below store -1 when no button is checked, and that value ends here without
    // disturbing the group.
    if (Word < 0 || static_cast<size_t>(Word) >= Group.size())
        return;
    // For Word 1 in {rbBmp, rbJpg}, rbBmp is compared at 0 and cleared, then rbJpg at 1 and
    // checked.
    int32_t i = 0;
    for (TRadioButton* b : Group)
        b->SetChecked(i++ == Word);
}

} // namespace

void TfrmContactSheet::BindSettings(TSettings& Settings)
{
    // The number boxes are stored as text, unparsed, so an entry that is no integer is kept as
    // typed and is only refused when Page reads it.
    const std::pair<const char*, TEdit*> texts[] = {
        {"PageWidth", edPageWidth}, {"PageHeight", edPageHeight}, {"MarginsHorz", edMarginsH},
        {"MarginsVert", edMarginsV}, {"ThumbColumns", edColumns}, {"ThumbRows", edRows},
        {"SpacingHorz", edSpacingH}, {"SpacingVert", edSpacingV}, {"Footer", edFooter},
        {"Header", edHeader}};
    for (const auto& t : texts) {
        // The callbacks outlive this loop, so they capture the control pointer by value and not
        // the table entry, which is gone when BindSettings returns.
        TEdit* edit = t.second;
        Settings.Bind("ContactSheet", t.first, {[edit] { return TSettingValue{edit->Text(), 0}; },
                                                [edit](const TSettingValue& V) { edit->SetText(V.Text); }});
    }
    const std::pair<const char*, TCheckBox*> flags[] = {
        {"TextBackColorUse", cboxTextBackColorUse}, {"FooterUse", cboxFooterUse},
        {"HeaderUse", cboxHeaderUse},               {"FilenameUse", cboxFilenameUse},
        {"FilesizeUse", cboxFilesizeUse},           {"FiledateUse", cboxFiledateUse}};
    for (const auto& f : flags) {
        TCheckBox* box = f.second;
        Settings.Bind("ContactSheet", f.first, {[box] { return Number(box->Checked() ? 1 : 0); },
                                                [box](const TSettingValue& V) { box->SetChecked(V.Number != 0); }});
    }
    const std::pair<const char*, TPanel*> panels[] = {
        {"TextBackColor", plTextBackcolor}, {"ThumbBackColor", plThumbBackcolor}, {"BackColor", plBackColor}};
    for (const auto& p : panels) {
        TPanel* panel = p.second;
        // Colours travel as plain numbers, cast to int32_t for storing and back to TColor on
        // reading.
        Settings.Bind("ContactSheet", p.first,
                      {[panel] { return Number(static_cast<int32_t>(panel->Color())); },
                       [panel](const TSettingValue& V) { panel->SetColor(static_cast<TColor>(V.Number)); }});
    }
    // The words in their stored order: Bmp, Jpg; Folders, Mypictures, Captures.
    Settings.Bind("ContactSheet", "SaveFormat",
                  {[this] { return Number(rbBmp->Checked() ? 0 : rbJpg->Checked() ? 1 : -1); },
                   [this](const TSettingValue& V) { Choose({rbBmp, rbJpg}, V.Number); }});
    Settings.Bind("ContactSheet", "Quality", {[this] { return Number(tbQuality->Position()); },
                                              [this](const TSettingValue& V) { tbQuality->SetPosition(V.Number); }});
    Settings.Bind("ContactSheet", "SavePath",
                  {[this] {
                       // The stored numbers match SavePageIndex for a checked button; -1 records
                       // that none was checked, and Choose ignores it when read back.
                       return Number(rbFolders->Checked()      ? 0
                                     : rbMypictures->Checked() ? 1
                                     : rbCaptures->Checked()   ? 2
                                                               : -1);
                   },
                   [this](const TSettingValue& V) { Choose({rbFolders, rbMypictures, rbCaptures}, V.Number); }});
}
