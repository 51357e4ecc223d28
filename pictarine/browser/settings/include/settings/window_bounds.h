// The rules that keep the main window and its panes usable whatever the
// settings file says: a window at least 600 x 500 and no larger than the
// screen, placed on it; panes that leave 150 pixels to their neighbours.
#pragma once

#include <cstdint>

struct TWindowBounds {
    int32_t Left = 0, Top = 0, Width = 0, Height = 0;
    bool operator==(const TWindowBounds& O) const
    {
        return Left == O.Left && Top == O.Top && Width == O.Width && Height == O.Height;
    }
};

constexpr int32_t kMinMainWidth = 600;
constexpr int32_t kMinMainHeight = 500;
constexpr int32_t kMinPaneSize = 150;

// Width below 600 becomes 600, else above the screen the screen's width;
// Left below 0 or beyond the screen centres the window; Height and Top alike
// with 500.
TWindowBounds ClampMainBounds(TWindowBounds Stored, int32_t ScreenWidth, int32_t ScreenHeight);
// The folder-tree pane's height in a left column ColumnHeight high: below
// 150, or leaving the preview less than 150, it becomes (ColumnHeight - 4) / 2.
int32_t ClampTreePaneHeight(int32_t Stored, int32_t ColumnHeight);
// The left column's width in a window ClientWidth wide: below 150, or
// leaving the browser less than 150, it becomes (ClientWidth - 8) / 2.
int32_t ClampLeftColumnWidth(int32_t Stored, int32_t ClientWidth);
