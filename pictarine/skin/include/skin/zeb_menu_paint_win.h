// How the skinned menus measure and draw an item, in their look's colours,
// with the MacOS strips, the check mark "MENU_CHECKED" and the item's image.
#pragma once

#include "skin/zeb_menu_look.h"
#include "skin/zeb_resolved_look.h"

#include "forms/canvas_win.h"
#include "forms/ext_controls_win.h"
#include "forms/menus_win.h"

// Adds "MENU_CHECKED" (16 x 16, white see-through) to a list of that size.
void AddMenuCheckMark(TImageList& List);
// The check mark the skinned popup menus share: made when first asked for
// and freed when the program ends.
TImageList& SharedMenuCheckMarks();

// The font an item is drawn and measured in: the system's menu font, or
// the look's name and size.
void SetMenuItemFont(const TzebMenuLook& Look, TCanvas& Canvas, bool Bold);

// Item's size in the look (the caption and its shortcut text measured in
// the item's font).
TzebMenuItemSize MeasureSkinMenuItem(const TzebMenuLook& Look, TCanvas& Canvas, const TMenuItem& Item);

// What a menu draws its items with besides its look.
struct TzebMenuPictures {
    TImageList* Images = nullptr;     // the menu's Images; none when unset
    TImageList* CheckMarks = nullptr; // holding the check mark as image 0
    // "FormBackgroundColor" of the resolved look: a flat menu's frame lines.
    TColor FormBackground = clWhite;
};

// Draws Item into R of Canvas, whose context belongs to the item's menu
// window (a flat menu's frame is drawn on that window).
void DrawSkinMenuItem(const TzebMenuLook& Look, const TzebMenuPictures& Pictures, TCanvas& Canvas, const TRect& R,
                      const TMenuItem& Item, bool Selected);
