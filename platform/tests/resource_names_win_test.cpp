// A program made of several resource scripts finds every name in them,
// those holding "_" beside those without it included, whatever order the
// names take in upper- and lowercase.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

BOOL CALLBACK AddName(HMODULE, LPCWSTR, LPWSTR Name, LONG_PTR Names)
{
    if (!IS_INTRESOURCE(Name))
        reinterpret_cast<std::vector<std::wstring>*>(Names)->push_back(Name);
    return TRUE;
}

std::string Narrow(const std::wstring& Text) { return std::string(Text.begin(), Text.end()); }

TEST(ResourceNames, EveryNameOfEveryScriptIsFound)
{
    struct Case {
        const wchar_t* Name;
        const char* Data;
    };
    const Case cases[] = {
        {L"TITLE_LEFT", "left"}, {L"TITLE_RIGHT", "right"}, {L"TITLEBAR", "bar"}, {L"TITLEBTN", "button"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Narrow(c.Name));
        HRSRC found = FindResourceW(nullptr, c.Name, MAKEINTRESOURCEW(10)); // RT_RCDATA
        ASSERT_NE(found, nullptr);
        const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
        EXPECT_EQ(std::string(data, SizeofResource(nullptr, found)), c.Data);
    }
}

// Windows finds a name by a binary search of the directory: every name the
// directory lists must be found by that search.
TEST(ResourceNames, EveryListedNameIsFound)
{
    std::vector<std::wstring> names;
    EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(10), AddName, reinterpret_cast<LONG_PTR>(&names));
    EXPECT_EQ(names.size(), 4u);
    for (const std::wstring& name : names)
        EXPECT_NE(FindResourceW(nullptr, name.c_str(), MAKEINTRESOURCEW(10)), nullptr) << Narrow(name);
}

} // namespace
