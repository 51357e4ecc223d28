// rookwell's command line: "-o name", "-l" (loop forever), "-time t" (the
// movie's length in tenths of a second) and the input GIF files in order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rookwell {

// More inputs than this are refused: a movie of more frames is no use, and
// the bound keeps a wild argument count from running long.
const int kMaxInputs = 4096;

struct RookwellOptions {
    std::string output;
    bool loopForever = false;
    bool hasTime = false;
    uint32_t timeTenths = 0;
    std::vector<std::string> inputs;
};

// Parses argv[1..argc-1] (argv[0] is the program's name). False with a
// message naming the fault for a missing or repeated "-o", a "-time" that is
// not a decimal number, an unknown option, no input, or too many inputs.
bool ParseRookwellOptions(int argc, const char* const* argv, RookwellOptions& options, std::string& error);

// Each frame's delay in hundredths of a second: the movie's length spread
// evenly over its frames (t tenths = t x 10 hundredths), at most 65535.
uint16_t FrameDelayCs(uint32_t timeTenths, size_t frameCount);

} // namespace rookwell
