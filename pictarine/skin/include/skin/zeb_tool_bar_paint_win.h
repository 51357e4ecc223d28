// Drawing a skinned tool bar's button that is hot, pressed or checked: its
// box in the look's colours, its image, its caption and a drop-down arrow.
#pragma once

#include "skin/zeb_tool_bar_look.h"

#include "forms/canvas_win.h"
#include "forms/ext_controls_win.h"

#include <string>

struct TzebToolButtonContent {
    TImageList* Images = nullptr; // the hot images when set, else the images; none
    int ImageIndex = -1;
    std::string Caption;
    bool ShowCaptions = false;
    TColor FontColor = clWindowText; // the tool bar's font's
};

// Draws button R in State onto Canvas; false, drawing nothing, for a button
// that is neither hot, pressed nor checked, which the tool bar draws itself.
bool DrawSkinToolButton(const TzebToolBarLook& Look, const TzebToolButtonState& State,
                        const TzebToolButtonContent& Content, TCanvas& Canvas, const TRect& R);
