// The looks of the skinned controls: the look enumeration, the constant
// table of the 42 elements in the five built-in styles, and the getters that
// read it. Portable: no window or resource is touched here; loading a table
// bitmap from the program's resources is the Windows side's work
// (skin/zeb_builtin_bitmap_win.h).
#pragma once

#include "forms/colors.h"

#include <cstdint>

// Stored in one byte; the built-in styles are 1..5.
enum class TzebUIStyle : uint8_t { FromThemeFile, MacOS, WinXP, DeepBlue, Protein, BlueGlass };

// Kinds of the built-in elements (a theme file numbers its records' kinds
// differently: skin/zeb_theme_file_reader.h).
enum TzebElementKind : uint8_t { zkInteger = 0, zkColor = 1, zkBitmap = 2, zkBoolean = 3 };

// The elements by their 1-based index; the names are those of the table and
// of the records of theme files.
enum TzebElement : int {
    zeButtonImage = 1,
    zeButtonTransparentBool = 2,
    zeCheckBoxImage = 3,
    zeRadioButtonImage = 4,
    zeTitleBarButtonImage = 5,
    zeTitleBarButtonTransparentBool = 6,
    zeTitleBarButtonLeftOffsetInt = 7,
    zeTitleBarButtonRightOffsetInt = 8,
    zeTitleBarButtonTopInt = 9,
    zeTitleBarLeftImage = 10,
    zeTitleBarClientImage = 11,
    zeTitleBarRightImage = 12,
    zeFormMinWidthInt = 13,
    zeFormRoundCornerInt = 14,
    zeFormBackgroundColor = 15,
    zeFormBorderColor = 16,
    zeFormBorderWidthInt = 17,
    zeMenuSelectedBorderColor = 18,
    zeMenuSelectedBackgroundColor = 19,
    zeMenuSelectedFontColor = 20,
    zeMenuBackgroundColor = 21,
    zeMenuFontColor = 22,
    zeMenuBarColor = 23,
    zeProgressBarImage = 24,
    zeControlBorderColor = 25,
    zeControlBackgroundColor = 26,
    zeControlFontColor = 27,
    zeTrackBarBarImage = 28,
    zeTrackBarSliderImage = 29,
    zeTrackBarSliderVImage = 30,
    zeScrollBarBackgroundColor = 31,
    zeScrollBarButtonImage = 32,
    zeScrollBarSliderImage = 33,
    zeCheckListBoxImage = 34,
    zeToolBarButtonBorderColor = 35,
    zeToolBarButtonBackgroundColor = 36,
    zeToolBarButtonDownBackgroundColor = 37,
    zeScrollButtonImage = 38,
    zeTabControlTabImage = 39,
    zeTabControlBarImage = 40,
    zeSideChannelHandleImage = 41,
    zeSideChannelBarImage = 42,
};
constexpr int kzebElementCount = 42;

// A bitmap of the table: the name of an RCDATA resource of the program and
// the size the resource must have.
struct TzebBitmapName {
    const char* Name;
    int32_t Width;
    int32_t Height;
};

// One cell: a number (integer, colour 0x00BBGGRR, or 0/1 for a boolean), or
// a bitmap.
struct TzebCell {
    int32_t Value;
    TzebBitmapName Bitmap;
};

// One element with its five cells, MacOS first.
struct TzebElementRow {
    const char* Name;
    TzebElementKind Kind;
    // For bitmaps: how many equal frames the controls cut it into side by
    // side (1: used whole); 0 for the other kinds.
    int Frames;
    TzebCell Looks[5];
};

// The row of an element; none for an index outside 1..42.
const TzebElementRow* BuiltInElement(int Index);
// The element's name; "" outside 1..42.
const char* ElementName(int Index);
// The cell of a built-in style; none for a style outside 1..5 or an index
// outside 1..42.
const TzebCell* BuiltInCell(TzebUIStyle Style, int Index);

// The table value and its kind; for any other style or index the kind is 0
// and the result -1. A bitmap's value is its name (BuiltInBitmapName), so it
// reads 0 here.
int32_t GetBuiltInValue(TzebUIStyle Style, int Index, TzebElementKind& Kind);
// The value when the element is of that kind, else False, 0, -1.
bool GetBuiltInBool(TzebUIStyle Style, int Index);
TColor GetBuiltInColor(TzebUIStyle Style, int Index);
int32_t GetBuiltInInt(TzebUIStyle Style, int Index);
// The resource name and size of a bitmap element; Name is "" (size 0) when
// the element is no bitmap or the style or index is out of range.
TzebBitmapName GetBuiltInBitmapName(TzebUIStyle Style, int Index);

// The colour that marks transparent pixels in skin bitmaps unless a control
// says otherwise.
constexpr TColor kzebKeyColor = 0xFF00FF;

// The bitmap resources the controls load by name outside the table.
struct TzebExtraBitmap {
    TzebBitmapName Bitmap;
    bool OneBit; // stored with one bit per pixel
};
extern const TzebExtraBitmap kzebExtraBitmaps[9];
