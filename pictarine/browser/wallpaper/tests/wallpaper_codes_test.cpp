// The wallpaper dialog's codes from its buttons, with the fallbacks.
#include "wallpaper/wallpaper_codes.h"

#include <gtest/gtest.h>

namespace {

// Checks each button alone, then one from each group together, against the three codes
// WallpaperCodes returns. The expected triples read mode, position, size, and an unchecked group
// falls back to 2, 4 and 2. A lone button must therefore change only its own number: Leftup gives
// {2, 0, 2}.
TEST(WallpaperCodes, FromTheButtons)
{
    // The parameter is a plain function pointer, so the lambdas passed in must capture nothing.
    const auto with = [](void (*Set)(TWallpaperButtons&)) {
        TWallpaperButtons b;
        Set(b);
        return WallpaperCodes(b);
    };
    const struct {
        const char* label;
        // The codes are computed while the table is built, before the loop compares them.
        TWallpaperCodes got, expected;
    } cases[] = {
        {"Tiled", with([](TWallpaperButtons& b) { b.Tiled = true; }), {0, 4, 2}},
        {"Centered", with([](TWallpaperButtons& b) { b.Centered = true; }), {1, 4, 2}},
        {"no mode is Stretch", with([](TWallpaperButtons&) {}), {2, 4, 2}},
        {"Leftup", with([](TWallpaperButtons& b) { b.LeftUp = true; }), {2, 0, 2}},
        {"RightUp", with([](TWallpaperButtons& b) { b.RightUp = true; }), {2, 1, 2}},
        {"Leftdown", with([](TWallpaperButtons& b) { b.LeftDown = true; }), {2, 2, 2}},
        {"Rightdown", with([](TWallpaperButtons& b) { b.RightDown = true; }), {2, 3, 2}},
        {"no corner is Center", with([](TWallpaperButtons&) {}), {2, 4, 2}},
        {"Big", with([](TWallpaperButtons& b) { b.Big = true; }), {2, 4, 0}},
        {"Normal", with([](TWallpaperButtons& b) { b.Normal = true; }), {2, 4, 1}},
        {"no size is Small", with([](TWallpaperButtons&) {}), {2, 4, 2}},
        {"one of each", with([](TWallpaperButtons& b) { b.Centered = b.LeftDown = b.Normal = true; }), {1, 2, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.got.Mode, c.expected.Mode);
        EXPECT_EQ(c.got.Position, c.expected.Position);
        EXPECT_EQ(c.got.Size, c.expected.Size);
    }
}

} // namespace
