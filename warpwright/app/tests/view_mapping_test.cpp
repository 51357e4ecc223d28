// Zoom steps and bounds, Center View, and the client-to-image mapping with
// centring and scrolling.
#include "app/view_mapping.h"

#include <cmath>

#include <gtest/gtest.h>

#include "app/control_points.h"

namespace {

TEST(ViewMapping, ZoomStaysWithinBounds)
{
    // kMaxZoom is 64, as the ZoomedExtent test shows, so sixteen steps already reach it (1.3^15 is
    // about 51, 1.3^16 about 67). The exact comparison holds because the clamp returns the bound
    // itself.
    float zoom = 1.0f;
    for (int i = 0; i < 100; ++i) {
        zoom = ZoomIn(zoom);
    }
    EXPECT_EQ(zoom, kMaxZoom);
    // The way down starts from the upper bound, hence more steps than on the way up.
    for (int i = 0; i < 200; ++i) {
        zoom = ZoomOut(zoom);
    }
    EXPECT_EQ(zoom, kMinZoom);
    EXPECT_NEAR(ZoomIn(1.0f), 1.3f, 1e-6);
    EXPECT_NEAR(ZoomOut(1.0f), 1 / 1.3f, 1e-6);
    // NaN compares false with everything, so plain less-than and greater-than checks would let it
    // through; it has to come out as the lower bound.
    EXPECT_EQ(ClampZoom(NAN), kMinZoom);
    EXPECT_EQ(ClampZoom(0.0f), kMinZoom);
}

TEST(ViewMapping, CenterView)
{
    // The zoom is worked out from 1, not from `current`, in steps of 1.3 until both sides fit. For
    // 800x600 two steps still give a width of 473, three give 364 x 273. For height 1000 four
    // steps give 350, five give 269. `current` matters only when a side of the client is 0.
    const struct {
        const char* label;
        int w, h, cw, ch;
        float current;
        float expected;
    } rows[] = {
        {"fits at 1", 200, 100, 400, 300, 3.0f, 1.0f},
        {"exactly fits", 400, 300, 400, 300, 2.0f, 1.0f},
        {"800x600 in 400x300 needs three steps", 800, 600, 400, 300, 1.0f, std::pow(1.3f, -3.0f)},
        {"height decides", 100, 1000, 400, 300, 1.0f, std::pow(1.3f, -5.0f)},
        {"empty client keeps the zoom", 800, 600, 0, 300, 2.0f, 2.0f},
        {"zero height client keeps the zoom", 800, 600, 300, 0, 0.5f, 0.5f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_NEAR(CenterViewZoom(row.current, row.w, row.h, row.cw, row.ch), row.expected, 1e-5);
    }
    // A client of one pixel stops at the smallest zoom instead of underflowing.
    const float tiny = CenterViewZoom(1.0f, 65535, 65535, 1, 1);
    // The result lies less than one step above the lower bound.
    EXPECT_GE(tiny, kMinZoom);
    EXPECT_LT(tiny, kMinZoom * kZoomInFactor);
}

TEST(ViewMapping, OriginCentresOrScrolls)
{
    // Up to equal size the origin is half the free space and the scroll is ignored: (101 - 50) / 2
    // = 25. Beyond that it is the negated scroll.
    const struct {
        const char* label;
        int client, image;
        float zoom;
        int scroll;
        int origin;
    } rows[] = {
        {"centred", 400, 200, 1.0f, 0, 100},
        {"centred, scroll ignored", 400, 200, 1.0f, 30, 100},
        {"odd remainder truncates", 101, 100, 0.5f, 0, 25},
        {"exactly fills", 200, 100, 2.0f, 7, 0},
        {"larger: scroll shifts", 100, 300, 1.0f, 50, -50},
        {"zoomed beyond the client", 100, 60, 2.0f, 15, -15},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(ImageOrigin(row.client, row.image, row.zoom, row.scroll), row.origin);
    }
}

TEST(ViewMapping, ClientToImage)
{
    // 200 x 100 image in a 400 x 300 client at zoom 1: origin (100, 100).
    const ViewMapping centred = MakeViewMapping(400, 300, 200, 100, 1.0f, 0, 0);
    EXPECT_EQ(centred.originX, 100);
    EXPECT_EQ(centred.originY, 100);
    // The image's top-left pixel is the point (0, 0), stored as 0.
    EXPECT_EQ(PackControlPoint(centred.PixelX(100), centred.PixelY(100)), 0u);

    // 100 x 50 image at zoom 2 in the same client: origin (100, 100).
    const ViewMapping zoomed = MakeViewMapping(400, 300, 100, 50, 2.0f, 0, 0);
    // Pixels are rounded down, not toward zero: client x 99 gives (99 - 100) / 2 = -0.5 and so -1,
    // where truncating would hit column 0. Nothing is clamped: 300 gives 100, one past the last
    // column.
    const struct {
        const char* label;
        int cx, cy;
        int px, py;
    } rows[] = {
        {"first pixel", 100, 100, 0, 0},
        {"second half of the first pixel", 101, 101, 0, 0},
        {"one client pixel left of the image is outside, not 0", 99, 100, -1, 0},
        {"one client pixel above", 100, 99, 0, -1},
        {"last pixel", 299, 199, 99, 49},
        {"right of the image", 300, 150, 100, 25},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        EXPECT_EQ(zoomed.PixelX(row.cx), row.px);
        EXPECT_EQ(zoomed.PixelY(row.cy), row.py);
    }
    EXPECT_FLOAT_EQ(zoomed.ImageX(99), -0.5f);
    EXPECT_EQ(zoomed.ClientX(10), 120);
    EXPECT_EQ(zoomed.ClientY(10), 120);

    // Scrolled: a 300 x 200 image in a 100 x 100 client, scrolled by (50, 20).
    const ViewMapping scrolled = MakeViewMapping(100, 100, 300, 200, 1.0f, 50, 20);
    // The origin here is (-50, -20), so client 0 shows image column 50.
    EXPECT_EQ(scrolled.PixelX(0), 50);
    EXPECT_EQ(scrolled.PixelY(0), 20);
    EXPECT_EQ(scrolled.ClientX(50), 0);
    EXPECT_EQ(scrolled.ClientY(25), 5);

    // Zoom 0.75 truncates the drawn position toward the origin.
    const ViewMapping quarter{10, 20, 0.75f};
    EXPECT_EQ(quarter.ClientX(3), 12);  // 2.25 + 10
    EXPECT_EQ(quarter.PixelX(13), 4);   // 3 / 0.75
}

TEST(ViewMapping, ZoomedExtent)
{
    // 1.3f is a little below 1.3; the extent must still be 390 and not 389.
    EXPECT_EQ(ZoomedExtent(300, 1.3f), 390);
    EXPECT_EQ(ZoomedExtent(65535, kMaxZoom), 65535 * 64);
}

TEST(ViewMapping, StatusTexts)
{
    // Coordinates are rounded to the nearest integer: 12.4 gives 12, 7.6 gives 8.
    EXPECT_EQ(PixelStatusText(12.4f, 7.6f, 1, 2, 3), "X = 12 Y = 8  RGB = (1, 2, 3)");
    EXPECT_EQ(PixelStatusText(0.0f, 0.0f, 255, 0, 78), "X = 0 Y = 0  RGB = (255, 0, 78)");
    EXPECT_EQ(OutsideStatusText(), " ");
}

} // namespace
