// Running the oracle tools from a native test.
#pragma once

#include <string>

namespace testsupport {

// The shell command's standard output. `ok`, when given, tells whether the
// command could be started and exited with status 0.
std::string RunTool(const std::string& command, bool* ok = nullptr);

// Whether the shell finds a program of this name.
bool HaveTool(const std::string& name);

} // namespace testsupport
