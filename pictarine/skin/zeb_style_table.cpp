// The built-in style table and its getters.
#include "skin/zeb_style_table.h"

namespace {

// Makes the cell for a colour, number or flag. The cell does not record which of these it is; that
// comes from the row's kind, so readers have to check the kind before they use the value.
constexpr TzebCell V(int32_t Value) { return TzebCell{Value, {"", 0, 0}}; }
// Makes a bitmap cell holding the size of the whole resource, not of one frame. The widths in the
// table divide evenly by their row's frame count: "MACOS_BUTTON" is 252 wide with 3 frames, which
// gives 84 for each. A changed bitmap has to keep to that. The value stays 0.
constexpr TzebCell B(const char* Name, int32_t Width, int32_t Height) { return TzebCell{0, {Name, Width, Height}}; }

// Name, kind, frames, then MacOS, WinXP, DeepBlue, Protein, BlueGlass.
// "ScrollButtonImage" is one resource for the last three; the resource names
// of "ScrollBarSliderImage", "TabControlBarImage" and "TitleBarButtonImage"
// do not follow the element names, and "SIDECHENNEL" is spelt so.
const TzebElementRow kRows[kzebElementCount] = {
    {"ButtonImage", zkBitmap, 3,
     {B("MACOS_BUTTON", 252, 23), B("WINXP_BUTTON", 54, 21), B("DEEPBLUE_BUTTON", 222, 21),
      B("PROTEIN_BUTTON", 222, 21), B("BLUEGLASS_BUTTON", 231, 27)}},
    {"ButtonTransparentBool", zkBoolean, 0, {V(1), V(0), V(0), V(0), V(1)}},
    {"CheckBoxImage", zkBitmap, 4,
     {B("MACOS_CHECKBOX", 60, 17), B("WINXP_CHECKBOX", 52, 13), B("DEEPBLUE_CHECKBOX", 52, 13),
      B("PROTEIN_CHECKBOX", 52, 13), B("BLUEGLASS_CHECKBOX", 52, 13)}},
    {"RadioButtonImage", zkBitmap, 4,
     {B("MACOS_RADIOBUTTON", 64, 17), B("WINXP_RADIOBUTTON", 52, 13), B("DEEPBLUE_RADIOBUTTON", 52, 13),
      B("PROTEIN_RADIOBUTTON", 52, 13), B("BLUEGLASS_RADIOBUTTON", 52, 13)}},
    {"TitleBarButtonImage", zkBitmap, 18,
     {B("MACOS_TITLEBTN", 306, 17), B("WINXP_TITLEBTN", 378, 21), B("DEEPBLUE_TITLEBTN", 342, 19),
      B("PROTEIN_TITLEBTN", 342, 19), B("BLUEGLASS_TITLEBTN", 342, 19)}},
    {"TitleBarButtonTransparentBool", zkBoolean, 0, {V(0), V(0), V(0), V(1), V(1)}},
    {"TitleBarButtonLeftOffsetInt", zkInteger, 0, {V(3), V(2), V(0), V(0), V(4)}},
    {"TitleBarButtonRightOffsetInt", zkInteger, 0, {V(-2), V(-2), V(0), V(0), V(-3)}},
    {"TitleBarButtonTopInt", zkInteger, 0, {V(4), V(5), V(2), V(2), V(6)}},
    {"TitleBarLeftImage", zkBitmap, 1,
     {B("MACOS_TITLE_LEFT", 48, 23), B("WINXP_TITLE_LEFT", 35, 29), B("DEEPBLUE_TITLE_LEFT", 97, 32),
      B("PROTEIN_TITLE_LEFT", 441, 23), B("BLUEGLASS_TITLE_LEFT", 162, 33)}},
    {"TitleBarClientImage", zkBitmap, 1,
     {B("MACOS_TITLE_CLIENT", 49, 23), B("WINXP_TITLE_CLIENT", 37, 29), B("DEEPBLUE_TITLE_CLIENT", 98, 32),
      B("PROTEIN_TITLE_CLIENT", 1, 23), B("BLUEGLASS_TITLE_CLIENT", 179, 33)}},
    {"TitleBarRightImage", zkBitmap, 1,
     {B("MACOS_TITLE_RIGHT", 48, 23), B("WINXP_TITLE_RIGHT", 35, 29), B("DEEPBLUE_TITLE_RIGHT", 97, 32),
      B("PROTEIN_TITLE_RIGHT", 1, 23), B("BLUEGLASS_TITLE_RIGHT", 101, 33)}},
    {"FormMinWidthInt", zkInteger, 0, {V(130), V(150), V(130), V(130), V(270)}},
    {"FormRoundCornerInt", zkInteger, 0, {V(0), V(13), V(0), V(0), V(11)}},
    {"FormBackgroundColor", zkColor, 0, {V(0xE7E7E7), V(0xDEEBEF), V(0xE8E8E8), V(0xFBFBFB), V(0xE7E7E7)}},
    {"FormBorderColor", zkColor, 0, {V(0x7F7F7F), V(0xC82C00), V(0x000000), V(0x000000), V(0x000000)}},
    {"FormBorderWidthInt", zkInteger, 0, {V(1), V(3), V(1), V(1), V(1)}},
    {"MenuSelectedBorderColor", zkColor, 0, {V(0xC47339), V(0xC66931), V(0xA04A44), V(0xC4302D), V(0xEC5E5E)}},
    {"MenuSelectedBackgroundColor", zkColor, 0, {V(0xC47339), V(0xEFD3C6), V(0xA04A44), V(0xC4302D), V(0xEC5E5E)}},
    {"MenuSelectedFontColor", zkColor, 0, {V(0xFFFFFF), V(0x000000), V(0xFFFFFF), V(0xFFFFFF), V(0xFFFFFF)}},
    {"MenuBackgroundColor", zkColor, 0, {V(0x000000), V(0xFFFFFF), V(0xFFFFFF), V(0xFFFFFF), V(0xE7E7E7)}},
    {"MenuFontColor", zkColor, 0, {V(0x000000), V(0x000000), V(0x000000), V(0x000000), V(0x000000)}},
    {"MenuBarColor", zkColor, 0, {V(0x000000), V(0xCED3D6), V(0xCED3D6), V(0xCED3D6), V(0xCED3D6)}},
    {"ProgressBarImage", zkBitmap, 1,
     {B("MACOS_PROGRESSBAR", 13, 10), B("WINXP_PROGRESSBAR", 6, 10), B("DEEPBLUE_PROGRESSBAR", 1, 10),
      B("PROTEIN_PROGRESSBAR", 1, 10), B("BLUEGLASS_PROGRESSBAR", 1, 10)}},
    {"ControlBorderColor", zkColor, 0, {V(0x7F7F7F), V(0x686868), V(0x000000), V(0x000000), V(0x000000)}},
    {"ControlBackgroundColor", zkColor, 0, {V(0xE7E7E7), V(0xDEEBEF), V(0xE8E8E8), V(0xFBFBFB), V(0xE7E7E7)}},
    {"ControlFontColor", zkColor, 0, {V(0x000000), V(0xCF4602), V(0x000000), V(0x000000), V(0x000000)}},
    {"TrackBarBarImage", zkBitmap, 3,
     {B("MACOS_TRACKBAR_BAR", 45, 5), B("WINXP_TRACKBAR_BAR", 45, 8), B("DEEPBLUE_TRACKBAR_BAR", 45, 4),
      B("PROTEIN_TRACKBAR_BAR", 45, 4), B("BLUEGLASS_TRACKBAR_BAR", 45, 4)}},
    {"TrackBarSliderImage", zkBitmap, 1,
     {B("MACOS_TRACKBAR_SLIDER", 11, 20), B("WINXP_TRACKBAR_SLIDER", 11, 21), B("DEEPBLUE_TRACKBAR_SLIDER", 11, 20),
      B("PROTEIN_TRACKBAR_SLIDER", 11, 20), B("BLUEGLASS_TRACKBAR_SLIDER", 11, 20)}},
    {"TrackBarSliderVImage", zkBitmap, 1,
     {B("MACOS_TRACKBAR_SLIDER_V", 19, 11), B("WINXP_TRACKBAR_SLIDER_V", 22, 11),
      B("DEEPBLUE_TRACKBAR_SLIDER_V", 18, 11), B("PROTEIN_TRACKBAR_SLIDER_V", 18, 11),
      B("BLUEGLASS_TRACKBAR_SLIDER_V", 18, 11)}},
    {"ScrollBarBackgroundColor", zkColor, 0, {V(0xC9C9C9), V(0xF9F9F9), V(0xF5F5F5), V(0xF5F5F5), V(0xF4F4F4)}},
    {"ScrollBarButtonImage", zkBitmap, 6,
     {B("MACOS_SCROLLBAR_BUTTON", 96, 22), B("WINXP_SCROLLBAR_BUTTON", 96, 17), B("DEEPBLUE_SCROLLBAR_BUTTON", 96, 16),
      B("PROTEIN_SCROLLBAR_BUTTON", 96, 16), B("BLUEGLASS_SCROLLBAR_BUTTON", 102, 16)}},
    {"ScrollBarSliderImage", zkBitmap, 3,
     {B("MACOS_SCROLLBAR_TRACK", 33, 16), B("WINXP_SCROLLBAR_TRACK", 21, 16), B("DEEPBLUE_SCROLLBAR_TRACK", 21, 16),
      B("PROTEIN_SCROLLBAR_TRACK", 21, 16), B("BLUEGLASS_SCROLLBAR_TRACK", 21, 16)}},
    {"CheckListBoxImage", zkBitmap, 1,
     {B("MACOS_CHECKLIST", 40, 11), B("WINXP_CHECKLIST", 44, 11), B("DEEPBLUE_CHECKLIST", 44, 11),
      B("PROTEIN_CHECKLIST", 44, 11), B("BLUEGLASS_CHECKLIST", 44, 11)}},
    {"ToolBarButtonBorderColor", zkColor, 0, {V(0x474747), V(0xC66931), V(0x474747), V(0x474747), V(0x474747)}},
    {"ToolBarButtonBackgroundColor", zkColor, 0, {V(0xEFEFEF), V(0xEFD3C6), V(0xEFEFEF), V(0xEFEFEF), V(0xEFEFEF)}},
    {"ToolBarButtonDownBackgroundColor", zkColor, 0, {V(0xD8D8D8), V(0xE1AC93), V(0xD8D8D8), V(0xD8D8D8), V(0xD8D8D8)}},
    {"ScrollButtonImage", zkBitmap, 4,
     {B("MACOS_SCROLLBUTTON", 72, 18), B("WINXP_SCROLLBUTTON", 72, 18), B("MORE_SCROLLBUTTON", 72, 17),
      B("MORE_SCROLLBUTTON", 72, 17), B("MORE_SCROLLBUTTON", 72, 17)}},
    {"TabControlTabImage", zkBitmap, 2,
     {B("MACOS_TAB", 36, 27), B("WINXP_TAB", 18, 18), B("DEEPBLUE_TAB", 12, 17),
      B("PROTEIN_TAB", 18, 17), B("BLUEGLASS_TAB", 18, 17)}},
    {"TabControlBarImage", zkBitmap, 1,
     {B("MACOS_TAB_LINE", 17, 7), B("WINXP_TAB_LINE", 8, 1), B("DEEPBLUE_TAB_LINE", 5, 5),
      B("PROTEIN_TAB_LINE", 10, 5), B("BLUEGLASS_TAB_LINE", 10, 5)}},
    {"SideChannelHandleImage", zkBitmap, 1,
     {B("MACOS_SIDECHENNEL_HANDLE", 7, 84), B("WINXP_SIDECHENNEL_HANDLE", 8, 86),
      B("DEEPBLUE_SIDECHENNEL_HANDLE", 8, 83), B("PROTEIN_SIDECHENNEL_HANDLE", 8, 83),
      B("BLUEGLASS_SIDECHENNEL_HANDLE", 8, 86)}},
    {"SideChannelBarImage", zkBitmap, 1,
     {B("MACOS_SIDECHENNEL_BAR", 1, 21), B("WINXP_SIDECHENNEL_BAR", 1, 21), B("DEEPBLUE_SIDECHENNEL_BAR", 1, 20),
      B("PROTEIN_SIDECHENNEL_BAR", 1, 21), B("BLUEGLASS_SIDECHENNEL_BAR", 1, 21)}},
};

} // namespace

