// Turns a rendered frame into the AVI stream's DIB and into a GIF frame.
#include "movie_frame_image.h"

#include <cstring>
#include <unordered_map>

#include "octree_palette.h"

namespace {

const int kGifColours = 256;
// All 8 bits of each channel take part, so colours that differ only in
// their lowest bit stay apart.
const int kGifColourBits = 8;

} // namespace

BITMAPINFOHEADER MovieDibHeader(long width, long height)
{
    BITMAPINFOHEADER header;
    std::memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = 0; // BI_RGB
    header.biSizeImage = static_cast<DWORD>((width * 3 + 3) / 4 * 4 * height);
    return header;
}

std::vector<uint8_t> BuildPackedDib(const CRasterImage& image)
{
    if (!image.IsValid())
        return {};
    const long width = static_cast<long>(image.GetWidth());
    const long height = static_cast<long>(image.GetHeight());
    const BITMAPINFOHEADER header = MovieDibHeader(width, height);
    const size_t stride = static_cast<size_t>((width * 3 + 3) / 4 * 4);
    std::vector<uint8_t> dib(sizeof header + header.biSizeImage, 0);
    std::memcpy(dib.data(), &header, sizeof header);
    for (long y = 0; y < height; ++y) {
        // Row y of the DIB is row y from the bottom, as the image counts them.
        uint8_t* row = dib.data() + sizeof header + static_cast<size_t>(y) * stride;
        for (long x = 0; x < width; ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            row[3 * x] = c.rgbBlue;
            row[3 * x + 1] = c.rgbGreen;
            row[3 * x + 2] = c.rgbRed;
        }
    }
    return dib;
}

bool MakeGifFrame(const CRasterImage& frame, CRasterImage& indexed)
{
    const std::vector<uint8_t> dib = BuildPackedDib(frame);
    if (dib.empty())
        return false;
    COctreePalette octree(kGifColours, kGifColourBits);
    if (!octree.AddImage(dib.data(), dib.size()))
        return false;
    RGBQUAD palette[kGifColours];
    std::memset(palette, 0, sizeof palette);
    octree.GetPalette(palette);
    const int count = octree.GetColourCount();

    const long width = static_cast<long>(frame.GetWidth());
    const long height = static_cast<long>(frame.GetHeight());
    if (!indexed.Create(static_cast<DWORD>(width), static_cast<DWORD>(height), 8, RASTER_FORMAT_GIF))
        return false;
    indexed.SetPalette(palette, kGifColours);
    // A pixel's index depends on its colour alone, so each colour is looked up once.
    std::unordered_map<uint32_t, BYTE> memo;
    for (long y = 0; y < height; ++y)
        for (long x = 0; x < width; ++x) {
            const RGBQUAD c = frame.GetPixelColor(x, y);
            const uint32_t key = uint32_t(c.rgbRed) << 16 | uint32_t(c.rgbGreen) << 8 | c.rgbBlue;
            auto found = memo.find(key);
            if (found == memo.end())
                found = memo.emplace(key, static_cast<BYTE>(NearestColour(c.rgbRed, c.rgbGreen, c.rgbBlue, palette,
                                                                          count))).first;
            indexed.SetPixelIndex(x, y, found->second);
        }
    return true;
}
