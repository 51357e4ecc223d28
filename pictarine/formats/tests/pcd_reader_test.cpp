// The Photo CD reader against ImageMagick's decode of an image pack it wrote
// (within the difference of the two YCC conversions), and the orientations.
#include "formats/pcd_reader.h"

#include "old_readers_support.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/pnm.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

using namespace old_readers;
using reader_test::BitmapBgr;

namespace {

// ImageMagick converts Photo YCC through its own tables and range, so its
// decode only confirms the size and the picture's broad content; the pixels
// are checked against the documented conversion worked here from the pack's
// bytes in double precision.
std::vector<uint8_t> ReferenceDecode(const std::vector<uint8_t>& Pack, int32_t C, int32_t R, size_t Offset)
{
    std::vector<uint8_t> rgb(size_t(C) * R * 3);
    // Two picture rows are stored together: C luma bytes for each, then C / 2 bytes for each of
    // the two chroma planes. For C = 192 that makes 576 bytes.
    const size_t pair = 3 * size_t(C);
    for (int32_t y = 0; y < R; ++y) {
        const size_t p = Offset + size_t(y / 2) * pair;
        // The next pair supplies the chroma below an odd row. The last pair has none after it and
        // uses itself: with R = 128, row 127 gives min(64, 63) = 63.
        const size_t n = Offset + size_t(std::min(y / 2 + 1, R / 2 - 1)) * pair;
        for (int32_t x = 0; x < C; ++x) {
            auto chroma = [&](size_t Plane) {
                // Chroma sample i of the pair at Base, found behind its two luma rows. The index
                // is held at the last sample, so at C = 192 column 191 averages sample 95 with
                // itself.
                auto s = [&](size_t Base, int32_t i) { return int(Pack[Base + 2 * C + Plane * (C / 2) + std::min(i, C / 2 - 1)]); };
                const int h = x / 2;
                // Chroma has half the resolution both ways. An even column in an even row takes
                // its sample as it is, and other positions average two or four neighbours in whole
                // numbers: 10 and 13 give 11.
                if (y % 2 == 0)
                    return x % 2 ? (s(p, h) + s(p, h + 1)) / 2 : s(p, h);
                return x % 2 ? (s(p, h) + s(p, h + 1) + s(n, h) + s(n, h + 1)) / 4 : (s(p, h) + s(n, h)) / 2;
            };
            const double Y = 1.3584 * Pack[p + size_t(y % 2) * C + x];
            // 156 and 137 are the neutral chroma values: there red, green and blue all equal the
            // scaled luma. Luma 100 then gives 135.84, stored as 136.
            const double c1 = chroma(0) - 156.0, c2 = chroma(1) - 137.0;
            const double v[3] = {Y + 1.8215 * c2, Y - 0.9271435 * c2 - 0.4302726 * c1, Y + 2.2179 * c1};
            // Clamping must come before the cast, because converting an out-of-range double to a
            // byte is undefined. Luma 200 with neutral chroma gives 271.68 and ends at 255.
            for (int k = 0; k < 3; ++k)
                rgb[(size_t(y) * C + x) * 3 + k] = uint8_t(std::clamp(std::nearbyint(v[k]), 0.0, 255.0));
        }
    }
    return rgb;
}

TEST(PcdReader, ThreeResolutionsFollowTheDocumentedConversion)
{
    const auto pack = testsupport::ReadFile(testsupport::Utf8Path(Oracle("pcd_plain.pcd")));
    const int32_t widths[] = {192, 384, 768};
    // Where the first row pair of each size starts in the file, indexed by resolution like the
    // widths.
    const size_t offsets[] = {0x2000, 0xB800, 0x30000};
    for (uint8_t resolution : {0, 1, 2}) {
        SCOPED_TRACE(int(resolution));
        TPCDGraphic reader;
        // A fresh reader asks for the largest of the three sizes, 768 x 512.
        EXPECT_EQ(reader.Resolution, 2);
        reader.Resolution = resolution;
        reader.LoadFromFile(Oracle("pcd_plain.pcd"));
        const int32_t C = widths[resolution], R = C * 2 / 3;
        ASSERT_EQ(reader.Width(), C);
        ASSERT_EQ(reader.Height(), R);
        EXPECT_EQ(reader.PixelFormat(), pf24bit);
        const auto want = ReferenceDecode(pack, C, R, offsets[resolution]);
        const auto got = BitmapBgr(reader);
        int64_t wrong = 0;
        // The reference is red first and the bitmap copy blue first, so channel k is at i + k in
        // one and i + 2 - k in the other.
        for (size_t i = 0; i < want.size(); i += 3)
            for (int k = 0; k < 3; ++k)
                if (got[i + 2 - size_t(k)] != want[i + size_t(k)] && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << i / 3 << " channel " << k;
        EXPECT_EQ(wrong, 0);
        // ImageMagick's decode: the same picture, brighter in the fixed formula.
        const auto im =
            testsupport::ReadPnm(testsupport::Utf8Path(Oracle("pcd_plain.pcd." + std::to_string(resolution) + ".ppm")));
        ASSERT_EQ(im.Width, C);
        ASSERT_EQ(im.Height, R);
        // Running sums for a correlation per channel. A correlation ignores a constant gain or
        // offset in brightness, so it can confirm the same picture where exact values would
        // differ.
        double corr[3] = {}, sa[3] = {}, sb[3] = {}, saa[3] = {}, sbb[3] = {};
        const double n = double(C) * R;
        for (int32_t y = 0; y < R; ++y)
            for (int32_t x = 0; x < C; ++x)
                for (int k = 0; k < 3; ++k) {
                    const double a = got[(size_t(y) * C + x) * 3 + 2 - k], b = im.At(x, y, k);
                    corr[k] += a * b, sa[k] += a, sb[k] += b, saa[k] += a * a, sbb[k] += b * b;
                }
        for (int k = 0; k < 3; ++k) {
            // Covariance as the mean of the products less the product of the means; the variances
            // below follow the same pattern, and dividing by their root brings the result to
            // between -1 and 1.
            const double cov = corr[k] / n - sa[k] / n * sb[k] / n;
            const double va = saa[k] / n - sa[k] / n * sa[k] / n, vb = sbb[k] / n - sb[k] / n * sb[k] / n;
            EXPECT_GT(cov / std::sqrt(va * vb), 0.9) << "channel " << k;
        }
    }
}

TEST(PcdReader, OrientationsTurnThePicture)
{
    TPCDGraphic plain;
    plain.Resolution = 0;
    plain.LoadFromFile(Oracle("pcd_plain.pcd"));
    const auto stored = BitmapBgr(plain);
    const int32_t C = 192, R = 128;
    auto at = [&](const std::vector<uint8_t>& Px, int32_t W, int32_t X, int32_t Y) {
        return std::vector<uint8_t>(Px.begin() + 3 * (long(Y) * W + X), Px.begin() + 3 * (long(Y) * W + X) + 3);
    };
    for (int orientation : {1, 2, 3}) {
        SCOPED_TRACE(orientation);
        TPCDGraphic reader;
        reader.Resolution = 0;
        reader.LoadFromFile(Oracle("pcd_orient" + std::to_string(orientation) + ".pcd"));
        // Quarter turns swap the sides: 192 x 128 becomes 128 x 192. Only the half turn keeps
        // them.
        const bool upright = orientation != 2;
        ASSERT_EQ(reader.Width(), upright ? R : C);
        ASSERT_EQ(reader.Height(), upright ? C : R);
        const auto turned = BitmapBgr(reader);
        int64_t wrong = 0;
        for (int32_t y = 0; y < R; ++y)
            for (int32_t x = 0; x < C; ++x) {
                // Stored pixel (x, y) lands, turned a quarter left, half round or a quarter right, at:
                int32_t col, row;
                // Stored pixel (0, 0) must be found at column 0, row 191 for orientation 1, at
                // (191, 127) for 2 and at (127, 0) for 3.
                if (orientation == 1)
                    col = y, row = C - 1 - x;
                else if (orientation == 2)
                    col = C - 1 - x, row = R - 1 - y;
                else
                    col = R - 1 - y, row = x;
                if (at(turned, reader.Width(), col, row) != at(stored, C, x, y))
                    ++wrong;
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(PcdReader, ProgressByRowPairs)
{
    TPCDGraphic reader;
    reader.Resolution = 0;
    std::vector<int32_t> percents;
    std::vector<TRect> rects;
    reader.OnProgress = [&](TObject*, int32_t p, const TRect& r) {
        percents.push_back(p);
        rects.push_back(r);
        // Returning false asks the reader to stop. That first happens at 50, so 50 must also be
        // the last report.
        return p < 50;
    };
    reader.LoadFromFile(Oracle("pcd_plain.pcd"));
    // 128 rows: 2 rows done is 1 %, 4 rows 3 %.
    ASSERT_GE(percents.size(), 2u);
    // Percentages are cut to whole numbers: 2 / 128 is 1.56 and 4 / 128 is 3.125.
    EXPECT_EQ(percents[0], 1);
    EXPECT_EQ(percents[1], 3);
    EXPECT_EQ(rects[0].Bottom, 2);
    // Each of these two reports covers only its new rows: the second starts where the first ended.
    EXPECT_EQ(rects[1].Top, 2);
    EXPECT_EQ(rects[0].Right, 192);
    EXPECT_TRUE(reader.Aborted);
    EXPECT_EQ(percents.back(), 50);
}

TEST(PcdReader, BadPacksRaiseTheirTexts)
{
    auto bytes = testsupport::ReadFile(testsupport::Utf8Path(Oracle("pcd_plain.pcd")));
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        uint8_t Resolution;
        const char* Message;
    };
    auto noMark = bytes;
    // One changed byte of the mark is enough for the file to be refused.
    noMark[0x801] = 'X';
    // Resolution 2 starts at 0x30000 and needs 768 x 512 x 3 / 2 = 0x90000 bytes, so a file cut at
    // 0x40000 ends inside the image. The cut at 0x500 comes before the mark at 0x801 can be read.
    const Case cases[] = {
        {"NoMark", noMark, 2, "PCD: wrong image format."},
        {"Resolution3", bytes, 3, "PCD: image size currently not supported"},
        {"CutInTheImage", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 0x40000), 2, "Stream read error"},
        {"CutBeforeTheMark", std::vector<uint8_t>(bytes.begin(), bytes.begin() + 0x500), 2, "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TPCDGraphic reader;
        reader.Resolution = c.Resolution;
        ExpectLoadError(reader, c.File, c.Message);
    }
}

} // namespace
