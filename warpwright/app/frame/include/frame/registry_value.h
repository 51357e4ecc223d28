// Values as the registry hands them back (a type and some bytes), read into
// the program's DWORD and string settings apart from any registry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The registry's value types that the settings read.
constexpr uint32_t kRegSz = 1;
constexpr uint32_t kRegExpandSz = 2;
constexpr uint32_t kRegBinary = 3;
constexpr uint32_t kRegDword = 4;  // little-endian
constexpr uint32_t kRegDwordBigEndian = 5;
constexpr uint32_t kRegMultiSz = 7;

// A DWORD value: only the two DWORD types with at least 4 bytes; a
// big-endian value is turned round. False for anything else.
bool DwordFromRegistryValue(uint32_t type, const uint8_t* data, size_t size, uint32_t* value);

// A string value: only the three string types; the text up to the first
// terminator, or the whole data when it has none. False for other types.
bool StringFromRegistryValue(uint32_t type, const uint8_t* data, size_t size, std::string* text);
