// The tips, as the dialog shows them word for word.
#include "tips/tip_table.h"

#include "effects/program_random.h"

#include <array>
#include <cstddef>

namespace {

// Tip n stands at index n - 1, so the order here is the numbering. Long tips are adjacent literals
// joined by the compiler, and the comma alone ends a tip: losing one merges two tips and leaves a
// null pointer in the last place, with no compile error. A tip too many does not compile until
// kTipCount is raised.
const std::array<const char*, kTipCount> kTips = {
    "Press F4 to see actual size of an image",
    "Press F5 to view images in viewer only mode",
    "Press F6 to view images in browser only mode",
    "Press F7 to view images in viewer + browser mode",
    "Press F8 to view images in full mode",
    "Check \"send after converting to JPG format\" to convert large images to smaller sized before sending as "
    "email attachment",
    "You can set delayed schedule or hotkey to capture a perfect screen",
    "Adjust calendar color for background and specific days, e.g. working day, weekend and etc on wallpaper setup "
    "windows",
    "Right click on the blank of the browser, drag the mouse and loose it, thus to select a number of files at one "
    "time",
    "An \"i\" on thumbnail indicates the image's containing Exif information",
    "Screen capture result will be automatically saved in folder \"captures\"",
    "Set \"Delay sec\" for screen capture, wait for the time and screen capture will be automatically completed",
    "Set hotkey for screen capture, press the hotkey at any time you want to capture the screen",
    "Check options in contact sheet setup to add file name, size and date on contact sheet and make it a guide for "
    "your images",
    "Change thumbnail or page background color of contact sheet in contact sheet setup",
    "Select an image and choose the effects on Editor window to edit it",
    "Select images, set a photo size, e.g. 5R, and click \"+\" on toolbar, thus to mark their number of copies for "
    "developing in photo studio",
    "Select images, set the photo size having been set, e.g. 5R, and click \"-\" on toolbar, thus to decrease their "
    "number of copies for developing in photo studio",
    "Select images and click \"X\" on toolbar, thus to clear their number of copies for developing in photo studio",
    "Check \"Detailed name for subfolder\" in photo exporting setup window. You will see full name of the folders, "
    "for example, \"5 copies each in 4R\", instead of the simplified \"4R-5\"",
};

} // namespace

// The result points to a string literal: it stays valid for the whole run and must not be freed.
const char* TipText(int32_t Number)
{
    // Tested before the subtraction, as 0 would become -1 and then a huge index in the cast.
    if (Number < 1 || Number > kTipCount)
        return "";
    return kTips[static_cast<std::size_t>(Number - 1)];
}

int32_t NextTip(int32_t Number)
{
    // 19 gives 20, and 20 gives 1. A number outside the table also gives 1, so the result is a
    // valid tip for any input.
    return Number >= kTipCount || Number < 1 ? 1 : Number + 1;
}

int32_t RandomTip()
{
    Randomize();
    // Random(20) yields 0 to 19, and adding 1 makes that 1 to 20.
    return 1 + Random(kTipCount);
}
