// The slide show's steps over a fake browser: with and without loop, the
// start position, a selection that holds the last file, an empty listing.
#include "commands/slide_show.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

// Runs the slide show against an in-memory listing whose Current counts from 0, with -1 for no
// current file. RunShow starts the show and then ticks it until SlideShowTick returns false or the
// limit is reached, noting Current + 1 after each step, so a 0 in the results means no file. The
// start has to come before the first tick, because it chooses the file from which the ticks move
// on. The mode, width and interval tests need no browser.
struct TFakeBrowser : TSlideShowBrowser {
    explicit TFakeBrowser(int32_t N) : N(N) {}
    int32_t Count() override { return N; }
    int32_t CurrentIndex() override { return Current; }
    // A current file counts as selected, so only Current at -1 without AllSelected gives true.
    bool NoneSelected() override { return Current < 0 && !AllSelected; }
    void First() override { Current = N > 0 ? 0 : -1; }
    void Next() override
    {
        // Stops at the last file instead of wrapping, so a return to the first file in the results
        // has to come from the show's own loop handling.
        if (Current + 1 < N)
            ++Current;
    }
    int32_t N;
    int32_t Current = -1;
    bool AllSelected = false;
};

// The files shown (1-based) over Ticks ticks, or until the show ends.
std::vector<int> RunShow(TFakeBrowser& B, bool FromFirst, bool Loop, int Ticks, int& TicksRun)
{
    StartSlideShowAt(B, FromFirst);
    std::vector<int> shown{B.Current + 1};
    // The count goes up inside the body rather than in the loop header, so the tick that ends the
    // show is counted although break leaves the loop.
    for (TicksRun = 0; TicksRun < Ticks;) {
        ++TicksRun;
        const bool goesOn = SlideShowTick(B, Loop);
        // Noted before the test of goesOn, so the file left by the final tick is in the list too:
        // one file without loop gives {1, 1}.
        shown.push_back(B.Current + 1);
        if (!goesOn)
            break;
    }
    return shown;
}

TEST(SlideShow, TicksWithAndWithoutLoop)
{
    // StartAt counts from 0 but Shown from 1, so StartAt 1 of 3 files shows {2, 3}. Ticks is the
    // number of ticks really run, at most the 4 passed to RunShow; with loop on, 3 files use all 4
    // and show {1, 2, 3, 1, 2}.
    const struct {
        const char* Label;
        int32_t Files, StartAt;
        bool FromFirst, Loop, AllSelected;
        std::vector<int> Shown;
        int Ticks;
    } cases[] = {
        {"loop over 3", 3, -1, true, true, false, {1, 2, 3, 1, 2}, 4},
        {"no loop stops on the 3rd", 3, -1, true, false, false, {1, 2, 3}, 2},
        {"current image with nothing selected starts at the first", 3, -1, false, false, false, {1, 2, 3}, 2},
        {"current image starts where the browser is", 3, 1, false, false, false, {2, 3}, 1},
        {"all selected: the show still runs to the last", 3, 0, false, false, true, {1, 2, 3}, 2},
        {"one file without loop", 1, -1, true, false, false, {1, 1}, 1},
        {"one file with loop", 1, -1, true, true, false, {1, 1, 1, 1, 1}, 4},
        {"an empty folder ends the show", 0, -1, true, true, false, {0, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Label);
        TFakeBrowser b(c.Files);
        b.Current = c.StartAt;
        b.AllSelected = c.AllSelected;
        int ticks = 0;
        EXPECT_EQ(RunShow(b, c.FromFirst, c.Loop, 4, ticks), c.Shown);
        EXPECT_EQ(ticks, c.Ticks);
    }
}

TEST(SlideShow, ModesAndTheFilmShowWidth)
{
    EXPECT_EQ(SlideShowMode(true, false), ssmSlideShow);
    EXPECT_EQ(SlideShowMode(false, true), ssmFilmShow);
    EXPECT_EQ(SlideShowMode(false, false), ssmCurrentMode);
    // The defaults leave the browser a strip of 178 pixels.
    EXPECT_EQ(1024 - FilmShowPreviewWidth(1024, 130, 10, 18), 178);
}

TEST(SlideShow, IntervalTexts)
{
    // Leading blanks and a sign are accepted, but a trailing blank, a fraction or a sign alone is
    // not. The rows around 2147483647 and -2147483648 pin the limits of 32 bits: one above the
    // maximum is refused, not wrapped.
    const struct {
        const char* Text;
        bool Ok;
        int32_t Value;
    } cases[] = {
        {"2000", true, 2000},       {"0", true, 0},           {"  15", true, 15},
        {"-5", true, -5},           {"+7", true, 7},          {"", false, 0},
        {" ", false, 0},            {"-", false, 0},          {"12a", false, 0},
        {"15 ", false, 0},          {"1.5", false, 0},        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},   {"-2147483648", true, INT32_MIN}, {"99999999999999999999", false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        int32_t v = 0;
        EXPECT_EQ(ParseSlideShowInterval(c.Text, v), c.Ok);
        // The value is checked only after a success; what a refused text leaves in v is not part
        // of this test.
        if (c.Ok) {
            EXPECT_EQ(v, c.Value);
        }
    }
    EXPECT_EQ(InvalidIntegerMessage("abc"), "'abc' is not a valid integer value");
}

} // namespace
