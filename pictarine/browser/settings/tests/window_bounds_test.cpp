// The main window's stored bounds and pane sizes, clamped to the screen.
#include "settings/window_bounds.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(WindowBounds, MainWindowOnA1280By1024Screen)
{
    struct Case {
        const char* label;
        TWindowBounds stored, expected;
    } cases[] = {
        {"no settings file: 600 x 600 centred", {-1, -1, 600, 600}, {340, 212, 600, 600}},
        {"Width=300 opens 600 wide", {10, 10, 300, 600}, {10, 10, 600, 600}},
        {"Left=5000 centres", {5000, 10, 700, 600}, {290, 10, 700, 600}},
        {"Left at the screen's edge stays", {1280, 1024, 600, 500}, {1280, 1024, 600, 500}},
        {"Left one past the edge centres", {1281, 1025, 600, 500}, {340, 262, 600, 500}},
        {"Height below 500", {0, 0, 600, 100}, {0, 0, 600, 500}},
        {"larger than the screen", {-5, -5, 3000, 3000}, {0, 0, 1280, 1024}},
        {"exactly the screen", {0, 0, 1280, 1024}, {0, 0, 1280, 1024}},
        {"extreme numbers", {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN}, {0, 262, 1280, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TWindowBounds b = ClampMainBounds(c.stored, 1280, 1024);
        EXPECT_EQ(b.Left, c.expected.Left);
        EXPECT_EQ(b.Top, c.expected.Top);
        EXPECT_EQ(b.Width, c.expected.Width);
        EXPECT_EQ(b.Height, c.expected.Height);
    }
}

TEST(WindowBounds, ScreenSmallerThanTheMinimum)
{
    // The minimum wins over the screen; the window is centred off both edges.
    const TWindowBounds b = ClampMainBounds({-1, -1, 300, 300}, 500, 400);
    EXPECT_EQ(b, (TWindowBounds{-50, -50, 600, 500}));
}

TEST(WindowBounds, Panes)
{
    struct Case {
        int32_t stored, room, tree, left;
    } cases[] = {
        // stored, column height / client width, tree height, left width
        {-1, 500, 248, 246},  // no settings: halves
        {149, 500, 248, 246},
        {150, 500, 150, 150},
        {350, 500, 350, 350}, // leaves exactly 150
        {351, 500, 248, 246},
        {INT32_MAX, 500, 248, 246},
        {INT32_MIN, 500, 248, 246},
        {200, 200, 98, 96},   // no room for either rule: halves
        {200, -7, -5, -7},    // a window without client area yet
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " in " + std::to_string(c.room));
        EXPECT_EQ(ClampTreePaneHeight(c.stored, c.room), c.tree);
        EXPECT_EQ(ClampLeftColumnWidth(c.stored, c.room), c.left);
    }
}

} // namespace
