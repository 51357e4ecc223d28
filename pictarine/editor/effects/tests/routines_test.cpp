// The conventions every routine shares: the progress sequence, stopping when
// the callback answers false, empty bitmaps, other pixel formats.
#include "effects/functions.h"
#include "effects_test_support.h"

#include <gtest/gtest.h>

#include "parallel/parallel_rows.h"

#include <functional>
#include <string>

namespace {

// Which loop a routine reports on.
enum class Loop { AllRows, InnerRows, BlockColumns, DestRows };

struct Routine {
    const char* Name;
    Loop Frame;
    std::function<void(TBitmap&, const TFilterProgressEvent&)> Run;
};

void Fisheye(TBitmap& Bmp, const TFilterProgressEvent& Cb)
{
    TBitmap dest;
    dest.Assign(&Bmp);
    ApplyFisheye(Bmp, dest, 0.9L, Cb);
    Bmp.Assign(&dest);
}

void Twist(TBitmap& Bmp, const TFilterProgressEvent& Cb)
{
    TBitmap dest;
    dest.Assign(&Bmp);
    ApplyTwist(Bmp, dest, 3, Cb);
    Bmp.Assign(&dest);
}

const Routine kRoutines[] = {
    {"AdjustColorChannels", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { AdjustColorChannels(b, 10, 20, 30, 5, 0, -5, true, c); }},
    {"ApplySaturation", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySaturation(b, 150, c); }},
    {"ApplyThreshold", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplyThreshold(b, 100, c); }},
    {"ApplySolarize", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySolarize(b, c); }},
    {"AddNoise", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { AddNoise(b, 60, true, c); }},
    {"ApplySmooth", Loop::InnerRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySmooth(b, 1, c); }},
    {"ApplySharpen", Loop::InnerRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySharpen(b, 3, c); }},
    {"SharpenDirectional", Loop::InnerRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { SharpenDirectional(b, sdVertical, c); }},
    {"RankFilter max", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { RankFilter(b, 3, 3, rmMaximum, c); }},
    {"RankFilter median", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { RankFilter(b, 3, 3, rmMedian, c); }},
    {"RankFilter median of tall windows", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { RankFilter(b, 5, 17, rmMedian, c); }},
    {"RankFilter min", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { RankFilter(b, 3, 3, rmMinimum, c); }},
    {"ApplyEmboss", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplyEmboss(b, 3, 2, c); }},
    {"ApplyMotionBlur", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplyMotionBlur(b, 4, 6, c); }},
    {"ApplyMosaic", Loop::BlockColumns, [](TBitmap& b, const TFilterProgressEvent& c) { ApplyMosaic(b, 3, 2, c); }},
    {"Apply3DGrid", Loop::AllRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { Apply3DGrid(b, 2, 2, 64, 64, c); }},
    {"ApplySketch", Loop::InnerRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySketch(b, false, c); }},
    {"ApplySketch crayon", Loop::InnerRows,
     [](TBitmap& b, const TFilterProgressEvent& c) { ApplySketch(b, true, c); }},
    {"ApplySplash", Loop::AllRows, [](TBitmap& b, const TFilterProgressEvent& c) { ApplySplash(b, 2, c); }},
    {"ApplyFisheye", Loop::DestRows, Fisheye},
    {"ApplyTwist", Loop::DestRows, Twist},
};

// Hand-worked progress sequences: i * 100 div L after each index i.
TEST(EffectRoutines, ReportProgressPerRowOfTheirLoop)
{
    // A 7 by 5 image: rows 0..4 (L = 4), inner rows 1..3 (L = 3), mosaic
    // with blocks 3 wide: columns 0..2 (L = 2).
    const std::vector<int32_t> allRows{0, 25, 50, 75, 100};
    const std::vector<int32_t> innerRows{33, 66, 100};
    const std::vector<int32_t> blockColumns{0, 50, 100};
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.Name);
        auto bmp = PatternBitmap(7, 5, 1);
        std::vector<int32_t> seen;
        r.Run(*bmp, [&](int32_t p) {
            seen.push_back(p);
            return true;
        });
        switch (r.Frame) {
        case Loop::AllRows:
        case Loop::DestRows: EXPECT_EQ(seen, allRows); break;
        case Loop::InnerRows: EXPECT_EQ(seen, innerRows); break;
        case Loop::BlockColumns: EXPECT_EQ(seen, blockColumns); break;
        }
    }
}

