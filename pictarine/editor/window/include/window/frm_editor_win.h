// TfrmEditor: the editor window. It receives a copy of an image and its file
// name, is shown modally, hosts one TImageEditor per opening, opens the
// effect dialogs from its Effect menu and forwards their requests, shows the
// run's progress in its status bar, saves as BMP or JPEG, prints through the
// print dialog, and tells the browser what it changed on disk when it closes.
//
//     frmEditor->LoadImage(picture);
//     frmEditor->SetFileName("C:\\photos\\a.jpg");
//     frmEditor->ShowModal();
//
// An effect dialog drives it while it is shown:
//
//     frmEditor->OnToolProcessed = [this](TObject*) { btnOk->SetEnabled(true); };
//     frmEditor->Threshold(128);      // previewed on the effect thread
//     frmEditor->ApplyEffect();       // OK
//     frmEditor->CancelEffect();      // every close
//     frmEditor->OnToolProcessed = nullptr;
#pragma once

#include "engine/image_editor_win.h"

#include "forms/com_controls_win.h"
#include "forms/dialogs_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"
#include "skin/zeb_controls_win.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

class TfrmEditor : public TForm {
public:
    // ---- replaceable services (tests put their own in)
    // Opens a help file or web address with the shell's "open" verb.
    static std::function<void(const std::string& Target, int ShowCmd)> OpenWithShell;
    // Hands Bitmap (a copy the window frees afterwards) and the file name to
    // the print dialog and shows it modally.
    static std::function<void(TBitmap* Bitmap, const std::string& FileName)> PrintImage;
    // Shows the about box modally.
    static std::function<void()> ShowAbout;
    // Asks a question in a message box with the MB_ button Flags; returns
    // the answer (IDYES, IDNO, IDCANCEL).
    static std::function<int(const std::string& Text, const std::string& Caption, unsigned Flags)> AskUser;
    // Runs the save dialog; true when a name was chosen.
    static std::function<bool(TSaveDialog& Dialog)> ExecuteSaveDialog;
    // The browser's reloads after a save into the edited file's folder:
    // the viewer window's and the preview's when the file itself was
    // overwritten, the thumbnails always.
    static std::function<void(bool OverwroteFile)> ReloadBrowser;
    // The pixel routines each new engine runs.
    static TEffectRoutines EffectRoutines;

    explicit TfrmEditor(TComponent* Owner);
    ~TfrmEditor() override;
    const char* ClassName() const override { return "TfrmEditor"; }

    // ---- stored layout
    TzebForm* zebForm1 = nullptr;
    TStatusBar* StatusBar = nullptr;
    TSaveDialog* SDialog = nullptr;
    TzebMainMenu* mmMain = nullptr;
    TMenuItem *muFile = nullptr, *muFileOpen = nullptr, *muFileSave = nullptr, *muFileSaveAs = nullptr;
    TMenuItem *muFilePrint = nullptr, *muFilePrintSetup = nullptr, *muFileExit = nullptr;
    TMenuItem *muEdit = nullptr, *muEditUndo = nullptr, *muEditCopy = nullptr, *muEditPaste = nullptr;
    TMenuItem *muEffect = nullptr, *muOption = nullptr, *muEffectRotate = nullptr;
    TMenuItem *muHelp = nullptr, *muHelpHelp = nullptr, *muHelpHome = nullptr, *muHelpAbout = nullptr;

    // ---- opening, called by the main and viewer windows
    // A new engine on a copy of Bitmap fills the window; modified is cleared.
    void LoadImage(const TBitmap& Bitmap);
    // The edited file; the caption becomes "Pictarine Editor --" + Name.
    void SetFileName(const std::string& Name);
    // The whole opening of the main and viewer windows' Edit: LoadImage,
    // SetFileName, then the modal show. Nothing opens on an empty image.
    void EditImage(const TBitmap& Bitmap, const std::string& FileName);

    // ---- the effect dialogs' requests, forwarded to the engine
    void BrightnessContrast(int32_t Brightness, int32_t Contrast, uint8_t Channel);
    void Fisheye(long double Amount);
    void Sharpen(uint8_t Mode);
    void Smooth(uint8_t Level);
    void Saturation(int32_t Amount);
    void Threshold(int32_t Level);
    void Solarize();
    void Noise(int32_t Level, bool Color);
    void Mosaic(int32_t BlockWidth, int32_t BlockHeight);
    void Grid3D(int32_t CellWidth, int32_t CellHeight);
    void Emboss(uint8_t Depth, uint8_t Direction);
    void Sketch();
    void Splash(int32_t Radius);
    void MotionBlur(uint8_t Level, uint8_t Direction);
    void Twist(int32_t Level);
    void Minimum(int32_t Size);
    void Median(int32_t Size);
    void Maximum(int32_t Size);
    void ColorNegative(int32_t Red, int32_t Green, int32_t Blue, bool Negative);
    void Crayon();
    // Noise(Level div 2, grey).
    void FilmGrain(int32_t Level);
    // Keeps the preview and marks the image modified.
    void ApplyEffect();
    void CancelEffect();
    // Called with the window as Sender when a run has ended for good; the
    // open effect dialog sets it on show and clears it on close.
    TNotifyEvent OnToolProcessed;

    // ---- the Effect menu's dialogs
    // The dialog that the Effect menu item named ItemName ("muEffectBC", ...)
    // shows modally; the start order sets them once the dialogs exist.
    void SetEffectDialog(const std::string& ItemName, TForm* Dialog);

    // ---- saving
    // Runs the save dialog and writes the displayed image; false when the
    // dialog was cancelled.
    bool SaveImageAs();

    // ---- state
    TImageEditor* Editor() const { return FEditor; }
    const std::string& FileName() const { return FFileName; }
    bool Modified() const { return FModified; }
    int32_t Progress() const { return FProgress; }
    bool OverwroteFile() const { return FOverwroteFile; }
    bool SavedIntoFolder() const { return FSavedIntoFolder; }

private:
    void FormCreate(TObject* Sender);
    void FormShow(TObject* Sender);
    void FormCloseQuery(TObject* Sender, bool& CanClose);
    void FormClose(TObject* Sender, TCloseAction& Action);
    void StatusBarDrawPanel(TObject* Sender, int Panel, const TRect& Rect);
    void EditorProgress(TObject* Sender, int32_t Percent);
    void EditorProcessed(TObject* Sender);

    void muFileOpenClick(TObject* Sender);
    void muFileSaveClick(TObject* Sender);
    void muFileSaveAsClick(TObject* Sender);
    void muFilePrintClick(TObject* Sender);
    void muFilePrintSetupClick(TObject* Sender);
    void muFileExitClick(TObject* Sender);
    void muEditUndoClick(TObject* Sender);
    void muEditCopyClick(TObject* Sender);
    void muEditPasteClick(TObject* Sender);
    void muEffectClick(TObject* Sender);
    void muHelpHelpClick(TObject* Sender);
    void muHelpHomeClick(TObject* Sender);
    void muHelpAboutClick(TObject* Sender);

    TImageEditor* FEditor = nullptr; // owned as a component of zebForm1; one per opening
    std::map<std::string, TForm*> FEffectDialogs; // not owned
    std::string FFileName;
    std::atomic<int32_t> FProgress{0}; // written on the effect thread
    bool FModified = false;
    bool FOverwroteFile = false;
    bool FSavedIntoFolder = false;
};

extern TfrmEditor* frmEditor;
