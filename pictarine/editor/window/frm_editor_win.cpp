// The editor window: its layout, the engine's life per opening, the
// forwarded requests, progress in the status bar, the menus, and the close
// that asks about unsaved changes and tells the browser what changed.
#include "window/frm_editor_win.h"

#include "browser/definition.h"
#include "browser/frm_main_win.h"
#include "browser/frm_viewer_win.h"
#include "window/save_target.h"

#include "formats/jpeg.h"

#include "forms/application_win.h"
#include "forms/exceptions.h"
#include "forms/sysutils.h"
#include "utf8names/utf8_names.h"

#include <shellapi.h>

#include <memory>

// Runs the editor as a modal window around one TImageEditor, which LoadImage makes afresh for each
// picture and FormClose deletes. Requests from the effect dialogs are passed on to that engine,
// whose progress and end come back through EditorProgress and EditorProcessed. FModified decides
// whether closing asks about saving, and the flags set by SaveImageAs tell FormClose whether the
// browser must reload. Reading or copying the picture first waits for the engine's run to end.
TfrmEditor* frmEditor = nullptr;

namespace {

// The progress bar's colour: navy.
constexpr TColor kProgressColor = 0x800000;
// Quality of the JPEG files the editor writes.
constexpr uint8_t kJpegQuality = 80;

void ShellOpen(const std::string& Target, int ShowCmd)
{
    // The shell reports nothing the user could act on; neither do we.
    ShellExecuteW(nullptr, L"open", Utf8ToWide(Target).c_str(), nullptr, nullptr, ShowCmd);
}

void PrinterSetupOnly(TBitmap*, const std::string&)
{
    // Until the print dialog is there, the printer set-up dialog stands in.
    TPrinterSetupDialog dialog(nullptr);
    dialog.Execute();
}

// Returns the ID of the button pressed. MessageBoxW returns 0 when it fails, which the callers
// here treat like a refusal: the window stays open, or the file is not replaced.
int MessageBoxAnswer(const std::string& Text, const std::string& Caption, unsigned Flags)
{
    // Before the window has a handle the box is shown without an owner.
    HWND owner = frmEditor && frmEditor->HandleAllocated() ? frmEditor->Handle() : nullptr;
    return MessageBoxW(owner, Utf8ToWide(Text).c_str(), Utf8ToWide(Caption).c_str(), Flags);
}

// Called after a save into the edited file's folder.
void ReloadInBrowser(bool OverwroteFile)
{
    TSaveFlags flags;
    flags.SavedIntoFolder = true;
    flags.OverwroteFile = OverwroteFile;
    // frmViewer is not tested again below, so ViewerImage may be set only when the second argument
    // is true.
    const TBrowserReloads reloads = BrowserReloadsAtClose(flags, frmViewer && frmViewer->Visible());
    if (reloads.ViewerImage)
        frmViewer->ReloadImage();
    if (reloads.Preview && frmMain)
        frmMain->ReloadPreview();
    if (reloads.Thumbnails && frmMain)
        frmMain->RefreshThumbnails();
}

// Keeps the final separator: "C:\Pics\a.jpg" gives "C:\Pics\" and "C:a.jpg" gives "C:". A bare
// file name gives an empty string. NameWithoutExtension relies on this, as it takes the length as
// the start of the name.
std::string FolderOf(const std::string& Path)
{
    const size_t p = Path.find_last_of("\\/:");
    return p == std::string::npos ? std::string() : Path.substr(0, p + 1);
}

std::string NameWithoutExtension(const std::string& Path)
{
    const size_t start = FolderOf(Path).size();
    std::string name = Path.substr(start);
    // The dot is looked for only after the folder, so "C:\my.pics\photo" gives "photo". The last
    // one counts: "a.b.jpg" gives "a.b".
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

} // namespace

// These members are static, so replacing one changes it for every editor window. ShowAbout and
// ReloadBrowser are tested before use and may be empty; the other functions are called directly,
// and an empty one would throw std::bad_function_call.
std::function<void(const std::string&, int)> TfrmEditor::OpenWithShell = ShellOpen;
std::function<void(TBitmap*, const std::string&)> TfrmEditor::PrintImage = PrinterSetupOnly;
std::function<void()> TfrmEditor::ShowAbout = [] {};
std::function<int(const std::string&, const std::string&, unsigned)> TfrmEditor::AskUser = MessageBoxAnswer;
std::function<bool(TSaveDialog&)> TfrmEditor::ExecuteSaveDialog = [](TSaveDialog& d) { return d.Execute(); };
std::function<void(bool)> TfrmEditor::ReloadBrowser = ReloadInBrowser;
TEffectRoutines TfrmEditor::EffectRoutines = DefaultEffectRoutines();

TfrmEditor::TfrmEditor(TComponent* Owner) : TForm(Owner)
{
    // The fields and handlers are registered by name first, because LoadLayout at the end works
    // from this binding.
    TLayoutBinding b;
    b.Field("zebForm1", zebForm1);
    b.Field("StatusBar", StatusBar);
    b.Field("SDialog", SDialog);
    b.Field("mmMain", mmMain);
    b.Field("muFile", muFile);
    b.Field("muFileOpen", muFileOpen);
    b.Field("muFileSave", muFileSave);
    b.Field("muFileSaveAs", muFileSaveAs);
    b.Field("muFilePrint", muFilePrint);
    b.Field("muFilePrintSetup", muFilePrintSetup);
    b.Field("muFileExit", muFileExit);
    b.Field("muEdit", muEdit);
    b.Field("muEditUndo", muEditUndo);
    b.Field("muEditCopy", muEditCopy);
    b.Field("muEditPaste", muEditPaste);
    b.Field("muEffect", muEffect);
    b.Field("muEffectRotate", muEffectRotate);
    b.Field("muOption", muOption);
    b.Field("muHelp", muHelp);
    b.Field("muHelpHelp", muHelpHelp);
    b.Field("muHelpHome", muHelpHome);
    b.Field("muHelpAbout", muHelpAbout);

    b.Event("FormCreate", this, &TfrmEditor::FormCreate);
    b.Event("FormShow", this, &TfrmEditor::FormShow);
    b.Event("FormCloseQuery", this, &TfrmEditor::FormCloseQuery);
    b.Event("FormClose", this, &TfrmEditor::FormClose);
    b.Event("StatusBarDrawPanel", this, &TfrmEditor::StatusBarDrawPanel);
    b.Event("muFileOpenClick", this, &TfrmEditor::muFileOpenClick);
    b.Event("muFileSaveClick", this, &TfrmEditor::muFileSaveClick);
    b.Event("muFileSaveAsClick", this, &TfrmEditor::muFileSaveAsClick);
    b.Event("muFilePrintClick", this, &TfrmEditor::muFilePrintClick);
    b.Event("muFilePrintSetupClick", this, &TfrmEditor::muFilePrintSetupClick);
    b.Event("muFileExitClick", this, &TfrmEditor::muFileExitClick);
    b.Event("muEditUndoClick", this, &TfrmEditor::muEditUndoClick);
    b.Event("muEditCopyClick", this, &TfrmEditor::muEditCopyClick);
    b.Event("muEditPasteClick", this, &TfrmEditor::muEditPasteClick);
    b.Event("muEffectClick", this, &TfrmEditor::muEffectClick);
    b.Event("muHelpHelpClick", this, &TfrmEditor::muHelpHelpClick);
    b.Event("muHelpHomeClick", this, &TfrmEditor::muHelpHomeClick);
    b.Event("muHelpAboutClick", this, &TfrmEditor::muHelpAboutClick);
    LoadLayout("TFRMEDITOR", b);
}

TfrmEditor::~TfrmEditor()
{
    // The engine's run ends before the window's handlers go.
    delete FEditor;
    FEditor = nullptr;
}

void TfrmEditor::FormCreate(TObject*)
{
    // The bar is repainted at each progress report; drawing it off screen first avoids flicker.
    StatusBar->SetDoubleBuffered(true);
}

// ---- opening

void TfrmEditor::LoadImage(const TBitmap& Bitmap)
{
    // The pointer is cleared before the new engine is built: if the constructor throws, FEditor is
    // null and not a deleted object that FormClose or the destructor would delete again.
    delete FEditor;
    FEditor = nullptr;
    FEditor = new TImageEditor(zebForm1, nullptr, EffectRoutines);
    FEditor->SetParent(zebForm1);
    FEditor->SetAlign(TAlign::alClient);
    // Both handlers capture this window, so the engine must not outlive it.
    FEditor->OnProcessed = [this](TObject* s) { EditorProcessed(s); };
    FEditor->OnProgress = [this](TObject* s, int32_t Percent) { EditorProgress(s, Percent); };
    FEditor->SetImage(Bitmap);
    // A new picture starts unchanged, even if the previous one was closed with its changes
    // discarded.
    FModified = false;
    FProgress = 0;
}

void TfrmEditor::SetFileName(const std::string& Name)
{
    // SaveImageAs takes the suggested folder and name from here and passes it to SaveFlagsFor.
    // Saving under another name does not change it.
    FFileName = Name;
    SetCaption("Pictarine Editor --" + Name);
}

void TfrmEditor::EditImage(const TBitmap& Bitmap, const std::string& FileName)
{
    // A file that could not be loaded leaves no picture: say so, rather than
    // doing nothing.
    if (Bitmap.GetEmpty())
        throw Exception("There is nothing to edit: \"" + FileName + "\" could not be loaded");
    // The engine must exist before ShowModal, since FormShow refreshes its view. ShowModal returns
    // once the window has closed, and by then FormClose has deleted the engine.
    LoadImage(Bitmap);
    SetFileName(FileName);
    ShowModal();
}

void TfrmEditor::FormShow(TObject*)
{
    if (frmMain)
        SetBounds(frmMain->Left(), frmMain->Top(), frmMain->Width(), frmMain->Height());
    if (FEditor)
        FEditor->RefreshView();
}

// ---- closing

void TfrmEditor::FormCloseQuery(TObject*, bool& CanClose)
{
    // With nothing to save, CanClose keeps the value the caller passed in.
    if (!FModified)
        return;
    const int answer = AskUser("The image " + FFileName + " has changed." + "\r\r" + "Do you want to save the changes?",
                               "Confirm", MB_YESNOCANCEL);
    // Discarding leaves FModified set; the next LoadImage clears it.
    if (answer == IDNO)
        return;
    // Cancel, and a save that was cancelled or failed, keep the window and
    // its edits.
    CanClose = false;
    if (answer != IDYES)
        return;
    try {
        // If the save throws, this assignment never happens and CanClose stays false. The error is
        // reported here so that it does not escape into the closing of the window.
        CanClose = SaveImageAs();
    } catch (...) {
        Application->HandleException(std::current_exception());
    }
}

void TfrmEditor::FormClose(TObject*, TCloseAction&)
{
    // With the pointer null, requests that still arrive after closing do nothing.
    delete FEditor;
    FEditor = nullptr;
    FProgress = 0;
    if (FSavedIntoFolder && ReloadBrowser)
        ReloadBrowser(FOverwroteFile);
    // Cleared once reported, so that the next opening does not make the browser reload for an old
    // save.
    FSavedIntoFolder = false;
    FOverwroteFile = false;
}

// ---- saving

bool TfrmEditor::SaveImageAs()
{
    // For "C:\Pics\a.bmp" the dialog opens in "C:\Pics\" and suggests "a".
    SDialog->InitialDir = FolderOf(FFileName);
    SDialog->FileName = NameWithoutExtension(FFileName);
    FOverwroteFile = false;
    FSavedIntoFolder = false;
    if (!ExecuteSaveDialog(*SDialog))
        return false;
    // Path and format are settled together here. From now on only target.Path is written; the
    // chosen name serves only for the flags.
    const TSaveTarget target = SaveTargetFor(SDialog->FileName);
    // The dialog asked about the name as chosen; the file written is another.
    if (target.Renamed && FileExists(target.Path)
        && AskUser(target.Path + " already exists.\nDo you want to replace it?", "Confirm Save As",
                   MB_YESNO | MB_ICONWARNING) != IDYES)
        return false;
    // A copy, written after any run has ended: the write never reads a
    // bitmap the effect thread writes.
    TBitmap image;
    if (FEditor) {
        FEditor->WaitForRun();
        image.Assign(&FEditor->Display());
    }
    // Whatever is not a bitmap target is written as JPEG.
    if (target.Format == TSaveFormat::sfBmp) {
        image.SaveToFile(target.Path);
    } else {
        TJpegPicture jpeg;
        jpeg.Assign(&image);
        // The quality has to be set before Compress for the encoding to use it.
        jpeg.CompressionQuality = kJpegQuality;
        jpeg.Compress();
        jpeg.SaveToFile(target.Path);
    }
    // Reached only after the file was written. A failed write throws before this, so the changes
    // still count as unsaved and closing asks again.
    FModified = false;
    // Kept until FormClose, because the browser is told only when the window closes.
    const TSaveFlags flags = SaveFlagsFor(target.Path, SDialog->FileName, FFileName);
    FOverwroteFile = flags.OverwroteFile;
    FSavedIntoFolder = flags.SavedIntoFolder;
    return true;
}

// ---- requests from the effect dialogs

void TfrmEditor::BrightnessContrast(int32_t Brightness, int32_t Contrast, uint8_t Channel)
{
    // A dialog may send a request while there is no picture. This method and the similar ones
    // below then drop it.
    if (FEditor)
        FEditor->BrightnessContrast(Brightness, Contrast, Channel);
}
void TfrmEditor::Fisheye(long double Amount) { if (FEditor) FEditor->Fisheye(Amount); }
void TfrmEditor::Sharpen(uint8_t Mode) { if (FEditor) FEditor->Sharpen(Mode); }
void TfrmEditor::Smooth(uint8_t Level) { if (FEditor) FEditor->Smooth(Level); }
void TfrmEditor::Saturation(int32_t Amount) { if (FEditor) FEditor->Saturation(Amount); }
void TfrmEditor::Threshold(int32_t Level) { if (FEditor) FEditor->Threshold(Level); }
void TfrmEditor::Solarize() { if (FEditor) FEditor->Solarize(); }
void TfrmEditor::Noise(int32_t Level, bool Color) { if (FEditor) FEditor->Noise(Level, Color); }
void TfrmEditor::Mosaic(int32_t BlockWidth, int32_t BlockHeight)
{
    if (FEditor)
        FEditor->Mosaic(BlockWidth, BlockHeight);
}
void TfrmEditor::Grid3D(int32_t CellWidth, int32_t CellHeight)
{
    if (FEditor)
        FEditor->Grid3D(CellWidth, CellHeight);
}
void TfrmEditor::Emboss(uint8_t Depth, uint8_t Direction) { if (FEditor) FEditor->Emboss(Depth, Direction); }
void TfrmEditor::Sketch() { if (FEditor) FEditor->Sketch(); }
void TfrmEditor::Splash(int32_t Radius) { if (FEditor) FEditor->Splash(Radius); }
void TfrmEditor::MotionBlur(uint8_t Level, uint8_t Direction)
{
    if (FEditor)
        FEditor->MotionBlur(Level, Direction);
}
void TfrmEditor::Twist(int32_t Level) { if (FEditor) FEditor->Twist(Level); }
void TfrmEditor::Minimum(int32_t Size) { if (FEditor) FEditor->Minimum(Size); }
void TfrmEditor::Median(int32_t Size) { if (FEditor) FEditor->Median(Size); }
void TfrmEditor::Maximum(int32_t Size) { if (FEditor) FEditor->Maximum(Size); }
void TfrmEditor::ColorNegative(int32_t Red, int32_t Green, int32_t Blue, bool Negative)
{
    if (FEditor)
        FEditor->ColorNegative(Red, Green, Blue, Negative);
}
void TfrmEditor::Crayon() { if (FEditor) FEditor->Crayon(); }

void TfrmEditor::FilmGrain(int32_t Level)
{
    // Film grain is colourless noise at half the level. The division drops the remainder, so level
    // 15 asks for 7 and level 1 for 0.
    Noise(Level / 2, false);
}

void TfrmEditor::ApplyEffect()
{
    if (FEditor)
        FEditor->ApplyEffect();
    // Applying is what marks the picture as changed; the effect requests above leave FModified
    // alone, so trying an effect and cancelling it adds no question at closing.
    FModified = true;
}

void TfrmEditor::CancelEffect()
{
    if (FEditor)
        FEditor->CancelEffect();
}

// ---- the engine's events

void TfrmEditor::EditorProgress(TObject*, int32_t Percent)
{
    // On the effect thread: a number and a repaint request, nothing more.
    FProgress = Percent;
    // Nothing is drawn here: the repaint reaches StatusBarDrawPanel later, which reads FProgress
    // then.
    StatusBar->Invalidate();
}

void TfrmEditor::EditorProcessed(TObject*)
{
    // The listening dialog hears of the end first, with this window as the sender; then the bar is
    // emptied.
    if (OnToolProcessed)
        OnToolProcessed(this);
    FProgress = 0;
    StatusBar->Invalidate();
}

void TfrmEditor::StatusBarDrawPanel(TObject*, int, const TRect& Rect)
{
    TRect r = Rect;
    // Multiplying before dividing matters in whole numbers: a panel from 2 to 202 at 50 percent is
    // filled up to 2 + 200 * 50 / 100 = 102, while dividing 50 by 100 first would give 0. At 0
    // percent the rectangle is empty and nothing is painted.
    r.Right = r.Left + (r.Right - r.Left) * FProgress / 100;
    TCanvas* c = StatusBar->Canvas();
    // TColor keeps blue in the high byte, so 0x800000 is dark blue and not dark red.
    c->Brush()->SetColor(kProgressColor);
    c->FillRect(r);
}

// ---- menus

void TfrmEditor::muFileOpenClick(TObject*) {}
void TfrmEditor::muFileSaveClick(TObject*) {}
void TfrmEditor::muFilePrintSetupClick(TObject*) {}

void TfrmEditor::muFileSaveAsClick(TObject*)
{
    // The result is not needed: a successful save has already cleared FModified, and the window
    // stays open either way.
    SaveImageAs();
}

void TfrmEditor::muFilePrintClick(TObject*)
{
    if (!FEditor)
        return;
    FEditor->WaitForRun();
    // The print dialog borrows the copy while it is shown.
    std::unique_ptr<TBitmap> copy(new TBitmap);
    copy->Assign(&FEditor->Display());
    // The copy is freed when this method returns, so a replacement for PrintImage must not keep
    // the pointer.
    PrintImage(copy.get(), FFileName);
}

void TfrmEditor::muFileExitClick(TObject*)
{
    // Close goes through FormCloseQuery, so unsaved changes are asked about here too.
    Close();
}

void TfrmEditor::muEditUndoClick(TObject*)
{
    // Undoing does not clear FModified, so closing still asks.
    if (FEditor)
        FEditor->UndoEffect();
}

void TfrmEditor::muEditCopyClick(TObject*)
{
    if (!FEditor)
        return;
    // Wait first, or the clipboard could get a picture the effect thread is still writing.
    FEditor->WaitForRun();
    FEditor->CopyToClipboard();
}

void TfrmEditor::muEditPasteClick(TObject*)
{
    if (!FEditor)
        return;
    FEditor->WaitForRun();
    // A paste that brings in no picture leaves FModified as it was.
    if (FEditor->PasteFromClipboard())
        FModified = true;
}

void TfrmEditor::SetEffectDialog(const std::string& ItemName, TForm* Dialog)
{
    // The pointer is stored as it is and nothing here deletes the dialog, so it must stay valid
    // while the menu can reach it. A second call for the same item replaces the first, and null
    // switches the item off.
    FEffectDialogs[ItemName] = Dialog;
}

void TfrmEditor::muEffectClick(TObject* Sender)
{
    // One handler serves the effect items and tells them apart by component name, not caption, so
    // the names must match those given to SetEffectDialog. An item without a dialog does nothing.
    auto* item = dynamic_cast<TMenuItem*>(Sender);
    if (!item)
        return;
    const auto found = FEffectDialogs.find(item->Name());
    if (found != FEffectDialogs.end() && found->second)
        found->second->ShowModal();
}

void TfrmEditor::muHelpHelpClick(TObject*)
{
    OpenWithShell(Definition::HelpFile(), SW_SHOWMAXIMIZED);
}

void TfrmEditor::muHelpHomeClick(TObject*)
{
    OpenWithShell(Definition::HomePage, SW_SHOWNORMAL);
}

void TfrmEditor::muHelpAboutClick(TObject*)
{
    if (ShowAbout)
        ShowAbout();
}
