// The main frame's decisions as tables: the common size, the engine records,
// the settings block and point pairs, the slider's ticks, what closing a
// project resets, the commands' looks and the arrangements.
#include <gtest/gtest.h>

#include <string>

#include "app/control_point_list.h"
#include "frame/frame_rules.h"
#include "imagelib/raster_image.h"
#include "app/warpwright_ids.h"

namespace {

// Checks the frame's rule functions without creating a window. Most tests walk a table of inputs
// and expected results and name the row with SCOPED_TRACE, so that a failure tells which case
// broke. Others build a small image, settings block or state and check what the function makes of
// it. The rows are independent of one another except in the slider test, where the last position
// passes from row to row.
TEST(FrameRules, TheCommonSizeTakesTheLargerOfEachSide)
{
    struct Row {
        int sw, sh, tw, th, w, h;
    } rows[] = {
        {300, 200, 250, 400, 300, 400},
        {250, 400, 300, 200, 300, 400},
        {64, 64, 64, 64, 64, 64},
        {1, 500, 500, 1, 500, 500},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.sw) + "x" + std::to_string(row.sh) + " with " + std::to_string(row.tw) +
                     "x" + std::to_string(row.th));
        const ProjectSize size = CommonProjectSize(row.sw, row.sh, row.tw, row.th);
        EXPECT_EQ(size.width, row.w);
        EXPECT_EQ(size.height, row.h);
    }
}

// Both rows and every pixel of the 3 by 2 image get different blue values, 10 to 12 above and 100
// to 102 below, so a flipped or mirrored copy shows up.
TEST(FrameRules, ARecordIsTheImageTopDownWithItsTopLeftPixelAsBackground)
{
    CRasterImage image(3, 2, 24, RASTER_FORMAT_BMP);
    ASSERT_TRUE(image.IsValid());
    // Rows count from the bottom: y = 1 is the top row.
    for (long x = 0; x < 3; ++x) {
        image.SetPixelColor(x, 1, RGBQUAD{static_cast<BYTE>(10 + x), 20, 30, 0});  // blue, green, red
        image.SetPixelColor(x, 0, RGBQUAD{static_cast<BYTE>(100 + x), 110, 120, 0});
    }
    // The record starts with the image's y = 1 row. Its background is packed with red in the
    // lowest byte, so 30, 20 and 10 give 0x000A141E.
    const MorphImageBuffer record = MakeMorphRecord(image);
    ASSERT_EQ(record.width, 3);
    ASSERT_EQ(record.height, 2);
    ASSERT_TRUE(record.IsComplete());
    // The top-left pixel: red 30, green 20, blue 10.
    EXPECT_EQ(record.background, 30u | 20u << 8 | 10u << 16);
    const BYTE* first = record.pixels.data();
    EXPECT_EQ(first[kMorphRed], 30);
    EXPECT_EQ(first[kMorphGreen], 20);
    EXPECT_EQ(first[kMorphBlue], 10);
    // In the record row 1 is the lower one: pixel 1 * 3 + 2 = 5 comes from x = 2, y = 0, whose
    // blue is 100 + 2 = 102.
    const BYTE* bottomRight = record.pixels.data() + (1 * 3 + 2) * kMorphBytesPerPixel;
    EXPECT_EQ(bottomRight[kMorphRed], 120);
    EXPECT_EQ(bottomRight[kMorphBlue], 102);
}

TEST(FrameRules, AnInvalidImageGivesAnEmptyRecord)
{
    // An image constructed without a size holds no pixels; the function has to report that through
    // an incomplete record.
    CRasterImage image;
    EXPECT_FALSE(MakeMorphRecord(image).IsComplete());
}

TEST(FrameRules, TheSettingsBlockCarriesTheBarsSettings)
{
    AdvanceBarSettings settings = DefaultAdvanceBarSettings();
    EXPECT_EQ(settings.mode, 1);
    EXPECT_EQ(settings.blendType, 0);
    EXPECT_EQ(settings.softEdge, 20);
    // Each curve is changed at another index and to another value, so curves swapped in the copy
    // would be noticed.
    settings.distortion[10] = 3.5f;
    settings.transparence[20] = 7.0f;
    settings.blend[30] = 9.0f;
    settings.mode = 0;
    settings.blendType = 4;
    const MorphSettingsBlock block = MakeSettingsBlock(settings);
    EXPECT_EQ(block.mode, 0);
    EXPECT_EQ(block.blendType, 4);
    // The bar holds the soft edge as the whole number 20, the block as a float.
    EXPECT_EQ(block.softEdge, 20.0f);
    EXPECT_EQ(block.distortion[10], 3.5f);
    EXPECT_EQ(block.transparence[20], 7.0f);
    EXPECT_EQ(block.blend[30], 9.0f);
    EXPECT_EQ(block.transparence[49], 49.0f) << "identity elsewhere";
}

