// The look that every skinned control carries: a built-in style or a theme
// file, and the colours and sizes taken from it. Until the skins draw, the
// controls keep these values without effect, so that the stored layouts name
// what the skins will need.
#pragma once

#include "skin/zeb_style_table.h"

#include "forms/colors.h"
#include "forms/layout_reader.h"

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

struct TzebLook {
    TzebUIStyle UIStyle = TzebUIStyle::DeepBlue;
    std::string FileTheme;               // the theme component's name; none here
    std::map<std::string, int64_t> Values; // the other look properties, by name

    // UIStyle, FileTheme and the named colour, integer and boolean
    // properties; false for any other name.
    bool Read(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader,
              std::initializer_list<const char*> Colours, std::initializer_list<const char*> Numbers = {},
              std::initializer_list<const char*> Flags = {});
};
