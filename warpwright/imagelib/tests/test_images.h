// Small helpers that build deterministic test images and compare them.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"

// An image of the given depth filled with a pattern that differs in every
// pixel (indices cycling through the palette, colours from x and y).
inline void FillPattern(CRasterImage& image, unsigned seed = 0)
{
    const long w = static_cast<long>(image.GetWidth());
    const long h = static_cast<long>(image.GetHeight());
    if (image.IsIndexed()) {
        const DWORD n = image.GetNumColors();
        for (DWORD i = 0; i < n; ++i)
            image.SetPaletteIndex(static_cast<BYTE>(i), static_cast<BYTE>(i * 37 + seed),
                                  static_cast<BYTE>(255 - i * 11), static_cast<BYTE>(i * 5 + 3));
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                image.SetPixelIndex(x, y, static_cast<BYTE>((x * 7 + y * 3 + seed) % n));
    } else {
        for (long y = 0; y < h; ++y)
            for (long x = 0; x < w; ++x)
                image.SetPixelColor(x, y, RGB((x * 29 + seed) & 255, (y * 41) & 255, (x * y + 7) & 255));
    }
}

inline bool SameColour(RGBQUAD a, RGBQUAD b)
{
    return a.rgbBlue == b.rgbBlue && a.rgbGreen == b.rgbGreen && a.rgbRed == b.rgbRed;
}

// Same size, depth and pixel colours (and alpha plane, when either has one).
inline ::testing::AssertionResult SamePixels(const CRasterImage& a, const CRasterImage& b)
{
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight() || a.GetBpp() != b.GetBpp())
        return ::testing::AssertionFailure() << "size or depth differs: " << a.GetWidth() << "x" << a.GetHeight()
                                             << "x" << a.GetBpp() << " vs " << b.GetWidth() << "x" << b.GetHeight()
                                             << "x" << b.GetBpp();
    if (a.HasAlpha() != b.HasAlpha())
        return ::testing::AssertionFailure() << "alpha plane on one side only";
    for (long y = 0; y < static_cast<long>(a.GetHeight()); ++y) {
        for (long x = 0; x < static_cast<long>(a.GetWidth()); ++x) {
            if (!SameColour(a.GetPixelColor(x, y), b.GetPixelColor(x, y)))
                return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") differs";
            if (a.AlphaGet(x, y) != b.AlphaGet(x, y))
                return ::testing::AssertionFailure() << "alpha (" << x << ", " << y << ") differs";
        }
    }
    return ::testing::AssertionSuccess();
}
