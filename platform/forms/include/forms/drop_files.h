// The dropped-files block (clipboard format 15): a 20-byte header (offset of
// the list, drop point, non-client flag, wide flag) and the ANSI paths, each
// ended by a zero byte, with one more zero byte after the last.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDropFilesHeaderBytes = 20;

// The block for Paths, sized 20 + the sum of (path length + 2) bytes (the
// spare bytes stay zero); empty when Paths is.
std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& Paths);
