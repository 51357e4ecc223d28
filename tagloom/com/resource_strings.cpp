// String table look-ups with LoadStringA into a 128-character buffer.
#include "resource_strings.h"

namespace tagloom_com {

bool ResourceStrings::find(unsigned id, std::string& text) const
{
    // String numbers are 16 bits; a larger number would wrap onto another string.
    if (id > 0xFFFF)
        return false;
    auto it = loaded_.find(id);
    if (it == loaded_.end()) {
        char buffer[128];
        const int n = LoadStringA(module_, id, buffer, sizeof buffer);
        std::optional<std::string> loaded;
        if (n > 0)
            loaded.emplace(buffer, static_cast<size_t>(n));
        it = loaded_.emplace(id, std::move(loaded)).first;
    }
    if (!it->second)
        return false; // no such string
    text = *it->second;
    return true;
}

} // namespace tagloom_com
