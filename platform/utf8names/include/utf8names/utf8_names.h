// File names and texts are UTF-8 throughout the suite's code; the Windows
// side hands them to the wide (UTF-16) API. These are the two conversions and
// the C runtime's file calls that take a UTF-8 name, without <windows.h>.
#pragma once

#include <cstdio>
#include <string>

// UTF-8 to UTF-16. A malformed sequence gives U+FFFD, which no file name
// matches.
std::wstring Utf8ToWide(const std::string& s);
// UTF-16 back to UTF-8, for names that Windows hands back; an unpaired
// surrogate gives U+FFFD.
std::string WideToUtf8(const std::wstring& s);
std::string WideToUtf8(const wchar_t* s);
// UTF-8 to UTF-16 code units on every platform, for data blocks that hold
// UTF-16 whatever the size of wchar_t.
std::u16string Utf8ToUtf16(const std::string& s);

// fopen and remove for a UTF-8 name: the wide calls on Windows, where the
// narrow ones would read the name in the system's code page.
std::FILE* OpenUtf8File(const std::string& path, const char* mode);
bool RemoveUtf8File(const std::string& path);
