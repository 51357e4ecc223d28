// The advance control bar's logic: the settings block, the lock x mode x tab
// table, presets, inverting, reading back, the point list texts and the
// magnifier's geometry.
#include "advance/advance_curves.h"
#include "magnifier_geometry.h"
#include "point_list_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace warpwright {
namespace {

// Takes a plain function pointer, which a lambda without captures converts to, and samples it at
// each whole position from 0 to 100.
std::vector<CurvePoint> SamplesOf(float (*f)(int))
{
    std::vector<CurvePoint> s;
    for (int i = 0; i < kMorphPositions; ++i)
        s.push_back({double(i), double(f(i))});
    return s;
}

TEST(AdvanceSettings, AreReorderedIntoTheEngineBlock)
{
    AdvanceSettings s;
    s.mode = kMorphModeBlend;
    s.blendType = kBlendRightToLeft;
    s.softEdge = 37;
    // The thousands name the curve and the rest the position, so a value in the wrong place tells
    // where it came from: 2007 is distortion at 7.
    for (int i = 0; i < kMorphPositions; ++i) {
        s.transparence[i] = 1000.0f + i;
        s.distortion[i] = 2000.0f + i;
        s.blend[i] = 3000.0f + i;
    }
    const MorphSettingsBlock block = MakeMorphSettingsBlock(s);
    // Word by word: mode, distortion, transparence, blend, type, soft edge.
    uint32_t words[306];
    // Copying the block into words checks its memory layout, not its member names. One word for
    // the mode, three curves of 101 and two more words make 306.
    std::memcpy(words, &block, sizeof words);
    auto asFloat = [&](int word) {
        float f;
        std::memcpy(&f, &words[word], 4);
        return f;
    };
    EXPECT_EQ(int32_t(words[0]), kMorphModeBlend);
    for (int i = 0; i < kMorphPositions; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(asFloat(1 + i), 2000.0f + i);
        // Distortion fills words 1 to 101, so transparence starts at 102 and blend at 203. The
        // settings keep these curves as separate members, and the block fixes their order.
        EXPECT_EQ(asFloat(102 + i), 1000.0f + i);
        EXPECT_EQ(asFloat(203 + i), 3000.0f + i);
    }
    EXPECT_EQ(int32_t(words[304]), kBlendRightToLeft);
    // The soft edge is a whole number in the settings and a float in the block, whereas the type
    // before it stays an integer.
    EXPECT_EQ(asFloat(305), 37.0f);
}

TEST(AdvanceSettings, StartWithIdentityCurvesAndTheDefaults)
{
    AdvanceCurves curves;
    AdvanceSettings s;
    curves.FillSettings(s);
    EXPECT_EQ(s.mode, 1);
    EXPECT_EQ(s.blendType, 0);
    EXPECT_EQ(s.softEdge, 20);
    // Each curve starts as the identity, position 40 holding 40, so a morph without any editing
    // has usable curves.
    for (int i = 0; i < kMorphPositions; ++i) {
        EXPECT_EQ(s.transparence[i], float(i));
        EXPECT_EQ(s.distortion[i], float(i));
        EXPECT_EQ(s.blend[i], float(i));
    }
}

TEST(AdvanceChoices, LockModeAndTabDecideTheCurveTabsAndBlendControls)
{
    struct Row {
        int lock, mode, tab;
        CurveKind edited;
        std::vector<std::string> tabs;
        bool blendControls;
    };
    // Locked, distortion is the edited curve in both modes and there is a single tab. Unlocked,
    // the tab chooses, and the mode decides what the second tab means. The blend controls appear
    // where an edit reaches the blend curve: locked in blend mode, or on the blend tab.
    const Row rows[] = {
        {1, 1, 0, kCurveDistortion, {"Distortion & Transparence"}, false},
        {1, 0, 0, kCurveDistortion, {"Distortion & Blend"}, true},
        {0, 1, 0, kCurveDistortion, {"Distortion", "Transparence"}, false},
        {0, 1, 1, kCurveTransparence, {"Distortion", "Transparence"}, false},
        {0, 0, 0, kCurveDistortion, {"Distortion", "Blend"}, false},
        {0, 0, 1, kCurveBlend, {"Distortion", "Blend"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("lock ") + std::to_string(row.lock) + " mode " + std::to_string(row.mode) +
                     " tab " + std::to_string(row.tab));
        EXPECT_EQ(EditedCurve(row.lock, row.mode, row.tab), row.edited);
        const std::vector<const char*> labels = CurveTabLabels(row.lock, row.mode);
        // Checked before the loop, which uses the same index for both lists.
        ASSERT_EQ(labels.size(), row.tabs.size());
        for (size_t i = 0; i < labels.size(); ++i)
            EXPECT_EQ(labels[i], row.tabs[i]);
        EXPECT_EQ(BlendControlsShown(row.lock, row.mode, row.tab), row.blendControls);
    }
}

TEST(AdvanceChoices, ReadingBackFillsTheEditedCurveAndWhileLockedTheSecond)
{
    struct Row {
        const char* label;
        int lock, mode, tab;
        bool distortion, transparence, blend;   // which curves take the samples
    };
    // While locked, the mode picks the partner that takes the samples along with distortion.
    // Unlocked, one curve takes them.
    const Row rows[] = {
        {"locked, transparence mode", 1, 1, 0, true, true, false},
        {"locked, blend mode", 1, 0, 0, true, false, true},
        {"unlocked, first tab", 0, 1, 0, true, false, false},
        {"unlocked, transparence tab", 0, 1, 1, false, true, false},
        {"unlocked, blend tab", 0, 0, 1, false, false, true},
    };
    // The identity inverted: 100 - x.
    const std::vector<CurvePoint> inverted = SamplesOf([](int i) { return 100.0f - i; });
    const std::vector<CurvePoint> keys = {{0, 100}, {50, 50}, {100, 0}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // New curves for each row, so those that take no samples still hold the identity.
        AdvanceCurves curves;
        curves.ReadBack(row.lock, row.mode, row.tab, inverted, keys);
        // Indexed by CurveKind below, so the order distortion, transparence, blend has to match
        // the values of that enumeration.
        const bool expected[3] = {row.distortion, row.transparence, row.blend};
        for (int kind = 0; kind < kCurveKinds; ++kind) {
            SCOPED_TRACE(kind);
            for (int i = 0; i < kMorphPositions; ++i)
                ASSERT_EQ(curves.Curve(CurveKind(kind))[i], expected[kind] ? 100.0f - i : float(i)) << i;
            // The key points go to the same curves as the samples; the others keep none.
            EXPECT_EQ(curves.KeyPoints(CurveKind(kind)).size(), expected[kind] ? 3u : 0u);
        }
    }
}

TEST(AdvanceChoices, ReadBackValuesAreClampedToTheCurveRange)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<CurvePoint> samples = SamplesOf([](int i) { return float(i); });
    samples[3].y = 150;
    samples[4].y = -20;
    samples[5].y = nan;
    samples[6].y = inf;
    samples[7].y = -inf;
    samples[8].y = 99.5;
    AdvanceCurves curves;
    // Unlocked on the first tab, so distortion alone is filled, and no key points are passed.
    curves.ReadBack(0, 1, 0, samples, {});
    // Kept across the later calls, which works as long as Curve points into the object's own
    // storage and ReadBack writes there in place.
    const float* d = curves.Curve(kCurveDistortion);
    EXPECT_EQ(d[3], 100.0f);
    EXPECT_EQ(d[4], 0.0f);
    // A NaN fails each comparison, so a clamp has to deal with it on purpose; it is expected to
    // end up as 0.
    EXPECT_EQ(d[5], 0.0f);
    EXPECT_EQ(d[6], 100.0f);
    EXPECT_EQ(d[7], 0.0f);
    // A value within the range keeps its fraction and is not rounded.
    EXPECT_EQ(d[8], 99.5f);

    // A short or long sample list touches only the positions it has.
    curves.ReadBack(0, 1, 0, {{0, 50}, {1, 60}}, {});
    EXPECT_EQ(d[0], 50.0f);
    EXPECT_EQ(d[1], 60.0f);
    // Two samples reach positions 0 and 1; position 2 still has its value from the first read
    // back.
    EXPECT_EQ(d[2], 2.0f);
    std::vector<CurvePoint> many(300, CurvePoint{0, 42});
    curves.ReadBack(0, 1, 0, many, {});
    // The 300 samples all have x 0, yet position 100 takes 42: a sample belongs to the position of
    // its index in the list, and what goes beyond the last position is ignored.
    EXPECT_EQ(d[100], 42.0f);
}

TEST(AdvancePresets, ReadTheCurveOrGiveTheirShapes)
{
    float identity[kMorphPositions], falling[kMorphPositions];
    for (int i = 0; i < kMorphPositions; ++i) {
        identity[i] = float(i);
        falling[i] = 100.0f - i;
    }
    struct Row {
        const char* label;
        KeyPreset preset;
        const float* curve;
        std::vector<CurvePoint> expected;
    };
    // The numbered presets take their heights from the given curve at equal steps: 5 points lie 25
    // apart, so on the falling curve x 25 gives 75. Line and loop have fixed shapes, which is why
    // the line is tried on the falling curve and still has to rise.
    const Row rows[] = {
        {"6 on the identity", KeyPreset::Six, identity,
         {{0, 0}, {20, 20}, {40, 40}, {60, 60}, {80, 80}, {100, 100}}},
        {"5 on the identity", KeyPreset::Five, identity, {{0, 0}, {25, 25}, {50, 50}, {75, 75}, {100, 100}}},
        {"5 on a falling curve", KeyPreset::Five, falling, {{0, 100}, {25, 75}, {50, 50}, {75, 25}, {100, 0}}},
        {"11 on the identity", KeyPreset::Eleven, identity,
         {{0, 0}, {10, 10}, {20, 20}, {30, 30}, {40, 40}, {50, 50}, {60, 60}, {70, 70}, {80, 80}, {90, 90},
          {100, 100}}},
        {"line", KeyPreset::Line, falling, {{0, 0}, {25, 25}, {50, 50}, {75, 75}, {100, 100}}},
        {"loop", KeyPreset::Loop, identity, {{0, 0}, {25, 55}, {50, 100}, {75, 55}, {100, 0}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        const std::vector<CurvePoint> points = KeyPointPreset(row.preset, row.curve);
        ASSERT_EQ(points.size(), row.expected.size());
        for (size_t i = 0; i < points.size(); ++i) {
            EXPECT_EQ(points[i].x, row.expected[i].x) << i;
            EXPECT_EQ(points[i].y, row.expected[i].y) << i;
        }
    }
}

TEST(AdvancePresets, InvertingMirrorsEveryPoint)
{
    std::vector<CurvePoint> points = {{0, 0}, {25, 55}, {50, 100}, {100, 12.5}};
    InvertPoints(points);
    // x stays and y becomes 100 - y, also for fractions: 12.5 gives 87.5. Inverting twice
    // therefore restores the points.
    const CurvePoint expected[] = {{0, 100}, {25, 45}, {50, 0}, {100, 87.5}};
    for (size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].x, expected[i].x);
        EXPECT_EQ(points[i].y, expected[i].y);
    }
}

TEST(PointList, RowTexts)
{
    const std::vector<PackedControlPoint> source = {PackControlPoint(10, 20), PackControlPoint(0, 0),
                                                    PackControlPoint(159, 119)};
    // 65535 has to be printed as it is and must not turn negative on its way through the packed
    // form.
    const std::vector<PackedControlPoint> target = {PackControlPoint(12, 22), PackControlPoint(65535, 1)};
    const float mx[] = {11.0f, 32767.25f};
    // 0.55 stored as a float lies slightly above 0.55 and so rounds up to 0.6, while 21.04 loses
    // its second decimal.
    const float my[] = {21.04f, 0.55f};
    const std::vector<PointRowTexts> rows = PointListRows(source, target, mx, my, 2);
    struct Expect {
        const char* index;
        const char* source;
        const char* target;
        const char* morph;
    };
    const Expect expected[] = {
        {"0", "10, 20", "12, 22", "11.0, 21.0"},
        {"1", "0, 0", "65535, 1", "32767.2, 0.6"},
        {"2", "159, 119", "", ""},   // the last source point waits for its target
    };
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].index, expected[i].index);
        EXPECT_EQ(rows[i].source, expected[i].source);
        EXPECT_EQ(rows[i].target, expected[i].target);
        EXPECT_EQ(rows[i].morph, expected[i].morph);
    }
    // Without morph points (no render yet) the morph column stays empty.
    EXPECT_EQ(PointListRows(source, target, nullptr, nullptr, 0)[0].morph, "");
    // The rows follow the source points, so targets and morph values without a source make none.
    EXPECT_TRUE(PointListRows({}, target, mx, my, 2).empty());
}

