// Parsers for the GIF oracle tools' output.
#include "gif_oracle_support.h"

#include <sstream>
#include <stdexcept>

namespace gif_oracle {

namespace {

// The character's position in the digit string is the colour index: '0' is 0, 'a' 10, 'A' 36, '!'
// 62 and '"' 63.
int PixelChar(char c)
{
    static const std::string kDigits = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ!\"";
    const size_t i = kDigits.find(c);
    if (i == std::string::npos)
        throw std::runtime_error(std::string("gifbuild dump: unknown pixel character ") + c);
    return int(i);
}

} // namespace

// Reads line by line and picks the action from the first two words; lines it does not know are
// skipped. A control block precedes its image in the dump, so its values wait in `pending` until
// the "image #" line.
Dump ParseGifbuildDump(const std::string& Text)
{
    Dump d;
    std::istringstream in(Text);
    std::string line;
    DumpFrame pending;
    // Words such as "delay" and "end" count only inside a graphics control block, since other
    // blocks close with "end" too.
    bool inControl = false;
    while (std::getline(in, line)) {
        std::istringstream w(line);
        std::string a, b;
        w >> a >> b;
        if (a == "screen" && b == "width")
            w >> d.Width;
        else if (a == "screen" && b == "height")
            w >> d.Height;
        else if (a == "netscape" && b == "loop")
            d.Loop = std::stoi(line.substr(line.find("loop") + 5));
        else if (a == "graphics" && b == "control")
            inControl = true;
        else if (inControl && a == "end")
            inControl = false;
        else if (inControl && a == "disposal")
            w >> pending.Disposal;
        else if (inControl && a == "delay")
            pending.Delay = std::stoi(b);
        else if (inControl && a == "transparent")
            w >> pending.Transparent;
        else if (a == "image" && b == "#") {
            // The frame takes over the waiting control values. The reset after it keeps them from
            // leaking into a later image that has no control block, which must stay at -1.
            d.Frames.push_back(pending);
            pending = DumpFrame{};
        } else if (a == "image" && b == "left")
            w >> d.Frames.back().Left;
        else if (a == "image" && b == "top")
            w >> d.Frames.back().Top;
        else if (a == "image" && b == "bits") {
            DumpFrame& f = d.Frames.back();
            std::string by, hex;
            // For "image bits 13 by 7 hex" this gives 13, "by", 7 and "hex". Without the last word
            // `hex` stays empty and each pixel is a single character.
            w >> f.Width >> by >> f.Height >> hex;
            for (int y = 0; y < f.Height; ++y) {
                // Pixel rows are taken straight from the input, so their text is never matched
                // against the keywords above.
                std::getline(in, line);
                if (hex == "hex") {
                    // Two digits per pixel: pixel 5 is at characters 10 and 11.
                    for (int x = 0; x < f.Width; ++x)
                        f.Indices.push_back(uint8_t(std::stoi(line.substr(size_t(x) * 2, 2), nullptr, 16)));
                } else {
                    for (int x = 0; x < f.Width; ++x)
                        f.Indices.push_back(uint8_t(PixelChar(line.at(size_t(x)))));
                }
            }
        }
    }
    return d;
}

// Images follow one another without a separator, and each one's magic decides its layout afresh.
// All come out as three channels, so callers can compare red, green and blue whatever the type.
std::vector<testsupport::Pnm> ParsePpmStream(const std::string& Bytes)
{
    std::vector<testsupport::Pnm> images;
    size_t at = 0;
    // Skips white space and comments, then returns the next word. It stops on the white space
    // after the word without consuming it, and gives an empty string at the end of the data.
    auto token = [&] {
        while (at < Bytes.size() && (isspace(uint8_t(Bytes[at])) || Bytes[at] == '#')) {
            if (Bytes[at] == '#')
                while (at < Bytes.size() && Bytes[at] != '\n')
                    ++at;
            else
                ++at;
        }
        const size_t start = at;
        while (at < Bytes.size() && !isspace(uint8_t(Bytes[at])))
            ++at;
        return Bytes.substr(start, at - start);
    };
    while (at < Bytes.size()) {
        const std::string magic = token();
        // Only white space or comments were left after the last image.
        if (magic.empty())
            break;
        if (magic != "P4" && magic != "P5" && magic != "P6")
            throw std::runtime_error("PNM stream: not P4, P5 or P6 but " + magic);
        testsupport::Pnm p;
        p.Width = std::stoi(token());
        p.Height = std::stoi(token());
        // P4 has no maxval field; asking for one would eat into its pixel data.
        const int maxval = magic == "P4" ? 1 : std::stoi(token());
        if (magic != "P4" && maxval != 255)
            throw std::runtime_error("PNM stream: maxval " + std::to_string(maxval));
        // Exactly one byte, because the first pixel bytes may themselves have the value of a space
        // or newline.
        ++at; // one whitespace byte
        p.Channels = 3;
        const size_t pixels = size_t(p.Width) * size_t(p.Height);
        // Bytes per row, despite the name: P4 rows are padded to whole bytes, so a width of 19
        // takes 3.
        const size_t rowBits = (size_t(p.Width) + 7) / 8;
        const size_t n = magic == "P6" ? pixels * 3 : magic == "P5" ? pixels : rowBits * size_t(p.Height);
        // Checked before the pixel loop, which indexes without bounds checks.
        if (at + n > Bytes.size())
            throw std::runtime_error("PNM stream: short image");
        p.Px.resize(pixels * 3);
        for (size_t i = 0; i < pixels; ++i)
            for (int c = 0; c < 3; ++c) {
                // Grey and bitmap values are repeated in all three channels. P4 puts the leftmost
                // pixel in the highest bit: pixel 10 of a row is in byte 1, shifted down by 5.
                uint8_t v;
                if (magic == "P6")
                    v = uint8_t(Bytes[at + i * 3 + size_t(c)]);
                else if (magic == "P5")
                    v = uint8_t(Bytes[at + i]);
                else // P4: a set bit is black
                    v = (uint8_t(Bytes[at + (i / size_t(p.Width)) * rowBits + (i % size_t(p.Width)) / 8]) >>
                         (7 - (i % size_t(p.Width)) % 8)) & 1 ? 0 : 255;
                p.Px[i * 3 + size_t(c)] = v;
            }
        at += n;
        images.push_back(std::move(p));
    }
    return images;
}

std::string Quote(const std::string& Path)
{
    std::string q = "'";
    // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    for (char c : Path)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace gif_oracle
