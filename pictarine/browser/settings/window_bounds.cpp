// Clamping the main window's stored bounds and pane sizes.
#include "settings/window_bounds.h"

namespace {

// One side: its size at least Min and no more than the screen, its start on
// the screen or centred. In 64 bits: the stored values are any 32-bit numbers.
void ClampSide(int32_t& Start, int32_t& Size, int32_t Min, int32_t Screen)
{
    if (Size < Min)
        Size = Min;
    else if (Size > Screen)
        Size = Screen;
    if (Start < 0 || Start > Screen)
        Start = static_cast<int32_t>((int64_t(Screen) - Size) / 2);
}

int32_t ClampPane(int32_t Stored, int32_t Room, int32_t Gap)
{
    if (Stored < kMinPaneSize || int64_t(Stored) > int64_t(Room) - kMinPaneSize)
        return static_cast<int32_t>((int64_t(Room) - Gap) / 2);
    return Stored;
}

} // namespace

TWindowBounds ClampMainBounds(TWindowBounds Stored, int32_t ScreenWidth, int32_t ScreenHeight)
{
    ClampSide(Stored.Left, Stored.Width, kMinMainWidth, ScreenWidth);
    ClampSide(Stored.Top, Stored.Height, kMinMainHeight, ScreenHeight);
    return Stored;
}

int32_t ClampTreePaneHeight(int32_t Stored, int32_t ColumnHeight)
{
    return ClampPane(Stored, ColumnHeight, 4);
}

int32_t ClampLeftColumnWidth(int32_t Stored, int32_t ClientWidth)
{
    return ClampPane(Stored, ClientWidth, 8);
}
