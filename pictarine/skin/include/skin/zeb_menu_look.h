// The skinned menus' look without a device context: the values a menu has
// when made, what a look sets, how high and wide an item measures, and what
// the drawing of an item shows where. The Windows side
// (skin/zeb_menu_paint_win.h) draws what these answer.
#pragma once

#include "skin/zeb_resolved_look.h"

#include "forms/colors.h"
#include "forms/types.h"

#include <cstdint>
#include <string>

// The menu fields of TzebPopupMenu and TzebMainMenu after UIStyle, in their
// order, with their values at creation (before the form's look is applied).
class TzebMenuLook {
public:
    static constexpr int32_t kBarWidth = 26;

    TzebUIStyle UIStyle() const { return FUIStyle; }
    // The look setter: BarWidth 26; item and separator heights 21 and 5 and
    // separator colour 0x848284, or 20, 12 and 0 for MacOS; then the six
    // menu colours of the resolved look.
    void SetUIStyle(TzebUIStyle Value, const TzebResolvedLook& Look);
    // Ignored while the look is MacOS.
    int32_t MenuItemHeight() const { return FMenuItemHeight; }
    void SetMenuItemHeight(int32_t Value);
    int32_t SeparatorHeight() const { return FSeparatorHeight; }
    void SetSeparatorHeight(int32_t Value);
    bool IsMacOS() const { return FUIStyle == TzebUIStyle::MacOS; }

    TColor BarColor = clBtnFace;
    int32_t BarWidth = 0;
    TColor Color = clWhite;
    TColor SeparatorColor = 0x808080;
    TColor SelectedBorderColor = clHighlight;
    TColor SelectedColor = clHighlight;
    TColor SelectedFontColor = clWhite;
    TColor FontColor = clWhite;
    TColor BorderColor = clBlack;
    bool FlatMenu = false;
    std::string FontName = "MS Sans Serif";
    int32_t FontSize = 8;
    uint8_t FontCharset = 1; // the default character set
    bool UseSystemFont = true;

private:
    TzebUIStyle FUIStyle = TzebUIStyle::DeepBlue;
    int32_t FMenuItemHeight = 21;
    int32_t FSeparatorHeight = 21;
};

// An item's size: the separator height for "-", else the item height; the
// caption's and the shortcut text's widths plus BarWidth plus 40.
struct TzebMenuItemSize {
    int32_t Width = 0;
    int32_t Height = 0;
};
TzebMenuItemSize MeasureMenuItem(const TzebMenuLook& Look, bool Separator, int32_t CaptionWidth, int32_t ShortCutWidth);

// What an item is when drawn.
struct TzebMenuItemState {
    bool Separator = false;
    bool Selected = false;
    bool Enabled = true;
    bool Checked = false;
    bool Default = false;
    // An image index below the count of the menu's Images, which are set.
    bool HasImage = false;
};

// What lies under an item.
enum class TzebMenuBackground {
    BarAndColor, // the bar strip (when BarWidth > 0) in BarColor, the rest in Color
    Selected,    // filled with SelectedColor, framed in SelectedBorderColor
    MacSeparator, // "MACOS_MENU_BAR" cut to 12 rows, stretched
    MacItem,      // "MACOS_MENU_BAR" cut to 20 rows, stretched
    MacSelected,  // "MACOS_MENU_SELECT" cut to 20 rows, stretched
};

enum class TzebMenuCheck {
    None,
    BoxBehindImage, // frame CheckFrame in black, fill CheckFill in SelectedColor
    CheckMark,      // the check-mark bitmap at ImageAt
};

// Where and how an item of rectangle R is drawn.
struct TzebMenuItemPlan {
    TzebMenuBackground Background = TzebMenuBackground::BarAndColor;
    TRect Bar;  // the bar strip, empty without one
    TRect Rest; // the rest of R
    // A separator line from SeparatorFrom to SeparatorTo (its last pixel
    // left out), in SeparatorColor.
    bool SeparatorLine = false;
    TPoint SeparatorFrom, SeparatorTo;
    // The caption at CaptionAt and the shortcut text ending 16 pixels
    // short of R's right, both TextColor, bold for the default item.
    bool Text = false;
    TPoint CaptionAt, ShortCutAt;
    TColor TextColor = clBlack;
    bool Bold = false;
    TzebMenuCheck Check = TzebMenuCheck::None;
    TRect CheckFrame, CheckFill;
    // The check mark and the item's image, greyed when disabled.
    TPoint ImageAt;
    bool Image = false;
    bool Greyed = false;
};

TzebMenuItemPlan PlanMenuItem(const TzebMenuLook& Look, const TzebMenuItemState& State, const TRect& R,
                              int32_t ShortCutWidth);
