// Reading the look properties of the skinned controls.
#include "skin/zeb_look.h"

// Consumes one named layout property per call and reports whether the name was known. The fixed
// names are tried first, then the caller's colour, number and flag lists in that order, so a name
// in two lists takes the first list's type. A false result leaves the property to the caller.
bool TzebLook::Read(const std::string& Name, const TLayoutValue& V, TLayoutReader& R,
                    std::initializer_list<const char*> Colours, std::initializer_list<const char*> Numbers,
                    std::initializer_list<const char*> Flags)
{
    if (Name == "UIStyle") {
        UIStyle = static_cast<TzebUIStyle>(
            R.Enum(V, {"FromThemeFile", "MacOS", "WinXP", "DeepBlue", "Protein", "BlueGlass"}));
        return true;
    }
    if (Name == "FileTheme") {
        FileTheme = V.Str;
        return true;
    }
    for (const char* c : Colours)
        if (Name == c) {
            Values[Name] = R.Color(V);
            return true;
        }
    for (const char* n : Numbers)
        if (Name == n) {
            Values[Name] = R.Integer(V);
            return true;
        }
    for (const char* f : Flags)
        if (Name == f) {
            Values[Name] = R.Boolean(V);
            return true;
        }
    return false;
}