TEST(FrameRules, PointPairsTakeTheShorterList)
{
    // Points left over in the longer list have no partner and are dropped: 3 and 2 give 2 pairs,
    // and so do 2 and 3.
    struct Row {
        int sourceCount, targetCount, pairs;
    } rows[] = {{0, 0, 0}, {3, 2, 2}, {2, 3, 2}, {4, 4, 4}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.sourceCount) + " and " + std::to_string(row.targetCount));
        CPtrList source;
        CPtrList target;
        for (int i = 0; i < row.sourceCount; ++i) {
            // An x above 255 does not fit in one byte, so this catches a coordinate cut short when
            // packed or unpacked.
            AppendControlPoint(source, PackControlPoint(300 + i, 200));
        }
        for (int i = 0; i < row.targetCount; ++i) {
            // 65535 is the largest 16-bit value; read as signed it would come out as -1 instead of
            // 65535.
            AppendControlPoint(target, PackControlPoint(i, 65535 - i));
        }
        auto pairs = std::make_unique<ControlPointPairs>();
        MakeControlPointPairs(source, target, *pairs);
        ASSERT_EQ(pairs->count, row.pairs);
        for (int i = 0; i < row.pairs; ++i) {
            EXPECT_EQ(pairs->source[i].x, 300.0f + i);
            EXPECT_EQ(pairs->source[i].y, 200.0f);
            EXPECT_EQ(pairs->target[i].x, static_cast<float>(i));
            EXPECT_EQ(pairs->target[i].y, 65535.0f - i);
        }
    }
}

TEST(FrameRules, OneRenderPerChangedTickAndNoneDuringAMovie)
{
    struct Row {
        const char* label;
        int position;
        bool movie;
        bool renders;
    } rows[] = {
        {"at start", 49, false, false},     {"moved", 60, false, true},
        {"still", 60, false, false},        {"moved twice in a tick", 70, false, true},
        {"moved during a movie", 80, true, false}, {"after the movie", 80, false, false},
        {"back", 49, false, true},
    };
    // Carried through the whole table, so the order of the rows matters. During the movie the move
    // to 80 draws nothing but is still remembered; the next tick at 80 therefore sees no change
    // and draws nothing either. The step back to 49 is a change again and renders.
    int last = 49;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(SliderTickRenders(row.position, row.movie, last), row.renders);
        EXPECT_EQ(last, row.position);
    }
    // The position divided by the range, always with two decimals: 49 of 100 is 0.49, and the ends
    // keep their zeros.
    EXPECT_EQ(DegreeText(49, 100), "0.49");
    EXPECT_EQ(DegreeText(0, 100), "0.00");
    EXPECT_EQ(DegreeText(100, 100), "1.00");
}

TEST(FrameRules, ClosingAProjectResetsItsState)
{
    ProjectState state;
    state.tool = 4;
    state.renderComplete = 1;
    // The state after closing is 1, not 0, so the test starts from the other value to see the
    // reset.
    state.clickTurn = 0;
    state.projectPath = "C:\\p.mor";
    state.cropBottom = state.cropLeft = state.cropRight = state.cropTop = 7;
    state.resizeEnabled = 1;
    ResetProjectState(state);
    EXPECT_EQ(state.tool, 0);
    EXPECT_EQ(state.renderComplete, 0);
    EXPECT_EQ(state.clickTurn, 1);
    EXPECT_EQ(state.projectPath, "");
    EXPECT_EQ(state.cropBottom + state.cropLeft + state.cropRight + state.cropTop, 0);
    EXPECT_EQ(state.resizeEnabled, 0);
}

