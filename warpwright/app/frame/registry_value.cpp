// Reading registry values into settings.
#include "frame/registry_value.h"

#include <cstring>

// Turns the raw bytes of a registry value into a number or a string, after checking that the
// stored type fits. On a type they do not take, both functions return false and leave the output
// untouched.
bool DwordFromRegistryValue(uint32_t type, const uint8_t* data, size_t size, uint32_t* value)
{
    if ((type != kRegDword && type != kRegDwordBigEndian) || data == nullptr || size < 4) {
        return false;
    }
    // The bytes 78 56 34 12 (hex) give 0x12345678 as a plain DWORD and 0x78563412 as a big-endian
    // one.
    if (type == kRegDword) {
        *value = static_cast<uint32_t>(data[0]) | static_cast<uint32_t>(data[1]) << 8 |
                 static_cast<uint32_t>(data[2]) << 16 | static_cast<uint32_t>(data[3]) << 24;
    } else {
        *value = static_cast<uint32_t>(data[3]) | static_cast<uint32_t>(data[2]) << 8 |
                 static_cast<uint32_t>(data[1]) << 16 | static_cast<uint32_t>(data[0]) << 24;
    }
    return true;
}

bool StringFromRegistryValue(uint32_t type, const uint8_t* data, size_t size, std::string* text)
{
    if (type != kRegSz && type != kRegExpandSz && type != kRegMultiSz) {
        return false;
    }
    if (data == nullptr || size == 0) {
        text->clear();
        return true;
    }
    // Stored data need not end with a terminator.
    const void* end = std::memchr(data, 0, size);
    // A multi-string yields just its first entry: "ab", a zero, then "cd" gives length 2.
    const size_t length = end ? static_cast<size_t>(static_cast<const uint8_t*>(end) - data) : size;
    text->assign(reinterpret_cast<const char*>(data), length);
    return true;
}
