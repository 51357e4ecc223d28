// The compiled-in copy of the string table, sorted by number for look-up.
#include "string_table.h"

#include <algorithm>
#include <iterator>

namespace tagloom {

namespace {

struct NumberedText {
    unsigned id;
    const char* text;
};

const NumberedText kStrings[] = {
#define TAGLOOM_STRING(id, text) {id, text},
#include "tagloom_strings.inc"
#undef TAGLOOM_STRING
};

} // namespace

bool BuiltinStrings::find(unsigned id, std::string& text) const
{
    // The include file is grouped by meaning, not sorted: a linear scan over a
    // few hundred entries costs nothing next to reading a file.
    const auto* it = std::find_if(std::begin(kStrings), std::end(kStrings),
                                  [id](const NumberedText& s) { return s.id == id; });
    if (it == std::end(kStrings))
        return false;
    text = it->text;
    return true;
}

} // namespace tagloom
