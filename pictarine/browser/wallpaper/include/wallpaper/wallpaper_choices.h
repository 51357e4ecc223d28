// The wallpaper dialog apart from its window: what "&Ok" hands to the main
// window, and its radio groups as the words of [Wallpaper] in Pictarine.ini.
#pragma once

#include "wallpaper/month_calendar.h"
#include "wallpaper/wallpaper_codes.h"

#include "forms/colors.h"

#include <cstdint>

// The six colour panels of the dialog.
struct TWallpaperPanelColors {
    TColor Normal = clBlack;        // "Working day color"
    TColor Holiday = clBlack;       // "Weekend color"
    TColor SelectDay = clBlack;     // "Today color"
    TColor DayBack = clBlack;       // "Date background color"
    TColor TitleBack = clBlack;     // "Title background color"
    TColor SelectDayBack = clBlack; // "Today background color"
};

// The main window's ApplyWallpaper arguments.
struct TWallpaperRequest {
    int32_t Mode = 0;
    bool WithCalendar = false;
    int32_t Position = 0;
    int32_t Size = 0;
    TCalendarColors Colors;
    int32_t TitleLevel = 0;
    int32_t DayLevel = 0;
};

// What "&Ok" asks for: the codes of the buttons, the "Calendar" box, the
// panels' colours in the painter's order with the reserved white, and the
// two track bars (title, day) as they stand.
TWallpaperRequest WallpaperRequest(const TWallpaperButtons& Buttons, bool WithCalendar,
                                   const TWallpaperPanelColors& Panels, int32_t TitleLevel, int32_t DayLevel);

// The radio groups as the index of their word in the settings table
// ([Wallpaper] Mode: Tiled, Centered, FitDesktop; CalendarPos: Center,
// Leftup, Leftdown, Rightup, Rightdown; CalendarSize: Big, Normal, Small).
// A mode other than Tiled or Centered is FitDesktop; a position or size
// group with no button checked is -1, which writes nothing.
int32_t ModeWord(const TWallpaperButtons& Buttons);
int32_t CalendarPosWord(const TWallpaperButtons& Buttons);
int32_t CalendarSizeWord(const TWallpaperButtons& Buttons);

// Checks the button of a word's index and clears the others of its group
// only; an index outside the group's words leaves the group as it is.
void ChooseModeWord(TWallpaperButtons& Buttons, int32_t Word);
void ChooseCalendarPosWord(TWallpaperButtons& Buttons, int32_t Word);
void ChooseCalendarSizeWord(TWallpaperButtons& Buttons, int32_t Word);