// Bitmaps that belong to no element row, so no element index leads to them. They are known by
// name, as when DrawMacMenuBar asks for "MACOS_MENU_BAR". The size in brackets must follow the
// number of rows: a tenth row would not compile, while a missing one would leave an empty entry at
// the end.
const TzebExtraBitmap kzebExtraBitmaps[9] = {
    {{"MACOS_MENU_BAR", 1, 22}, false},
    {{"MACOS_MENU_SELECT", 1, 21}, false},
    {{"MACOS_FORM_BACKGROUND", 8, 8}, false},
    {{"PROTEIN_FORM_BACKGROUND", 8, 8}, false},
    {{"MACOS_COMBOBOX_BUTTON", 16, 17}, false},
    {{"WINXP_COMBOBOX_BUTTON", 16, 18}, false},
    {{"MENU_CHECKED", 16, 16}, false},
    {{"SIDECHANNEL_BTN", 7, 9}, true},
    {{"STATUSBAR_HANDLE", 11, 11}, false},
};

// Finds the row for an element index, counted from 1: index 1 is "ButtonImage" in kRows[0]. Row
// order is therefore part of the contract, since a row put in the middle shifts the index of all
// rows after it, and constants such as zeMenuBarColor have to move along. The row is static and
// constant, so the pointer stays valid and is not to be freed.
const TzebElementRow* BuiltInElement(int Index)
{
    // The lower bound is 1 because 0 would reach kRows[-1]; the upper bound is included, as the
    // last row has the index kzebElementCount.
    return Index >= 1 && Index <= kzebElementCount ? &kRows[Index - 1] : nullptr;
}

