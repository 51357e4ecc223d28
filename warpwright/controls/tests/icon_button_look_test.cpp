// The icon button's look over its states, and where image and text go.
#include "controls/icon_button_look.h"

#include <gtest/gtest.h>

namespace warpwright {
namespace {

using B = IconButtonBorder;

TEST(IconButtonLook, StatesGiveBackgroundBorderBitmapAndShift)
{
    struct Row {
        const char* name;
        IconButtonState state;
        int background;
        B border;
        bool blackFrame, second, shift;
    };
    // The rows start from this flat button at rest with a second bitmap, so the bitmap column has
    // a choice to show.
    IconButtonState flat;
    flat.hasSecondBitmap = true;
    // Copies `flat` and applies the row's change to the copy, so a row names only what differs
    // from rest.
    auto with = [&](auto change) { IconButtonState s = flat; change(s); return s; };
    // The second bitmap gives way to the main one when the background is hot, except on a hovered
    // check box that is not checked: there the check decides. The image shifts for a press or an
    // open menu, while a checked check box looks sunken but keeps its image in place.
    const Row rows[] = {
        {"flat rest", flat, kRestBackground, B::None, false, true, false},
        {"flat hover", with([](auto& s) { s.hover = true; }), kHotBackground, B::RaisedFlat, false, false, false},
        {"flat pressed", with([](auto& s) { s.hover = s.selected = true; }), kHotBackground, B::SunkenFlat, false, false,
         true},
        {"flat hover, no border", with([](auto& s) { s.hover = true; s.drawBorder = false; }), kHotBackground, B::None,
         false, false, false},
        {"menu shown", with([](auto& s) { s.menuShowing = true; }), kHotBackground, B::SunkenFlat, false, false, true},
        {"check box checked", with([](auto& s) { s.checkBox = s.checked = true; }), kHotBackground, B::SunkenFlat, false,
         false, false},
        {"check box unchecked, hovered", with([](auto& s) { s.checkBox = true; s.hover = true; }), kHotBackground,
         B::RaisedFlat, false, true, false},
        {"focused, colour 4 unset", with([](auto& s) { s.focused = true; }), kRestBackground, B::None, false, true,
         false},
        {"focused, colour 4 set", with([](auto& s) { s.focused = s.focusColourSet = true; }), kFocusBackground, B::None,
         false, true, false},
        {"3d rest", with([](auto& s) { s.flat = false; }), kRestBackground, B::Raised3d, false, true, false},
        {"3d default", with([](auto& s) { s.flat = false; s.isDefault = true; }), kRestBackground, B::Raised3d, true,
         true, false},
        {"3d pressed", with([](auto& s) { s.flat = false; s.selected = true; }), kHotBackground, B::ShadowFrame, false,
         false, true},
        {"disabled", with([](auto& s) { s.disabled = true; }), kRestBackground, B::None, false, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const IconButtonLook look = ComputeIconButtonLook(row.state);
        EXPECT_EQ(look.background, row.background);
        // The text colour follows the hot background alone, so the focused row with its own
        // background still expects the resting text.
        EXPECT_EQ(look.text, row.background == kHotBackground ? kHotText : kRestText);
        EXPECT_EQ(look.border, row.border);
        EXPECT_EQ(look.blackFrame, row.blackFrame);
        EXPECT_EQ(look.showSecondBitmap, row.second);
        EXPECT_EQ(look.shiftImage, row.shift);
    }
}

TEST(IconButtonLook, WithoutSecondBitmapTheMainOneShows)
{
    IconButtonState s;
    // With a second bitmap the same state shows it, as the row for flat rest above expects.
    EXPECT_FALSE(ComputeIconButtonLook(s).showSecondBitmap);
}

TEST(IconButtonLayout, ImageAndTextAreas)
{
    // A 16 x 16 image centred in 100 x 40 starts at ((100 - 16) / 2, (40 - 16) / 2) = (42, 12),
    // and without text it stays there whatever the alignment. With text, 0 puts it 3 pixels from
    // the left and the text at 3 + 16 + 3 = 22; 1 puts it 3 from the top with the text right below
    // at 19; 2 mirrors 0, the image ending at 97 and the text at 81 - 3 = 78.
    const Box client{0, 0, 100, 40};
    struct Row {
        int align;
        bool text;
        Box image, textArea;
    } rows[] = {
        {0, false, {42, 12, 58, 28}, client},
        {0, true, {3, 12, 19, 28}, {22, 0, 100, 40}},
        {1, false, {42, 12, 58, 28}, client},
        {1, true, {42, 3, 58, 19}, {0, 19, 100, 40}},
        {2, false, {42, 12, 58, 28}, client},
        {2, true, {81, 12, 97, 28}, {0, 0, 78, 40}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.align << " " << row.text);
        const IconButtonLayout layout = LayoutIconButton(client, 16, 16, row.align, row.text);
        EXPECT_EQ(layout.image, row.image);
        EXPECT_EQ(layout.text, row.textArea);
    }
}

TEST(IconButtonType, CheckBoxAndDefaultByTypeValue)
{
    // The type is a number in the low bits, not a set of flags: 0x3 has bit 0 set and is no
    // default button, and 0x10003 counts as 0x3.
    struct Row {
        unsigned style;
        bool checkBox, isDefault;
    } rows[] = {
        {0x0, false, false},   // BS_PUSHBUTTON
        {0x1, false, true},    // BS_DEFPUSHBUTTON
        {0x2, true, false},    // BS_CHECKBOX
        {0x3, true, false},    // BS_AUTOCHECKBOX
        {0x5, true, false},    // BS_3STATE, whose bit 1 is clear
        {0x6, true, false},    // BS_AUTO3STATE
        {0x7, false, false},   // BS_GROUPBOX
        {0xB, false, false},   // BS_OWNERDRAW: not a toggle though bit 1 is set
        {0x10003, true, false},   // higher style bits do not count
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        EXPECT_EQ(IsCheckBoxButtonType(row.style), row.checkBox);
        EXPECT_EQ(IsDefaultButtonType(row.style), row.isDefault);
    }
}

}  // namespace
}  // namespace warpwright
