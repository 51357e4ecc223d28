// The print dialog: its layout, SetImage's reset and the control events.
#include "frm_print_win.h"

#include "browser/frm_main_win.h"

#include "forms/printers_win.h"

// Runs a print dialog around a TPrintPreview. SetImage puts the choices back to their start and
// loads the caller's bitmap; after that the control events pass single choices to the preview, and
// the preview reports placements back through PreviewPositionChange, which fills the position
// boxes. Two flags steer this traffic: FReady is false while the code itself changes the controls,
// so that handlers testing it do nothing, and FPlacedByDialog tells a placement the dialog asked
// for from one made by dragging. SetImage has to come before the dialog is shown, and hiding it
// lets go of the bitmap.
TfrmPrint* frmPrint = nullptr;

namespace {

const char* const kTitleFont = "MS Sans Serif";

} // namespace

TfrmPrint::TfrmPrint(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("plTool", plTool);
    b.Field("plBackground", plBackground);
    b.Field("btnPrint", btnPrint);
    b.Field("btnPrintSetup", btnPrintSetup);
    b.Field("cboxBestFit", cboxBestFit);
    b.Field("cboxLockX", cboxLockX);
    b.Field("cboxLockY", cboxLockY);
    b.Field("rgPosition", rgPosition);
    b.Field("rgUnit", rgUnit);
    b.Field("rgOrientation", rgOrientation);
    b.Field("edX", edX);
    b.Field("edY", edY);
    b.Field("edTitle", edTitle);
    b.Field("gbTitle", gbTitle);
    b.Field("rbImageName", rbImageName);
    b.Field("rbCustom", rbCustom);
    b.Field("rbNoTitle", rbNoTitle);
    b.Field("psDialog", psDialog);
    b.Event("FormCreate", this, &TfrmPrint::FormCreate);
    b.Event("FormShow", this, &TfrmPrint::FormShow);
    b.Event("FormHide", this, &TfrmPrint::FormHide);
    b.Event("btnPrintClick", this, &TfrmPrint::btnPrintClick);
    b.Event("btnPrintSetupClick", this, &TfrmPrint::btnPrintSetupClick);
    b.Event("cboxBestFitClick", this, &TfrmPrint::cboxBestFitClick);
    b.Event("cboxLockXClick", this, &TfrmPrint::cboxLockXClick);
    b.Event("cboxLockYClick", this, &TfrmPrint::cboxLockYClick);
    b.Event("rgPositionClick", this, &TfrmPrint::rgPositionClick);
    b.Event("rgUnitClick", this, &TfrmPrint::rgUnitClick);
    b.Event("rgOrientationClick", this, &TfrmPrint::rgOrientationClick);
    b.Event("TitleChoiceClick", this, &TfrmPrint::TitleChoiceClick);
    b.Event("edTitleChange", this, &TfrmPrint::edTitleChange);
    LoadLayout("TFRMPRINT", b);
}

void TfrmPrint::FormCreate(TObject*)
{
    // The preview is made in code and owned by the form. Its reports keep FX and FY current, so
    // the handler is set before an image is loaded.
    FPreview = new TPrintPreview(this);
    FPreview->SetParent(plBackground);
    FPreview->SetAlign(TAlign::alClient);
    FPreview->OnPositionChange = [this](TObject* s, int32_t x, int32_t y) { PreviewPositionChange(s, x, y); };
}

void TfrmPrint::FormShow(TObject*)
{
    if (frmMain)
        SetBounds(frmMain->Left(), frmMain->Top(), frmMain->Width(), frmMain->Height());
}

void TfrmPrint::FormHide(TObject*)
{
    // The caller frees its bitmap once the dialog is closed.
    FPreview->ReleaseImage();
    FBitmap = nullptr;
}

void TfrmPrint::SetImage(TBitmap* Bitmap, const std::string& FileName)
{
    // False until the last line, so that handlers testing it ignore the changes made here;
    // otherwise the orientation group, for one, could reload the preview before the new image is
    // in place.
    FReady = false;
    cboxBestFit->SetChecked(true);
    rgPosition->SetItemIndex(0);
    rgUnit->SetItemIndex(0);
    rgOrientation->SetItemIndex(0);
    cboxLockX->SetChecked(false);
    cboxLockY->SetChecked(false);
    FPlacedByDialog = true;
    rbImageName->SetChecked(true);
    rbCustom->SetChecked(false);
    rbNoTitle->SetChecked(false);
    edTitle->SetEnabled(false);
    // The printer follows the orientation shown: a landscape print before
    // would otherwise leave it landscape under "Portrait".
    Printer()->SetOrientation(TPrinterOrientation::poPortrait);

    // The pointer is kept, not a copy, because ReloadPrinter loads the same bitmap again; it has
    // to stay valid until FormHide drops it.
    FBitmap = Bitmap;
    FFileName = FileName;
    FPreview->SetImage(Bitmap);
    FPreview->SetTitle(FileName, kTitleFont, 0);
    FPreview->SetLockX(cboxLockX->Checked());
    FPreview->SetLockY(cboxLockY->Checked());
    FPreview->SetBestFit(cboxBestFit->Checked());
    FPreview->SetPosition(ppCenter);
    TakeUnit();
    ShowPosition();
    FReady = true;
}

