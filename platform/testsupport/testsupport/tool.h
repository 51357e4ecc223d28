// Running an oracle tool from a native test and reading what it prints.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

// The shell command's standard output. `ok`, when given, tells whether the
// command could be started and exited with status 0.
inline std::string RunTool(const std::string& command, bool* ok = nullptr)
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

} // namespace testsupport
