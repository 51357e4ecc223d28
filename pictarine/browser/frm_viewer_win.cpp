// The stand-alone viewer window: its layout, ShowFile and the close that
// waits for the view, full screen and back, and the commands that go to the
// main window's browser.
#include "browser/frm_viewer_win.h"

#include "browser/definition.h"
#include "window/frm_editor_win.h"
#include "browser/frm_main_win.h"
#include "frm_about_win.h"
#include "frm_print_win.h"

#include "wallpaper/calendar_wallpaper.h"

#include "forms/application_win.h"
#include "utf8names/utf8_names.h"

#include <shellapi.h>
#include <winspool.h>

// Shows one image in a window of its own, in place of the main window. ShowFile starts a load in
// FViewer, whose progress and end come back through OnProgress and OnLoaded. FGuard follows these
// stages: when it refuses a close, FormCloseQuery stops the view, and ViewerLoaded closes the
// window once the end is reported. The first, previous, next and last commands go to the main
// window's thumbnails, and the main window sends back which of them are enabled. Closing leaves
// full screen and shows the main window again.
TfrmViewer* frmViewer = nullptr;

namespace {

void ShellOpen(const std::string& Target, int ShowCmd)
{
    // The shell reports nothing the user could act on; neither do we.
    ShellExecuteW(nullptr, L"open", Utf8ToWide(Target).c_str(), nullptr, nullptr, ShowCmd);
}

bool SystemHasPrinter()
{
    DWORD needed = 0, count = 0;
    // Asked with no buffer, the call just reports the bytes it would need: 0 with nothing to list,
    // more with a printer. Its failure for want of room is expected, so the result is not tested.
    EnumPrintersA(PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS, nullptr, 4, nullptr, 0, &needed, &count);
    return needed > 0;
}

} // namespace

std::function<void(const std::string&, int)> TfrmViewer::OpenWithShell = ShellOpen;

TfrmViewer::TfrmViewer(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("tbarMain", tbarMain);
    b.Field("btnPrev", btnPrev);
    b.Field("btnNext", btnNext);
    b.Field("btnEdit", btnEdit);
    b.Field("btnPrint", btnPrint);
    b.Field("btnWallpaper", btnWallpaper);
    b.Field("btnOption", btnOption);
    b.Field("btnHelp", btnHelp);
    b.Field("btnHome", btnHome);
    b.Field("btnAbout", btnAbout);
    b.Field("StatusBar", StatusBar);
    b.Field("plBackground", plBackground);
    b.Field("mmMain", mmMain);
    b.Field("muViewAutoSize", muViewAutoSize);
    b.Field("muViewFirst", muViewFirst);
    b.Field("muViewPrevious", muViewPrevious);
    b.Field("muViewNext", muViewNext);
    b.Field("muViewLast", muViewLast);
    b.Field("muFilePrintSetup", muFilePrintSetup);
    b.Field("muViewWallpaperTiled", muViewWallpaperTiled);
    b.Field("muViewWallpaperCentered", muViewWallpaperCentered);
    b.Field("muViewWallpaperFit", muViewWallpaperFit);
    b.Field("psDialog", psDialog);

    b.Event("FormCreate", this, &TfrmViewer::FormCreate);
    b.Event("FormShow", this, &TfrmViewer::FormShow);
    b.Event("FormCloseQuery", this, &TfrmViewer::FormCloseQuery);
    b.Event("FormClose", this, &TfrmViewer::FormClose);
    b.Event("FormCanResize", this, &TfrmViewer::FormCanResize);
    b.Event("StatusBarDrawPanel", this, &TfrmViewer::StatusBarDrawPanel);
    b.Event("btnEditClick", this, &TfrmViewer::btnEditClick);
    b.Event("btnPrintClick", this, &TfrmViewer::btnPrintClick);
    b.Event("btnWallpaperClick", this, &TfrmViewer::btnWallpaperClick);
    b.Event("btnOptionClick", this, &TfrmViewer::btnOptionClick);
    b.Event("muFileExitClick", this, &TfrmViewer::muFileExitClick);
    b.Event("muFilePrintSetupClick", this, &TfrmViewer::muFilePrintSetupClick);
    b.Event("muViewFullScreenClick", this, &TfrmViewer::muViewFullScreenClick);
    b.Event("muViewAutoSizeClick", this, &TfrmViewer::muViewAutoSizeClick);
    b.Event("muViewFirstClick", this, &TfrmViewer::muViewFirstClick);
    b.Event("muViewPreviousClick", this, &TfrmViewer::muViewPreviousClick);
    b.Event("muViewNextClick", this, &TfrmViewer::muViewNextClick);
    b.Event("muViewLastClick", this, &TfrmViewer::muViewLastClick);
    b.Event("muViewWallpaperClick", this, &TfrmViewer::muViewWallpaperClick);
    b.Event("muHelpHelpClick", this, &TfrmViewer::muHelpHelpClick);
    b.Event("muHelpHomeClick", this, &TfrmViewer::muHelpHomeClick);
    b.Event("muHelpAboutClick", this, &TfrmViewer::muHelpAboutClick);
    LoadLayout("TFRMVIEWER", b);

    // Made after LoadLayout, which fills in plBackground, its owner and parent.
    FViewer = new TViewer(plBackground);
    FViewer->SetParent(plBackground);
    FViewer->SetAlign(TAlign::alClient);
    FViewer->OnLoaded = [this](TObject* s) { ViewerLoaded(s); };
    FViewer->OnProgress = [this](TObject*, int32_t Percent) {
        // The guard keeps the percentage, and the invalidated status bar reads it back when
        // StatusBarDrawPanel paints.
        FGuard.Progress(Percent);
        StatusBar->Invalidate();
    };
    FViewer->OnDblClick = [this](TObject*, const std::string&) { Close(); };
    FViewer->SetActualSize(muViewAutoSize->Checked());
    FGuard = TViewerCloseGuard{};
    FSwitching = false;
}

