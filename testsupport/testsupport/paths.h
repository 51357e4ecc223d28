// Paths that reach a test as UTF-8: the folders CMake compiles into a test
// program, and the names the suite's own calls take and give.
#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// The path a UTF-8 string names. On Windows a std::filesystem::path made
// from a narrow string (and so every std::fstream, fopen or ...A call given
// one) reads it in the code page, so a checkout below "Été" or "图" would be
// looked for elsewhere; this goes through the wide form. Its c_str() is what
// the wide calls take.
std::filesystem::path Utf8Path(const std::string& utf8);

} // namespace testsupport
