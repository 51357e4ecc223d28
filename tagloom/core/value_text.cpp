// Value-text helpers: table look-ups, rationals, versions and zoom ratios.
#include "exif_internal.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstdint>

namespace tagloom {

// Turns raw values into display text: a string from the table, a version, a trimmed quotient or a
// zoom factor, with a plain number where a look-up finds no string. The helpers keep no state;
// LookupText falls back on AppendSigned, and SingleRationalText works through FixedText. Printf
// cuts its result at 255 characters.
std::string Printf(const char* format, ...)
{
    char buffer[256];
    va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    return std::string(buffer, static_cast<size_t>(n) < sizeof buffer ? static_cast<size_t>(n) : sizeof buffer - 1);
}

void AppendUnsigned(std::string& text, uint32_t value)
{
    // 4294967295 has ten digits, so the conversion cannot run out of room.
    char digits[10];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

void AppendSigned(std::string& text, int32_t value)
{
    // The eleventh place is for the sign of -2147483648.
    char digits[11];
    text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
}

std::string FixedText(double value, int decimals)
{
    char buffer[330]; // the widest double in fixed notation with a few decimals
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    return printed.ec == std::errc() ? std::string(buffer, printed.ptr) : Printf("%.*f", decimals, value);
}

std::string LookupText(const StringTable& strings, unsigned base, uint32_t maximum,
                       uint32_t value, uint32_t fallback)
{
    std::string text;
    // String numbers are 16-bit; a sum past that has no string.
    if (value <= maximum && uint64_t{base} + value <= 0xFFFF && strings.find(base + value, text))
        return text;
    // Signed output: a fallback of 0xFFFFFFFF prints as "-1".
    AppendSigned(text, static_cast<int32_t>(fallback));
    return text;
}

std::string LookupText(const StringTable& strings, unsigned base, uint32_t maximum, uint32_t value)
{
    return LookupText(strings, base, maximum, value, value);
}

std::string VersionText(const std::string& text)
{
    if (text.size() < 4)
        return text;
    // The outer digits are dropped: "0210" gives "2.1".
    return std::string(1, text[1]) + "." + text[2];
}

std::string SingleRationalText(uint32_t numerator, uint32_t denominator, bool isSigned)
{
    if (numerator == 0 || denominator == 0)
        return "0";
    // Both parts are read as signed: 0xFFFFFFFF over 2 gives -0.5, where the unsigned form gives
    // 2147483647.5.
    const double quotient = isSigned
        ? static_cast<double>(static_cast<int32_t>(numerator)) / static_cast<int32_t>(denominator)
        : static_cast<double>(numerator) / denominator;
    std::string text = FixedText(quotient, 6); // "%f"
    // The six decimals guarantee a point, so zeros of the whole part stay: "10.000000" ends as
    // "10", "0.500000" as "0.5".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    return text;
}

std::string ZoomText(const StringTable& strings, const std::string& text, const char* unusedText)
{
    if (text.empty() || text == unusedText) {
        std::string notUsed;
        strings.find(186, notUsed);
        return notUsed;
    }
    return text + " X";
}

} // namespace tagloom
