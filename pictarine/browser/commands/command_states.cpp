// The rules that enable the main window's commands.
#include "commands/command_states.h"

namespace {

// Keeps the tool buttons and their menu items in step. Export is left out because it depends on
// print copies, not on a current file.
void SetFileCommands(TCommandStates& S, bool On)
{
    S.btnPrint = S.btnEdit = S.btnWallpaper = S.btnContactSheet = S.btnEMail = On;
    S.muPrint = S.muEdit = S.muWallpaper = S.muContactSheet = S.muEMail = On;
    S.muCopy = S.muCopyImage = S.muDelete = On;
}

// With Viewer false the viewer's items are left untouched, not switched off.
void SetNavigation(TCommandStates& S, bool On, bool Viewer)
{
    S.muFirst = S.muLast = S.muSlideShow = S.btnSlideShow = On;
    if (Viewer)
        S.viewerFirst = S.viewerLast = S.viewerSlideShow = On;
}

void SetPrevious(TCommandStates& S, bool On, bool Viewer)
{
    S.muPrevious = S.btnPrev = On;
    if (Viewer)
        S.viewerPrevious = On;
}

void SetNext(TCommandStates& S, bool On, bool Viewer)
{
    S.muNext = S.btnNext = On;
    if (Viewer)
        S.viewerNext = On;
}

// Called here only to switch off. The size, plus, minus and clear buttons come back through
// SelectionChanged or SizeButtonClicked, and Export only through CopiesChanged.
void SetCopyCommands(TCommandStates& S, bool On)
{
    S.btnExport = S.btnPlus = S.btnMinus = S.btnClear = On;
    S.btnSizes.fill(On);
}

} // namespace

// A field added to the struct must be added here as well, or states that differ only in it compare
// as equal.
bool TCommandStates::operator==(const TCommandStates& O) const
{
    return btnPrev == O.btnPrev && btnNext == O.btnNext && btnSlideShow == O.btnSlideShow && btnEdit == O.btnEdit &&
        btnPrint == O.btnPrint && btnWallpaper == O.btnWallpaper && btnContactSheet == O.btnContactSheet &&
        btnEMail == O.btnEMail && btnExport == O.btnExport && btnSizes == O.btnSizes && btnPlus == O.btnPlus &&
        btnMinus == O.btnMinus && btnClear == O.btnClear && muEdit == O.muEdit && muEMail == O.muEMail &&
        muPrint == O.muPrint && muWallpaper == O.muWallpaper && muContactSheet == O.muContactSheet &&
        muCopy == O.muCopy && muCopyImage == O.muCopyImage && muDelete == O.muDelete && muFirst == O.muFirst &&
        muPrevious == O.muPrevious && muNext == O.muNext && muLast == O.muLast && muSlideShow == O.muSlideShow &&
        viewerFirst == O.viewerFirst && viewerPrevious == O.viewerPrevious && viewerNext == O.viewerNext &&
        viewerLast == O.viewerLast && viewerSlideShow == O.viewerSlideShow;
}

void UpdateCommandStates(TCommandStates& S, int32_t Count, int32_t Position)
{
    const bool many = Count > 1;
    if (Position > 0) {
        SetFileCommands(S, true);
        SetNavigation(S, many, true);
        // With 5 files, position 1 turns Previous off and Next on, and position 5 does the
        // reverse. A single file has both off. The copy commands are not touched in this branch.
        SetPrevious(S, many && Position != 1, true);
        SetNext(S, many && Position != Count, true);
    } else if (many) {
        // Files are listed but none is current: First, Last and the slide show work, while
        // Previous and Next keep their last state.
        SetFileCommands(S, false);
        SetNavigation(S, true, true);
        SetCopyCommands(S, false);
    } else {
        // Nothing to show: the viewer window keeps what it had, since it
        // only opens on a file.
        SetFileCommands(S, false);
        // Also reached with one file listed and none current, since many is false then.
        SetNavigation(S, false, false);
        SetPrevious(S, false, false);
        SetNext(S, false, false);
        SetCopyCommands(S, false);
    }
}

void SelectionChanged(TCommandStates& S, int32_t SelectedCount, bool NoCurrentFile, bool AnySizeDown)
{
    if (SelectedCount > 0) {
        S.muCopy = S.muDelete = S.btnEMail = S.btnContactSheet = S.btnClear = true;
        S.btnSizes.fill(true);
        // Plus and minus change the copies of a chosen size, so a selection alone does not enable
        // them.
        S.btnPlus = S.btnMinus = AnySizeDown;
        return;
    }
    S.muCopy = S.muDelete = false;
    // While there is a current file these three keep their state even with nothing selected.
    if (NoCurrentFile)
        S.btnEMail = S.btnContactSheet = S.btnExport = false;
    S.btnSizes.fill(false);
    S.btnPlus = S.btnMinus = S.btnClear = false;
}

// Releasing a size button leaves Clear as it was, since clearing needs no size; pressing one with
// nothing selected turns all three off.
void SizeButtonClicked(TCommandStates& S, bool Down, int32_t SelectedCount)
{
    if (Down)
        S.btnPlus = S.btnMinus = S.btnClear = SelectedCount > 0;
    else
        S.btnPlus = S.btnMinus = false;
}

// The total is 64-bit, and zero copies turn Export off.
void CopiesChanged(TCommandStates& S, int64_t TotalCopies)
{
    S.btnExport = TotalCopies >= 1;
}
