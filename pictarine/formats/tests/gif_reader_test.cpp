// The simple GIF reader against giftopnm's (and ImageMagick's agreeing)
// decodes of files from ImageMagick and netpbm, and small hand-made files.
#include "formats/gif_reader.h"

#include "old_readers_support.h"

#include "forms/exceptions.h"

#include <gtest/gtest.h>

#include <string>

using namespace old_readers;
using reader_test::BitmapBgr;

namespace {

// The parameter is the name of a GIF among the oracle files; the expected picture has the same
// name with .ppm added.
class GifFiles : public ::testing::TestWithParam<const char*> {};

TEST_P(GifFiles, DecodeLikeGiftopnm)
{
    TGifGraphic reader;
    reader.LoadFromFile(Oracle(GetParam()));
    EXPECT_EQ(reader.PixelFormat(), pf8bit);
    EXPECT_EQ(CompareWithOracle(reader, Oracle(std::string(GetParam()) + ".ppm"), 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, GifFiles,
                         ::testing::Values("gif_im.gif", "gif_delay44.gif", "gif_grey.gif", "gif_netpbm.gif",
                                           "gif_interlaced.gif", "gif_im_interlaced.gif"),
                         [](const ::testing::TestParamInfo<const char*>& i) {
                             std::string n = i.param;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the extension is cut off: gif_im.gif becomes gif_im. The
                             // names must still differ after the cut.
                             return n.substr(0, n.find('.'));
                         });

// A GIF of 4 colours whose image data clear the table before every pixel, so
// that every code is 3 bits wide.
struct GifBuilder {
    int32_t Width = 2, Height = 1;
    // Palette indices from 0 to 3, in stored order, Width * Height of them. Larger values would
    // collide with the clear code 4 and the end code 5.
    std::vector<uint8_t> Pixels;
    std::vector<uint8_t> BeforeImage; // extensions and other blocks
    // Only the byte in the file changes with this. Build still writes codes of 3 bits, so values
    // other than 2 serve to test how the reader refuses them.
    uint8_t CodeSize = 2;
    uint8_t DescriptorFlags = 0;

    GifBuilder()
    {
        Pixels.push_back(1);
        Pixels.push_back(2);
    }

    // The signature, screen descriptor and colour table take 6 + 7 + 12 = 25 bytes;
    // BadFilesRaiseTheirTexts relies on that length to cut a file just before its first block.
    std::vector<uint8_t> Build() const
    {
        std::vector<uint8_t> f = {'G', 'I', 'F', '8', '9', 'a'};
        Put16LE(f, uint16_t(Width));
        Put16LE(f, uint16_t(Height));
        f.insert(f.end(), {0x81, 0, 0}); // a global table of 4 entries
        f.insert(f.end(), {0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255});
        f.insert(f.end(), BeforeImage.begin(), BeforeImage.end());
        f.push_back(',');
        Put16LE(f, 0);
        Put16LE(f, 0);
        Put16LE(f, uint16_t(Width));
        Put16LE(f, uint16_t(Height));
        f.push_back(DescriptorFlags);
        f.push_back(CodeSize);
        std::vector<uint8_t> data;
        uint32_t bits = 0, count = 0;
        // Codes are packed from the lowest bit up. The default pixels 1 and 2 give the codes 4, 1,
        // 4, 2, 5, which come out as the bytes 0x0C and 0x55.
        auto code = [&](uint32_t c) {
            bits |= c << count;
            count += 3;
            while (count >= 8) {
                data.push_back(uint8_t(bits));
                bits >>= 8;
                count -= 8;
            }
        };
        // Without the clear before each pixel the decoder's table would grow, and the codes would
        // soon have to be 4 bits wide.
        for (uint8_t p : Pixels) {
            code(4);
            code(p);
        }
        code(5);
        if (count)
            data.push_back(uint8_t(bits));
        // A sub-block's length is a single byte, so longer data must be split into pieces of at
        // most 255.
        for (size_t at = 0; at < data.size(); at += 255) {
            const size_t n = std::min<size_t>(255, data.size() - at);
            f.push_back(uint8_t(n));
            f.insert(f.end(), data.begin() + long(at), data.begin() + long(at + n));
        }
        // A sub-block of length 0 ends the image data; the trailer follows.
        f.push_back(0);
        f.push_back(';');
        return f;
    }
};

// A reader that searched for the next comma or semicolon would stop inside these extensions. The
// expected bytes are the default red and green pixels in blue, green, red order.
TEST(GifReader, ExtensionsAreSkippedByTheirSubBlockLengths)
{
    GifBuilder b;
    // A graphic control extension with delay 44 (0x2C, a comma) and a 0 flags
    // byte, a comment holding ';' and ',' bytes, and an application extension.
    b.BeforeImage = {0x21, 0xF9, 4, 0, 0x2C, 0, 0, 0, 0x21, 0xFE, 3, ';', ',', 0, 0,
                     0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0};
    TGifGraphic reader;
    LoadBytes(reader, b.Build());
    EXPECT_EQ(BitmapBgr(reader), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0}));
}

TEST(GifReader, InterlacedRowsGoToTheirPlacesWithoutProgress)
{
    GifBuilder b;
    b.Width = 1;
    b.Height = 10;
    // The interlace flag of the image descriptor.
    b.DescriptorFlags = 0x40;
    // Stored order: rows 0, 8; 4; 2, 6; 1, 3, 5, 7, 9.
    b.Pixels = {0, 1, 2, 3, 1, 2, 3, 1, 2, 3};
    TGifGraphic reader;
    int reports = 0;
    // The handler returns true each time, so it could not stop the load; it only counts the calls.
    reader.OnProgress = [&](TObject*, int32_t, const TRect&) { return ++reports > 0; };
    LoadBytes(reader, b.Build());
    EXPECT_EQ(reports, 0);
    std::vector<int> rows;
    for (int32_t y = 0; y < 10; ++y)
        rows.push_back(static_cast<const uint8_t*>(reader.ScanLine(y))[0]);
    // The second stored pixel, 1, belongs to row 8 and the third, 2, to row 4, which is where
    // those values stand in this list.
    EXPECT_EQ(rows, (std::vector<int>{0, 2, 3, 3, 2, 1, 1, 2, 1, 3}));
}

TEST(GifReader, ProgressAndAbort)
{
    GifBuilder b;
    b.Width = 1;
    b.Height = 200;
    b.Pixels.assign(200, 3);
    TGifGraphic reader;
    std::vector<TRect> rects;
    // The first report is accepted and the second refused. Exactly two rectangles must be
    // recorded, which shows that no report follows a refusal.
    reader.OnProgress = [&](TObject*, int32_t, const TRect& r) {
        rects.push_back(r);
        return rects.size() < 2;
    };
    LoadBytes(reader, b.Build());
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].Bottom, 1);
    // The second rectangle starts where the first one ended, so the reports neither overlap nor
    // leave a gap.
    EXPECT_EQ(rects[1].Top, 1);
    EXPECT_TRUE(reader.Aborted);
}