TfrmViewer::~TfrmViewer()
{
    // The handler set in FormCreate holds this object's address, so it must be gone before the
    // main window can call it again.
    if (frmMain)
        frmMain->OnCommandStatesChanged = nullptr;
}

void TfrmViewer::FormCreate(TObject*)
{
    // The main window enables the browser commands here together with its own.
    if (frmMain) {
        frmMain->OnCommandStatesChanged = [this](TObject*) { ApplyCommandStates(frmMain->CommandStates()); };
        // The handler runs on later changes, so the present states are taken over at once.
        ApplyCommandStates(frmMain->CommandStates());
    }
}

void TfrmViewer::ApplyCommandStates(const TCommandStates& S)
{
    btnPrev->SetEnabled(S.btnPrev);
    btnNext->SetEnabled(S.btnNext);
    muViewFirst->SetEnabled(S.viewerFirst);
    muViewPrevious->SetEnabled(S.viewerPrevious);
    muViewNext->SetEnabled(S.viewerNext);
    muViewLast->SetEnabled(S.viewerLast);
}

// ---- showing a file

void TfrmViewer::ShowFile(const std::string& FileName)
{
    FGuard.FileStarting();
    FFileName = FileName;
    // An idle view reports at once when cleared: the new file counts as
    // loading only from here on, so that a close waits for it.
    FViewer->Clear();
    FGuard.Cleared();
    Repaint();
    FViewer->LoadFile(FileName);
    // Nothing to load (the same file at this size): nothing to wait for.
    if (!FViewer->Loading() && !FGuard.Loaded())
        FGuard.LoadFinished();
}

void TfrmViewer::ReloadImage()
{
    FViewer->Reload();
}

void TfrmViewer::ViewerLoaded(TObject*)
{
    // True when a close was waiting for this load. Close then goes through FormCloseQuery once
    // more, now with the load ended.
    const bool close = FGuard.LoadFinished();
    StatusBar->Invalidate();
    if (close)
        Close();
}

void TfrmViewer::StatusBarDrawPanel(TObject*, int, const TRect& Rect)
{
    TRect r = Rect;
    // The bar grows with the percentage, multiplied before dividing to keep integer precision: for
    // a panel from 10 to 210 at 25 percent, 10 + 200 * 25 / 100 = 60. At 0 it is empty.
    r.Right = r.Left + (r.Right - r.Left) * FGuard.Percent() / 100;
    TCanvas* c = StatusBar->Canvas();
    c->Brush()->SetColor(Definition::ProgressBarColor);
    c->FillRect(r);
}

// ---- showing and closing the window

void TfrmViewer::FormShow(TObject*)
{
    FGuard.Shown();
    if (frmMain)
        SetBounds(frmMain->Left(), frmMain->Top(), frmMain->Width(), frmMain->Height());
    FViewer->Refresh();
}

void TfrmViewer::FormCloseQuery(TObject*, bool& CanClose)
{
    CanClose = FGuard.CloseQuery();
    if (!CanClose)
        FViewer->Stop(); // its report closes the window
}

