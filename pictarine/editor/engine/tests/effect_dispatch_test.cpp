// Which routine each effect code runs, with which arguments: a table of jobs
// against the calls a recording routine table receives.
#include "engine/effect_dispatch.h"

#include "forms/bitmap.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The table takes plain functions, so the recorders cannot capture a local log and write to this
// global one. It is shared by the whole program: clear it before each job whose calls are
// compared.
std::vector<std::string> gCalls;

// Takes the values as long long so that flags and uint8_t arguments print as numbers, not
// characters: Join({80, true}) gives "80,1". The comma is added only once the string has content,
// so a single value has none.
std::string Join(std::initializer_list<long long> Values)
{
    std::string s;
    for (long long v : Values)
        s += (s.empty() ? "" : ",") + std::to_string(v);
    return s;
}

// Builds a table whose entries only log their name and arguments. They leave the bitmap alone and
// never call the progress event, so a row checks the choice of routine and the mapping of
// parameters, not pixels.
TEffectRoutines RecordingRoutines()
{
    // Value-initialised, so an entry without a recorder is a null pointer and not an indeterminate
    // one. A routine newly added to the table needs a recorder here before a row can reach it.
    TEffectRoutines r{};
    // The first three numbers are brightness for red, green and blue, the next three contrast in
    // the same order, and the last is the negative flag. The expected strings in kRows depend on
    // this order.
    r.AdjustColorChannels = [](TBitmap&, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f, bool n,
                               const TFilterProgressEvent&) {
        gCalls.push_back("AdjustColorChannels(" + Join({a, b, c, d, e, f, n}) + ")");
    };
    r.ApplySaturation = [](TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplySaturation(" + Join({a}) + ")");
    };
    r.ApplyThreshold = [](TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyThreshold(" + Join({a}) + ")");
    };
    r.ApplySolarize = [](TBitmap&, const TFilterProgressEvent&) { gCalls.push_back("ApplySolarize()"); };
    r.AddNoise = [](TBitmap&, int32_t a, bool c, const TFilterProgressEvent&) {
        gCalls.push_back("AddNoise(" + Join({a, c}) + ")");
    };
    r.ApplySmooth = [](TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplySmooth(" + Join({a}) + ")");
    };
    r.ApplySharpen = [](TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplySharpen(" + Join({a}) + ")");
    };
    r.SharpenDirectional = [](TBitmap&, uint8_t a, const TFilterProgressEvent&) {
        gCalls.push_back("SharpenDirectional(" + Join({a}) + ")");
    };
    // x and y are the two sides of the window and m is the kind of rank. The rows expect the one
    // size parameter to be passed for both sides.
    r.RankFilter = [](TBitmap&, int32_t x, int32_t y, uint8_t m, const TFilterProgressEvent&) {
        gCalls.push_back("RankFilter(" + Join({x, y, m}) + ")");
    };
    r.ApplyEmboss = [](TBitmap&, uint8_t a, uint8_t b, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyEmboss(" + Join({a, b}) + ")");
    };
    r.ApplyMotionBlur = [](TBitmap&, uint8_t a, uint8_t b, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyMotionBlur(" + Join({a, b}) + ")");
    };
    r.ApplyMosaic = [](TBitmap&, int32_t a, int32_t b, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyMosaic(" + Join({a, b}) + ")");
    };
    r.Apply3DGrid = [](TBitmap&, int32_t a, int32_t b, uint8_t l, uint8_t s, const TFilterProgressEvent&) {
        gCalls.push_back("Apply3DGrid(" + Join({a, b, l, s}) + ")");
    };
    r.ApplySketch = [](TBitmap&, bool c, const TFilterProgressEvent&) {
        gCalls.push_back("ApplySketch(" + Join({c}) + ")");
    };
    r.ApplySplash = [](TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplySplash(" + Join({a}) + ")");
    };
    // std::to_string prints a double with six decimals, which is why the fisheye row expects
    // 1.290000 for 1.29L.
    r.ApplyFisheye = [](const TBitmap&, TBitmap&, long double a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyFisheye(" + std::to_string(static_cast<double>(a)) + ")");
    };
    r.ApplyTwist = [](const TBitmap&, TBitmap&, int32_t a, const TFilterProgressEvent&) {
        gCalls.push_back("ApplyTwist(" + Join({a}) + ")");
    };
    return r;
}

// One job and the single call it should cause. Set is a plain function pointer, so a row's lambda
// must not capture anything. It fills in only the parameters its code reads.
struct DispatchRow {
    const char* Label;
    TEffectCode Code;
    void (*Set)(TEffectParams&);
    const char* Call; // empty: nothing runs
};