TEST(GifReader, BadFilesRaiseTheirTexts)
{
    struct Case {
        const char* Name;
        std::vector<uint8_t> File;
        const char* Message;
    };
    auto notGif = GifBuilder().Build();
    notGif[0] = 'J';
    const auto good = GifBuilder().Build();
    // The same 25 bytes give different errors: with a trailer after them the file is not a valid
    // GIF, while with nothing after them the stream runs out.
    std::vector<uint8_t> trailerFirst(good.begin(), good.begin() + 25);
    trailerFirst.push_back(';');
    GifBuilder codeSize12;
    codeSize12.CodeSize = 12;
    GifBuilder codeSize0;
    codeSize0.CodeSize = 0;
    // CutInTheData loses the two data bytes, the closing 0 and the trailer, so the file ends right
    // after a sub-block length of 2.
    const Case cases[] = {
        {"Signature", notGif, "Not a valid GIF file."},
        {"TrailerBeforeAnyImage", trailerFirst, "Not a valid GIF file."},
        {"CodeSize12", codeSize12.Build(), "GIF LZW: invalid opcode."},
        {"CodeSize0", codeSize0.Build(), "GIF LZW: invalid opcode."},
        {"CutInTheData", std::vector<uint8_t>(good.begin(), good.end() - 4), "Stream read error"},
        {"NoImage", std::vector<uint8_t>(good.begin(), good.begin() + 25), "Stream read error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new reader for each case keeps a failed load from affecting the next one.
        TGifGraphic reader;
        ExpectLoadError(reader, c.File, c.Message);
    }
    // The version is not looked at, and the signature's case does not matter.
    auto lower = good;
    // With both changes the file begins with gIF8xa.
    lower[0] = 'g';
    lower[4] = 'x';
    TGifGraphic reader;
    EXPECT_NO_THROW(LoadBytes(reader, lower));
}

} // namespace
