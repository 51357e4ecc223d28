// Texts in the system's code page, read through the system's own tables.
#include "utf8names/utf8_names.h"

#include <windows.h>

namespace {

// The text in code page `codePage` as UTF-16; empty when it does not read
// (with `flags` MB_ERR_INVALID_CHARS: when it is not well formed).
std::wstring ToWide(UINT codePage, DWORD flags, const std::string& text)
{
    if (text.empty())
        return std::wstring();
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(codePage, flags, text.data(), size, nullptr, 0);
    if (n <= 0)
        return std::wstring();
    std::wstring wide(static_cast<size_t>(n), L'\0');
    ::MultiByteToWideChar(codePage, flags, text.data(), size, &wide[0], n);
    return wide;
}

} // namespace

std::wstring CodePageToWide(const std::string& text)
{
    return ToWide(CP_ACP, 0, text);
}

std::string CodePageToUtf8(const std::string& text)
{
    return WideToUtf8(CodePageToWide(text));
}

std::wstring Utf8OrCodePageToWide(const char* text)
{
    if (text == nullptr || *text == '\0')
        return std::wstring();
    const std::string bytes(text);
    const std::wstring utf8 = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, bytes);
    return utf8.empty() ? CodePageToWide(bytes) : utf8;
}
