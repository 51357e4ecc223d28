// TfrmContactSheet (" Contact sheet setup"), on the skinned controls: the
// page, the grid, the texts and colours of a contact sheet of the files the
// main window hands it. "&Ok" paints the sheet, writes it as
// "Contact<ticks>.bmp" or ".jpg" into the current folder of the chosen tree,
// and has the main window show it. Every choice is kept in [ContactSheet].
#pragma once

#include "contactsheet/contact_sheet_paint_win.h"
#include "settings/settings.h"

#include "skin/zeb_controls_win.h"

#include "forms/dialogs_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/std_controls_win.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TfrmContactSheet : public TForm {
public:
    explicit TfrmContactSheet(TComponent* Owner);
    const char* ClassName() const override { return "TfrmContactSheet"; }

    TzebGroupBox *gbPage = nullptr, *gbThumbnail = nullptr, *gbText = nullptr, *gbBackground = nullptr,
                 *gbFormat = nullptr, *gbSavePath = nullptr;
    TzebEdit *edPageWidth = nullptr, *edPageHeight = nullptr, *edMarginsH = nullptr, *edMarginsV = nullptr;
    TzebEdit *edColumns = nullptr, *edRows = nullptr, *edSpacingH = nullptr, *edSpacingV = nullptr;
    TzebButton* btnSelectFont = nullptr; // does nothing: the sheet takes the dialog's font
    TPanel* plTextBackcolor = nullptr;
    TzebCheckBox* cboxTextBackColorUse = nullptr;
    TzebCheckBox *cboxHeaderUse = nullptr, *cboxFooterUse = nullptr;
    TzebEdit *edHeader = nullptr, *edFooter = nullptr;
    TzebCheckBox *cboxFilenameUse = nullptr, *cboxFilesizeUse = nullptr, *cboxFiledateUse = nullptr;
    TPanel *plThumbBackcolor = nullptr, *plBackColor = nullptr;
    TzebRadioButton *rbBmp = nullptr, *rbJpg = nullptr;
    TzebTrackBar* tbQuality = nullptr;
    TzebRadioButton *rbFolders = nullptr, *rbMypictures = nullptr, *rbCaptures = nullptr;
    TzebButton *btnOk = nullptr, *btnCancel = nullptr;
    TColorDialog* CD = nullptr;

    // Takes a copy of the files the sheet is to show, in their order.
    void SetFiles(const std::vector<TContactSheetEntry>& Entries);
    const std::vector<TContactSheetEntry>& Files() const { return FFiles; }

    // Binds the [ContactSheet] keys to the controls.
    void BindSettings(TSettings& Settings);
    // The page as the controls stand; raises EConvertError for a number box
    // that holds no integer.
    TContactSheetPage Page();
    // The chosen tree: 0 "Folders", 1 "My pictures", 2 "Captures".
    int32_t SavePageIndex() const;
    // Paints and writes the sheet; its file's name. Raises, having written
    // nothing, for numbers that make no sheet, no files or no folder.
    std::string SaveSheet();

    // The current folder of the main window's tree PageIndex, and showing
    // the written sheet there: the main window's, by default.
    std::function<std::string(int32_t PageIndex)> FolderOfPage;
    std::function<void(int32_t PageIndex, const std::string& FileName)> ShowSaved;

private:
    void btnOkClick(TObject* Sender);
    void ColorPanelClick(TObject* Sender);
    void FormClose(TObject* Sender, TCloseAction& Action);

    std::vector<TContactSheetEntry> FFiles; // between SetFiles and the close
};

extern TfrmContactSheet* frmContactSheet;
