// Private: UTF-8 file names to UTF-16 for the C runtime's wide file calls on
// Windows, without the Windows API.
#pragma once

#include <string>

std::wstring Utf8ToWide(const std::string& s);
// UTF-16 back to UTF-8, for names that Windows hands back; an unpaired
// surrogate gives U+FFFD.
std::string WideToUtf8(const std::wstring& s);