TEST(Magnifier, SourceAreaFollowsTheZoom)
{
    const MagnifierBox dest = {1, 1, 161, 121};   // a 162 x 122 static, deflated by 1
    struct Row {
        int zoom;
        int width, height;
    };
    // A side is 160 or 120 divided by the zoom, rounded down: 160 / 3 gives 53. Zooms outside 2 to
    // 5 are brought to the nearest limit, so 1 gives the sizes of 2, and 9 those of 5.
    const Row rows[] = {{2, 80, 60}, {3, 53, 40}, {4, 40, 30}, {5, 32, 24}, {1, 80, 60}, {9, 32, 24}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.zoom);
        const MagnifierView v = MagnifierViewOf(dest, 400, 300, 200, 150, row.zoom);
        EXPECT_EQ(v.sourceWidth, row.width);
        EXPECT_EQ(v.sourceHeight, row.height);
        // The area is centred by half its size in whole numbers: at zoom 3 the left edge is 200 -
        // 26 = 174.
        EXPECT_EQ(v.sourceLeft, 200 - row.width / 2);
        EXPECT_EQ(v.sourceBottom, 150 - (120 / (2 * std::min(std::max(row.zoom, 2), 5))));
        // Inside the image nothing is clipped.
        EXPECT_EQ(v.clippedWidth, v.sourceWidth);
        EXPECT_EQ(v.clippedHeight, v.sourceHeight);
    }
    const MagnifierView v = MagnifierViewOf(dest, 400, 300, 200, 150, 4);
    EXPECT_EQ(v.clippedDest, dest);
    // The middle of the destination, 1 + 160 / 2 and 1 + 120 / 2, which does not depend on the
    // zoom.
    EXPECT_EQ(v.crossX, 81);
    EXPECT_EQ(v.crossY, 61);
}

