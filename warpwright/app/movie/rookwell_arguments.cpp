// Builds rookwell's argument vector.
#include "rookwell_arguments.h"

// Builds the argument vector in a fixed order, with the play time worked out from the frame count
// and the frame paths appended last in the order given.
int RookwellTimeTenths(int frames, int fps)
{
    // A rate of 0 or less gives 0 instead of a division by zero.
    return fps > 0 ? frames * 10 / fps : 0;
}

std::vector<std::string> RookwellArguments(const std::string& movie, int fps,
                                           const std::vector<std::string>& framePaths)
{
    const int frames = static_cast<int>(framePaths.size());
    std::vector<std::string> args{"rookwell", "-o", movie, "-l", "-time",
                                  std::to_string(RookwellTimeTenths(frames, fps))};
    args.insert(args.end(), framePaths.begin(), framePaths.end());
    return args;
}
