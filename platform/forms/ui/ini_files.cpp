// INI files over GetPrivateProfileStringA and WritePrivateProfileStringA.
#include "forms/ini_files.h"

#include <windows.h>

#include <cctype>

namespace {

// Reads and writes typed values in an INI file through the Windows profile calls. Everything is
// stored as text: integers and booleans go out through WriteString and come back through
// ReadString and IniTextToInteger. No state is cached between calls.
constexpr DWORD kValueBufferBytes = 2048; // 2047 characters and the terminator

} // namespace

// The whole text must be a number, or Default is returned; a stray space or letter is enough to
// reject it.
int32_t IniTextToInteger(const std::string& Text, int32_t Default)
{
    if (Text.empty())
        return Default;
    int64_t value = 0;
    if (Text.size() > 2 && Text[0] == '0' && (Text[1] == 'x' || Text[1] == 'X')) {
        for (size_t i = 2; i < Text.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(Text[i]);
            // Index 10 would be a ninth hex digit after "0x". Eight digits fill all 32 bits, so
            // "0xFFFFFFFF" gives -1.
            if (!std::isxdigit(c) || i >= 10)
                return Default; // not a number, or more than 32 bits
            value = value * 16 + (std::isdigit(c) ? c - '0' : std::tolower(c) - 'a' + 10);
        }
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    size_t i = 0;
    bool negative = false;
    if (Text[0] == '-' || Text[0] == '+') {
        negative = Text[0] == '-';
        i = 1;
    }
    if (i == Text.size())
        return Default;
    for (; i < Text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Text[i]);
        if (!std::isdigit(c))
            return Default;
        value = value * 10 + (c - '0');
        // Checking at each digit keeps the 64-bit value from overflowing on long input. One past
        // INT32_MAX is let through for "-2147483648"; without the minus sign, the check below
        // rejects it.
        if (value > static_cast<int64_t>(INT32_MAX) + 1)
            return Default;
    }
    value = negative ? -value : value;
    if (value > INT32_MAX)
        return Default;
    return static_cast<int32_t>(value);
}

std::string TIniFile::ReadString(const std::string& Section, const std::string& Ident, const std::string& Default) const
{
    char buffer[kValueBufferBytes];
    DWORD n = GetPrivateProfileStringA(Section.c_str(), Ident.c_str(), Default.c_str(), buffer, kValueBufferBytes,
        FFileName.c_str());
    // The count excludes the terminator, so longer values arrive cut to 2047 characters.
    return std::string(buffer, n);
}

int32_t TIniFile::ReadInteger(const std::string& Section, const std::string& Ident, int32_t Default) const
{
    return IniTextToInteger(ReadString(Section, Ident, ""), Default);
}

bool TIniFile::ReadBool(const std::string& Section, const std::string& Ident, bool Default) const
{
    // Only numbers count: "-1" is true, while the word "True" yields Default.
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteString(const std::string& Section, const std::string& Ident, const std::string& Value)
{
    if (!WritePrivateProfileStringA(Section.c_str(), Ident.c_str(), Value.c_str(), FFileName.c_str()))
        throw EIniFileException("Unable to write to " + FFileName);
}

void TIniFile::WriteInteger(const std::string& Section, const std::string& Ident, int32_t Value)
{
    WriteString(Section, Ident, std::to_string(Value));
}

void TIniFile::WriteBool(const std::string& Section, const std::string& Ident, bool Value)
{
    WriteString(Section, Ident, Value ? "1" : "0");
}