// Several parameters are list indexes that the dispatcher turns into routine arguments. Sharpen
// modes 0 to 2 become levels 1 to 3, while 3 and 4 become directions 2 and 1. Emboss and motion
// blur directions are shifted by one, so index 7 gives 8. The first index past the end (channel 4,
// sharpen 5, smooth 3, direction 8) must run nothing, so each of those lists has a row for it.
const DispatchRow kRows[] = {
    {"all channels", TEffectCode::ecBrightnessContrast,
     [](TEffectParams& p) { p.BrightnessContrast = {12, -30, 0}; }, "AdjustColorChannels(12,12,12,-30,-30,-30,0)"},
    {"red", TEffectCode::ecBrightnessContrast, [](TEffectParams& p) { p.BrightnessContrast = {12, -30, 1}; },
     "AdjustColorChannels(12,0,0,-30,0,0,0)"},
    {"green", TEffectCode::ecBrightnessContrast, [](TEffectParams& p) { p.BrightnessContrast = {12, -30, 2}; },
     "AdjustColorChannels(0,12,0,0,-30,0,0)"},
    {"blue", TEffectCode::ecBrightnessContrast, [](TEffectParams& p) { p.BrightnessContrast = {12, -30, 3}; },
     "AdjustColorChannels(0,0,12,0,0,-30,0)"},
    {"channel 4", TEffectCode::ecBrightnessContrast, [](TEffectParams& p) { p.BrightnessContrast = {12, -30, 4}; },
     ""},
    {"fisheye", TEffectCode::ecFisheye, [](TEffectParams& p) { p.FisheyeAmount = 1.29L; }, "ApplyFisheye(1.290000)"},
    {"sharpen less", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 0; }, "ApplySharpen(1)"},
    {"sharpen normal", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 1; }, "ApplySharpen(2)"},
    {"sharpen more", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 2; }, "ApplySharpen(3)"},
    {"sharpen vertical", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 3; },
     "SharpenDirectional(2)"},
    {"sharpen horizontal", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 4; },
     "SharpenDirectional(1)"},
    {"sharpen mode 5", TEffectCode::ecSharpen, [](TEffectParams& p) { p.SharpenMode = 5; }, ""},
    {"smooth less", TEffectCode::ecSmooth, [](TEffectParams& p) { p.SmoothLevel = 0; }, "ApplySmooth(1)"},
    {"smooth more", TEffectCode::ecSmooth, [](TEffectParams& p) { p.SmoothLevel = 2; }, "ApplySmooth(3)"},
    {"smooth index 3", TEffectCode::ecSmooth, [](TEffectParams& p) { p.SmoothLevel = 3; }, ""},
    {"saturation", TEffectCode::ecSaturation, [](TEffectParams& p) { p.SaturationAmount = 150; },
     "ApplySaturation(150)"},
    {"threshold", TEffectCode::ecThreshold, [](TEffectParams& p) { p.ThresholdLevel = 128; }, "ApplyThreshold(128)"},
    {"solarize", TEffectCode::ecSolarize, [](TEffectParams&) {}, "ApplySolarize()"},
    {"noise", TEffectCode::ecNoise, [](TEffectParams& p) { p.Noise = {80, true}; }, "AddNoise(80,1)"},
    {"mosaic", TEffectCode::ecMosaic, [](TEffectParams& p) { p.Mosaic = {5, 7}; }, "ApplyMosaic(5,7)"},
    {"3D grid", TEffectCode::ecGrid3D, [](TEffectParams& p) { p.Grid3D = {5, 7}; }, "Apply3DGrid(5,7,64,64)"},
    {"emboss up-left", TEffectCode::ecEmboss, [](TEffectParams& p) { p.Emboss = {3, 0}; }, "ApplyEmboss(3,1)"},
    {"emboss left", TEffectCode::ecEmboss, [](TEffectParams& p) { p.Emboss = {3, 7}; }, "ApplyEmboss(3,8)"},
    {"emboss index 8", TEffectCode::ecEmboss, [](TEffectParams& p) { p.Emboss = {3, 8}; }, ""},
    {"sketch", TEffectCode::ecSketch, [](TEffectParams&) {}, "ApplySketch(0)"},
    {"splash", TEffectCode::ecSplash, [](TEffectParams& p) { p.SplashRadius = 10; }, "ApplySplash(10)"},
    {"motion blur up", TEffectCode::ecMotionBlur, [](TEffectParams& p) { p.MotionBlur = {4, 1}; },
     "ApplyMotionBlur(4,2)"},
    {"motion blur index 8", TEffectCode::ecMotionBlur, [](TEffectParams& p) { p.MotionBlur = {4, 8}; }, ""},
    {"twist", TEffectCode::ecTwist, [](TEffectParams& p) { p.TwistLevel = 10; }, "ApplyTwist(10)"},
    {"minimum", TEffectCode::ecMinimum, [](TEffectParams& p) { p.MinimumSize = 3; }, "RankFilter(3,3,3)"},
    {"median", TEffectCode::ecMedian, [](TEffectParams& p) { p.MedianSize = 4; }, "RankFilter(4,4,2)"},
    {"maximum", TEffectCode::ecMaximum, [](TEffectParams& p) { p.MaximumSize = 5; }, "RankFilter(5,5,1)"},
    {"colour", TEffectCode::ecColorNegative, [](TEffectParams& p) { p.ColorNegative = {-5, 6, 7, false}; },
     "AdjustColorChannels(-5,6,7,0,0,0,0)"},
    {"negative", TEffectCode::ecColorNegative, [](TEffectParams& p) { p.ColorNegative = {0, 0, 0, true}; },
     "AdjustColorChannels(0,0,0,0,0,0,1)"},
    {"crayon", TEffectCode::ecCrayon, [](TEffectParams&) {}, "ApplySketch(1)"},
};