// An index outside the table gives an empty string instead of null, so the result can be compared
// or copied without a test.
const char* ElementName(int Index)
{
    const TzebElementRow* row = BuiltInElement(Index);
    return row ? row->Name : "";
}

// Picks the cell where an element's row meets a style's column. The style's number is the column
// counted from 1, so 3 reads Looks[2], the DeepBlue column.
const TzebCell* BuiltInCell(TzebUIStyle Style, int Index)
{
    const int look = static_cast<int>(Style);
    const TzebElementRow* row = BuiltInElement(Index);
    // A style number of 0 has no column of its own and gives null, as does a number above 5.
    // Without this test such a style would read outside the row.
    if (!row || look < 1 || look > 5)
        return nullptr;
    return &row->Looks[look - 1];
}

// The common path of the typed getters below: it hands back the raw number with its kind and
// leaves the judgement of the kind to them. Kind is written on both paths, so callers may pass it
// uninitialised. A bitmap element returns 0 with zkBitmap.
int32_t GetBuiltInValue(TzebUIStyle Style, int Index, TzebElementKind& Kind)
{
    const TzebCell* cell = BuiltInCell(Style, Index);
    if (!cell) {
        // A missing cell is reported as an integer of -1. That one answer gives each getter its
        // own default: false for a flag, 0 for a colour and -1 for a number.
        Kind = zkInteger;
        return -1;
    }
    // A cell was found, so the index is in range and the row cannot be null here.
    Kind = BuiltInElement(Index)->Kind;
    return cell->Value;
}