TEST(EffectRoutines, AOneStepLoopReportsOneHundredOnce)
{
    for (const Routine& r : kRoutines) {
        if (r.Frame == Loop::InnerRows)
            continue; // needs three rows; see below
        SCOPED_TRACE(r.Name);
        // One row; for mosaic, one column of blocks (narrower than a block).
        auto bmp = r.Frame == Loop::BlockColumns ? PatternBitmap(2, 4, 2) : PatternBitmap(5, 1, 2);
        std::vector<int32_t> seen;
        r.Run(*bmp, [&](int32_t p) {
            seen.push_back(p);
            return true;
        });
        EXPECT_EQ(seen, std::vector<int32_t>{100});
    }
}

TEST(EffectRoutines, BorderFiltersLeaveImagesBelowThreeRowsOrColumnsAlone)
{
    for (const Routine& r : kRoutines) {
        if (r.Frame != Loop::InnerRows)
            continue;
        for (auto size : {std::pair<int, int>{2, 5}, {5, 2}, {1, 1}}) {
            SCOPED_TRACE(std::string(r.Name) + " " + std::to_string(size.first) + "x" + std::to_string(size.second));
            auto bmp = PatternBitmap(size.first, size.second, 3);
            const auto before = Pixels(*bmp);
            int calls = 0;
            r.Run(*bmp, [&](int32_t) {
                ++calls;
                return true;
            });
            EXPECT_EQ(Pixels(*bmp), before);
            EXPECT_EQ(calls, 0);
        }
    }
}

// A false answer after the first reported step stops the routine: what was
// finished keeps its new values, everything else its old ones.
TEST(EffectRoutines, StopAfterTheFirstStepKeepsTheRest)
{
    for (const Routine& r : kRoutines) {
        SCOPED_TRACE(r.Name);
        auto full = PatternBitmap(9, 6, 4);
        auto stopped = PatternBitmap(9, 6, 4);
        const auto before = Pixels(*stopped);
        SetRandSeed(7);
        r.Run(*full, nullptr);
        SetRandSeed(7);
        int calls = 0;
        r.Run(*stopped, [&](int32_t) { return ++calls < 1; });
        EXPECT_EQ(calls, 1);
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t x = 0; x < 9; ++x) {
                bool finished;
                switch (r.Frame) {
                case Loop::AllRows:
                case Loop::DestRows: finished = y == 0; break;
                case Loop::InnerRows: finished = y == 1; break;
                default: finished = x < 3; break;
                }
                // Splash reseeds from the clock: only its untouched rows are known.
                if (finished && std::string(r.Name) == "ApplySplash")
                    continue;
                const Bgr expected = finished ? PixelAt(*full, x, y) : before[y * 9 + x];
                EXPECT_EQ(PixelAt(*stopped, x, y), expected) << "at " << x << "," << y;
            }
    }
}

TEST(EffectRoutines, EmptyBitmapsAreLeftAloneWithoutProgress)
{
    for (const Routine& r : kRoutines) {
        for (auto size : {std::pair<int, int>{0, 0}, {0, 5}, {5, 0}}) {
            SCOPED_TRACE(std::string(r.Name) + " " + std::to_string(size.first) + "x" + std::to_string(size.second));
            auto bmp = MakeBitmap(size.first, size.second);
            int calls = 0;
            r.Run(*bmp, [&](int32_t) {
                ++calls;
                return true;
            });
            EXPECT_EQ(calls, 0);
            EXPECT_TRUE(bmp->Empty());
        }
    }
}

// A bitmap of another format is converted to 24 bits first (reading its
// shorter rows as 24-bit ones would run past them).
TEST(EffectRoutines, OtherPixelFormatsAreConvertedTo24Bits)
{
    for (const Routine& r : kRoutines) {
        for (TPixelFormat format : {pf8bit, pf32bit, pf1bit}) {
            SCOPED_TRACE(r.Name);
            auto bmp = MakeBitmap(6, 5, format);
            r.Run(*bmp, nullptr);
            EXPECT_EQ(bmp->PixelFormat(), pf24bit);
            EXPECT_EQ(bmp->Width(), 6);
            EXPECT_EQ(bmp->Height(), 5);
        }
    }
}

// Routines whose rows do not draw from the shared generator give, on every
// core, the bytes they give on one, with or without a progress callback.
bool DrawsRandomNumbers(const Routine& R)
{
    return std::string(R.Name) == "AddNoise" || std::string(R.Name) == "ApplySplash";
}

struct ThreadLimit {
    explicit ThreadLimit(int Limit) { parallel_rows::SetThreadLimit(Limit); }
    ~ThreadLimit() { parallel_rows::SetThreadLimit(0); }
};

