// Running the oracle tools from a native test.
#include "testsupport/tool.h"

#include <cstdio>

namespace testsupport {

// The pipe is read to its end before pclose, which waits for the command and gives its status, so
// a long output cannot leave the command stuck on a full pipe.
std::string RunTool(const std::string& command, bool* ok)
{
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        if (ok)
            *ok = false;
        return output;
    }
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, got);
    const int status = pclose(pipe);
    if (ok)
        *ok = status == 0;
    return output;
}

bool HaveTool(const std::string& name)
{
    bool found = false;
    // The answer is the exit status alone.
    RunTool("command -v '" + name + "' >/dev/null 2>&1", &found);
    return found;
}

} // namespace testsupport
