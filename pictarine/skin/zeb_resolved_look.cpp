// Resolving a control's look and reading its elements.
#include "skin/zeb_resolved_look.h"

#include "skin/zeb_file_theme.h"

// Settles once whether a theme file or a built-in style answers, then serves colours, integers and
// flags from that source. A theme colour of -1 falls back to DeepBlue's entry for the same index;
// integers and flags have no such fallback.
TzebResolvedLook TzebResolvedLook::Resolve(TzebFileTheme* FileTheme, TzebUIStyle UIStyle)
{
    TzebResolvedLook look;
    if (UsingFileTheme(FileTheme, UIStyle, look.Style))
        look.Theme = FileTheme;
    return look;
}

TColor TzebResolvedLook::Color(int Index) const
{
    if (!Theme)
        return GetBuiltInColor(Style, Index);
    const TColor c = Theme->GetColor(Index);
    return c == -1 ? GetBuiltInColor(TzebUIStyle::DeepBlue, Index) : c;
}

int32_t TzebResolvedLook::Int(int Index) const
{
    return Theme ? Theme->GetInt(Index) : GetBuiltInInt(Style, Index);
}

bool TzebResolvedLook::Bool(int Index) const
{
    return Theme ? Theme->GetBool(Index) : GetBuiltInBool(Style, Index);
}
