// The main window's commands: tool buttons, menus, the print-copy buttons,
// view modes and layouts, the mouse wheel and the keyboard.
#include "browser/frm_main_win.h"
#include "frm_print_win.h"
#include "window/frm_editor_win.h"
#include "frm_slide_show_win.h"
#include "frm_wallpaper_win.h"
#include "frm_contact_sheet_win.h"
#include "frm_email_win.h"
#include "frm_screen_capture_win.h"
#include "frm_about_win.h"
#include "frm_export_win.h"
#include "frm_options_win.h"
#include "browser/frm_viewer_win.h"

#include "commands/wheel_routing.h"
#include "browser/definition.h"

#include "forms/application_win.h"
#include "forms/clipboard_win.h"
#include "utf8names/utf8_names.h"

#include <shellapi.h>

namespace {

// Takes UTF-8 and widens it for the Unicode call, so paths with any letters survive. The "open"
// verb lets one function serve help files, web pages and mail links.
void ShellOpen(const std::string& Target)
{
    // The shell reports nothing the user could act on; neither do we.
    ShellExecuteW(nullptr, L"open", Utf8ToWide(Target).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

bool StrictlyInside(TControl* Control, TPoint ScreenPoint)
{
    // A missing, not yet created or hidden control never counts as hit. IsWindowVisible also
    // answers no when a parent window is hidden.
    if (!Control || !Control->HandleAllocated() || !IsWindowVisible(Control->Handle()))
        return false;
    RECT r;
    GetWindowRect(Control->Handle(), &r);
    // GetWindowRect gives right and bottom edges one past the last pixel, and the border pixels
    // are left out too. A control spanning 100 to 300 is hit from 101 to 298.
    return ScreenPoint.X > r.left && ScreenPoint.X < r.right - 1 && ScreenPoint.Y > r.top && ScreenPoint.Y < r.bottom - 1;
}

} // namespace

// A replaceable function, so whoever assigns another one redirects the help and home commands and
// the about box's links together.
std::function<void(const std::string&)> TfrmMain::OpenWithShell = ShellOpen;

// Stops only the timer and leaves the window's layout alone; leaving a running show with its
// layout restored is done by Escape in FormKeyDown.
void TfrmMain::StopSlideShow()
{
    tmSlideShow->SetEnabled(false);
}

// Copies FStates onto the buttons and menu items and decides nothing itself. Code that changes
// FStates has to call this afterwards, or the controls go on showing the old state.
void TfrmMain::ApplyCommandStates()
{
    const TCommandStates& s = FStates;
    btnPrev->SetEnabled(s.btnPrev);
    btnNext->SetEnabled(s.btnNext);
    btnSlideShow->SetEnabled(s.btnSlideShow);
    btnEdit->SetEnabled(s.btnEdit);
    btnPrint->SetEnabled(s.btnPrint);
    btnWallpaper->SetEnabled(s.btnWallpaper);
    btnContactSheet->SetEnabled(s.btnContactSheet);
    btnEMail->SetEnabled(s.btnEMail);
    btnExport->SetEnabled(s.btnExport);
    // Button i takes state i, so both arrays must keep the print sizes in the same order.
    for (size_t i = 0; i < btnSizes.size(); ++i)
        btnSizes[i]->SetEnabled(s.btnSizes[i]);
    btnPlus->SetEnabled(s.btnPlus);
    btnMinus->SetEnabled(s.btnMinus);
    btnClear->SetEnabled(s.btnClear);
    muFileEdit->SetEnabled(s.muEdit);
    muFileEMail->SetEnabled(s.muEMail);
    muFilePrint->SetEnabled(s.muPrint);
    muFileWallpaper->SetEnabled(s.muWallpaper);
    muFileContactSheet->SetEnabled(s.muContactSheet);
    muEditCopy->SetEnabled(s.muCopy);
    muEditCopyImage->SetEnabled(s.muCopyImage);
    muEditDelete->SetEnabled(s.muDelete);
    muViewFirst->SetEnabled(s.muFirst);
    muViewPrevious->SetEnabled(s.muPrevious);
    muViewNext->SetEnabled(s.muNext);
    muViewLast->SetEnabled(s.muLast);
    muViewSlideShow->SetEnabled(s.muSlideShow);
    // Called last, so a listener finds the buttons and menus already updated.
    if (OnCommandStatesChanged)
        OnCommandStatesChanged(this);
}

// ---- tool buttons

void TfrmMain::btnPrevClick(TObject*)
{
    FThumbnail->Previous();
}

void TfrmMain::btnNextClick(TObject*)
{
    FThumbnail->Next();
}

// The commands below open dialogs that have not landed yet; each does the
// first step every modal command shares.
void TfrmMain::btnSlideShowClick(TObject*)
{
    StopSlideShow();
    // The show starts only after the dialog has closed with mrOk; any other result leaves it
    // stopped.
    if (frmSlideShow->ShowModal() == mrOk)
        frmSlideShow->StartChosenShow();
}
void TfrmMain::btnCaptureClick(TObject*)
{
    StopSlideShow();
    frmScreenCapture->ShowModal();
}
void TfrmMain::btnEditClick(TObject*)
{
    StopSlideShow();
    // The editor edits a copy; this one goes when it has been handed over.
    TBitmap image;
    std::string name;
    FViewer->GetImage(image, name);
    if (frmEditor)
        frmEditor->EditImage(image, name);
}
void TfrmMain::btnWallpaperClick(TObject*)
{
    StopSlideShow();
    frmWallpaper->ShowModal();
}
void TfrmMain::btnContactSheetClick(TObject*)
{
    StopSlideShow();
    std::vector<TSelectedFile> selected;
    FThumbnail->SelectedList(selected);
    std::vector<TContactSheetEntry> entries;
    // Each entry carries the file's name with its size and time already as text, in the order
    // SelectedList gave them.
    for (const TSelectedFile& f : selected)
        entries.push_back(TContactSheetEntry{f.FileName, f.SizeText, f.TimeText});
    // The files go in before ShowModal, which returns only once the dialog is done.
    frmContactSheet->SetFiles(entries);
    frmContactSheet->ShowModal();
}
void TfrmMain::btnEMailClick(TObject*)
{
    StopSlideShow();
    std::vector<TSelectedFile> selected;
    FThumbnail->SelectedList(selected);
    // This SetFiles appends, unlike the contact sheet's. It relies on the e-mail dialog emptying
    // its list on Ok and on close; otherwise earlier files would be sent again.
    frmEMail->SetFiles(selected);
    frmEMail->ShowModal();
}
void TfrmMain::btnExportClick(TObject*)
{
    StopSlideShow();
    frmExport->ShowModal();
}
void TfrmMain::btnOptionsClick(TObject*)
{
    StopSlideShow();
    frmOptions->ShowModal();
}
void TfrmMain::btnAboutClick(TObject*)
{
    StopSlideShow();
    frmAbout->ShowModal();
}
void TfrmMain::btnPrintClick(TObject*)
{
    StopSlideShow();
    TBitmap image;
    std::string name;
    FViewer->GetImage(image, name);
    // The dialog is handed the address of a local bitmap, which stays alive until ShowModal has
    // returned. Showing the dialog without waiting would break that.
    frmPrint->SetImage(&image, name);
    frmPrint->ShowModal();
}

// Without a calendar only Mode matters; the position, size, colours and levels are ignored.
void TfrmMain::ApplyWallpaper(int32_t Mode, bool WithCalendar, int32_t Position, int32_t Size,
                              const TCalendarColors& Colors, int32_t TitleLevel, int32_t DayLevel)
{
    if (WithCalendar)
        FViewer->SetCalendarWallpaper(Mode, Position, Size, Colors, TitleLevel, DayLevel);
    else
        FViewer->SetAsWallpaper(Mode);
}

void TfrmMain::muFileViewerClick(TObject*)
{
    // The viewer window takes over; its close shows this window again.
    if (FCurrentFile.empty())
        return;
    Hide();
    frmViewer->Show();
    frmViewer->ShowFile(FCurrentFile);
}

void TfrmMain::btnViewModeClick(TObject*)
{
    // Saved before the mode changes, because SaveLayout derives the layout from FView.ViewMode and
    // SetLayout puts the window back to the saved bounds.
    SaveLayout();
    ApplyViewChange(CycleViewMode(FView));
}

void TfrmMain::btnHelpClick(TObject*)
{
    OpenWithShell(Definition::HelpFile());
}

void TfrmMain::muHelpHelpClick(TObject* Sender)
{
    // By the program's folder, as the button does: the bare name would
    // depend on the current folder.
    btnHelpClick(Sender);
}

void TfrmMain::btnHomeClick(TObject*)
{
    OpenWithShell(Definition::HomePage);
}

void TfrmMain::muFileExitClick(TObject*)
{
    Close();
}

// ---- print copies

int TfrmMain::DownSizeIndex() const
{
    // Returns the first button that is down, or -1 when none is, which the plus and minus commands
    // take as nothing to do.
    for (size_t i = 0; i < btnSizes.size(); ++i)
        if (btnSizes[i] && const_cast<TToolButton*>(btnSizes[i])->Down())
            return static_cast<int>(i);
    return -1;
}

void TfrmMain::btnSizeClick(TObject* Sender)
{
    // The cast is unchecked, so this handler may be attached to tool buttons only.
    auto* button = static_cast<TToolButton*>(Sender);
    // The last argument says whether anything is selected, not how many files: it is 1 for one
    // file or fifty.
    SizeButtonClicked(FStates, button->Down(), FThumbnail->NoneSelected() ? 0 : 1);
    ApplyCommandStates();
}

void TfrmMain::CopiesChanged()
{
    // Adds up the copies over all sizes, so totals of 2, 0 and 3 give 5. The free function of the
    // same name needs its :: prefix, since the member would otherwise hide it. Call this after
    // every change to the copies, so the commands follow.
    TCopyTotals totals{};
    FThumbnail->TotalCopies(totals);
    int64_t sum = 0;
    for (int64_t t : totals)
        sum += t;
    ::CopiesChanged(FStates, sum);
    ApplyCommandStates();
}

void TfrmMain::btnPlusClick(TObject*)
{
    const int size = DownSizeIndex();
    if (size < 0)
        return;
    // Starts with zero for every size and sets only the chosen one, so with button 2 down only
    // slot 2 gets 1 and the other sizes keep their counts.
    TCopyCounts deltas{};
    deltas[static_cast<size_t>(size)] = 1;
    FThumbnail->AddCopies(deltas);
    CopiesChanged();
}

void TfrmMain::btnMinusClick(TObject*)
{
    const int size = DownSizeIndex();
    if (size < 0)
        return;
    // Works like the plus command, with -1 in the chosen size's slot.
    TCopyCounts deltas{};
    deltas[static_cast<size_t>(size)] = -1;
    FThumbnail->AddCopies(deltas);
    CopiesChanged();
}

void TfrmMain::btnClearClick(TObject*)
{
    // Marks every size, so the clearing does not depend on which size button is down.
    TCopyFlags all;
    all.fill(true);
    FThumbnail->ClearCopies(all);
    CopiesChanged();
}

// ---- menus

void TfrmMain::muEditClick(TObject*)
{
    // Other programs can change the clipboard at any time, so paste is checked here against the
    // file-list format and not kept in FStates.
    muEditPaste->SetEnabled(Clipboard()->HasFormat(CF_HDROP));
}

void TfrmMain::muEditCopyClick(TObject*) { FThumbnail->CopyToClipboard(); }
void TfrmMain::muEditCopyImageClick(TObject*) { FViewer->CopyToClipboard(); }
void TfrmMain::muEditPasteClick(TObject*) { FThumbnail->PasteFromClipboard(); }
void TfrmMain::muEditDeleteClick(TObject*) { FThumbnail->DeleteSelected(); }
// The browser reports no selection change for these three: the commands on
// the selection follow here.
void TfrmMain::muEditSelectAllClick(TObject*)
{
    FThumbnail->SelectAll();
    FollowSelection();
}

void TfrmMain::muEditSelectNoneClick(TObject*)
{
    FThumbnail->SelectNone();
    FollowSelection();
}

void TfrmMain::muEditInvertClick(TObject*)
{
    FThumbnail->InvertSelection();
    FollowSelection();
}
void TfrmMain::muViewFirstClick(TObject*) { FThumbnail->First(); }
void TfrmMain::muViewLastClick(TObject*) { FThumbnail->Last(); }

void TfrmMain::muViewAutoSizeClick(TObject*)
{
    // The check mark is flipped first and then read back, so the menu and the preview agree.
    muViewAutoSize->SetChecked(!muViewAutoSize->Checked());
    FViewer->SetActualSize(muViewAutoSize->Checked());
}

// ---- view modes

void TfrmMain::ChooseViewMode(int32_t Mode)
{
    // Choosing the current mode changes nothing, so neither the saved bounds nor the panels are
    // touched.
    if (Mode == FView.ViewMode)
        return;
    SaveLayout();
    ApplyViewChange(::ChooseViewMode(FView, Mode));
}

void TfrmMain::ViewerOnlyClick(TObject*) { ChooseViewMode(vmViewerOnly); }
void TfrmMain::BrowserOnlyClick(TObject*) { ChooseViewMode(vmBrowserOnly); }
void TfrmMain::ViewerBrowserClick(TObject*) { ChooseViewMode(vmViewerBrowser); }
void TfrmMain::FullModeClick(TObject*) { ChooseViewMode(vmFull); }

void TfrmMain::ToggleViewerOnly()
{
    // As with the other mode changes, the layout is saved while FView still holds the old mode.
    SaveLayout();
    ApplyViewChange(::ToggleViewerOnly(FView));
}

void TfrmMain::ApplyViewChange(const TViewChange& Change)
{
    // A change that asks for no action leaves layout, menu and preview as they are.
    if (!Change.Act)
        return;
    SetLayout(Change.Layout, false);
    // Modes count from 1 and the menu array from 0, so mode 2 checks item 1. A mode outside the
    // range leaves the check marks alone.
    if (Change.CheckedMode >= vmFull && Change.CheckedMode <= vmBrowserOnly)
        pmViewModes[static_cast<size_t>(Change.CheckedMode - 1)]->SetChecked(true);
    // The preview's area has another size: a picture fitted to the old one
    // would be shown stretched.
    FViewer->Refresh();
}

void TfrmMain::SetLayout(int32_t Layout, bool FullScreen)
{
    FFullScreen = FullScreen;
    HWND pane = plViewerBackground->Handle();
    LONG_PTR style = GetWindowLongPtrW(pane, GWL_STYLE);
    // Full screen drops the preview's border and the normal window gets it back; the other style
    // bits are kept.
    style = FullScreen ? style & ~static_cast<LONG_PTR>(WS_BORDER) : style | WS_BORDER;
    SetWindowLongPtrW(pane, GWL_STYLE, style);
    // Windows caches the frame, so the new border style shows only after SWP_FRAMECHANGED. The
    // other flags keep position, size, stacking order and activation unchanged.
    SetWindowPos(pane, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (FullScreen) {
        SetBounds(0, 0, Screen->Width(), Screen->Height());
        zebForm1->SetMenu(nullptr);
        zebForm1->SetTitleBarVisible(false);
        tbarMain->Hide();
        StatusBar->Hide();
    } else {
        tbarMain->Show();
        zebForm1->SetTitleBarVisible(true);
        zebForm1->SetMenu(mmMain);
        StatusBar->Show();
        // The bounds come from the last SaveLayout, so that must have run before a switch back
        // from full screen; without it the window would take stale bounds.
        SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
    }
    // Layouts are made by moving two panels between parents. A single-pane layout lifts its panel
    // into plBackgroundBack and brings it to the front; the other panel keeps its parent.
    switch (Layout) {
    case lyViewerOnly:
        plViewerBackground->SetParent(plBackgroundBack);
        plViewerBackground->BringToFront();
        break;
    case lyBrowserOnly:
        plRightBackground->SetParent(plBackgroundBack);
        plRightBackground->BringToFront();
        break;
    case lyViewerBrowser:
        plViewerBackground->SetParent(plLeftBackgroundBack);
        plViewerBackground->BringToFront();
        plRightBackground->SetParent(plBackground);
        break;
    default:
        // The full layout returns both panels to their own places, undoing whichever arrangement
        // came before.
        plViewerBackground->SetParent(plLeftBackground);
        plRightBackground->SetParent(plBackground);
        break;
    }
}

void TfrmMain::SaveLayout()
{
    FSavedBounds = BoundsRect();
    // The layout is worked out from the mode, not read from the panels, so this must run before
    // FView changes.
    FSavedLayout = LayoutOfViewMode(FView.ViewMode);
    FSavedLeftWidth = plLeftBackgroundBack->Width();
    FSavedTreeHeight = plFilelistBackground->Height();
}

void TfrmMain::RestoreLayout()
{
    SetBounds(FSavedBounds.Left, FSavedBounds.Top, FSavedBounds.Width(), FSavedBounds.Height());
    SetLayout(FSavedLayout, false);
    // The pane sizes come last, because resizing the window and moving panels between parents can
    // alter them.
    plLeftBackgroundBack->SetWidth(FSavedLeftWidth);
    plFilelistBackground->SetHeight(FSavedTreeHeight);
}

// ---- wheel and keys

void TfrmMain::FormMouseWheel(TObject*, TShiftState, int WheelDelta, TPoint MousePos, bool& Handled)
{
    // Gathers the mode, the pointer's place and the button states, and leaves the decision to
    // RouteWheel. Screen coordinates are used for both hit tests.
    TWheelInput in;
    in.ViewMode = FView.ViewMode;
    in.OverPreview = StrictlyInside(FViewer, MousePos);
    in.OverBrowser = StrictlyInside(FThumbnail, MousePos);
    in.WheelDelta = WheelDelta;
    in.NextEnabled = btnNext->Enabled();
    in.PreviousEnabled = btnPrev->Enabled();
    in.CellHeight = Definition::ThumbCellHeight;
    const TWheelDecision d = RouteWheel(in);
    // Next and Previous step through the pictures, while Scroll moves the browser by pixels: a
    // decision of 120 is passed on as -120.
    switch (d.Action) {
    case TWheelAction::Next: FThumbnail->Next(); break;
    case TWheelAction::Previous: FThumbnail->Previous(); break;
    case TWheelAction::Scroll:
        // The browser's offset runs the other way: toward the end it falls.
        FThumbnail->WheelScroll(-d.ScrollPixels);
        FThumbnail->PaintBox()->Invalidate();
        break;
    case TWheelAction::None: break;
    }
    Handled = d.Handled;
}

void TfrmMain::FormKeyDown(TObject*, uint16_t& Key, TShiftState)
{
    // Esc, Enter and numeric + and - belong to the window, never to the
    // address box's text.
    const bool windowKey = Key == VK_ESCAPE || Key == VK_RETURN || Key == VK_ADD || Key == VK_SUBTRACT;
    // Locking the box while such a key is held keeps it out of the address; FormKeyUp unlocks it
    // again if the box has the focus.
    edLocation->SetReadOnly(windowKey || !edLocation->Focused());
    // The running timer is what marks a slide show here. SetLayout does not handle tbarThumb, so
    // it is shown separately before RestoreLayout brings back the saved window.
    if (Key == VK_ESCAPE && tmSlideShow->Enabled()) {
        tbarThumb->Show();
        tmSlideShow->SetEnabled(false);
        RestoreLayout();
    }
}

void TfrmMain::FormKeyUp(TObject*, uint16_t&, TShiftState)
{
    // Undoes the lock set on key down; without the focus the box stays read-only.
    edLocation->SetReadOnly(!edLocation->Focused());
}
