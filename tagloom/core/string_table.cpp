// The compiled-in copy of the string table, sorted by number for look-up.
#include "tagloom/string_table.h"

#include <algorithm>
#include <iterator>
#include <vector>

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
    // The include file is grouped by meaning, not sorted: sorted once here.
    static const std::vector<NumberedText> byId = [] {
        std::vector<NumberedText> table(std::begin(kStrings), std::end(kStrings));
        std::stable_sort(table.begin(), table.end(), [](const NumberedText& a, const NumberedText& b) { return a.id < b.id; });
        return table;
    }();
    const auto it = std::lower_bound(byId.begin(), byId.end(), id,
                                     [](const NumberedText& s, unsigned wanted) { return s.id < wanted; });
    if (it == byId.end() || it->id != id)
        return false;
    text = it->text;
    return true;
}

} // namespace tagloom
