// The dropped-files block (clipboard format 15): a 20-byte header (offset of
// the list, drop point, non-client flag, wide flag) and the paths in UTF-16,
// each ended by a zero character, with one more zero character after the
// last. Wide, so that a name outside the system's code page survives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t kDropFilesHeaderBytes = 20;

// The block for Paths (UTF-8), sized 20 + 2 × (the sum of (UTF-16 length + 1)
// + 1) bytes; empty when Paths is.
std::vector<uint8_t> DropFilesBlock(const std::vector<std::string>& Paths);
