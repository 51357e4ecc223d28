// The skinned tool bar's look without a device context: its colours per
// look, and how one of its buttons is drawn in each state. The Windows side
// (skin/zeb_tool_bar_paint_win.h) draws what these answer.
#pragma once

#include "skin/zeb_resolved_look.h"

#include "forms/colors.h"
#include "forms/types.h"

#include <array>
#include <cstdint>

// The fields TzebToolBar adds and the flag its look sets.
struct TzebToolBarLook {
    TColor ButtonColor = clBtnFace;
    TColor ButtonBorderColor = clBlack;
    TColor ButtonDownColor = clBtnFace;
    bool Transparent = false;
    // The three colours of the resolved look; transparent for MacOS and
    // Protein only.
    void SetUIStyle(const TzebResolvedLook& Look);
};

struct TzebToolButtonState {
    bool Hot = false;
    bool Pressed = false;
    bool Checked = false;
    bool Enabled = true;
    bool DropDown = false; // a drop-down button, with its arrow area
};

enum class TzebToolButtonFace {
    Standard, // neither hot, pressed nor checked: the tool bar's own drawing
    Raised,   // filled with ButtonColor, outlined in ButtonBorderColor
    Down,     // hot and pressed: filled with ButtonDownColor, outlined
};

struct TzebToolButtonPlan {
    TzebToolButtonFace Face = TzebToolButtonFace::Standard;
    TColor Fill = clNone, Border = clNone;
    // The image's top-left, greyed for a disabled button.
    TPoint ImageAt;
    bool Greyed = false;
    // The caption centred across CaptionBox's width, its top at CaptionBox's
    // top; grey for a disabled button.
    TRect CaptionBox;
    // A hot drop-down button's arrow (two triangles) and divider.
    bool Arrow = false;
    std::array<TPoint, 3> ArrowOuter, ArrowInner;
    TPoint DividerFrom, DividerTo;
};

// Button R in State, its images ImageWidth x ImageHeight (0 x 0 without
// images).
TzebToolButtonPlan PlanToolButton(const TzebToolBarLook& Look, const TzebToolButtonState& State, const TRect& R,
                                  int32_t ImageWidth, int32_t ImageHeight);
