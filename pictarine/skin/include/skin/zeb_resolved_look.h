// A control's look once resolved: the loaded theme file it reads, or the
// built-in style. The getters answer every element the way the controls
// draw it.
#pragma once

#include "skin/zeb_style_table.h"

class TzebFileTheme;

struct TzebResolvedLook {
    TzebFileTheme* Theme = nullptr; // not owned; set only while reading from a loaded theme file
    TzebUIStyle Style = TzebUIStyle::DeepBlue; // the built-in style read otherwise

    // UsingFileTheme's rule: the theme file when UIStyle is FromThemeFile
    // and the file is loaded, else the built-in style (DeepBlue for
    // FromThemeFile).
    static TzebResolvedLook Resolve(TzebFileTheme* FileTheme, TzebUIStyle UIStyle);
    bool FromFile() const { return Theme != nullptr; }

    // A colour the theme file lacks reads -1 there; the controls draw
    // DeepBlue's colour of that element instead.
    TColor Color(int Index) const;
    int32_t Int(int Index) const;
    bool Bool(int Index) const;
};
