// Reading `reg query`'s listing of a key.
#include "testsupport/registry_query_win.h"

#include "testsupport/tool.h"

#include <sstream>
#include <stdexcept>

namespace testsupport {

// Throws with the tool's output when the query fails. Only lines holding the REG_SZ marker count,
// so the key's own line and other value types drop out.
std::map<std::string, std::string> RegistryStrings(const std::string& Key)
{
    bool ok = false;
    const std::string out = RunTool("reg query \"" + Key + "\"", &ok);
    if (!ok)
        throw std::runtime_error("reg query " + Key + " failed: " + out);
    // Lines such as "    Wallpaper    REG_SZ    C:\walls\a b.bmp".
    const std::string kind = "    REG_SZ";
    std::map<std::string, std::string> values;
    std::istringstream lines(out);
    std::string line;
    while (std::getline(lines, line)) {
        // The tool ends lines with CR LF and getline removes only the LF.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const size_t at = line.find(kind);
        const size_t name = line.find_first_not_of(' ');
        // In the sample line the name starts at 4 and the marker at 13, giving nine characters,
        // "Wallpaper". A name may contain spaces; a line with nothing before the marker is
        // skipped.
        if (at == std::string::npos || name >= at)
            continue;
        const size_t data = line.find_first_not_of(' ', at + kind.size());
        // No text after the marker means an empty string value, which is kept in the map.
        values[line.substr(name, at - name)] = data == std::string::npos ? "" : line.substr(data);
    }
    return values;
}

} // namespace testsupport
