// The selection model, the copy counts and the browser's texts.
#include "thumbnails/thumb_selection.h"
#include "thumbnails/thumb_texts.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Checks the selection rules, the print-copy counts and the caption texts on plain records,
// without a window. Press applies a mouse press and its modifiers to the records' Selected flags
// and to the anchor; Band then follows a drag from that press, undoing its last box before
// applying the next. The copy functions change the selected records only, while the totals and
// lists take in every record.
std::vector<ThumbRecord> Records(int32_t Count)
{
    std::vector<ThumbRecord> r(Count);
    for (int32_t i = 0; i < Count; ++i)
        r[i].FileName = "f" + std::to_string(i) + ".jpg";
    return r;
}

// Turns the flags into a set of indices, so one comparison also catches a cell selected by
// mistake.
std::set<int32_t> Selected(const std::vector<ThumbRecord>& R)
{
    std::set<int32_t> s;
    for (size_t i = 0; i < R.size(); ++i)
        if (R[i].Selected)
            s.insert(static_cast<int32_t>(i));
    return s;
}

} // namespace

TEST(ThumbSelection, Clicks)
{
    // Hit is the cell pressed, or -1 for the spacing between cells. Plain and Ctrl presses on a
    // cell move the anchor; Shift leaves it, so that further Shift presses span from the same
    // cell.
    struct Case {
        const char* Label;
        std::set<int32_t> Before;
        int32_t Anchor, Hit;
        bool Shift, Ctrl;
        std::set<int32_t> After;
        int32_t AnchorAfter;
        bool OnCell;
    };
    // 4 columns, 12 records.
    const Case cases[] = {
        {"plain click selects only the cell", {0, 3}, 0, 6, false, false, {6}, 6, true},
        {"plain click in the spacing clears", {0, 3}, 0, -1, false, false, {}, 0, false},
        {"Shift-click from 1 to 7 selects the box", {1}, 1, 7, true, false, {1, 2, 3, 5, 6, 7}, 1, true},
        {"Shift-click clears what lay outside the box", {10, 1}, 1, 2, true, false, {1, 2}, 1, true},
        {"Shift in the spacing changes nothing", {4}, 1, -1, true, false, {4}, 1, false},
        {"Ctrl-click toggles and moves the anchor", {4, 5}, 1, 5, false, true, {4}, 5, true},
        {"Ctrl-click adds", {4}, 1, 9, false, true, {4, 9}, 9, true},
        {"Ctrl+Shift gives the box the anchor's state (selected)", {1}, 1, 7, true, true, {1, 2, 3, 5, 6, 7}, 1, true},
        {"Ctrl+Shift gives the box the anchor's state (clear), the hit is selected", {2, 3, 5, 6, 11}, 1, 7, true,
         true, {7, 11}, 1, true},
        {"an anchor beyond the records counts as the last", {}, 40, 10, true, false, {10, 11}, 40, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<ThumbRecord> r = Records(12);
        for (int32_t i : c.Before)
            r[i].Selected = true;
        TThumbSelection s;
        s.Anchor = c.Anchor;
        EXPECT_EQ(s.Press(r, c.Hit, c.Shift, c.Ctrl, 4), c.OnCell);
        EXPECT_EQ(Selected(r), c.After);
        EXPECT_EQ(s.Anchor, c.AnchorAfter);
        EXPECT_EQ(s.PressOnCell, c.OnCell);
    }
}

TEST(ThumbSelection, BandUndoesItsPreviousBoxPerModifier)
{
    struct Case {
        const char* Label;
        bool Shift, Ctrl;
        std::set<int32_t> Before;
        std::set<int32_t> AfterFirst;  // band over 0..5
        std::set<int32_t> AfterSecond; // shrunk to 0..1
        std::set<int32_t> AfterNone;   // moved off every cell
    };
    // With Ctrl, {1, 10} under the box 0, 1, 4, 5 becomes {0, 4, 5, 10}. Shrinking to 0 and 1
    // toggles 4 and 5 back, and leaving the cells restores {1, 10}.
    const Case cases[] = {
        {"no modifier", false, false, {}, {0, 1, 4, 5}, {0, 1}, {}},
        {"Shift keeps what lay outside", true, false, {10}, {0, 1, 4, 5, 10}, {0, 1, 10}, {10}},
        {"Ctrl toggles back", false, true, {1, 10}, {0, 4, 5, 10}, {0, 10}, {1, 10}},
        {"Ctrl+Shift toggles back", true, true, {1, 10}, {0, 4, 5, 10}, {0, 10}, {1, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Label);
        std::vector<ThumbRecord> r = Records(12);
        for (int32_t i : c.Before)
            r[i].Selected = true;
        TThumbSelection s;
        // A drag starts with a press off the cells; the press sets the modifiers' mode that the
        // Band calls then follow.
        EXPECT_FALSE(s.Press(r, -1, c.Shift, c.Ctrl, 4));
        s.Band(r, true, 0, 5, 4);
        EXPECT_EQ(Selected(r), c.AfterFirst);
        // Mouse moves within one cell repeat the same box. Toggling again here would undo the
        // selection under Ctrl.
        s.Band(r, true, 0, 5, 4); // the same cells: nothing changes
        EXPECT_EQ(Selected(r), c.AfterFirst);
        s.Band(r, true, 0, 1, 4);
        EXPECT_EQ(Selected(r), c.AfterSecond);
        s.Band(r, false, 0, 0, 4);
        EXPECT_EQ(Selected(r), c.AfterNone);
        // -1 stands for no box, so the next Band has nothing to undo.
        EXPECT_EQ(s.BandFirst, -1);
    }
}

TEST(ThumbCopies, AddClearTotalAndList)
{
    std::vector<ThumbRecord> r = Records(4);
    r[0].Copies[0] = 2;
    r[0].Selected = r[2].Selected = true;
    // Record 0 has 2 copies in the first slot, and 2 - 3 is held at 0. Record 1 is not selected
    // and stays as it was.
    AddCopies(r, {-3, 1, 0, 0, 0, 0, 0, 2});
    EXPECT_EQ(r[0].Copies, (TCopyCounts{0, 1, 0, 0, 0, 0, 0, 2}));
    EXPECT_EQ(r[1].Copies, TCopyCounts{});
    EXPECT_EQ(r[2].Copies, (TCopyCounts{0, 1, 0, 0, 0, 0, 0, 2}));
    AddCopies(r, {0, 0x7FFFFFFF, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(r[0].Copies[1], 0x7FFFFFFF); // held at the most, never wrapped
    r[1].Copies[5] = 4;                    // not selected: counted, listed, not cleared
    ClearCopies(r, {false, true, false, false, false, false, false, false});
    EXPECT_EQ(r[0].Copies[1], 0);
    // The last slot adds records 0 and 2 (2 + 2); the sixth has the 4 of the unselected record 1.
    EXPECT_EQ(TotalCopies(r), (TCopyTotals{0, 0, 0, 0, 0, 4, 0, 4}));
    // The folder is put straight before each name, so it must end in a backslash. Zero counts are
    // left out of the lists.
    const TCopyLists lists = CopiesLists(r, "C:\\p\\");
    EXPECT_TRUE(lists[0].empty());
    ASSERT_EQ(lists[7].size(), 2u);
    EXPECT_EQ(lists[7][0], (std::pair<std::string, int32_t>{"C:\\p\\f0.jpg", 2}));
    EXPECT_EQ(lists[7][1], (std::pair<std::string, int32_t>{"C:\\p\\f2.jpg", 2}));
    EXPECT_EQ(lists[5], (TCopyList{{"C:\\p\\f1.jpg", 4}}));
}

TEST(ThumbTexts, DateAndSizeCaption)
{
    // 14:05 on 7 March 2004, packed.
    EXPECT_EQ(ThumbDateText((24u << 9 | 3u << 5 | 7u) << 16 | (14u << 11 | 5u << 5 | 0u)), "14:5 7-3-2004");
    // The upper word holds years since 1980, month and day, the lower one hours and minutes. So 40
    // gives 2020, and no number but the year's is padded with zeros or otherwise widened.
    EXPECT_EQ(ThumbDateText((40u << 9 | 12u << 5 | 31u) << 16 | (0u << 11 | 59u << 5)), "0:59 31-12-2020");
    // Up to 8 bits the caption gives the number of colours (2 to the 8th is 256); 24 bits are
    // written as a depth.
    EXPECT_EQ(ThumbSizeCaption(640, 480, 8), "640x480x256");
    EXPECT_EQ(ThumbSizeCaption(1600, 1200, 24), "1600x1200x24b");
    EXPECT_EQ(ThumbSizeCaption(16, 16, 1), "16x16x2");
}
