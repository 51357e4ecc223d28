// Tells local paths, "file:" URLs and internet URLs apart, as ReadImage takes them.
#pragma once

#include <string>

namespace tagloom {

enum class SourceKind { TooShort, Internet, LocalFile };

struct SourcePath {
    SourceKind kind;
    std::string path; // the URL, or the local path with a "file:" URL turned into one
};

SourcePath ClassifySourcePath(const std::string& ansiPath);

} // namespace tagloom
