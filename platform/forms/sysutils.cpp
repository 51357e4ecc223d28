// File-name and text helpers.
#include "forms/sysutils.h"

#include <sys/stat.h>

#ifdef _WIN32
#include "wide_names.h"
#endif

namespace {

bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

size_t NameStart(const std::string& name)
{
    size_t i = name.size();
    while (i > 0 && !IsSeparator(name[i - 1]))
        --i;
    return i;
}

size_t ExtensionStart(const std::string& name)
{
    const size_t start = NameStart(name);
    const size_t dot = name.find_last_of('.');
    return dot == std::string::npos || dot < start ? name.size() : dot;
}

} // namespace

bool FileExists(const std::string& FileName)
{
#ifdef _WIN32
    struct _stat64 st;
    if (_wstat64(Utf8ToWide(FileName).c_str(), &st) != 0)
        return false;
    return (st.st_mode & _S_IFDIR) == 0;
#else
    struct stat st;
    return stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

std::string ExtractFileExt(const std::string& FileName)
{
    return FileName.substr(ExtensionStart(FileName));
}

std::string ExtractFileName(const std::string& FileName)
{
    return FileName.substr(NameStart(FileName));
}

std::string ExtractFilePath(const std::string& FileName)
{
    return FileName.substr(0, NameStart(FileName));
}

std::string ChangeFileExt(const std::string& FileName, const std::string& Extension)
{
    return FileName.substr(0, ExtensionStart(FileName)) + Extension;
}

std::string UpperCase(const std::string& S)
{
    std::string r = S;
    for (char& c : r)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return r;
}

std::string LowerCase(const std::string& S)
{
    std::string r = S;
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

bool SameText(const std::string& A, const std::string& B)
{
    return A.size() == B.size() && UpperCase(A) == UpperCase(B);
}

std::string IntToStr(int64_t Value)
{
    return std::to_string(Value);
}

TDosDateTime DecodeDosDateTime(uint32_t Packed)
{
    TDosDateTime t;
    const uint32_t date = Packed >> 16, time = Packed & 0xFFFF;
    t.Year = 1980 + static_cast<int>(date >> 9);
    t.Month = static_cast<int>((date >> 5) & 0x0F);
    t.Day = static_cast<int>(date & 0x1F);
    t.Hour = static_cast<int>(time >> 11);
    t.Minute = static_cast<int>((time >> 5) & 0x3F);
    t.Second = static_cast<int>(time & 0x1F) * 2;
    return t;
}
