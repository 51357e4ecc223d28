// Where a save lands and how a finished file takes the place of the old one:
// links are followed to the file they name, which is replaced the way the
// platform keeps its attributes; devices and pipes are written in place.
// Narrow names are UTF-8 (on Windows they are handed on in their wide form).
#pragma once

#include <string>

template <class Char>
struct SaveTarget {
    std::basic_string<Char> path; // the file the name leads to, links followed
    bool inPlace;                 // not a regular file: written directly, never replaced
};

SaveTarget<char> ResolveSaveTarget(const char* path);
// Puts the finished file `temp` in the place of `target`, which keeps its
// attributes (permissions, owner; on Windows its attributes and security).
bool ReplaceWithFinished(const char* temp, const char* target);
#ifdef _WIN32
SaveTarget<wchar_t> ResolveSaveTarget(const wchar_t* path);
bool ReplaceWithFinished(const wchar_t* temp, const wchar_t* target);
#endif
