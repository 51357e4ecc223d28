// Test helpers for the image input.
#include "imageio_test_support.h"

#include "forms/exceptions.h"
#include "testsupport/pnm.h"

#include <algorithm>
#include <cstdlib>
#include <random>
#include <utility>

namespace imageio_test {

// The path is only joined, never checked, so a test can also name a file that does not exist, as
// FailuresGiveFalse does with missing.jpg.
std::string OracleFile(const std::string& Name)
{
    return std::string(IMAGEIO_ORACLE_DIR) + "/" + Name;
}

Bgr ReadPnm(const std::string& Path)
{
    const testsupport::Pnm pnm = testsupport::ReadPnm(Path);
    // Other channel counts throw here, because the copy below knows only one grey channel or three
    // colours.
    if (pnm.Channels != 1 && pnm.Channels != 3)
        throw Exception("unexpected PNM " + Path);
    Bgr img;
    img.Width = pnm.Width;
    img.Height = pnm.Height;
    img.Px.resize(size_t(img.Width) * img.Height * 3);
    // PNM stores red first, so 2 - c turns it round: c = 0 (blue) reads channel 2. Grey reads
    // channel 0 three times.
    for (int32_t y = 0; y < img.Height; ++y)
        for (int32_t x = 0; x < img.Width; ++x)
            for (int c = 0; c < 3; ++c)
                img.At(x, y, c) = pnm.At(x, y, pnm.Channels == 1 ? 0 : 2 - c);
    return img;
}

// Converts a copy, so the caller's bitmap keeps its pixel format.
Bgr FromBitmap(const TBitmap& Bitmap)
{
    TBitmap copy;
    copy.Assign(&Bitmap);
    if (copy.PixelFormat() != pf24bit && !copy.Empty())
        copy.SetPixelFormat(pf24bit);
    Bgr img;
    img.Width = copy.Width();
    img.Height = copy.Height();
    img.Px.resize(size_t(img.Width) * img.Height * 3);
    for (int32_t y = 0; y < img.Height; ++y) {
        // Copied row by row through ScanLine, since bitmap rows may be padded and Px is not: 10
        // pixels take exactly 30 bytes here.
        const auto* row = static_cast<const uint8_t*>(copy.ScanLine(y));
        std::copy(row, row + size_t(img.Width) * 3, img.Px.begin() + ptrdiff_t(size_t(y) * img.Width * 3));
    }
    return img;
}

void ToBitmap(const Bgr& Image, TBitmap& Bitmap)
{
    // Emptied first, so that the format is set with no old pixels to convert.
    Bitmap.SetSize(0, 0);
    Bitmap.SetPixelFormat(pf24bit);
    Bitmap.SetSize(Image.Width, Image.Height);
    for (int32_t y = 0; y < Image.Height; ++y) {
        auto* row = static_cast<uint8_t*>(Bitmap.ScanLine(y));
        std::copy(Image.Px.begin() + ptrdiff_t(size_t(y) * Image.Width * 3),
                  Image.Px.begin() + ptrdiff_t(size_t(y + 1) * Image.Width * 3), row);
    }
}

Bgr RandomImage(int32_t Width, int32_t Height, uint32_t Seed)
{
    // The standard fixes the sequence of mt19937, so a seed gives the same pixels on every
    // platform.
    std::mt19937 rng(Seed);
    Bgr img;
    img.Width = Width;
    img.Height = Height;
    img.Px.resize(size_t(Width) * Height * 3);
    for (auto& v : img.Px)
        v = static_cast<uint8_t>(rng());
    return img;
}

Bgr ReferenceShrink(const Bgr& Source, int Factor)
{
    // A side shorter than Factor is summed over what it has: 1 x 1000 by 8 uses blocks of 1 x 8
    // and gives 1 x 125.
    const int32_t bw = Source.Width < Factor ? Source.Width : Factor;
    const int32_t bh = Source.Height < Factor ? Source.Height : Factor;
    Bgr out;
    out.Width = std::max(Source.Width / Factor, 1);
    out.Height = std::max(Source.Height / Factor, 1);
    out.Px.resize(size_t(out.Width) * out.Height * 3);
    // Columns and rows beyond the last whole block are not read: a width of 481 by 4 gives 120
    // blocks and leaves out column 480.
    for (int32_t y = 0; y < out.Height; ++y)
        for (int32_t x = 0; x < out.Width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int32_t j = 0; j < bh; ++j)
                    for (int32_t i = 0; i < bw; ++i)
                        sum += Source.At(x * Factor + i, y * Factor + j, c);
                out.At(x, y, c) = static_cast<uint8_t>(sum / (bw * bh));
            }
    return out;
}

