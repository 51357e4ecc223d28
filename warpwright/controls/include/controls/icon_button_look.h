// What an icon button looks like in a given state: which colours fill it,
// which border it gets, which of its two bitmaps shows and where the image
// and the text go. Pure arithmetic, so the drawing code only paints.
#pragma once

namespace warpwright {

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool operator==(const Box& o) const
    {
        return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
    }
};

// Indexes into the button's six state colours.
enum IconButtonColour {
    kHotBackground = 0, kHotText = 1, kRestBackground = 2, kRestText = 3,
    kFocusBackground = 4, kFocusText = 5, kIconButtonColourCount = 6
};

enum class IconButtonBorder {
    None,
    Raised3d,      // two lines per side, for a non-flat button at rest
    ShadowFrame,   // a one-line shadow frame, for a non-flat button pressed
    RaisedFlat,    // the flat look's raised rectangle while hovered
    SunkenFlat,    // the flat look's sunken rectangle while pressed
};

struct IconButtonState {
    bool flat = true;
    bool hover = false;
    bool selected = false;       // the item state says the mouse holds it down
    bool checkBox = false;
    bool checked = false;
    bool menuShowing = false;
    bool focused = false;
    bool disabled = false;
    bool isDefault = false;
    bool drawBorder = true;
    bool focusColourSet = false;   // colour 4 was chosen explicitly
    bool hasSecondBitmap = false;
};

struct IconButtonLook {
    bool pressed = false;
    bool blackFrame = false;    // a non-flat focused or default button
    int background = kRestBackground;
    int text = kRestText;
    IconButtonBorder border = IconButtonBorder::None;
    bool showSecondBitmap = false;   // the resting bitmap instead of the main one
    bool shiftImage = false;         // a pressed push button moves its image by 1, 1
    bool shiftText = false;
};

IconButtonLook ComputeIconButtonLook(const IconButtonState& state);

// imageAlign: 0 image left of the text, 1 above it, 2 right of it.
struct IconButtonLayout {
    Box image;   // where the bitmap goes (before any press shift)
    Box text;    // the area the text is centred in
};
IconButtonLayout LayoutIconButton(const Box& client, int imageWidth, int imageHeight, int imageAlign, bool hasText);

// The button type (the low four style bits) decides the button's role.
bool IsCheckBoxButtonType(unsigned style);
bool IsDefaultButtonType(unsigned style);

}  // namespace warpwright
