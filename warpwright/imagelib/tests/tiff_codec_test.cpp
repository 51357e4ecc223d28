// The TIFF codec: pages, what saving leaves alone, and bad input.
#include <cstdlib>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "codec_bytes.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "test_streams.h"
#include "tiff_codec.h"

namespace {

using codecbytes::Bytes;

// Saves small patterned images as TIFF into memory, decodes a chosen page back and compares size,
// depth and colours with the source. Whole-file saves go through the encoding helpers, while the
// appending tests drive one TiffCodec directly, because the open file lives in the codec between
// calls. The failure tests feed it cut or altered bytes and streams that run out of room, and look
// for an error text wherever a call returns false.
Bytes EncodeOne(CRasterImage& image) { return codecbytes::EncodeToBytes(image, RASTER_FORMAT_TIFF); }

Bytes EncodePages(std::vector<CRasterImage*> images)
{
    return codecbytes::EncodeManyToBytes(std::move(images), RASTER_FORMAT_TIFF);
}

// The page is picked through the image's own state, so the frame must be set before decoding.
// Frames count from 0: frame 1 is the second page.
bool Decode(CRasterImage& image, Bytes bytes, long frame = 0)
{
    image.SetFrame(frame);
    return codecbytes::DecodePadded(image, std::move(bytes), RASTER_FORMAT_TIFF);
}

CRasterImage Grey(DWORD w, DWORD h)
{
    CRasterImage image(w, h, 8, 0);
    FillPattern(image);
    // This must follow FillPattern, which writes a coloured palette as well as the indices. The
    // indices stay and become grey levels: pixel (2, 1) has index 2 * 7 + 1 * 3 = 17.
    image.SetGrayPalette();
    return image;
}

TEST(Tiff, PagesAndMissingPage)
{
    // Three different sizes, so that decoding the wrong page already fails on width and height.
    CRasterImage a = Grey(8, 6), b = Grey(5, 9), c = Grey(7, 7);
    const Bytes f = EncodePages({&a, &b, &c});
    ASSERT_FALSE(f.empty());
    EXPECT_EQ(f[0], 'M'); // written big-endian
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f, 1)) << back.GetLastError();
    EXPECT_EQ(back.GetNumFrames(), 3);
    EXPECT_TRUE(SamePixels(b, back));
    EXPECT_FALSE(Decode(back, f, 5));
    EXPECT_STREQ(back.GetLastError(), "Error: page not present in TIFF file");
    // The page count is still available after asking for a page that does not exist.
    EXPECT_EQ(back.GetNumFrames(), 3);

    CMemoryStream stream;
    stream.Open();
    CRasterImage* none[1] = {nullptr};
    EXPECT_FALSE(a.Encode(&stream, none, 0, RASTER_FORMAT_TIFF));
    EXPECT_STREQ(a.GetLastError(), "multipage TIFF, no images!");
    CRasterImage* withNull[2] = {&a, nullptr};
    EXPECT_FALSE(a.Encode(&stream, withNull, 2, RASTER_FORMAT_TIFF));
    EXPECT_STREQ(a.GetLastError(), "Bad image pointer");
    // A count of 1 covers just the valid first image, which leaves the null stream as the only
    // thing to refuse.
    EXPECT_FALSE(a.Encode(static_cast<CByteStream*>(nullptr), withNull, 1, RASTER_FORMAT_TIFF));
    EXPECT_STREQ(a.GetLastError(), "invalid file pointer");
}

// The bytes a memory stream holds.
Bytes Held(CMemoryStream& stream)
{
    const long size = stream.Size();
    BYTE* buffer = stream.GetBuffer();
    Bytes out(buffer, buffer + size);
    // The buffer from GetBuffer belongs to the caller here, so it is freed once its bytes are
    // copied out.
    free(buffer);
    return out;
}

TEST(Tiff, AppendingSavesOnePageAtATime)
{
    CRasterImage a = Grey(8, 6), b = Grey(5, 9), c = Grey(7, 7);
    CMemoryStream stream;
    stream.Open();
    {
        TiffCodec codec;
        // Copy replaces the picture to save but keeps the codec's open file, so the next Encode
        // adds a page to it. Passing true means more pages follow.
        codec.Copy(a);
        ASSERT_TRUE(codec.Encode(&stream, true)) << codec.GetLastError();
        codec.Copy(b);
        ASSERT_TRUE(codec.Encode(&stream, true)) << codec.GetLastError();
        codec.Copy(c);
        ASSERT_TRUE(codec.Encode(&stream)) << codec.GetLastError(); // the last page closes the file
    }
    const Bytes f = Held(stream);
    CRasterImage* expected[3] = {&a, &b, &c};
    for (long page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        CRasterImage back;
        ASSERT_TRUE(Decode(back, f, page)) << back.GetLastError();
        EXPECT_EQ(back.GetNumFrames(), 3);
        EXPECT_TRUE(SamePixels(*expected[page], back));
    }
}

// No closing save is made, so the codec's destructor has to leave a readable file. The inner block
// makes it run before the bytes are read, and the stream is declared outside because it must
// outlive the codec.
TEST(Tiff, AnAppendingSaveThatIsNotFinishedKeepsItsPages)
{
    CRasterImage a = Grey(8, 6), b = Grey(5, 9);
    CMemoryStream stream;
    stream.Open();
    {
        TiffCodec codec;
        codec.Copy(a);
        ASSERT_TRUE(codec.Encode(&stream, true));
        codec.Copy(b);
        ASSERT_TRUE(codec.Encode(&stream, true));
    } // destroyed with the file open
    const Bytes f = Held(stream);
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f, 1)) << back.GetLastError();
    EXPECT_EQ(back.GetNumFrames(), 2);
    EXPECT_TRUE(SamePixels(b, back));
}

