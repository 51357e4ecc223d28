// Caption and status texts: bits per pixel, colour counts, file sizes and
// texts cut to a width.
#include "imageio/image_texts.h"

uint8_t PixelFormatBits(const TBitmap& Bitmap)
{
    switch (Bitmap.PixelFormat()) {
    case pfDevice: return 24;
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit: return 15;
    case pf16bit: return 16;
    case pf24bit: return 24;
    case pf32bit: return 32;
    case pfCustom: return 16;
    }
    return 24;
}

uint8_t IconBitsPerPixel(const std::vector<uint8_t>& IconFile)
{
    // ICONDIR (6 bytes), then the first ICONDIRENTRY: width, height, colour count.
    constexpr size_t kFirstColorCount = 8;
    if (IconFile.size() <= kFirstColorCount)
        return 8;
    switch (IconFile[kFirstColorCount]) {
    case 2: return 1;
    case 16: return 4;
    default: return 8;
    }
}

std::string ColorCountText(uint8_t Bits)
{
    if (Bits > 8)
        return std::to_string(Bits) + "b";
    if (Bits == 0)
        return "2";
    return std::to_string(1u << Bits);
}

std::string FileSizeText(int64_t Size)
{
    constexpr int64_t kKB = 1024;
    constexpr int64_t kMB = 1048576;
    // Tenths, truncated; the product cannot overflow below 2^59 bytes.
    uint64_t value;
    const char* unit;
    const uint64_t size = Size < 0 ? 0 : static_cast<uint64_t>(Size);
    if (Size > kMB) {
        value = size / kMB * 10 + size % kMB * 10 / kMB;
        unit = " MB";
    } else if (Size > kKB) {
        value = size * 10 / kKB;
        unit = " KB";
    } else {
        value = size * 10;
        unit = " Bytes";
    }
    const uint64_t whole = value / 10;
    const uint64_t tenth = value % 10;
    std::string digits = std::to_string(whole);
    std::string text;
    const size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    text = digits.substr(0, lead);
    for (size_t i = lead; i < digits.size(); i += 3)
        text += "," + digits.substr(i, 3);
    if (tenth != 0)
        text += "." + std::to_string(tenth);
    return text + unit;
}

namespace {

// The cut of EllipsisText with characters of CharLength(i) bytes from byte i,
// Wide(len) telling whether such a character may fill the width exactly.
template <class CharLength, class Wide>
std::string Ellipsis(const std::string& Text, int32_t MaxWidth, const TTextWidthFunc& TextWidth, CharLength Length,
                     Wide IsWide)
{
    static const std::string kDots = "...";
    if (TextWidth(Text) <= MaxWidth)
        return Text;
    std::string prefix;
    size_t i = 0;
    while (i < Text.size()) {
        const size_t len = Length(i);
        if (i + len >= Text.size())
            break; // the last character: the whole text did not fit
        const std::string candidate = prefix + Text.substr(i, len);
        // A narrow character must leave room to spare; a wide one may fill
        // the width exactly.
        const int32_t width = TextWidth(candidate + kDots);
        if (IsWide(len) ? width > MaxWidth : width >= MaxWidth)
            break;
        prefix = candidate;
        i += len;
    }
    return prefix + kDots;
}

} // namespace

std::string EllipsisText(const std::string& Text, int32_t MaxWidth, const TTextWidthFunc& TextWidth,
                         const TLeadByteFunc& IsLeadByte)
{
    // A lead byte and its trail byte make one character; a lead byte at the
    // very end stands alone.
    return Ellipsis(
        Text, MaxWidth, TextWidth,
        [&](size_t i) -> size_t { return (IsLeadByte(static_cast<uint8_t>(Text[i])) && i + 1 < Text.size()) ? 2 : 1; },
        [](size_t len) { return len == 2; });
}

std::string EllipsisTextUtf8(const std::string& Text, int32_t MaxWidth, const TTextWidthFunc& TextWidth)
{
    // A lead byte with the continuation bytes it announces and has; any
    // other byte stands alone.
    const auto length = [&Text](size_t i) -> size_t {
        const auto lead = static_cast<uint8_t>(Text[i]);
        const size_t wanted = lead >= 0xF0 && lead <= 0xF7 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        size_t len = 1;
        while (len < wanted && i + len < Text.size() && (static_cast<uint8_t>(Text[i + len]) & 0xC0) == 0x80)
            ++len;
        return len;
    };
    return Ellipsis(Text, MaxWidth, TextWidth, length, [](size_t len) { return len >= 3; });
}
