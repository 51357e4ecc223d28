// Where a movie's frames lie between the source (0) and the target (100),
// and the names of the files its frames are written to.
#pragma once

#include <string>

// Frame `number` (1 to frames) is rendered at (number - 1) x 100 / (frames - 1),
// integer division: the first at 0, the last at 100. Needs frames >= 2.
inline int MovieFramePosition(int number, int frames)
{
    return (number - 1) * 100 / (frames - 1);
}

// "temp%03d" + extension: a frame kept for rookwell or pellow, in the
// movie's private temporary folder.
std::string TemporaryFrameName(int number, const char* extension);
// folder + "\render%03d" + extension: a frame of an image sequence.
std::string SequenceFramePath(const std::string& folder, int number, const char* extension);
