/*
 * Decides how an owner-drawn button looks and where its picture and caption go, without drawing
 * and without keeping state between calls. ComputeIconButtonLook reduces a snapshot of flags to
 * colour indexes, a border kind, a bitmap choice and image shifts. LayoutIconButton divides the
 * client box between image and text, and the two style tests sort a raw window style by its button
 * type.
 */
#include "controls/icon_button_look.h"

namespace warpwright {

namespace {
constexpr unsigned kTypeMask = 0x0F;           // BS_TYPEMASK
constexpr unsigned kDefPushButton = 0x01;      // BS_DEFPUSHBUTTON
constexpr unsigned kCheckBox = 0x02, kAutoCheckBox = 0x03, k3State = 0x05, kAuto3State = 0x06;
constexpr int kImageMargin = 3;
}  // namespace

IconButtonLook ComputeIconButtonLook(const IconButtonState& s)
{
    IconButtonLook look;
    look.pressed = s.selected || (s.checkBox && s.checked) || s.menuShowing;
    look.blackFrame = !s.flat && (s.focused || s.isDefault);

    // Hover and press come before focus, so a focused button under the mouse shows the hot
    // colours.
    if (s.hover || look.pressed) {
        look.background = kHotBackground;
        look.text = kHotText;
    } else if (s.focused && s.focusColourSet) {
        // Without a focus colour of its own a coloured swatch keeps its
        // resting colour while it holds the focus.
        look.background = kFocusBackground;
        look.text = kRestText;
    }

    if (!look.pressed)
        look.border = !s.flat ? IconButtonBorder::Raised3d
                    : (s.hover && s.drawBorder) ? IconButtonBorder::RaisedFlat : IconButtonBorder::None;
    else
        look.border = !s.flat ? IconButtonBorder::ShadowFrame
                    : s.drawBorder ? IconButtonBorder::SunkenFlat : IconButtonBorder::None;

    // A check box picks its bitmap by the check alone; hovering or holding it down changes nothing
    // here.
    const bool active = s.checkBox ? s.checked : (look.pressed || s.hover);
    look.showSecondBitmap = s.hasSecondBitmap && !active;
    look.shiftImage = look.pressed && !s.checkBox;
    look.shiftText = look.pressed && !s.checkBox;
    return look;
}

IconButtonLayout LayoutIconButton(const Box& client, int w, int h, int align, bool hasText)
{
    IconButtonLayout out;
    out.text = client;
    const int centreX = client.left + (client.Width() - w) / 2;
    const int centreY = client.top + (client.Height() - h) / 2;
    int x = centreX, y = centreY;
    if (hasText) {
        // With a client from 0 to 100 and an image 16 wide, case 2 puts x at 81 and ends the text
        // at 78.
        switch (align) {
        case 1:
            y = client.top + kImageMargin;
            out.text.top = y + h;
            break;
        case 2:
            x = client.right - kImageMargin - w;
            out.text.right = x - kImageMargin;
            break;
        default:
            x = client.left + kImageMargin;
            out.text.left = x + w + kImageMargin;
            break;
        }
    }
    out.image = Box{x, y, x + w, y + h};
    return out;
}

bool IsCheckBoxButtonType(unsigned style)
{
    // The types are numbers, not flags, so the masked value must be compared whole.
    const unsigned type = style & kTypeMask;
    return type == kCheckBox || type == kAutoCheckBox || type == k3State || type == kAuto3State;
}

bool IsDefaultButtonType(unsigned style) { return (style & kTypeMask) == kDefPushButton; }

}  // namespace warpwright