TEST(Tiff, AppendingFailuresCloseTheFile)
{
    CRasterImage a = Grey(30, 20);
    TiffCodec codec;
    codec.Copy(a);
    CMemoryStream first, other;
    first.Open();
    other.Open();
    ASSERT_TRUE(codec.Encode(&first, true));
    // Further pages go to the stream the file was opened on.
    EXPECT_FALSE(codec.Encode(&other, true));
    EXPECT_STREQ(codec.GetLastError(), "invalid file pointer");
    EXPECT_EQ(other.Size(), 0);
    EXPECT_FALSE(codec.Encode(nullptr, true));
    EXPECT_STREQ(codec.GetLastError(), "invalid file pointer");

    // A page that cannot be written whole ends the file: the next save starts afresh.
    const size_t before = static_cast<size_t>(first.Size());
    // One saved page fits with 100 bytes to spare, so the first save succeeds and the second is
    // cut short partway.
    CutStream full(before + 100);
    TiffCodec cut;
    cut.Copy(a);
    ASSERT_TRUE(cut.Encode(&full, true));
    EXPECT_FALSE(cut.Encode(&full, true));
    EXPECT_STRNE(cut.GetLastError(), "");
    CMemoryStream fresh;
    fresh.Open();
    // This save names another stream, which would be refused if the failed file were still open.
    // The single frame found below shows that no page count carried over.
    ASSERT_TRUE(cut.Encode(&fresh)) << cut.GetLastError();
    CRasterImage back;
    ASSERT_TRUE(Decode(back, Held(fresh)));
    EXPECT_EQ(back.GetNumFrames(), 1);
    EXPECT_TRUE(SamePixels(a, back));

    // An empty image ends the open file too.
    TiffCodec emptied;
    emptied.Copy(a);
    ASSERT_TRUE(emptied.Encode(&first, true));
    emptied.Destroy();
    EXPECT_FALSE(emptied.Encode(&first, true));
    EXPECT_STREQ(emptied.GetLastError(), "Image is empty");
}

TEST(Tiff, SavingLeavesTheImageAlone)
{
    // A two-tone image with black first is written inverted, as min-is-white.
    CRasterImage image(21, 5, 1, 0);
    FillPattern(image);
    image.SetPaletteIndex(0, 0, 0, 0);
    image.SetPaletteIndex(1, 255, 255, 255);
    const CRasterImage before(image);
    const Bytes f = EncodeOne(image);
    ASSERT_FALSE(f.empty()) << image.GetLastError();
    EXPECT_TRUE(SamePixels(before, image));
    EXPECT_EQ(image.GetPaletteColor(0).rgbRed, 0);
    CRasterImage back;
    ASSERT_TRUE(Decode(back, f));
    // Entry 0 is black in the source and white here, so equal pixels have opposite indices. The
    // loop below therefore compares colours.
    EXPECT_EQ(back.GetPaletteColor(0).rgbRed, 255); // min-is-white
    for (long y = 0; y < 5; ++y)
        for (long x = 0; x < 21; ++x)
            EXPECT_TRUE(SameColour(back.GetPixelColor(x, y), image.GetPixelColor(x, y)));
}

TEST(Tiff, ResolutionAndDepths)
{
    CRasterImage image = Grey(10, 4);
    // Different values for the two axes reveal a swap.
    image.SetXDPI(300);
    image.SetYDPI(150);
    CRasterImage back;
    ASSERT_TRUE(Decode(back, EncodeOne(image)));
    EXPECT_EQ(back.GetXDPI(), 300);
    EXPECT_EQ(back.GetYDPI(), 150);
    EXPECT_EQ(back.GetBpp(), 8);
    EXPECT_TRUE(back.IsGrayScale());
}

TEST(Tiff, BadInputFailsWithText)
{
    CRasterImage a = Grey(30, 20), b = Grey(10, 10);
    const Bytes f = EncodePages({&a, &b});
    for (size_t n = 0; n < f.size(); n += 7) {
        CRasterImage back;
        // A cut file may still decode if the wanted page survives, so only failures are checked.
        // The step is odd, which makes n % 2 alternate between the two pages.
        if (!Decode(back, Bytes(f.begin(), f.begin() + static_cast<long>(n)), n % 2)) {
            EXPECT_STRNE(back.GetLastError(), "");
        }
    }
    for (size_t i = 0; i < f.size(); i += 3) {
        Bytes bad = f;
        bad[i] ^= 0x5A;
        CRasterImage back;
        // The result is ignored because some altered bytes do no harm; decoding just has to
        // return.
        Decode(back, bad, i % 2);
    }
    CRasterImage cancelled;
    cancelled.SetEscape(1);
    EXPECT_FALSE(Decode(cancelled, f));
    EXPECT_STREQ(cancelled.GetLastError(), "Cancelled");
}

TEST(Tiff, WriteFailuresAreReported)
{
    CRasterImage image(60, 60, 24, 0);
    FillPattern(image);
    // The raw pixels alone take 60 * 60 * 3 = 10800 bytes. The sizes stop the save at the first
    // write, around the 8-byte TIFF header, and later on.
    for (size_t room : {0u, 8u, 100u, 3000u}) {
        SCOPED_TRACE(room);
        FullDisk disk(room);
        EXPECT_FALSE(image.Encode(&disk, RASTER_FORMAT_TIFF));
        EXPECT_STRNE(image.GetLastError(), "");
    }
}

} // namespace
