// The selection model and the print-copy counts.
#include "thumbnails/thumb_selection.h"

#include <algorithm>
#include <limits>

#include "thumbnails/thumb_grid.h"

// Keeps the selection and the print-copy counts in the records themselves. Press applies a mouse
// press and remembers its modifier keys; Band then follows the drag, taking back the previous box
// through UndoBand before it applies the next. A box is the rectangle of cells between two corner
// indexes, so the column count must stay the same during a drag. AddCopies and ClearCopies touch
// selected records only, while the totals and lists read all of them.
void SelectBox(std::vector<ThumbRecord>& Records, int32_t A, int32_t B, int32_t Columns, bool Value)
{
    const int32_t count = static_cast<int32_t>(Records.size());
    if (A < 0 || B < 0 || Columns <= 0)
        return;
    // Starts at the first column of the upper row, since the box's left column may belong to
    // either corner.
    for (int32_t i = std::min(A, B) / Columns * Columns; i < count && i / Columns <= std::max(A, B) / Columns; ++i)
        if (InBox(i, A, B, Columns))
            Records[i].Selected = Value;
}

void ToggleBox(std::vector<ThumbRecord>& Records, int32_t A, int32_t B, int32_t Columns)
{
    const int32_t count = static_cast<int32_t>(Records.size());
    if (A < 0 || B < 0 || Columns <= 0)
        return;
    for (int32_t i = std::min(A, B) / Columns * Columns; i < count && i / Columns <= std::max(A, B) / Columns; ++i)
        if (InBox(i, A, B, Columns))
            Records[i].Selected = !Records[i].Selected;
}

void SelectAllRecords(std::vector<ThumbRecord>& Records, bool Value)
{
    for (ThumbRecord& r : Records)
        r.Selected = Value;
}

bool TThumbSelection::Press(std::vector<ThumbRecord>& Records, int32_t Hit, bool Shift, bool Ctrl, int32_t Columns)
{
    // Kept for the drag: Band goes by the keys held at the press, not by later changes.
    ShiftDown = Shift;
    CtrlDown = Ctrl;
    BandFirst = BandLast = -1;
    const int32_t count = static_cast<int32_t>(Records.size());
    if (Hit < 0 || Hit >= count) {
        // A press beside the cells leaves Anchor alone, so a later Shift press still extends from
        // the old cell.
        PressOnCell = false;
        if (!Shift && !Ctrl)
            SelectAllRecords(Records, false);
        return false;
    }
    PressOnCell = true;
    // An anchor left from a longer listing starts the range at the end.
    const int32_t anchor = std::clamp<int32_t>(Anchor, 0, count - 1);
    if (Shift && !Ctrl) {
        // Anchor does not move here, so repeated Shift presses stretch or shrink one range from
        // the same cell.
        SelectAllRecords(Records, false);
        SelectBox(Records, anchor, Hit, Columns, true);
    } else if (Ctrl && !Shift) {
        Anchor = Hit;
        Records[Hit].Selected = !Records[Hit].Selected;
    } else if (Ctrl && Shift) {
        // The box takes on the anchor cell's state, selected or not; the pressed cell ends up
        // selected either way.
        SelectBox(Records, anchor, Hit, Columns, Records[anchor].Selected);
        Records[Hit].Selected = true;
    } else {
        Anchor = Hit;
        SelectAllRecords(Records, false);
        Records[Hit].Selected = true;
    }
    return true;
}

void TThumbSelection::UndoBand(std::vector<ThumbRecord>& Records, int32_t Columns)
{
    if (BandFirst < 0)
        return;
    // A second toggle of the same box restores what was there. Otherwise the box is simply
    // deselected.
    if (CtrlDown)
        ToggleBox(Records, BandFirst, BandLast, Columns);
    else
        SelectBox(Records, BandFirst, BandLast, Columns, false);
}

void TThumbSelection::Band(std::vector<ThumbRecord>& Records, bool Covered, int32_t First, int32_t Last,
                           int32_t Columns)
{
    if (!Covered) {
        if (BandFirst >= 0) {
            UndoBand(Records, Columns);
            BandFirst = BandLast = -1;
        }
        return;
    }
    if (First == BandFirst && Last == BandLast)
        return;
    if (CtrlDown) {
        // Without this, cells in both the old and the new box would flip back to their state
        // before the drag.
        UndoBand(Records, Columns);
        ToggleBox(Records, First, Last, Columns);
    } else if (ShiftDown) {
        UndoBand(Records, Columns);
        SelectBox(Records, First, Last, Columns, true);
    } else {
        SelectAllRecords(Records, false);
        SelectBox(Records, First, Last, Columns, true);
    }
    BandFirst = First;
    BandLast = Last;
}

void AddCopies(std::vector<ThumbRecord>& Records, const TCopyCounts& Deltas)
{
    constexpr int64_t kMost = std::numeric_limits<int32_t>::max();
    for (ThumbRecord& r : Records) {
        if (!r.Selected)
            continue;
        // Added in 64 bits and then clamped, so the sum cannot wrap: 2 copies with a delta of -5
        // give 0.
        for (size_t k = 0; k < Deltas.size(); ++k)
            r.Copies[k] = static_cast<int32_t>(std::clamp<int64_t>(int64_t(r.Copies[k]) + Deltas[k], 0, kMost));
    }
}

void ClearCopies(std::vector<ThumbRecord>& Records, const TCopyFlags& Sizes)
{
    for (ThumbRecord& r : Records)
        if (r.Selected)
            for (size_t k = 0; k < Sizes.size(); ++k)
                if (Sizes[k])
                    r.Copies[k] = 0;
}

TCopyTotals TotalCopies(const std::vector<ThumbRecord>& Records)
{
    TCopyTotals totals{};
    for (const ThumbRecord& r : Records)
        for (size_t k = 0; k < totals.size(); ++k)
            totals[k] += r.Copies[k];
    return totals;
}

TCopyLists CopiesLists(const std::vector<ThumbRecord>& Records, const std::string& Folder)
{
    TCopyLists lists;
    for (const ThumbRecord& r : Records)
        for (size_t k = 0; k < lists.size(); ++k)
            if (r.Copies[k] > 0)
                lists[k].emplace_back(Folder + r.FileName, r.Copies[k]);
    return lists;
}