// The pixels after running R on a 173 x 211 pattern with the thread limit,
// stopped when the report number StopAt (from 0) answers false; -1 runs
// without a callback, and a StopAt past the last report never stops.
std::vector<Bgr> RunWith(const Routine& R, int Limit, int StopAt)
{
    ThreadLimit limit(Limit);
    auto bmp = PatternBitmap(173, 211, 11);
    int calls = 0;
    if (StopAt < 0)
        R.Run(*bmp, nullptr);
    else
        R.Run(*bmp, [&](int32_t) { return calls++ != StopAt; });
    return Pixels(*bmp);
}

TEST(EffectRoutines, EveryCoreGivesTheOneCoreResult)
{
    for (const Routine& r : kRoutines) {
        if (DrawsRandomNumbers(r))
            continue;
        SCOPED_TRACE(r.Name);
        const std::vector<Bgr> one = RunWith(r, 1, -1);
        EXPECT_EQ(RunWith(r, 0, -1), one);
        EXPECT_EQ(RunWith(r, 0, 100000), one);
        EXPECT_EQ(RunWith(r, 3, 100000), one);
    }
}

// A stop in the middle of the picture, wherever the bands of rows fall:
// the rows reported keep their new values, the others their old ones, as on
// one core.
TEST(EffectRoutines, AStopMidwayKeepsTheRowsReportedOnEveryCore)
{
    const auto before = Pixels(*PatternBitmap(173, 211, 11));
    for (const Routine& r : kRoutines) {
        if (DrawsRandomNumbers(r))
            continue;
        SCOPED_TRACE(r.Name);
        const std::vector<Bgr> full = RunWith(r, 1, -1);
        for (int stopAt : {0, 13, 100, 171}) {
            SCOPED_TRACE(stopAt);
            const std::vector<Bgr> one = RunWith(r, 1, stopAt);
            EXPECT_EQ(RunWith(r, 0, stopAt), one);
            EXPECT_EQ(RunWith(r, 3, stopAt), one);
            if (r.Frame == Loop::BlockColumns)
                continue;
            // Report k follows row k, or row k + 1 of the inner rows.
            const int32_t lastDone = r.Frame == Loop::InnerRows ? stopAt + 1 : stopAt;
            for (int32_t y = 0; y < 211; ++y)
                for (int32_t x = 0; x < 173; ++x) {
                    const size_t i = static_cast<size_t>(y) * 173 + x;
                    ASSERT_EQ(one[i], y <= lastDone ? full[i] : before[i]) << "at " << x << "," << y;
                }
        }
    }
}

// Every size that meets the split's edges (one pixel, one column or row,
// fewer rows than threads, odd sizes, more rows than the rows a thread may
// run ahead) on 1, 2, 3 and 8 threads, with and without a callback, gives
// the bytes of one thread; so does a stop at the first, a middle and the
// last report.
TEST(EffectRoutines, EverySizeAndThreadCountGivesTheOneThreadBytes)
{
    struct Size {
        int32_t Width, Height;
    };
    const Size sizes[] = {{1, 1}, {1, 9}, {9, 1}, {2, 2}, {3, 3}, {7, 2}, {5, 7}, {13, 17}, {4, 150}};
    for (const Routine& r : kRoutines) {
        if (DrawsRandomNumbers(r))
            continue;
        for (const Size& size : sizes) {
            auto run = [&](int Limit, int StopAt) {
                ThreadLimit limit(Limit);
                auto bmp = PatternBitmap(size.Width, size.Height, 23);
                int calls = 0;
                if (StopAt < 0)
                    r.Run(*bmp, nullptr);
                else
                    r.Run(*bmp, [&](int32_t) { return calls++ != StopAt; });
                return Pixels(*bmp);
            };
            // The reports of one full run with a callback: where to stop.
            int reports = 0;
            {
                ThreadLimit limit(1);
                auto bmp = PatternBitmap(size.Width, size.Height, 23);
                r.Run(*bmp, [&](int32_t) { return ++reports > 0; });
            }
            const std::vector<Bgr> one = run(1, -1);
            const std::vector<int> stops{0, reports / 2, reports - 1};
            std::vector<std::vector<Bgr>> stoppedOne;
            for (int stopAt : stops)
                stoppedOne.push_back(run(1, stopAt));
            for (int threads : {1, 2, 3, 8}) {
                SCOPED_TRACE(testing::Message() << r.Name << " " << size.Width << "x" << size.Height << " on "
                                                << threads << " threads");
                EXPECT_EQ(run(threads, -1), one);
                EXPECT_EQ(run(threads, 1 << 30), one) << "with a callback";
                for (size_t i = 0; i < stops.size(); ++i)
                    EXPECT_EQ(run(threads, stops[i]), stoppedOne[i]) << "stopped at report " << stops[i];
            }
        }
    }
}

} // namespace
