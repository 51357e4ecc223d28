// The wallpaper dialog's request and its words.
#include "wallpaper/wallpaper_choices.h"

namespace {

// Gathers the dialog's state into one request and converts each radio group to and from its word
// number. A word number is a place in the group's list, so the order of tests in a Word function
// and the order of pointers in its Choose counterpart must stay the same.
constexpr TColor kReservedColor = 0xFFFFFF;

// Checks the Word-th of a group's buttons and clears the rest.
template <size_t N>
void Choose(bool* const (&Group)[N], int32_t Word)
{
    // An unknown word, such as the -1 of an empty group, leaves the buttons as they were instead
    // of clearing them.
    if (Word < 0 || static_cast<size_t>(Word) >= N)
        return;
    for (size_t i = 0; i < N; ++i)
        *Group[i] = static_cast<size_t>(Word) == i;
}

} // namespace

TWallpaperRequest WallpaperRequest(const TWallpaperButtons& Buttons, bool WithCalendar,
                                   const TWallpaperPanelColors& Panels, int32_t TitleLevel, int32_t DayLevel)
{
    const TWallpaperCodes codes = WallpaperCodes(Buttons);
    TWallpaperRequest r;
    r.Mode = codes.Mode;
    r.WithCalendar = WithCalendar;
    r.Position = codes.Position;
    r.Size = codes.Size;
    r.Colors.Weekday = Panels.Normal;
    r.Colors.Weekend = Panels.Holiday;
    r.Colors.Reserved = kReservedColor;
    r.Colors.Today = Panels.SelectDay;
    r.Colors.TodayBack = Panels.SelectDayBack;
    r.Colors.DayBack = Panels.DayBack;
    r.Colors.TitleBack = Panels.TitleBack;
    r.TitleLevel = TitleLevel;
    r.DayLevel = DayLevel;
    return r;
}

int32_t ModeWord(const TWallpaperButtons& B)
{
    return B.Tiled ? 0 : B.Centered ? 1 : 2;
}

int32_t CalendarPosWord(const TWallpaperButtons& B)
{
    // This order is not that of WallpaperCodes: RightUp is word 3 here but is tested second there.
    return B.Center ? 0 : B.LeftUp ? 1 : B.LeftDown ? 2 : B.RightUp ? 3 : B.RightDown ? 4 : -1;
}

int32_t CalendarSizeWord(const TWallpaperButtons& B)
{
    return B.Big ? 0 : B.Normal ? 1 : B.Small ? 2 : -1;
}

void ChooseModeWord(TWallpaperButtons& B, int32_t Word)
{
    bool* const group[] = {&B.Tiled, &B.Centered, &B.FitDesktop};
    Choose(group, Word);
}

void ChooseCalendarPosWord(TWallpaperButtons& B, int32_t Word)
{
    // The place in this array is the word number, so word 3 checks RightUp.
    bool* const group[] = {&B.Center, &B.LeftUp, &B.LeftDown, &B.RightUp, &B.RightDown};
    Choose(group, Word);
}

void ChooseCalendarSizeWord(TWallpaperButtons& B, int32_t Word)
{
    bool* const group[] = {&B.Big, &B.Normal, &B.Small};
    Choose(group, Word);
}