namespace {

// The shares (destination pixel, weight in 1/1024) of each of S source pixels
// in T destination pixels. The edge after destination pixel c lies at
// (c + 1) x (S / T), the ratio and the product taken in extended precision as
// the decoders take them; the source pixel holding an edge gives the
// truncated part before it to the pixel that ends there and the rest to the
// next. Equal sizes give 1023 to the same pixel and 1 to the next, the way
// the resampler's table does.
std::vector<std::vector<std::pair<int32_t, int64_t>>> Shares(int32_t S, int32_t T)
{
    const long double ratio = static_cast<long double>(S) / T;
    auto edge = [ratio](int32_t c) { return static_cast<long double>(c + 1) * ratio; };
    std::vector<std::vector<std::pair<int32_t, int64_t>>> shares(static_cast<size_t>(S));
    for (int32_t i = 0; i < S; ++i) {
        auto& s = shares[size_t(i)];
        if (S == T) {
            s.push_back({i, 1023});
            if (i + 1 < T)
                s.push_back({i + 1, 1});
            continue;
        }
        // The first edge not before the pixel's left side.
        int32_t c = std::max<int32_t>(static_cast<int32_t>(int64_t(i) * T / S) - 1, 0);
        while (edge(c) < i)
            ++c;
        // With T no larger than S, edges lie at least one pixel apart, so a pixel holds at most
        // one. For S = 5, T = 2 the edges are 2.5 and 5: pixel 2 gives 512 to each side, pixels 3
        // and 4 give 1024 to destination 1. An edge exactly on the left side gives 0 and 1024.
        if (edge(c) < i + 1) {
            const auto before = static_cast<int64_t>((edge(c) - i) * 1024);
            s.push_back({c, before});
            // Rounding can put the last edge just before S; there is no next pixel then, and the
            // rest is dropped.
            if (c + 1 < T)
                s.push_back({c + 1, 1024 - before});
        } else {
            s.push_back({c, 1024});
        }
    }
    return shares;
}

} // namespace

Bgr ReferenceResample(const Bgr& Source, int32_t NewWidth, int32_t NewHeight)
{
    // Both sides must fit for a plain copy. If only one shrinks, an equal other side still goes
    // through the 1023 and 1 shares.
    if (Source.Width <= NewWidth && Source.Height <= NewHeight)
        return Source;
    const auto sx = Shares(Source.Width, NewWidth);
    const auto sy = Shares(Source.Height, NewHeight);
    std::vector<int64_t> acc(size_t(NewWidth) * NewHeight * 3, 0);
    std::vector<int64_t> colTotal(size_t(NewWidth), 0), rowTotal(size_t(NewHeight), 0);
    // The divisors are summed from the shares actually given, as truncation and the dropped rest
    // can make them differ between columns; 5 to 2 gives 2560 for both.
    for (int32_t x = 0; x < Source.Width; ++x)
        for (auto [c, w] : sx[size_t(x)])
            colTotal[size_t(c)] += w;
    for (int32_t y = 0; y < Source.Height; ++y)
        for (auto [r, w] : sy[size_t(y)])
            rowTotal[size_t(r)] += w;
    // One pixel at full weight can add 1024 x 1024 x 255, and nine of those pass a signed 32-bit
    // integer, hence the 64-bit sums.
    for (int32_t y = 0; y < Source.Height; ++y)
        for (auto [r, wy] : sy[size_t(y)])
            for (int32_t x = 0; x < Source.Width; ++x)
                for (auto [c, wx] : sx[size_t(x)])
                    for (int k = 0; k < 3; ++k)
                        acc[(size_t(r) * NewWidth + c) * 3 + k] += wx * wy * Source.At(x, y, k);
    Bgr out;
    out.Width = NewWidth;
    out.Height = NewHeight;
    out.Px.resize(acc.size());
    // The only division comes last. The weights of a pixel add up to colTotal x rowTotal, so an
    // even colour comes out unchanged.
    for (int32_t r = 0; r < NewHeight; ++r)
        for (int32_t c = 0; c < NewWidth; ++c)
            for (int k = 0; k < 3; ++k)
                out.At(c, r, k) = static_cast<uint8_t>(acc[(size_t(r) * NewWidth + c) * 3 + k] /
                                                       (colTotal[size_t(c)] * rowTotal[size_t(r)]));
    return out;
}

Bgr ReferenceSharpen(const Bgr& Source)
{
    // The copy supplies the outer rows and columns, which the loops skip. Neighbours are read from
    // Source, so no result depends on pixels already sharpened.
    Bgr out = Source;
    for (int32_t y = 1; y + 1 < Source.Height; ++y)
        for (int32_t x = 1; x + 1 < Source.Width; ++x)
            for (int k = 0; k < 3; ++k) {
                // An even area keeps its value; 100 among neighbours of 90 gives (800 - 360) / 4 =
                // 110. The result can leave 0..255, so it is clamped before it is narrowed.
                const int v = (8 * Source.At(x, y, k) - Source.At(x, y - 1, k) - Source.At(x, y + 1, k) -
                               Source.At(x - 1, y, k) - Source.At(x + 1, y, k)) /
                              4;
                out.At(x, y, k) = static_cast<uint8_t>(std::clamp(v, 0, 255));
            }
    return out;
}

int MaxDifference(const Bgr& A, const Bgr& B)
{
    // Callers expect 0, so the -1 makes a wrong size fail as well. Two empty pictures of equal
    // size give 0.
    if (A.Width != B.Width || A.Height != B.Height)
        return -1;
    int worst = 0;
    for (size_t i = 0; i < A.Px.size(); ++i)
        worst = std::max(worst, std::abs(int(A.Px[i]) - int(B.Px[i])));
    return worst;
}

} // namespace imageio_test
