// Whole files for tests: read, written and looked for in one call each.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

// The file's bytes; throws std::runtime_error naming the file when it cannot be read.
std::vector<uint8_t> ReadFile(const std::filesystem::path& path);

// Replaces the file with the bytes; throws std::runtime_error naming the file when it cannot be written.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// Whether a regular file (not a folder) is there.
bool FileExists(const std::filesystem::path& path);

} // namespace testsupport
