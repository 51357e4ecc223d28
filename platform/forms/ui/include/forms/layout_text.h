// The text of a stored layout, parsed into a tree of objects and properties
// with the line each came from. Parsing knows no classes; the reader that
// builds components from the tree decides what names mean.
#pragma once

#include "forms/exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

// A layout that cannot be parsed or built; the text names the layout, the
// line and the offending name.
class ELayoutError : public Exception { using Exception::Exception; };

struct TLayoutProperty;

struct TLayoutItem {
    int Line = 0;
    std::vector<TLayoutProperty> Properties;
};

struct TLayoutValue {
    enum class Kind { Integer, Float, String, Ident, Set, List, Collection };
    Kind Kind = Kind::Integer;
    int64_t Int = 0;
    double Float = 0;
    std::string Str;                    // String text or Ident name
    std::vector<std::string> Items;     // Set members, or List strings
    std::vector<TLayoutItem> Entries;   // Collection items
};

struct TLayoutProperty {
    int Line = 0;
    std::string Name; // may be dotted: "Font.Name"
    TLayoutValue Value;
};

struct TLayoutObject {
    int Line = 0;
    std::string Name;
    std::string ClassName;
    std::vector<TLayoutProperty> Properties;
    std::vector<TLayoutObject> Children;
};

// Syntax, one object:
//   object Name: TClass
//     Prop = 12 | -3 | $FF | 1.5 | 'text' + #13#10 + 'more' | Ident
//          | [a, b] | ('line' 'line') | < item Prop = 1 end item ... end >
//     object Child: TClass ... end
//   end
// Raises ELayoutError "<layout>, line N: ..." on the first fault.
TLayoutObject ParseLayout(const std::string& Text, const std::string& LayoutName);
