// File-name and text helpers.
#include "forms/sysutils.h"

#include "forms/exceptions.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <sys/stat.h>

#ifdef _WIN32
#include "utf8names/utf8_names.h"
#endif

namespace {

// Splits and rebuilds file names, asks the file system whether a path exists, converts between
// text and numbers, and unpacks DOS timestamps. The four name functions are slices at two offsets:
// NameStart scans back to the last separator, and ExtensionStart accepts a dot only at or after
// that point. The existence checks go to the file system, through wide names on Windows. StrToInt
// and FormatFloat report bad input by throwing EConvertError. The functions share no state.
bool IsSeparator(char c)
{
#ifdef _WIN32
    return c == '\\' || c == '/' || c == ':';
#else
    return c == '/';
#endif
}

// Index just past the last separator: 0 when there is none, the full size when the name ends in
// one.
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
    // A dot in a folder name does not count: in "a.b/c" the dot is at 1 and the name starts at 4,
    // so the result is the size, meaning no extension.
    return dot == std::string::npos || dot < start ? name.size() : dot;
}

} // namespace

bool FileExists(const std::string& FileName)
{
#ifdef _WIN32
    struct _stat64 st;
    if (_wstat64(Utf8ToWide(FileName).c_str(), &st) != 0)
        return false;
    // Whatever exists and is not a directory counts as a file.
    return (st.st_mode & _S_IFDIR) == 0;
#else
    struct stat st;
    return stat(FileName.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
#endif
}

bool DirectoryExists(const std::string& Directory)
{
    // The C runtime's stat refuses a trailing separator on Windows; a drive's
    // root keeps its one.
    std::string name = Directory;
    while (name.size() > 1 && (name.back() == '\\' || name.back() == '/'))
        name.pop_back();
    // "C:\" was stripped to "C:", which on Windows means the current directory of that drive, so
    // the root's backslash goes back on.
    if (name.size() == 2 && name[1] == ':')
        name += '\\';
    if (name.empty())
        return false;
#ifdef _WIN32
    struct _stat64 st;
    return _wstat64(Utf8ToWide(name).c_str(), &st) == 0 && (st.st_mode & _S_IFDIR) != 0;
#else
    struct stat st;
    return stat(name.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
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

// The trailing separator stays, so path plus ExtractFileName gives back the input.
std::string ExtractFilePath(const std::string& FileName)
{
    return FileName.substr(0, NameStart(FileName));
}

// Extension is appended as given and must bring its own dot; an empty one just removes the old
// extension.
std::string ChangeFileExt(const std::string& FileName, const std::string& Extension)
{
    return FileName.substr(0, ExtensionStart(FileName)) + Extension;
}

// Only ASCII letters change; the bytes of multi-byte UTF-8 characters pass through and the length
// stays the same.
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

int32_t StrToInt(const std::string& Text)
{
    const auto invalid = [&Text] { return EConvertError("'" + Text + "' is not a valid integer value"); };
    size_t i = 0;
    while (i < Text.size() && Text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < Text.size() && (Text[i] == '-' || Text[i] == '+'))
        negative = Text[i++] == '-';
    // Empty text, blanks alone or a lone sign end here.
    if (i == Text.size())
        throw invalid();
    int64_t n = 0;
    for (; i < Text.size(); ++i) {
        if (Text[i] < '0' || Text[i] > '9')
            throw invalid();
        n = n * 10 + (Text[i] - '0');
        // One above INT32_MAX is let through for now because "-2147483648" needs it; stopping here
        // also keeps n far from 64-bit overflow.
        if (n > int64_t(INT32_MAX) + 1)
            throw invalid();
    }
    n = negative ? -n : n;
    // Without a minus sign, 2147483648 is still too large.
    if (n > INT32_MAX)
        throw invalid();
    return static_cast<int32_t>(n);
}

std::string FormatFloat(const std::string& Format, double Value)
{
    // The placeholders: the integer part's zeros, the fraction's zeros and
    // the optional fraction digits after them.
    int intZeros = 0, fracZeros = 0, fracHashes = 0;
    bool point = false;
    for (char c : Format) {
        if (c == '.' && !point)
            point = true;
        else if (c == '0' && !point)
            ++intZeros;
        else if (c == '#' && !point)
            continue;
        else if (c == '0' && fracHashes == 0)
            ++fracZeros;
        else if (c == '#' && point)
            ++fracHashes;
        else
            throw EConvertError("Format '" + Format + "' invalid or incompatible with argument");
    }
    if (std::isnan(Value))
        return "NAN";
    if (std::isinf(Value))
        return Value < 0 ? "-INF" : "INF";
    const int decimals = fracZeros + fracHashes;
    // Ties round away from zero, the same with every C library: an exact
    // half is moved up before printing, everything else prints correctly
    // rounded.
    double magnitude = std::fabs(Value);
    const double scale = std::pow(10.0, decimals);
    const double scaled = magnitude * scale;
    // fma gives the rounding error of the product, so only true ties pass: 0.125 with two decimals
    // scales to exactly 12.5 and becomes 0.13, while 2.675 is stored slightly lower and prints
    // 2.67.
    if (std::fma(magnitude, scale, -scaled) == 0 && scaled - std::floor(scaled) == 0.5)
        magnitude = (std::floor(scaled) + 1) / scale;
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, magnitude);
    std::string digits = buf;
    size_t dot = digits.find('.');
    std::string whole = digits.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : digits.substr(dot + 1);
    // Only the optional digits are trimmed: 1.5 in "0.0#" prints as 1.50 and ends as 1.5.
    while (static_cast<int>(fraction.size()) > fracZeros && fraction.back() == '0')
        fraction.pop_back();
    if (whole == "0")
        whole.clear(); // "#" shows no insignificant zero
    while (static_cast<int>(whole.size()) < intZeros)
        whole.insert(whole.begin(), '0');
    // A value that rounds to zero loses its minus sign: -0.001 in "0.00" gives 0.00.
    const bool zero = (whole + fraction).find_first_not_of('0') == std::string::npos;
    std::string r = (Value < 0 && !zero) ? "-" : "";
    r += whole;
    if (!fraction.empty())
        r += "." + fraction;
    if (r.empty() || r == "-")
        r = "0"; // nothing placed a digit: the number still shows
    return r;
}

// Date in the high word, time in the low, seconds in steps of two: 0x502163C5 is 2020-01-01
// 12:30:10. Fields are not range-checked, so a zero date yields month 0 and day 0.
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