// Runs each row through RunEffect with the recording table and compares the whole log, so a wrong
// argument, a missing call and an extra call all fail.
TEST(EffectDispatch, EachCodeRunsItsRoutineWithItsArguments)
{
    const TEffectRoutines routines = RecordingRoutines();
    for (const DispatchRow& row : kRows) {
        SCOPED_TRACE(row.Label);
        // A new job for each row keeps parameters set by an earlier row from reaching this one.
        TEffectJob job;
        job.Code = row.Code;
        row.Set(job.Params);
        TBitmap bmp;
        bmp.SetPixelFormat(pf24bit);
        bmp.SetSize(3, 2);
        // Cleared just before the run, so that the log holds this row's calls alone.
        gCalls.clear();
        // The progress event may be empty here because the recorders never call it.
        RunEffect(job, bmp, routines, nullptr);
        // Tests the first character of Call: an empty string has to become an empty list, since a
        // list holding one empty string would never equal a log without calls.
        const std::vector<std::string> expected =
            *row.Call ? std::vector<std::string>{row.Call} : std::vector<std::string>{};
        EXPECT_EQ(gCalls, expected);
    }
}

// A warp that writes the first row of its destination and stops, checking
// that its source is the bitmap as it was.
void HalfTwist(const TBitmap& Source, TBitmap& Dest, int32_t, const TFilterProgressEvent& Progress)
{
    // The warp must get two separate bitmaps, because it reads source pixels while it writes the
    // destination.
    EXPECT_NE(&Source, &Dest);
    EXPECT_EQ(static_cast<const uint8_t*>(Source.ScanLine(1))[0], 40);
    // Fills the pixel bytes of row 0 only. For the 4 pixel wide bitmap of the test below that is 4
    // * 3 = 12 bytes.
    std::memset(Dest.ScanLine(0), 200, static_cast<size_t>(Dest.Width()) * 3);
    // The answer is ignored and the routine returns in any case, so row 1 of the destination keeps
    // what it held before the call.
    Progress(50);
}

TEST(EffectDispatch, WarpsWriteACopyThatBecomesTheBitmapAlsoAfterAStop)
{
    TEffectRoutines routines = RecordingRoutines();
    // Only the twist entry is replaced. HalfTwist logs nothing, so this test judges by pixels and
    // not by gCalls.
    routines.ApplyTwist = HalfTwist;
    TBitmap bmp;
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(4, 2);
    for (int32_t y = 0; y < 2; ++y)
        std::memset(bmp.ScanLine(y), 40, 12);
    TEffectJob job;
    job.Code = TEffectCode::ecTwist;
    job.Params.TwistLevel = 10;
    // Answers false to the first report, as a cancelled run would. The half-written copy must
    // still end up in bmp.
    RunEffect(job, bmp, routines, [](int32_t) { return false; });
    // Byte 11 is the last of the row's 12 pixel bytes, so the full width of row 0 came from the
    // warp.
    EXPECT_EQ(static_cast<const uint8_t*>(bmp.ScanLine(0))[11], 200);
    EXPECT_EQ(static_cast<const uint8_t*>(bmp.ScanLine(1))[0], 40) << "the copy started equal to the bitmap";
    // Taking over the copy must leave the size and the pixel format as they were.
    EXPECT_EQ(bmp.Width(), 4);
    EXPECT_EQ(bmp.PixelFormat(), pf24bit);
}

} // namespace