void TfrmPrint::TakeUnit()
{
    // The resolution comes from the preview's layout, so this runs after FPreview->SetImage. Item
    // 1 gives millimetres, item 2 inches, and another index, -1 included, pixels.
    FDpiX = FPreview->Layout().Metrics().DpiX;
    FDpiY = FPreview->Layout().Metrics().DpiY;
    const int unit = rgUnit->ItemIndex();
    FUnit = unit == 1 ? TPrintUnit::Millimetre : unit == 2 ? TPrintUnit::Inch : TPrintUnit::Pixel;
}

void TfrmPrint::ShowPosition()
{
    // FX and FY stay as the preview reported them; the unit changes the text alone, so switching
    // units back and forth loses no precision.
    edX->SetCaption(PrintPositionText(FX, FDpiX, FUnit));
    edY->SetCaption(PrintPositionText(FY, FDpiY, FUnit));
}

std::string TfrmPrint::ChosenTitle() const
{
    if (rbImageName->Checked())
        return FFileName;
    if (rbCustom->Checked())
        return edTitle->Text();
    return "";
}

void TfrmPrint::ReloadPrinter()
{
    // Set before the preview is reloaded, so that a placement it reports is taken as the dialog's
    // own and the choice in rgPosition stays.
    FPlacedByDialog = true;
    FPreview->SetImage(FBitmap);
    FPreview->SetLockX(cboxLockX->Checked());
    FPreview->SetLockY(cboxLockY->Checked());
    FPreview->SetBestFit(cboxBestFit->Checked());
    TakeUnit();
    ShowPosition();
}

// ---- events

void TfrmPrint::PreviewPositionChange(TObject*, int32_t X, int32_t Y)
{
    // The boxes always show where the image is; only a drag takes the
    // choice off the position group.
    FX = X;
    FY = Y;
    ShowPosition();
    if (!FReady)
        return;
    // Index -1 leaves no position chosen after a drag. The flag is then used up: a later report
    // counts as a drag unless a handler sets it again.
    if (!FPlacedByDialog)
        rgPosition->SetItemIndex(-1);
    FPlacedByDialog = false;
}

void TfrmPrint::rgPositionClick(TObject*)
{
    const int32_t code = PositionOfRadioItem(rgPosition->ItemIndex());
    // A negative code asks for no placement, so the image stays where it is.
    if (!FReady || code < 0)
        return;
    FPlacedByDialog = true;
    FPreview->SetPosition(code);
}

void TfrmPrint::cboxBestFitClick(TObject*)
{
    FPlacedByDialog = true;
    FPreview->SetBestFit(cboxBestFit->Checked());
}

void TfrmPrint::cboxLockXClick(TObject*)
{
    FPreview->SetLockX(cboxLockX->Checked());
}

void TfrmPrint::cboxLockYClick(TObject*)
{
    FPreview->SetLockY(cboxLockY->Checked());
}

void TfrmPrint::rgUnitClick(TObject*)
{
    if (!FReady)
        return;
    TakeUnit();
    ShowPosition();
}

void TfrmPrint::rgOrientationClick(TObject*)
{
    if (!FReady)
        return;
    Printer()->SetOrientation(rgOrientation->ItemIndex() == 1 ? TPrinterOrientation::poLandscape
                                                               : TPrinterOrientation::poPortrait);
    ReloadPrinter();
}

void TfrmPrint::TitleChoiceClick(TObject*)
{
    if (!FReady)
        return;
    // The box takes typing under rbCustom alone; its text is kept while another title is chosen
    // and is used again on return.
    edTitle->SetEnabled(rbCustom->Checked());
    FPreview->SetTitle(ChosenTitle(), kTitleFont, 0);
}

void TfrmPrint::edTitleChange(TObject*)
{
    if (FReady && rbCustom->Checked())
        FPreview->SetTitle(edTitle->Text(), kTitleFont, 0);
}

void TfrmPrint::btnPrintClick(TObject*)
{
    FPreview->Print();
}

void TfrmPrint::btnPrintSetupClick(TObject*)
{
    if (TPrinter::PrinterCount() == 0)
        throw Exception("There is no default printer currently selected");
    if (!psDialog->Execute() || !FReady)
        return;
    // The printer or its paper may have changed: the preview follows, and
    // the orientation group shows what the printer now has.
    FReady = false;
    // With FReady false, a click event raised by this change cannot set the printer's orientation
    // again or reload the preview; the one reload follows below.
    rgOrientation->SetItemIndex(Printer()->Orientation() == TPrinterOrientation::poLandscape ? 1 : 0);
    FReady = true;
    ReloadPrinter();
}
