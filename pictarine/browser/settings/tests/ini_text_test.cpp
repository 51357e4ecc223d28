// INI text in memory against the private-profile rules it stands in for.
#include "forms/ini_text.h"

#include <gtest/gtest.h>

namespace {

const char* const kFile =
    "; written by hand\r\n"
    "[Self]\r\n"
    "  Width =  700  \r\n"
    "width=1\r\n"
    "Caption='quoted'\r\n"
    "Half=\"open\r\n"
    "Empty=\r\n"
    "NoValue\r\n"
    "\r\n"
    "[self]\r\n"
    "Height=9\r\n"
    "[ Path ]\n"
    "Folders=C:\\a=b\\\n";

TEST(MemIniFile, ReadsAsThePrivateProfileFunctions)
{
    const TMemIniFile ini(kFile);
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Self", "Width", "700"},         // blanks around name and value dropped
        {"SELF", "WIDTH", "700"},         // names without regard to case, the first wins
        {"Self", "Caption", "quoted"},    // enclosing quotes dropped
        {"Self", "Half", "\"open"},       // a quote that encloses nothing stays
        {"Self", "Empty", ""},            // present and empty: not the default
        {"Self", "NoValue", ""},
        {"Self", "Height", "dflt"},       // only the first of two equal sections counts
        {"Path", "Folders", "C:\\a=b\\"}, // the first '=' ends the name; LF alone ends a line
        {"Nowhere", "Width", "dflt"},
        {"Self", "Missing", "dflt"},
        {"", "Width", "dflt"},            // lines before any section are no section
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + "/" + c.key);
        EXPECT_EQ(ini.ReadString(c.section, c.key, "dflt"), c.expected);
    }
}

TEST(MemIniFile, ReadsValuesUpTo2047Characters)
{
    const TMemIniFile ini("[A]\nLong=" + std::string(5000, 'x') + "\n");
    EXPECT_EQ(ini.ReadString("A", "Long", ""), std::string(2047, 'x'));
}

TEST(MemIniFile, WritesInPlaceAppendsKeysToTheirSectionAndSectionsAtTheEnd)
{
    TMemIniFile ini(kFile);
    ini.WriteString("SELF", "WIDTH", "800");  // the first key, its own spelling kept
    ini.WriteString("Self", "Top", "5");      // after the section's last key, before its blank line
    ini.WriteString("Exif", "Col1", "50");    // a new section at the end
    EXPECT_EQ(ini.Text(),
              "; written by hand\r\n"
              "[Self]\r\n"
              "Width=800\r\n"
              "width=1\r\n"
              "Caption='quoted'\r\n"
              "Half=\"open\r\n"
              "Empty=\r\n"
              "NoValue\r\n"
              "Top=5\r\n"
              "\r\n"
              "[self]\r\n"
              "Height=9\r\n"
              "[ Path ]\r\n"
              "Folders=C:\\a=b\\\r\n"
              "[Exif]\r\n"
              "Col1=50\r\n");
}

TEST(MemIniFile, StartsEmpty)
{
    TMemIniFile ini;
    EXPECT_EQ(ini.Text(), "");
    ini.WriteString("Self", "Left", "-1");
    EXPECT_EQ(ini.Text(), "[Self]\r\nLeft=-1\r\n");
    EXPECT_EQ(ini.ReadString("self", "left", ""), "-1");
}

TEST(IniText, IntegerRules)
{
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"12", 12}, {"-7", -7}, {"+7", 7}, {"0x3", 3}, {"0X1f", 31}, {"0x", 99}, {"12a", 99}, {"", 99},
        {"abc", 99}, {"0xg", 99}, {"-", 99}, {"2147483647", 2147483647}, {"2147483648", 99},
        {"-2147483648", INT32_MIN}, {"-2147483649", 99}, {"99999999999999999999", 99}, {"0xFFFFFFFF", -1},
        {"0x100000000", 99}, {"0x0000000001", 99}, {" 5", 99}, {"5 ", 99}, {"1e3", 99}, {"0x-1", 99},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(IniTextToInteger(c.text, 99), c.expected);
    }
}

} // namespace
