// UTF-8 to UTF-16 and back, and the C runtime's file calls for UTF-8 names.
#include "utf8names/utf8_names.h"

#include <cstdint>

namespace {

// Conversions pass through single code points: NextCodePoint decodes UTF-8 for both UTF-16
// writers, and AppendUtf8 encodes what WideToUtf8 has joined from surrogate pairs. Malformed input
// never stops a conversion; it becomes kReplacement and reading goes on. The file calls use the
// same decoder on Windows and pass the bytes through unchanged elsewhere.
constexpr uint32_t kReplacement = 0xFFFD;

bool IsSurrogate(uint32_t cp) { return cp >= 0xD800 && cp < 0xE000; }

// One code point from s at i; i moves past what was read. Overlong forms,
// surrogates and values above U+10FFFF are malformed: one byte is taken and
// U+FFFD given.
uint32_t NextCodePoint(const std::string& s, size_t& i)
{
    const unsigned char lead = static_cast<unsigned char>(s[i]);
    size_t length = 0;
    // The smallest value that needs this length; anything below it is an overlong form.
    uint32_t cp = 0, least = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, cp = lead & 0x1F, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, least = 0x10000;
    }
    // Length 0 means a continuation byte or a lead from 0xF8 up. The size test keeps the loop
    // below inside the string.
    if (length == 0 || i + length > s.size()) {
        ++i;
        return kReplacement;
    }
    for (size_t k = 1; k < length; ++k) {
        const unsigned char c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) {
            // Skipping just the lead lets the offending byte be read afresh: C3 28 gives U+FFFD,
            // then "(".
            ++i;
            return kReplacement;
        }
        // E5 9B BE builds up as 0x5, 0x15B, 0x56FE.
        cp = (cp << 6) | (c & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || IsSurrogate(cp)) {
        ++i;
        return kReplacement;
    }
    i += length;
    return cp;
}

// Expects a valid code point; WideToUtf8 replaces others beforehand. U+20AC takes the three-byte
// branch and gives E2 82 AC.
void AppendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

} // namespace

std::wstring Utf8ToWide(const std::string& s)
{
    std::wstring out;
    // Enough for any input, since no sequence yields more units than it has bytes.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp = NextCodePoint(s, i);
        // Where wchar_t has 16 bits, U+1F4F7 leaves 0xF4F7 after the subtraction and becomes D83D
        // DCF7.
        if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(const std::string& s)
{
    std::u16string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        uint32_t cp = NextCodePoint(s, i);
        // Splits whatever the size of wchar_t, unlike Utf8ToWide.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string WideToUtf8(const std::wstring& s)
{
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(s[i]);
        // A high surrogate is joined only with a low one right after it; otherwise it stays as it
        // is and is replaced below.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size()) {
            const uint32_t low = static_cast<uint32_t>(s[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        if (IsSurrogate(cp) || cp > 0x10FFFF)
            cp = kReplacement;
        AppendUtf8(out, cp);
    }
    return out;
}

std::string WideToUtf8(const wchar_t* s)
{
    // The null test must come first, as a wstring cannot be built from a null pointer.
    return s ? WideToUtf8(std::wstring(s)) : std::string();
}

std::FILE* OpenUtf8File(const std::string& path, const char* mode)
{
#ifdef _WIN32
    const std::string m = mode ? mode : "";
    // Widening the mode character by character is enough for its ASCII letters; the path needs
    // real decoding.
    return _wfopen(Utf8ToWide(path).c_str(), std::wstring(m.begin(), m.end()).c_str());
#else
    return std::fopen(path.c_str(), mode);
#endif
}

bool RemoveUtf8File(const std::string& path)
{
#ifdef _WIN32
    return _wremove(Utf8ToWide(path).c_str()) == 0;
#else
    return std::remove(path.c_str()) == 0;
#endif
}
