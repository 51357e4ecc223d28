// Points and rectangles in pixels; Right and Bottom lie just outside.
#pragma once

#include <cstdint>

// Plain value types for pixel geometry: rectangles are stored as edges, and Bounds turns a corner
// and size into them, so Bounds(10, 20, 5, 8) gives Right 15 and Bottom 28.
struct TPoint {
    int32_t X = 0;
    int32_t Y = 0;
};

struct TRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    int32_t Width() const { return Right - Left; }
    int32_t Height() const { return Bottom - Top; }
    // Crossed edges count as empty too, where Width or Height would be negative.
    bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    bool operator==(const TRect& o) const
    {
        return Left == o.Left && Top == o.Top && Right == o.Right && Bottom == o.Bottom;
    }
    bool operator!=(const TRect& o) const { return !(*this == o); }
};

inline TPoint Point(int32_t X, int32_t Y) { return TPoint{X, Y}; }
inline TRect Rect(int32_t Left, int32_t Top, int32_t Right, int32_t Bottom)
{
    return TRect{Left, Top, Right, Bottom};
}
inline TRect Bounds(int32_t Left, int32_t Top, int32_t Width, int32_t Height)
{
    return TRect{Left, Top, Left + Width, Top + Height};
}