void TfrmViewer::FormClose(TObject*, TCloseAction&)
{
    // Full screen is left first, so that the next show starts with menu, status bar, border and
    // old size; the click handler toggles, hence the test.
    if (FullScreen())
        muViewFullScreenClick(this);
    if (frmMain)
        frmMain->Show();
}

void TfrmViewer::FormCanResize(TObject*, int&, int&, bool&)
{
    // No refresh while full screen is being switched, which refreshes once itself at the end, nor
    // while the left mouse button is down, as when the border is dragged. The high bit of
    // GetAsyncKeyState means the key is down now.
    if (!FSwitching && !(GetAsyncKeyState(VK_LBUTTON) & 0x8000))
        FViewer->Refresh();
}

void TfrmViewer::muViewFullScreenClick(TObject*)
{
    FSwitching = true;
    if (!FullScreen()) {
        // Saved before the menu and border go, since removing them can alter the size. A window at
        // 100 that is 800 wide is kept as 100 to 900, and Width() gives 800 back.
        FSavedBounds = TRect{Left(), Top(), Left() + Width(), Top() + Height()};
        SetMenu(nullptr);
        StatusBar->SetVisible(false);
        SetBorderStyle(TFormBorderStyle::bsNone);
        SetBounds(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    } else {
        // Menu, status bar and border come back before the bounds, so that the saved size has the
        // last word.
        SetMenu(mmMain);
        StatusBar->SetVisible(true);
        SetBorderStyle(TFormBorderStyle::bsSizeable);
        SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
    }
    FSwitching = false;
    FViewer->Refresh();
}

void TfrmViewer::muFileExitClick(TObject*)
{
    Close();
}

// ---- commands

void TfrmViewer::btnEditClick(TObject*)
{
    // The editor edits a copy; this one goes when it has been handed over.
    TBitmap image;
    std::string name;
    FViewer->GetImage(image, name);
    if (frmEditor)
        frmEditor->EditImage(image, name);
}

void TfrmViewer::btnPrintClick(TObject*)
{
    TBitmap image;
    std::string name;
    FViewer->GetImage(image, name);
    // The dialog gets the address of a local bitmap. That holds because ShowModal returns after
    // the dialog is closed, and its FormHide has released the image by then.
    frmPrint->SetImage(&image, name);
    frmPrint->ShowModal();
}

void TfrmViewer::btnWallpaperClick(TObject*)
{
    FViewer->SetAsWallpaper(wmStretched);
}

// "Tiled", "Centered" and "Fit Desktop" carry their mode in their Tag.
void TfrmViewer::muViewWallpaperClick(TObject* Sender)
{
    // The cast gives null for a sender that is no component, and the wallpaper is then left alone.
    if (auto* item = dynamic_cast<TComponent*>(Sender))
        FViewer->SetAsWallpaper(static_cast<int32_t>(item->Tag));
}

void TfrmViewer::btnOptionClick(TObject*) {}

void TfrmViewer::muFilePrintSetupClick(TObject*)
{
    if (!SystemHasPrinter())
        throw Exception("There is no default printer currently selected");
    psDialog->Execute();
}

void TfrmViewer::muViewAutoSizeClick(TObject*)
{
    // The check mark is turned here and is the state itself: the view gets whatever the item now
    // shows.
    muViewAutoSize->SetChecked(!muViewAutoSize->Checked());
    FViewer->SetActualSize(muViewAutoSize->Checked());
}

void TfrmViewer::muViewFirstClick(TObject*)
{
    // The move is made in the main window's thumbnails; these four handlers do not call ShowFile
    // themselves, and they need frmMain to exist.
    frmMain->Thumbnail()->First();
}

void TfrmViewer::muViewPreviousClick(TObject*)
{
    frmMain->Thumbnail()->Previous();
}

void TfrmViewer::muViewNextClick(TObject*)
{
    frmMain->Thumbnail()->Next();
}

void TfrmViewer::muViewLastClick(TObject*)
{
    frmMain->Thumbnail()->Last();
}

void TfrmViewer::muHelpHelpClick(TObject*)
{
    OpenWithShell(Definition::HelpFile(), SW_SHOWMAXIMIZED);
}

void TfrmViewer::muHelpHomeClick(TObject*)
{
    OpenWithShell(Definition::HomePage, SW_SHOWNORMAL);
}

void TfrmViewer::muHelpAboutClick(TObject*)
{
    frmAbout->ShowModal();
}
