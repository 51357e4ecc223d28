// The browser's selection model (clicks with and without Shift and Ctrl, the
// rubber band with undo of its previous box) and the print-copy counts of
// the selected records.
#pragma once

#include "thumbnails/thumb_record.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Sets Selected of every record in the box between cells A and B.
void SelectBox(std::vector<ThumbRecord>& Records, int32_t A, int32_t B, int32_t Columns, bool Value);
// Toggles Selected of every record in that box.
void ToggleBox(std::vector<ThumbRecord>& Records, int32_t A, int32_t B, int32_t Columns);
void SelectAllRecords(std::vector<ThumbRecord>& Records, bool Value);

class TThumbSelection {
public:
    // Anchor: the last plainly or Ctrl-clicked cell, one end of Shift ranges.
    int32_t Anchor = 0;
    bool ShiftDown = false;
    bool CtrlDown = false;
    bool PressOnCell = false;
    // First and last index the band covered at its last update; -1 for none.
    int32_t BandFirst = -1;
    int32_t BandLast = -1;

    // A left press on cell Hit (-1: none). Returns whether the press names a
    // cell to make current and to show in the hint.
    bool Press(std::vector<ThumbRecord>& Records, int32_t Hit, bool Shift, bool Ctrl, int32_t Columns);

    // The band now covers First to Last (Covered) or nothing: the previous
    // box is undone as the modifiers say and the new one applied.
    void Band(std::vector<ThumbRecord>& Records, bool Covered, int32_t First, int32_t Last, int32_t Columns);

private:
    void UndoBand(std::vector<ThumbRecord>& Records, int32_t Columns);
};

// ---- print copies, sizes in the order 3R, 4R, 5R, 6R, 8R, 8R+, 10R, 10R+
using TCopyTotals = std::array<int64_t, Definition::kPhotoSizeCount>;
using TCopyFlags = std::array<bool, Definition::kPhotoSizeCount>;
using TCopyList = std::vector<std::pair<std::string, int32_t>>; // full path, count
using TCopyLists = std::array<TCopyList, Definition::kPhotoSizeCount>;

// Adds the deltas to the counts of every selected record; a count never
// falls below 0 nor overflows.
void AddCopies(std::vector<ThumbRecord>& Records, const TCopyCounts& Deltas);
void ClearCopies(std::vector<ThumbRecord>& Records, const TCopyFlags& Sizes);
// Sums over all records, selected or not.
TCopyTotals TotalCopies(const std::vector<ThumbRecord>& Records);
// Per size, (Folder + name, count) of every record with a count, in order.
TCopyLists CopiesLists(const std::vector<ThumbRecord>& Records, const std::string& Folder);
