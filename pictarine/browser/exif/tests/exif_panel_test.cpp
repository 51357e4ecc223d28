// The EXIF panel's rows from a fake reader: the statuses, blank values, a
// bound beyond the arrays, failures and exceptions midway.
#include "exif/exif_panel.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using TRows = std::vector<std::pair<std::string, std::string>>;

// Runs the panel filler against two in-memory fakes: TFakeReader supplies a status, bounds and
// text arrays, and TFakeList keeps the rows and the history of visibility changes. Fill drives one
// Show with them and returns the rows, while the list itself stays with the test for a look at its
// visibility. The tests build new fakes for each case, because Show adds to the rows already
// there.
struct TFakeList : TExifPanelList {
    void SetListVisible(bool V) override
    {
        Visible = V;
        Shows.push_back(V);
    }
    void ClearRows() override { Rows.clear(); }
    void AddRow(const std::string& N, const std::string& V) override
    {
        // In a void method ASSERT_FALSE also returns, so a row added while the list is visible is
        // not stored and the row comparison fails too.
        ASSERT_FALSE(Visible) << "rows are added while the list is hidden";
        Rows.emplace_back(N, V);
    }
    bool Visible = true;
    // The whole sequence is kept because Visible alone cannot tell a list that was hidden and
    // shown again from one that was never hidden.
    std::vector<bool> Shows;
    TRows Rows;
};

struct TFakeReader : TExifPanelReader {
    bool ReadImage(const std::string&, int16_t& S) override
    {
        S = Status;
        return ReadOk;
    }
    bool MainUbound(int16_t& B) override
    {
        B = MainBound;
        return true;
    }
    bool MakerUbound(int16_t& B) override
    {
        B = MakerBound;
        return true;
    }
    bool MainExifName(TExifTextList& T) override { return Give(MainNames, T); }
    bool MainExifInfo(TExifTextList& T) override { return Give(MainValues, T); }
    bool MakerExifName(TExifTextList& T) override
    {
        if (ThrowOnMaker)
            throw std::runtime_error("call failed");
        return Give(MakerNames, T);
    }
    // When MakerHasArray is false, T stays untouched although MakerExifName still succeeds, so
    // only half of the pair is missing.
    bool MakerExifInfo(TExifTextList& T) override { return MakerHasArray && Give(MakerValues, T); }
    static bool Give(const TExifTextList& From, TExifTextList& To)
    {
        To = From;
        return true;
    }
    int16_t Status = 1;
    bool ReadOk = true;
    bool ThrowOnMaker = false;
    bool MakerHasArray = true;
    // The bounds are set apart from the arrays, so that a test can make the two disagree.
    int16_t MainBound = 2, MakerBound = 1;
    TExifTextList MainNames{"Make", "Model"}, MainValues{"Corvalene", "Body 1"};
    TExifTextList MakerNames{"Lens"}, MakerValues{"50mm"};
};

TRows Fill(TFakeReader& Reader, TFakeList& List)
{
    TExifPanelFiller(Reader, List).Show("a.jpg");
    return List.Rows;
}

const TRows kMain{{"Make", "Corvalene"}, {"Model", "Body 1"}};
const TRows kMainAndMaker{{"Make", "Corvalene"}, {"Model", "Body 1"}, {"", ""}, {"Lens", "50mm"}};

// The fake offers a maker row for every status, so its absence for 1, 101 and 12 comes from the
// status alone. 12 shows that being above 11 is not enough.
TEST(ExifPanel, StatusesChooseTheGroups)
{
    const struct {
        int16_t Status;
        TRows Expected;
    } cases[] = {
        {-1, {}}, {0, {}}, {1, kMain}, {101, kMain}, {11, kMainAndMaker}, {111, kMainAndMaker}, {12, kMain},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Status);
        TFakeReader reader;
        reader.Status = c.Status;
        TFakeList list;
        EXPECT_EQ(Fill(reader, list), c.Expected);
        EXPECT_TRUE(list.Visible);
    }
}

TEST(ExifPanel, BlankValuesGetNoRowAndLeadingBlanksStay)
{
    TFakeReader reader;
    // With the default bound of 2 the empty value and the tab would never be reached, and the test
    // would pass without trying them.
    reader.MainBound = 4;
    reader.MainNames = {"Make", "Model", "Artist", "Software"};
    reader.MainValues = {"   ", "  Body 1 ", "", "\t"};
    TFakeList list;
    EXPECT_EQ(Fill(reader, list), (TRows{{"Model", "  Body 1 "}}));
}

TEST(ExifPanel, BoundsAreKeptWithinTheArrays)
{
    const struct {
        int16_t Bound;
        // The default arrays hold two entries, so a bound of 300 gives 2 rows and -5 gives none.
        size_t Rows;
    } cases[] = {{2, 2}, {1, 1}, {0, 0}, {-5, 0}, {300, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Bound);
        TFakeReader reader;
        reader.MainBound = c.Bound;
        TFakeList list;
        EXPECT_EQ(Fill(reader, list).size(), c.Rows);
    }
    // Names shorter than values: only the pairs that exist.
    TFakeReader reader;
    reader.MainNames = {"Make"};
    TFakeList list;
    EXPECT_EQ(Fill(reader, list), (TRows{{"Make", "Corvalene"}}));
}

TEST(ExifPanel, FailuresKeepTheRowsSoFarAndShowTheList)
{
    {
        TFakeReader reader;
        reader.Status = 11;
        reader.ThrowOnMaker = true;
        TFakeList list;
        EXPECT_EQ(Fill(reader, list), (TRows{{"Make", "Corvalene"}, {"Model", "Body 1"}, {"", ""}}));
        // Exactly one hide and one show, although the reader threw between them.
        EXPECT_EQ(list.Shows, (std::vector<bool>{false, true}));
    }
    {
        // A maker property without an array: the separator, nothing more.
        TFakeReader reader;
        reader.Status = 111;
        reader.MakerHasArray = false;
        TFakeList list;
        EXPECT_EQ(Fill(reader, list), (TRows{{"Make", "Corvalene"}, {"Model", "Body 1"}, {"", ""}}));
        EXPECT_TRUE(list.Visible);
    }
    {
        // No server: no rows, the list never hidden.
        TFakeReader reader;
        // The fake still hands out status 1, so the empty list can only come from the false
        // answer.
        reader.ReadOk = false;
        TFakeList list;
        EXPECT_TRUE(Fill(reader, list).empty());
        EXPECT_TRUE(list.Shows.empty());
    }
}

TEST(ExifPanel, ClearHidesEmptiesAndShows)
{
    TFakeReader reader;
    TFakeList list;
    TExifPanelFiller(reader, list).Show("a.jpg");
    // Drops the hide and show recorded by Show, so that the check below sees those of
    // ClearExifList alone.
    list.Shows.clear();
    ClearExifList(list);
    EXPECT_TRUE(list.Rows.empty());
    EXPECT_EQ(list.Shows, (std::vector<bool>{false, true}));
}

} // namespace
