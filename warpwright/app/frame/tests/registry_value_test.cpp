// Registry values read into settings: the types, sizes 0 to 3, big-endian
// DWORDs and strings without a terminator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/registry_value.h"

namespace {

// One call of DwordFromRegistryValue and its outcome. `value` counts only when `ok` is true; rows
// that are refused carry 0 there, and the test ignores it.
struct DwordRow {
    const char* label;
    uint32_t type;
    std::vector<uint8_t> data;
    bool ok;
    uint32_t value;
};

TEST(RegistryValue, DwordsOfEveryTypeAndSize)
{
    // The byte-order row would read 0x78563412 if its bytes were taken low byte first. The row of
    // 6 bytes expects 2, so only the first four bytes count, while anything shorter than four is
    // refused.
    const DwordRow rows[] = {
        {"little-endian 1", kRegDword, {1, 0, 0, 0}, true, 1},
        {"big-endian 1", kRegDwordBigEndian, {0, 0, 0, 1}, true, 1},
        {"big-endian order", kRegDwordBigEndian, {0x12, 0x34, 0x56, 0x78}, true, 0x12345678},
        {"longer than 4 bytes", kRegDword, {2, 0, 0, 0, 9, 9}, true, 2},
        {"3 bytes", kRegDword, {1, 0, 0}, false, 0},
        {"2 bytes", kRegDword, {1, 0}, false, 0},
        {"1 byte", kRegDword, {1}, false, 0},
        {"0 bytes", kRegDword, {}, false, 0},
        {"big-endian 3 bytes", kRegDwordBigEndian, {0, 0, 1}, false, 0},
        {"a string", kRegSz, {'1', 0, 0, 0}, false, 0},
        {"binary", kRegBinary, {1, 0, 0, 0}, false, 0},
    };
    for (const DwordRow& row : rows) {
        SCOPED_TRACE(row.label);
        // This start value differs from every expected value in the table, so a write on a refused
        // row shows up.
        uint32_t value = 0xDEADBEEF;
        EXPECT_EQ(DwordFromRegistryValue(row.type, row.data.data(), row.data.size(), &value), row.ok);
        EXPECT_EQ(value, row.ok ? row.value : 0xDEADBEEF) << "a refused value leaves the output alone";
    }
}

struct StringRow {
    const char* label;
    uint32_t type;
    std::string data;
    bool ok;
    std::string text;
};

TEST(RegistryValue, StringsWithAndWithoutTerminator)
{
    // The explicit lengths keep the zero bytes, which a plain literal would lose: "proj.mor" is 8
    // characters and its terminator makes 9.
    const StringRow rows[] = {
        {"terminated", kRegSz, std::string("proj.mor\0", 9), true, "proj.mor"},
        {"no terminator", kRegSz, "proj.mor", true, "proj.mor"},
        {"expandable", kRegExpandSz, std::string("%TEMP%\0", 7), true, "%TEMP%"},
        {"multi: the first", kRegMultiSz, std::string("one\0two\0\0", 9), true, "one"},
        {"empty", kRegSz, "", true, ""},
        {"a DWORD", kRegDword, std::string("\1\0\0\0", 4), false, ""},
    };
    for (const StringRow& row : rows) {
        SCOPED_TRACE(row.label);
        // A non-empty start tells the empty string, which must be stored as "", from a refusal,
        // which must leave the output alone.
        std::string text = "unchanged";
        EXPECT_EQ(StringFromRegistryValue(row.type, reinterpret_cast<const uint8_t*>(row.data.data()), row.data.size(),
                                          &text),
                  row.ok);
        EXPECT_EQ(text, row.ok ? row.text : "unchanged");
    }
}

} // namespace
