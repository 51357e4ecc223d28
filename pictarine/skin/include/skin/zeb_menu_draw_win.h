// What the skinned menus paint their items with: colour fills and frames,
// separators, the MacOS look's bar and selection strips, the frame of a
// pop-up menu's window and the system's menu font.
#pragma once

#include "forms/canvas_win.h"
#include "forms/colors.h"
#include "forms/menus_win.h"
#include "forms/types.h"

#include <string>

#include <windows.h>

// Item and all its sub-items, however deep, measure and draw through the
// two handlers.
void SetMenuItemHandlers(TMenuItem* Item, const TMenuMeasureItemEvent& Measure, const TMenuDrawItemEvent& Draw);
void FillRectColor(TCanvas& Canvas, const TRect& R, TColor Color);
// A one-pixel frame.
void FrameRectColor(TCanvas& Canvas, const TRect& R, TColor Color);
// One line from (left + LeftOffset + 4, top + 2) to (right - 2, top + 2) of
// the item's rectangle R.
void DrawMenuSeparator(TCanvas& Canvas, const TRect& R, TColor Color, int LeftOffset);
// The top Height rows of the skin bitmap Name stretched over R.
void DrawSkinStrip(TCanvas& Canvas, const TRect& R, const std::string& Name, int32_t Height);
// "MACOS_MENU_BAR" cut to 12 rows (a separator), to 20 (an item), and
// "MACOS_MENU_SELECT" cut to 20 (a selected item).
void DrawMacMenuBar(TCanvas& Canvas, const TRect& R);
void DrawMacMenuItemBar(TCanvas& Canvas, const TRect& R);
void DrawMacMenuSelect(TCanvas& Canvas, const TRect& R);
// The frame of a menu's pop-up window, in window coordinates on the
// window's own device context (what the desktop's context would show on
// Windows; under Wine only this shows): a frame in FrameColor one row below
// the top, a white one inside it, and the bottom, right and top lines in
// LineColor.
void DrawMenuWindowBorder(HWND Window, TColor FrameColor, TColor LineColor);
// The system's menu font, in the colour of menu text.
void GetSystemMenuFont(TFont& Font);
