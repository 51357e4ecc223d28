// Texts in the system's code page, read through Windows' own tables. The
// test prefix's code page is 1252.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "utf8names/utf8_names.h"

namespace {

TEST(CodePageTexts, ReadInTheSystemsCodePage)
{
    ASSERT_EQ(GetACP(), 1252u) << "the bytes below are in code page 1252";
    const struct {
        const char* bytes;
        const wchar_t* wide;
        const char* utf8;
    } rows[] = {
        {"", L"", ""},
        {"plain", L"plain", "plain"},
        {"caf\xE9 \xC9t\xE9", L"caf\u00E9 \u00C9t\u00E9", "caf\xC3\xA9 \xC3\x89t\xC3\xA9"},
        {"\x80 5", L"\u20AC 5", "\xE2\x82\xAC 5"},
        // UTF-8 bytes are read as the code page's letters, as the narrow calls would.
        {"\xC3\xA9", L"\u00C3\u00A9", "\xC3\x83\xC2\xA9"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bytes);
        EXPECT_EQ(CodePageToWide(r.bytes), r.wide);
        EXPECT_EQ(CodePageToUtf8(r.bytes), r.utf8);
    }
}

TEST(CodePageTexts, AProgramsTextIsUtf8WhenItReadsAsSuch)
{
    ASSERT_EQ(GetACP(), 1252u) << "the bytes below are in code page 1252";
    const struct {
        const char* text;
        const wchar_t* wide;
    } rows[] = {
        {nullptr, L""},
        {"", L""},
        {"plain", L"plain"},
        {"caf\xC3\xA9 \xE5\x9B\xBE\xE7\x89\x87", L"caf\u00E9 \u56FE\u7247"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
        // Not UTF-8: the code page's letters.
        {"caf\xE9", L"caf\u00E9"},
        {"\xC3(", L"\u00C3("},
        {"\xC0\xAF", L"\u00C0\u00AF"}, // overlong
        {"\xE5\x9B", L"\u00E5\u203A"}, // cut short
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.text ? r.text : "(null)");
        EXPECT_EQ(Utf8OrCodePageToWide(r.text), r.wide);
    }
}

} // namespace
