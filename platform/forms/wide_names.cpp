// UTF-8 to UTF-16 and back for wide file names.
#include "wide_names.h"

#include <cstdint>

// UTF-8 to UTF-16 without the Windows API, so this file stays portable.
// Malformed sequences give U+FFFD, which no file name matches.
std::wstring Utf8ToWide(const std::string& s)
{
    std::wstring out;
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0xFFFD;
        // These defaults stand for a byte that cannot start a sequence: it gives U+FFFD and the
        // loop moves on by one byte.
        size_t len = 1;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            // The text ends inside the sequence: the lead byte alone becomes U+FFFD and the bytes
            // left are looked at one by one.
            if (i + len > s.size()) {
                len = 1;
            } else {
                // Keeps the lead byte's payload: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3
                // and 4. E2 82 AC starts as 2, becomes 0x82 and ends as U+20AC.
                cp = c & (0x7F >> len);
                for (size_t k = 1; k < len; ++k) {
                    const unsigned char cc = static_cast<unsigned char>(s[i + k]);
                    if ((cc & 0xC0) != 0x80) {
                        cp = 0xFFFD;
                        // Step past the lead byte only, so that the byte that broke the sequence
                        // is decoded itself: C3 41 gives U+FFFD and then "A".
                        len = 1;
                        break;
                    }
                    cp = (cp << 6) | (cc & 0x3F);
                }
            }
        }
        if (cp >= 0x10000) {
            // Split into two halves of ten bits: U+1F600 leaves 0xF600, which gives D83D and DE00.
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<wchar_t>(cp));
        }
        i += len;
    }
    return out;
}

std::string WideToUtf8(const std::wstring& s)
{
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(s[i]);
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < s.size()) {
            const uint32_t low = static_cast<uint32_t>(s[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // The reverse of the split above: D83D DE00 gives 0xF400 + 0x200 + 0x10000, which
                // is U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                // The low half is used up here, so the loop must not meet it again.
                ++i;
            }
        }
        // Pairs are already joined, so a surrogate still here stands alone. A value above 0x10FFFF
        // can occur only where wchar_t is wider than 16 bits.
        if ((cp >= 0xD800 && cp < 0xE000) || cp > 0x10FFFF)
            cp = 0xFFFD;
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            // U+00E9 becomes C3 A9.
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
    return out;
}
