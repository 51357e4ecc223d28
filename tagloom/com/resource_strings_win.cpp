// String table look-ups with LoadStringA into a 128-character buffer.
#include "resource_strings_win.h"

namespace tagloom_com {

bool ResourceStrings::find(unsigned id, std::string& text) const
{
    // String numbers are 16 bits; a larger number would wrap onto another string.
    if (id > 0xFFFF)
        return false;
    char buffer[128];
    const int n = LoadStringA(module_, id, buffer, sizeof buffer);
    if (n <= 0)
        return false; // no such string
    text.assign(buffer, static_cast<size_t>(n));
    return true;
}

} // namespace tagloom_com
