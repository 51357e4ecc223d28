// TfrmPrint ("Print preview"): the page preview with the choices of one
// print: fit, placement, axis locks, the unit of the position boxes, the
// orientation and the title. Callers hand it an image with SetImage and show
// it modally; the image stays theirs.
#pragma once

#include "print/print_preview_win.h"

#include "skin/zeb_controls_win.h"

#include "forms/dialogs_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"

#include <string>

class TfrmPrint : public TForm {
public:
    explicit TfrmPrint(TComponent* Owner);
    const char* ClassName() const override { return "TfrmPrint"; }

    // Prepares the dialog for one print of Bitmap, titled FileName: every
    // choice back to its start and the printer to portrait. Raises the
    // printer's error when there is no printer.
    void SetImage(TBitmap* Bitmap, const std::string& FileName);

    TPrintPreview* Preview() const { return FPreview; }
    bool Ready() const { return FReady; }
    bool PlacedByDialog() const { return FPlacedByDialog; }

    TPanel *plTool = nullptr, *plBackground = nullptr;
    TSpeedButton *btnPrint = nullptr, *btnPrintSetup = nullptr;
    TzebCheckBox *cboxBestFit = nullptr, *cboxLockX = nullptr, *cboxLockY = nullptr;
    TzebRadioGroup *rgPosition = nullptr, *rgUnit = nullptr, *rgOrientation = nullptr;
    TzebEdit *edX = nullptr, *edY = nullptr, *edTitle = nullptr;
    TzebGroupBox* gbTitle = nullptr;
    TzebRadioButton *rbImageName = nullptr, *rbCustom = nullptr, *rbNoTitle = nullptr;
    TPrinterSetupDialog* psDialog = nullptr;

private:
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormHide(TObject* Sender);
    void btnPrintClick(TObject* Sender);
    void btnPrintSetupClick(TObject* Sender);
    void cboxBestFitClick(TObject* Sender);
    void cboxLockXClick(TObject* Sender);
    void cboxLockYClick(TObject* Sender);
    void rgPositionClick(TObject* Sender);
    void rgUnitClick(TObject* Sender);
    void rgOrientationClick(TObject* Sender);
    void TitleChoiceClick(TObject* Sender);
    void edTitleChange(TObject* Sender);
    void PreviewPositionChange(TObject* Sender, int32_t X, int32_t Y);

    // The preview again from the printer's present settings, with the
    // dialog's choices.
    void ReloadPrinter();
    void TakeUnit();
    void ShowPosition();
    std::string ChosenTitle() const;

    TPrintPreview* FPreview = nullptr; // owned through the form
    TBitmap* FBitmap = nullptr;        // the caller's, while shown
    std::string FFileName;
    int32_t FDpiX = 0, FDpiY = 0;
    TPrintUnit FUnit = TPrintUnit::Pixel;
    int32_t FX = 0, FY = 0;
    bool FReady = false;
    bool FPlacedByDialog = true;
};

extern TfrmPrint* frmPrint;
