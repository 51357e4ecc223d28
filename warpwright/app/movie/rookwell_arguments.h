// The command line Warpwright hands rookwell for an animated GIF.
#pragma once

#include <string>
#include <vector>

// The movie's length in tenths of a second: frames x 10 / fps, integer division.
int RookwellTimeTenths(int frames, int fps);

// {"rookwell", "-o", movie, "-l", "-time", RookwellTimeTenths, frame paths...}.
std::vector<std::string> RookwellArguments(const std::string& movie, int fps,
                                           const std::vector<std::string>& framePaths);
