// Parses rookwell's command line.
#include "rookwell_options.h"

#include <cstring>

namespace rookwell {

namespace {

// A decimal number of at most 9 digits, so that it fits 32 bits.
bool ParseTenths(const char* text, uint32_t& value)
{
    const size_t n = std::strlen(text);
    // Nine digits reach at most 999999999, below the 32-bit limit of 4294967295; ten could pass
    // it.
    if (n == 0 || n > 9)
        return false;
    value = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
        value = value * 10 + static_cast<uint32_t>(text[i] - '0');
    }
    return true;
}

bool Fail(std::string& error, std::string text)
{
    error = std::move(text);
    return false;
}

} // namespace

bool ParseRookwellOptions(int argc, const char* const* argv, RookwellOptions& options, std::string& error)
{
    // A reused `options` would otherwise keep the inputs of an earlier parse and count them
    // against kMaxInputs.
    options = RookwellOptions();
    if (argc < 1 || !argv)
        return Fail(error, "no arguments");
    bool haveOutput = false;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (!arg)
            return Fail(error, "missing argument");
        if (std::strcmp(arg, "-o") == 0) {
            if (haveOutput)
                return Fail(error, "-o given twice");
            // The next argument is taken as the name whatever it looks like, so "-o -l" names a
            // file "-l" and does not loop.
            if (i + 1 >= argc || !argv[i + 1] || !*argv[i + 1])
                return Fail(error, "-o needs a file name");
            options.output = argv[++i];
            haveOutput = true;
        } else if (std::strcmp(arg, "-l") == 0) {
            options.loopForever = true;
        } else if (std::strcmp(arg, "-time") == 0) {
            if (i + 1 >= argc || !argv[i + 1] || !ParseTenths(argv[i + 1], options.timeTenths))
                return Fail(error, "-time needs a number of tenths of a second");
            options.hasTime = true;
            // Steps over the value, which would otherwise be read as an input file.
            ++i;
        } else if (arg[0] == '-' && arg[1] != 0) {
            return Fail(error, std::string("unknown option ") + arg);
        } else {
            // Tested before the push, so 4096 inputs pass and the 4097th is refused.
            if (options.inputs.size() >= static_cast<size_t>(kMaxInputs))
                return Fail(error, "too many input files");
            options.inputs.push_back(arg);
        }
    }
    if (!haveOutput)
        return Fail(error, "no output file (-o)");
    if (options.inputs.empty())
        return Fail(error, "no input files");
    return true;
}

uint16_t FrameDelayCs(uint32_t timeTenths, size_t frameCount)
{
    if (frameCount == 0)
        return 0;
    // The product needs 64 bits: 999999999 tenths give 9999999990. Division rounds down, so 25
    // tenths over 20 frames give 250 / 20 = 12 hundredths and the movie plays 240, not 250.
    const uint64_t delay = uint64_t(timeTenths) * 10 / frameCount;
    return delay > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(delay);
}

} // namespace rookwell