TEST(FrameRules, CommandsAreEnabledAndCheckedByTheProject)
{
    CommandFacts none;
    CommandFacts project;
    project.project = true;
    struct Row {
        unsigned id;
        bool withoutProject;
        bool withProject;
    } rows[] = {
        {ID_PROJECT_SAVE, false, true}, {ID_PROJECT_SAVE_AS, false, true}, {ID_IMAGE_SAVE, false, true},
        {ID_IMAGE_SAVE_AS, false, true}, {ID_CROP_RESIZE, false, true}, {ID_PRODUCE_ANIMATION, false, true},
        {ID_SHOW_CONTROL_POINTS, false, true}, {ID_SHOW_POINT_FLAGS, false, true}, {ID_ARRANGE_1, false, true},
        {57643, false, false}, {57644, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Handled even without a project: the command is known and greyed, which differs from a
        // command the function leaves alone.
        EXPECT_TRUE(LookOfCommand(row.id, none).handled);
        EXPECT_EQ(LookOfCommand(row.id, none).enabled, row.withoutProject);
        EXPECT_EQ(LookOfCommand(row.id, project).enabled, row.withProject);
    }
    project.canUndo = true;
    EXPECT_TRUE(LookOfCommand(57643, project).enabled);
    // canUndo enables 57643 alone; 57644 must not follow it.
    EXPECT_FALSE(LookOfCommand(57644, project).enabled);
    EXPECT_FALSE(LookOfCommand(ID_PROJECT_NEW, none).handled) << "always available";

    // Tool 6 is the one ID_TOOL_ZOOM_OUT selects, so that command is checked and its neighbours
    // are not.
    project.tool = 6;
    EXPECT_EQ(LookOfCommand(ID_TOOL_ZOOM_OUT, project).checked, 1);
    EXPECT_EQ(LookOfCommand(ID_TOOL_ZOOM_IN, project).checked, 0);
    EXPECT_EQ(LookOfCommand(ID_TOOL_NORMAL, project).checked, 0);
    project.viewBarVisible = true;
    EXPECT_EQ(LookOfCommand(ID_VIEW_ADVANCE_BAR, project).checked, 1);
}

TEST(FrameRules, ToolCommandsSelectTheirToolOrGoBackToNormal)
{
    struct Row {
        unsigned id;
        int tool;
    } rows[] = {
        {ID_TOOL_ADD_POINT, 1}, {ID_TOOL_ADD_TWO_POINTS, 2}, {ID_TOOL_MOVE_POINT, 3}, {ID_TOOL_DELETE_POINT, 4},
        // "Increase Magnification" enlarges (tool 5, x 1.3); "Decrease" shrinks.
        {ID_TOOL_ZOOM_IN, 5}, {ID_TOOL_ZOOM_OUT, 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // From the normal tool 0 the command selects its own tool. Given again while that tool is
        // active it returns to 0, and from a different tool it switches directly.
        EXPECT_EQ(ToolOfCommand(row.id, 0), row.tool);
        EXPECT_EQ(ToolOfCommand(row.id, row.tool), 0);
        EXPECT_EQ(ToolOfCommand(row.id, row.tool == 1 ? 2 : 1), row.tool);
    }
    EXPECT_EQ(ToolOfCommand(ID_TOOL_NORMAL, 4), 0);
    // -1 marks a command that selects no tool; it has to differ from 0, which means the normal
    // tool.
    EXPECT_EQ(ToolOfCommand(ID_PROJECT_NEW, 4), -1);
}

TEST(FrameRules, ArrangementRectangles)
{
    // Widths come from whole-number division and the remainder stays unused: 1000 / 3 is 333, so
    // the third window starts at 666 and ends at 999. Likewise 1001 / 2 is 500, and the second
    // window ends at 1000.
    struct Row {
        int arrangement, index, clientWidth, clientHeight;
        ArrangedRect rect;
    } rows[] = {
        {1, 0, 1000, 600, {0, 0, 333, 600}},
        {1, 1, 1000, 600, {333, 0, 333, 600}},
        {1, 2, 1000, 600, {666, 0, 333, 600}},
        {2, 0, 1001, 500, {0, 0, 500, 500}},
        {2, 1, 1001, 500, {500, 0, 500, 500}},
    };
    EXPECT_EQ(ArrangementWindowCount(1), 3);
    EXPECT_EQ(ArrangementWindowCount(2), 2);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.arrangement) + "/" + std::to_string(row.index));
        const ArrangedRect rect = ArrangementRect(row.arrangement, row.index, row.clientWidth, row.clientHeight);
        EXPECT_EQ(rect.left, row.rect.left);
        EXPECT_EQ(rect.top, row.rect.top);
        EXPECT_EQ(rect.width, row.rect.width);
        EXPECT_EQ(rect.height, row.rect.height);
    }
}

TEST(FrameRules, OnlyBitmapsOfEightBitsOrFewerGetAPalette)
{
    // With a used count of 0 the palette has 2 to the power of bits entries, 16 for 4 bits.
    // Otherwise the count itself holds, up to that limit: 17 stays 17, but 300 at 8 bits becomes
    // 256. A depth of 0 gives none.
    struct Row {
        int bits;
        unsigned used;
        int palette;
    } rows[] = {
        {1, 0, 2}, {4, 0, 16}, {4, 5, 5}, {8, 0, 256}, {8, 17, 17}, {8, 300, 256},
        // A 24- or 32-bit bitmap has no colour table, whatever it says it uses.
        {16, 0, 0}, {24, 0, 0}, {24, 256, 0}, {32, 0, 0}, {0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.bits) + " bits, " + std::to_string(row.used) + " used");
        EXPECT_EQ(MdiBitmapPaletteSize(row.bits, row.used), row.palette);
    }
}

} // namespace
