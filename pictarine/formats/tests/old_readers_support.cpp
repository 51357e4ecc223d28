// Helpers of the tests of the older formats' readers.
#include "old_readers_support.h"

#include "testsupport/paths.h"
#include "testsupport/pnm.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace old_readers {

// Gives the reader tests their oracle paths, the pixel comparison behind their file cases, and the
// byte writers with which they build files in memory.
std::string Oracle(const std::string& Name) { return std::string(READER_ORACLE_DIR) + "/" + Name; }

int64_t CompareWithOracle(const TBitmap& Bmp, const std::string& Path, int Tolerance, bool WithAlpha)
{
    const testsupport::Pnm expected = testsupport::ReadPnm(testsupport::Utf8Path(Path));
    EXPECT_EQ(Bmp.Width(), expected.Width);
    EXPECT_EQ(Bmp.Height(), expected.Height);
    // The EXPECTs above only record a failure and go on; returning here keeps the loops inside
    // both pictures.
    if (Bmp.Width() != expected.Width || Bmp.Height() != expected.Height)
        return -1;
    const std::vector<uint8_t> bgr = reader_test::BitmapBgr(Bmp);
    int64_t differences = 0;
    for (int32_t y = 0; y < expected.Height; ++y) {
        const auto* row = static_cast<const uint8_t*>(Bmp.ScanLine(y));
        for (int32_t x = 0; x < expected.Width; ++x) {
            const uint8_t* got = &bgr[(size_t(y) * expected.Width + x) * 3];
            for (int k = 0; k < (WithAlpha ? 4 : 3); ++k) {
                const int want = expected.At(x, y, expected.Channels >= 3 ? k : 0);
                // The copied pixels are blue first, so red (k = 0) is got[2]. Alpha comes from the
                // fourth byte of the bitmap's own 32-bit row.
                const int have = k < 3 ? got[2 - k] : row[4 * x + 3];
                // Counts channels, so one pixel can add several; only the first five are printed.
                if (std::abs(want - have) > Tolerance && differences++ < 5)
                    ADD_FAILURE() << Path << ": pixel " << x << "," << y << " channel " << k << ": " << have
                                  << " instead of " << want;
            }
        }
    }
    return differences;
}

void Put16LE(std::vector<uint8_t>& B, uint16_t V)
{
    B.push_back(uint8_t(V));
    B.push_back(uint8_t(V >> 8));
}

void Put16BE(std::vector<uint8_t>& B, uint16_t V)
{
    B.push_back(uint8_t(V >> 8));
    B.push_back(uint8_t(V));
}

void Put32BE(std::vector<uint8_t>& B, uint32_t V)
{
    // Highest byte first: 0x01020304 is written as 1, 2, 3, 4.
    for (int s = 24; s >= 0; s -= 8)
        B.push_back(uint8_t(V >> s));
}

} // namespace old_readers
