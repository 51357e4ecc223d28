// Which of the main window's commands are enabled, as one plain struct that
// the menus, the tool buttons and the viewer window read, and the rules that
// set it: the current file's place in the listing, the selection, and the
// print-copy buttons.
#pragma once

#include <array>
#include <cstdint>

constexpr int kCopySizeCount = 8; // 3R, 4R, 5R, 6R, 8R, 8R+, 10R, 10R+

struct TCommandStates {
    // --- the main tool bar
    bool btnPrev = false, btnNext = false, btnSlideShow = true;
    bool btnEdit = true, btnPrint = true, btnWallpaper = true;
    bool btnContactSheet = true, btnEMail = true, btnExport = true;
    // --- the print-size tool bar
    std::array<bool, kCopySizeCount> btnSizes{};
    bool btnPlus = false, btnMinus = false, btnClear = false;
    // --- the main menu
    bool muEdit = true, muEMail = true, muPrint = true, muWallpaper = true, muContactSheet = true;
    bool muCopy = true, muCopyImage = true, muDelete = true;
    bool muFirst = true, muPrevious = true, muNext = true, muLast = true, muSlideShow = true;
    // --- the viewer window's menu
    bool viewerFirst = true, viewerPrevious = true, viewerNext = true, viewerLast = true, viewerSlideShow = true;

    bool operator==(const TCommandStates& O) const;
};

// Count files listed; Position the current file's place from 1, 0 when there
// is none. Enables or disables the file commands, navigation, Previous, Next
// and the copy commands as the four cases of the listing require; what a
// case leaves alone keeps its state.
void UpdateCommandStates(TCommandStates& States, int32_t Count, int32_t Position);

// The selection changed to SelectedCount files; with none selected and no
// current file the commands on files go off. AnySizeDown: a size button is
// down.
void SelectionChanged(TCommandStates& States, int32_t SelectedCount, bool NoCurrentFile, bool AnySizeDown);

// A size button was clicked down (Down) or up, with SelectedCount files
// selected.
void SizeButtonClicked(TCommandStates& States, bool Down, int32_t SelectedCount);

// After "+", "-" or "Clear": Export only when some file carries copies.
void CopiesChanged(TCommandStates& States, int64_t TotalCopies);
