// The kept blocks behind bitmaps and memory streams: a block freed by one
// picture serves the next without showing its old pixels, the kept bytes
// stay bounded, and streams that grow across the kept size keep their bytes.
#include "kept_blocks.h"

#include "forms/bitmap.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

using kept_blocks::kKeptMaxBytes;
using kept_blocks::kKeptMinBytes;

// A bitmap above the kept minimum in every format, every byte of its rows set to Value.
std::unique_ptr<TBitmap> Painted(TPixelFormat Format, uint8_t Value)
{
    auto bmp = std::make_unique<TBitmap>();
    bmp->SetPixelFormat(Format);
    // Even at one bit per pixel a row takes 500 bytes and the image 300,000. A smaller size could
    // drop below kKeptMinBytes, and the block would then not be kept.
    bmp->SetSize(4000, 600);
    for (int32_t y = 0; y < bmp->Height(); ++y)
        std::memset(bmp->ScanLine(y), Value, static_cast<size_t>(bmp->StrideBytes()));
    return bmp;
}

} // namespace

TEST(KeptBlocks, AFreedBlockServesTheNextRequestOfItsSize)
{
    // The kept blocks are shared by the whole process, so each test empties them first and does
    // not depend on what ran before.
    kept_blocks::ReleaseAll();
    size_t capacity = 0;
    // Take may return more than was asked for and reports the real size in capacity. That value,
    // not the requested size, has to go back to Give.
    uint8_t* first = kept_blocks::Take(kKeptMinBytes * 3, capacity);
    ASSERT_NE(first, nullptr);
    EXPECT_GE(capacity, kKeptMinBytes * 3);
    kept_blocks::Give(first, capacity);
    EXPECT_EQ(kept_blocks::KeptBytes(), capacity);
    size_t again = 0;
    // A request 100 bytes smaller still gets the same block with its full capacity. The kept count
    // falls to zero because the block now belongs to the caller.
    uint8_t* second = kept_blocks::Take(kKeptMinBytes * 3 - 100, again);
    EXPECT_EQ(second, first);
    EXPECT_EQ(again, capacity);
    EXPECT_EQ(kept_blocks::KeptBytes(), 0u);
    kept_blocks::Give(second, again);
    kept_blocks::ReleaseAll();
}

TEST(KeptBlocks, SmallAndMuchSmallerRequestsDoNotTakeALargeBlock)
{
    kept_blocks::ReleaseAll();
    size_t capacity = 0;
    uint8_t* large = kept_blocks::Take(kKeptMinBytes * 8, capacity);
    ASSERT_NE(large, nullptr);
    kept_blocks::Give(large, capacity);
    // The first two requests lie below the kept minimum. The others need only an eighth and five
    // eighths of the large block, which is too little for it to be handed out.
    const size_t requests[] = {100, kKeptMinBytes - 1, kKeptMinBytes, kKeptMinBytes * 5};
    for (size_t bytes : requests) {
        size_t got = 0;
        uint8_t* block = kept_blocks::Take(bytes, got);
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_NE(block, large) << bytes;
        EXPECT_GE(got, bytes);
        kept_blocks::Give(block, got);
    }
    kept_blocks::ReleaseAll();
    EXPECT_EQ(kept_blocks::KeptBytes(), 0u);
}

TEST(KeptBlocks, KeptBytesStayWithinTheBoundAndBlocksAboveItAreFreed)
{
    kept_blocks::ReleaseAll();
    std::vector<std::pair<uint8_t*, size_t>> blocks;
    // Twelve blocks of a fifth add up to 2.4 times the bound, so some must be freed. All are taken
    // before the first is given back, so no block serves twice.
    for (int i = 0; i < 12; ++i) {
        size_t capacity = 0;
        uint8_t* block = kept_blocks::Take(kKeptMaxBytes / 5, capacity);
        ASSERT_NE(block, nullptr);
        blocks.emplace_back(block, capacity);
    }
    for (const auto& b : blocks) {
        kept_blocks::Give(b.first, b.second);
        EXPECT_LE(kept_blocks::KeptBytes(), kKeptMaxBytes);
    }
    // Guards against meeting the bound by simply keeping nothing.
    EXPECT_GT(kept_blocks::KeptBytes(), kKeptMaxBytes / 2);
    kept_blocks::ReleaseAll();
    size_t capacity = 0;
    // One byte above the bound can never be kept, so Give has to free this block at once.
    uint8_t* huge = kept_blocks::Take(kKeptMaxBytes + 1, capacity);
    ASSERT_NE(huge, nullptr);
    kept_blocks::Give(huge, capacity);
    EXPECT_EQ(kept_blocks::KeptBytes(), 0u);
}

TEST(KeptBlocks, ABitmapInAReusedBlockShowsTheFillNotThePreviousPixels)
{
    const TPixelFormat formats[] = {pf1bit, pf4bit, pf8bit, pf16bit, pf24bit, pf32bit};
    for (TPixelFormat format : formats) {
        kept_blocks::ReleaseAll();
        // Destroying the bitmap hands its block, full of 0x5A, to the kept ones.
        Painted(format, 0x5A).reset(); // its block is kept now
        ASSERT_GT(kept_blocks::KeptBytes(), 0u);
        TBitmap fresh;
        fresh.SetPixelFormat(format);
        fresh.SetFillColor(clBlack);
        fresh.SetSize(4000, 600);
        // Zero kept bytes show that the new bitmap took the old block. Without this check the
        // comparison below could pass on fresh memory and prove nothing.
        EXPECT_EQ(kept_blocks::KeptBytes(), 0u) << TBitmap::BitsPerPixel(format);
        // Black has to be stored as zero bytes in all six formats. A whole stride is compared, so
        // padding must be cleared as well.
        const std::vector<uint8_t> zeros(static_cast<size_t>(fresh.StrideBytes()), 0);
        for (int32_t y = 0; y < fresh.Height(); ++y)
            ASSERT_EQ(std::memcmp(fresh.ScanLine(y), zeros.data(), zeros.size()), 0)
                << "bits " << TBitmap::BitsPerPixel(format) << " row " << y;
    }
    kept_blocks::ReleaseAll();
}

TEST(KeptBlocks, AMemoryStreamGrowingPastTheKeptSizeKeepsEveryByte)
{
    kept_blocks::ReleaseAll();
    Painted(pf24bit, 0xEE).reset(); // a kept block with other bytes in it
    TMemoryStream stream;
    std::vector<uint8_t> expected;
    // 3000 pieces of 333 bytes make 999,000, so the stream has to grow repeatedly. The pattern
    // shifts by 7 from piece to piece, which exposes lost or misplaced ones.
    for (int i = 0; i < 3000; ++i) {
        uint8_t piece[333];
        for (size_t k = 0; k < sizeof piece; ++k)
            piece[k] = static_cast<uint8_t>(i * 7 + k);
        stream.WriteBuffer(piece, sizeof piece);
        expected.insert(expected.end(), piece, piece + sizeof piece);
    }
    // Growing by SetSize leaves zeros, in a kept block too.
    stream.SetSize(stream.Size() + 500000);
    expected.resize(expected.size() + 500000, 0);
    ASSERT_EQ(stream.Size(), static_cast<int64_t>(expected.size()));
    EXPECT_EQ(std::memcmp(stream.Memory(), expected.data(), expected.size()), 0);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    kept_blocks::ReleaseAll();
}
