// Test helpers for the JPEG class.
#include "jpeg_test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace jpeg_test {

std::string OracleDir()
{
    return JPEG_ORACLE_DIR;
}

std::string OracleFile(const std::string& Name)
{
    return OracleDir() + "/" + Name;
}

std::vector<uint8_t> ReadFileBytes(const std::string& Path)
{
    std::ifstream in(Path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot open " + Path);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Pnm ReadPnm(const std::string& Path)
{
    const std::vector<uint8_t> bytes = ReadFileBytes(Path);
    size_t pos = 0;
    auto token = [&]() {
        while (pos < bytes.size() && std::isspace(bytes[pos]))
            ++pos;
        std::string t;
        while (pos < bytes.size() && !std::isspace(bytes[pos]))
            t += static_cast<char>(bytes[pos++]);
        return t;
    };
    const std::string magic = token();
    Pnm p;
    p.Channels = magic == "P5" ? 1 : magic == "P6" ? 3 : 0;
    if (!p.Channels)
        throw std::runtime_error("not a binary PNM: " + Path);
    p.Width = std::stoi(token());
    p.Height = std::stoi(token());
    if (std::stoi(token()) != 255)
        throw std::runtime_error("maxval is not 255: " + Path);
    ++pos; // the one white-space byte before the samples
    const size_t n = size_t(p.Width) * p.Height * p.Channels;
    if (bytes.size() < pos + n)
        throw std::runtime_error("short PNM: " + Path);
    p.Px.assign(bytes.begin() + static_cast<long>(pos), bytes.begin() + static_cast<long>(pos + n));
    return p;
}

void BitmapRGB(const TBitmap& Bmp, int32_t x, int32_t y, uint8_t Rgb[3])
{
    const auto* row = static_cast<const uint8_t*>(Bmp.ScanLine(y));
    if (Bmp.PixelFormat() == pf8bit) {
        const RGBQUAD c = Bmp.ColorTable().at(row[x]);
        Rgb[0] = c.rgbRed;
        Rgb[1] = c.rgbGreen;
        Rgb[2] = c.rgbBlue;
        return;
    }
    Rgb[0] = row[3 * x + 2];
    Rgb[1] = row[3 * x + 1];
    Rgb[2] = row[3 * x + 0];
}

int64_t CountDifferences(const TBitmap& Bmp, const Pnm& Expected)
{
    if (Bmp.Width() != Expected.Width || Bmp.Height() != Expected.Height)
        return -1;
    int64_t diffs = 0;
    for (int32_t y = 0; y < Expected.Height; ++y)
        for (int32_t x = 0; x < Expected.Width; ++x) {
            uint8_t rgb[3];
            BitmapRGB(Bmp, x, y, rgb);
            for (int c = 0; c < 3; ++c)
                if (rgb[c] != Expected.At(x, y, Expected.Channels == 1 ? 0 : c)) {
                    ++diffs;
                    break;
                }
        }
    return diffs;
}

} // namespace jpeg_test