TEST(Magnifier, NearTheEdgesOnlyImagePixelsAreRead)
{
    const MagnifierBox dest = {1, 1, 161, 121};
    struct Row {
        const char* label;
        int x, y;
        // Rows count from the bottom of the image but window y from the top, so rows missing below
        // row 0 raise the lower edge of the destination.
        int left, bottom, width, height;   // clipped source
        MagnifierBox where;                // clipped destination
    };
    // 4X on a 160 x 120 image: a 40 x 30 area, 4 window pixels per image pixel.
    const Row rows[] = {
        {"bottom left corner", 5, 5, 0, 0, 25, 20, {1 + 15 * 4, 1, 161, 121 - 10 * 4}},
        {"top right corner", 155, 115, 135, 100, 25, 20, {1, 1 + 10 * 4, 161 - 15 * 4, 121}},
        {"wholly inside", 80, 60, 60, 45, 40, 30, {1, 1, 161, 121}},
        {"outside the image", 400, 400, 0, 0, 0, 0, {0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Around (5, 5) the area starts at column -15 and row -10. Clipping leaves 25 x 20 image
        // pixels, and the destination starts 15 * 4 pixels further right and ends 10 * 4 higher,
        // so the scale stays 4.
        const MagnifierView v = MagnifierViewOf(dest, 160, 120, row.x, row.y, 4);
        EXPECT_EQ(v.clippedLeft, row.left);
        EXPECT_EQ(v.clippedBottom, row.bottom);
        EXPECT_EQ(v.clippedWidth, row.width);
        EXPECT_EQ(v.clippedHeight, row.height);
        EXPECT_EQ(v.clippedDest, row.where);
    }
}

TEST(Magnifier, MarksSitOnTheMagnifiedPixelsOfThePoints)
{
    const MagnifierBox dest = {1, 1, 161, 121};
    // 4X around (80, 60) counted from the bottom of a 160 x 120 image: source
    // columns 60..99 and rows 45..74 from the bottom; column c shows at window
    // x 1 + (c - 60) * 4 .. +3, row r at window y 121 - (r - 45 + 1) * 4 .. +3.
    const MagnifierView v = MagnifierViewOf(dest, 160, 120, 80, 60, 4);
    struct Row {
        const char* label;
        int x, yFromTop;
        bool marked;
        int markX, markY;
    };
    // A mark needs 5 image pixels to each edge of the area: of columns 60 to 99, 65 and 94 are
    // marked but 64 and 95 are not. In the same way rows 50 and 69 are the last ones marked of 45
    // to 74.
    const Row rows[] = {
        // (80, 59 from the top) is row 60 from the bottom: the centre of the view.
        {"the centre", 80, 59, true, 1 + 20 * 4 + 1, 121 - 16 * 4 + 1},
        {"left inner edge", 65, 59, true, 1 + 5 * 4 + 1, 121 - 16 * 4 + 1},
        {"too near the left edge", 64, 59, false, 0, 0},
        {"right inner edge", 94, 59, true, 1 + 34 * 4 + 1, 121 - 16 * 4 + 1},
        {"too near the right edge", 95, 59, false, 0, 0},
        {"top inner edge", 80, 119 - 69, true, 1 + 20 * 4 + 1, 121 - 25 * 4 + 1},
        {"too near the top", 80, 119 - 70, false, 0, 0},
        {"bottom inner edge", 80, 119 - 50, true, 1 + 20 * 4 + 1, 121 - 6 * 4 + 1},
        {"too near the bottom", 80, 119 - 49, false, 0, 0},
        {"far away", 5, 5, false, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The image height turns a point's y from the top into a row from the bottom: 120 - 1 - 59
        // is row 60.
        const std::vector<MagnifierMark> marks = MagnifierMarks(v, 120, {PackControlPoint(row.x, row.yFromTop)});
        // Stops here on a wrong count, so the first mark is not read from an empty list.
        ASSERT_EQ(marks.size(), row.marked ? 1u : 0u);
        if (row.marked) {
            EXPECT_EQ(marks[0].x, row.markX);
            EXPECT_EQ(marks[0].y, row.markY);
        }
    }
}

} // namespace
} // namespace warpwright

namespace warpwright {
namespace {

TEST(AdvanceChoices, SwitchingModeOrLockKeepsTheOtherCurves)
{
    const std::vector<CurvePoint> falling = SamplesOf([](int i) { return 100.0f - i; });
    struct Row {
        const char* label;
        int lock, mode, tab;      // where the falling curve was edited
        int newLock, newMode;     // after the button
        float distortion50, transparence50, blend50;   // the curves at position 50 afterwards
    };
    // Turning the lock on copies distortion over the partner curve of the new mode. An edit made
    // on the unlocked transparence tab is lost that way: its 10 becomes the 50 of distortion.
    // Turning it off copies nothing.
    const Row rows[] = {
        // Unlocked, the second tab's curve is its own: the distortion curve is untouched.
        {"unlocked transparence tab, to blend mode", 0, 1, 1, 0, 0, 50, 10, 50},
        {"unlocked blend tab, to transparence mode", 0, 0, 1, 0, 1, 50, 50, 10},
        // Locked, the second curve of the new mode takes the distortion curve.
        {"locked, to blend mode", 1, 1, 0, 1, 0, 10, 10, 10},
        {"unlocked first tab, lock on", 0, 1, 0, 1, 1, 10, 10, 50},
        {"unlocked transparence tab, lock on", 0, 1, 1, 1, 1, 50, 50, 50},
        {"lock off keeps both", 1, 0, 0, 0, 0, 10, 50, 10},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        AdvanceCurves curves;
        std::vector<CurvePoint> shaped = falling;
        // The falling curve and the identity both have 50 in the middle, so without this value an
        // edited curve could not be told from an untouched one there.
        shaped[50].y = 10;   // a mark only the edited curves carry
        curves.ReadBack(row.lock, row.mode, row.tab, shaped, {{0, 100}, {100, 0}});
        // Runs after the read back, so the edit is stored under the old lock and mode before the
        // new ones decide what is copied.
        curves.FollowLock(row.newLock, row.newMode);
        EXPECT_EQ(curves.Curve(kCurveDistortion)[50], row.distortion50);
        EXPECT_EQ(curves.Curve(kCurveTransparence)[50], row.transparence50);
        EXPECT_EQ(curves.Curve(kCurveBlend)[50], row.blend50);
    }
}

} // namespace
} // namespace warpwright
