// File names and texts are UTF-8 throughout the suite's code; the Windows
// side hands them to the wide (UTF-16) API. These are the two conversions and
// the C runtime's file calls that take a UTF-8 name, without <windows.h>; on
// Windows also the readings of texts in the system's code page.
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

#ifdef _WIN32
// A text in the system's code page (what the narrow calls and older files
// hold) in UTF-16 and in UTF-8.
std::wstring CodePageToWide(const std::string& text);
std::string CodePageToUtf8(const std::string& text);
// A text of the program, which is UTF-8 when it reads as such and else in
// the system's code page, in UTF-16; a null text gives an empty one.
std::wstring Utf8OrCodePageToWide(const char* text);
#endif
