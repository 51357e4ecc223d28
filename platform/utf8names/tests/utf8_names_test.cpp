// UTF-8 and UTF-16 against the code points the Unicode standard gives, and
// the UTF-8 file calls on names outside ASCII.
#include "utf8names/utf8_names.h"

#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// The UTF-16 (or, where wchar_t holds 32 bits, UTF-32) form of code points.
std::wstring FromCodePoints(const std::vector<uint32_t>& cps)
{
    std::wstring out;
    for (uint32_t cp : cps) {
        if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
            out.push_back(static_cast<wchar_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

struct Case {
    const char* label;
    std::string utf8;
    std::vector<uint32_t> codePoints;
    bool roundTrips; // malformed input comes back as U+FFFD, not as itself
};

const Case kCases[] = {
    {"ascii with a space", "a b.jpg", {'a', ' ', 'b', '.', 'j', 'p', 'g'}, true},
    {"latin-1 e acute", "caf\xC3\xA9", {'c', 'a', 'f', 0xE9}, true},
    {"capital E acute", "\xC3\x89t\xC3\xA9", {0xC9, 't', 0xE9}, true},
    {"chinese", "\xE5\x9B\xBE\xE7\x89\x87", {0x56FE, 0x7247}, true},
    {"outside the basic plane", "\xF0\x9F\x93\xB7", {0x1F4F7}, true},
    {"lone continuation byte", "a\x80z", {'a', 0xFFFD, 'z'}, false},
    {"cut short at the end", "a\xE5\x9B", {'a', 0xFFFD, 0xFFFD}, false},
    {"overlong slash", "\xC0\xAF", {0xFFFD, 0xFFFD}, false},
    {"encoded surrogate", "\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"above U+10FFFF", "\xF4\x90\x80\x80", {0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}, false},
    {"a lead byte that never starts", "\xFF", {0xFFFD}, false},
};

TEST(Utf8Names, ConversionTable)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.label);
        const std::wstring wide = Utf8ToWide(c.utf8);
        EXPECT_EQ(wide, FromCodePoints(c.codePoints));
        if (c.roundTrips) {
            EXPECT_EQ(WideToUtf8(wide), c.utf8);
        }
    }
}

TEST(Utf8Names, UnpairedSurrogateBecomesReplacement)
{
    if (sizeof(wchar_t) != 2)
        GTEST_SKIP() << "wchar_t holds whole code points here";
    const std::wstring lone = {L'a', static_cast<wchar_t>(0xD800), L'b'};
    EXPECT_EQ(WideToUtf8(lone), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(WideToUtf8(static_cast<const wchar_t*>(nullptr)), "");
}

// The file is found under its own name by the wide file-system calls: the
// narrow ones would have made "cafÃ©" of it.
TEST(Utf8Names, FilesByUtf8Names)
{
    testsupport::TempFolder folder("utf8 names");
    const char* const names[] = {"caf\xC3\xA9.txt", "\xC3\x89t\xC3\xA9 2004.txt", "\xE5\x9B\xBE\xE7\x89\x87 1.txt"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path path = folder.Path() / std::filesystem::u8path(name);
        const std::string utf8 = path.u8string();
        std::FILE* f = OpenUtf8File(utf8, "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("x", f);
        std::fclose(f);
        EXPECT_TRUE(testsupport::FileExists(path));
        EXPECT_EQ(testsupport::ReadFile(path), std::vector<uint8_t>{'x'});
        EXPECT_TRUE(RemoveUtf8File(utf8));
        EXPECT_FALSE(testsupport::FileExists(path));
        EXPECT_EQ(OpenUtf8File(utf8, "rb"), nullptr);
    }
}

} // namespace