bool GetBuiltInBool(TzebUIStyle Style, int Index)
{
    TzebElementKind kind;
    const int32_t value = GetBuiltInValue(Style, Index, kind);
    // Testing the kind keeps a number from passing as a flag: "FormBorderWidthInt" is 3 for WinXP,
    // yet it reads as false here.
    return kind == zkBoolean && value != 0;
}

TColor GetBuiltInColor(TzebUIStyle Style, int Index)
{
    TzebElementKind kind;
    const int32_t value = GetBuiltInValue(Style, Index, kind);
    // Colours hold blue, green and red from the high byte down, as a COLORREF does, so WinXP's
    // form border 0xC82C00 has blue C8, green 2C and red 00. The fallback of 0 is also plain
    // black, so callers cannot tell a wrong index from a black entry such as "MenuFontColor".
    return kind == zkColor ? value : 0;
}

int32_t GetBuiltInInt(TzebUIStyle Style, int Index)
{
    TzebElementKind kind;
    const int32_t value = GetBuiltInValue(Style, Index, kind);
    // Negative results are not failures in general, since "TitleBarButtonRightOffsetInt" holds -2
    // and -3. No integer row holds -1, which keeps that number free to mean not found; a new row
    // should not use it.
    return kind == zkInteger ? value : -1;
}

TzebBitmapName GetBuiltInBitmapName(TzebUIStyle Style, int Index)
{
    const TzebCell* cell = BuiltInCell(Style, Index);
    // The cell is tested first because a null cell may mean a null row, which the second test
    // would then read through.
    if (!cell || BuiltInElement(Index)->Kind != zkBitmap)
        return TzebBitmapName{"", 0, 0};
    return cell->Bitmap;
}
