// BMP and ICO files written by ImageMagick, netpbm and icoutils decode to the
// pixels of ImageMagick's own decode; the files we write are left in out/ with
// the pixels they must hold, for check_oracle_files.sh to read back.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/byte_stream.h"
#include "imagelib/raster_image.h"
#include "test_images.h"
#include "testsupport/files.h"
#include "testsupport/pnm.h"
#include "tiff_codec.h"

namespace {

// Checks the image codecs against outside tools in two directions. In the reading tests a manifest
// names files and their kinds, the loaded image is flattened to raw bytes with the top row first,
// and those bytes are compared with sidecar files (.rgb, .alpha, .palpha) beside the input. In the
// writing tests generated images are saved under out/, decoded again here, and listed with
// sidecars of expected pixels for a later step outside this program. Both writing tests share
// out/list.txt: the first one truncates it and the second appends, so they must run in the order
// they are defined. The last test compares in-place transforms with reference pixels, within a
// small tolerance.
const std::string kDir = ORACLE_DIR;

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::WriteFile;

// Raw RGB rows, top row first, as ImageMagick's "rgb:" writes them.
std::vector<BYTE> RawRgb(const CRasterImage& image)
{
    std::vector<BYTE> raw;
    // Row 0 is the bottom row, so counting down from the height gives top row first. The cast to
    // long matters: y has to reach -1 to end the loop, and an unsigned y would wrap round instead.
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y) {
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x) {
            const RGBQUAD c = image.GetPixelColor(x, y);
            raw.push_back(c.rgbRed);
            raw.push_back(c.rgbGreen);
            raw.push_back(c.rgbBlue);
        }
    }
    return raw;
}

// One alpha byte per pixel in the same order as RawRgb, so byte i here belongs to the triple at
// 3*i there. An image without an alpha plane counts as fully opaque and gives 255 throughout,
// which lets it be compared with a sidecar all the same.
std::vector<BYTE> RawAlpha(const CRasterImage& image)
{
    std::vector<BYTE> raw;
    for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y)
        for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x)
            raw.push_back(image.HasAlpha() ? image.AlphaGet(x, y) : 255);
    return raw;
}

// Same size and colours, whatever the depth and palette order.
::testing::AssertionResult SameRgb(const CRasterImage& a, const CRasterImage& b)
{
    // Sizes are compared first because the raw bytes carry no dimensions: a 2 x 6 and a 3 x 4
    // image of one colour would give equal byte vectors.
    if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
        return ::testing::AssertionFailure() << "size differs";
    if (RawRgb(a) != RawRgb(b))
        return ::testing::AssertionFailure() << "colours differ";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult SameBytes(const std::vector<BYTE>& ours, const std::vector<BYTE>& theirs, int perPixel,
                                     long width)
{
    // With equal lengths guaranteed here, the loop below can index both vectors with one counter.
    // A missing or short sidecar also shows up as a size mismatch rather than as a pixel
    // difference.
    if (ours.size() != theirs.size())
        return ::testing::AssertionFailure() << "size " << ours.size() << " vs " << theirs.size();
    for (size_t i = 0; i < ours.size(); ++i) {
        if (ours[i] != theirs[i]) {
            // Turns the byte offset back into a position. With 3 bytes per pixel and width 10,
            // offset 100 is pixel 33, reported as (3, row 3 from the top) byte 1, which is green.
            // Only the first difference is reported.
            const size_t pixel = i / perPixel;
            return ::testing::AssertionFailure() << "pixel (" << pixel % width << ", row " << pixel / width
                                                 << " from the top) byte " << i % perPixel << ": "
                                                 << int(ours[i]) << " vs " << int(theirs[i]);
        }
    }
    return ::testing::AssertionSuccess();
}

// Maps a manifest kind, with any "@N" already cut off, to a format code. "ico2" is the same format
// as "ico"; the caller tells them apart by the frame it selects. An unknown kind records a failure
// but still returns a usable format, so the manifest loop goes on to the next file.
DWORD FormatOfKind(const std::string& kind)
{
    static const struct {
        const char* kind;
        DWORD format;
    } kKinds[] = {{"bmp", RASTER_FORMAT_BMP}, {"ico", RASTER_FORMAT_ICO}, {"ico2", RASTER_FORMAT_ICO},
                  {"jpeg", RASTER_FORMAT_JPEG}, {"png", RASTER_FORMAT_PNG},   {"gif", RASTER_FORMAT_GIF},
                  {"tiff", RASTER_FORMAT_TIFF}, {"tga", RASTER_FORMAT_TGA},   {"pcx", RASTER_FORMAT_PCX},
                  {"wbmp", RASTER_FORMAT_WBMP}};
    for (const auto& k : kKinds)
        if (kind == k.kind)
            return k.format;
    ADD_FAILURE() << "unknown kind " << kind;
    return RASTER_FORMAT_BMP;
}

// Goes through the manifest as pairs of kind and file name, decodes each file and compares
// colours, and alpha where it applies, with the sidecars. Checks are mostly non-fatal, so one bad
// file does not hide the results of the others.
TEST(Oracle, FilesOfOtherToolsDecodeToTheirPixels)
{
    std::ifstream manifest(kDir + "/manifest.txt");
    ASSERT_TRUE(manifest.good()) << "no oracle files in " << kDir;
    std::string kind, name;
    int files = 0;
    // Extraction splits on white space, so file names in the manifest cannot contain blanks. The
    // loop ends at the first incomplete pair.
    while (manifest >> kind >> name) {
        SCOPED_TRACE(name);
        ++files;
        const std::string path = kDir + "/" + name;
        // "kind@N" reads frame N, whose decode is in name.N.rgb.
        const size_t at = kind.find('@');
        // For "gif@2" and a file a.gif this gives frame 2 and the sidecar a.gif.2.rgb; plain "gif"
        // gives frame 0 and a.gif.rgb. The text after '@' must start with a number, or std::stol
        // throws.
        const long frame = at == std::string::npos ? 0 : std::stol(kind.substr(at + 1));
        const std::string rgbPath = at == std::string::npos ? path + ".rgb" : path + "." + std::to_string(frame) + ".rgb";
        const DWORD format = FormatOfKind(kind.substr(0, at));
        CRasterImage image(format);
        // The frame has to be chosen before Load, which decodes just the selected one. "ico2"
        // means the second image of the icon, yet its sidecar is the plain name.rgb because the
        // kind has no '@'.
        if (kind == "ico2")
            image.SetFrame(1);
        else
            image.SetFrame(frame);
        if (!image.Load(path.c_str(), format)) {
            ADD_FAILURE() << "load failed: " << image.GetLastError();
            continue; // the other files still count
        }
        // A successful load must also leave the error text empty, so a warning left behind by a
        // decoder fails here.
        EXPECT_STREQ(image.GetLastError(), "");
        // GIF depth follows the table: 2 entries 1 bit, up to 16 4 bits, more 8 bits.
        const struct {
            const char* name;
            WORD bpp;
        } kGifDepths[] = {{"gif2.gif", 1}, {"gif4.gif", 4}, {"gif16.gif", 4}, {"gif32.gif", 8}, {"gif256.gif", 8}};
        // The table is searched by file name, so files that are not in it get no depth check.
        for (const auto& d : kGifDepths) {
            if (name == d.name) {
                EXPECT_EQ(image.GetBpp(), d.bpp);
            }
        }
        const long w = static_cast<long>(image.GetWidth());
        EXPECT_TRUE(SameBytes(RawRgb(image), ReadFile(rgbPath), 3, w));
        // Icons are compared on alpha every time, even without an alpha plane, where RawAlpha
        // supplies 255. Other formats are checked only if an .alpha sidecar exists, and then the
        // plane itself must be present.
        if (kind == "ico" || kind == "ico2") {
            // icoutils marks pixels of alpha 127 or less transparent in the
            // AND mask as well, and the mask makes them 0.
            std::vector<BYTE> expected = ReadFile(path + ".alpha");
            // The expected bytes are adjusted, not ours: an alpha of 100 becomes 0 while 128
            // stays. This is done for icons that decode to 24 bits, with ico24.ico exempt and
            // compared as its sidecar stands.
            if (image.GetBpp() == 24 && name != "ico24.ico") {
                for (BYTE& a : expected)
                    if (a <= 127)
                        a = 0;
            }
            EXPECT_TRUE(SameBytes(RawAlpha(image), expected, 1, w));
        } else if (FileExists(path + ".alpha")) {
            EXPECT_TRUE(image.HasAlpha());
            EXPECT_TRUE(SameBytes(RawAlpha(image), ReadFile(path + ".alpha"), 1, w));
        }
    }
    // Guards against passing on an empty or cut-off manifest, where the loop would run few times
    // or not at all and find nothing wrong.
    EXPECT_GT(files, 50);
}

// Every PngSuite file decodes to ImageMagick's pixels (see make_pngsuite_files.py
// for how transparency is compared).
TEST(Oracle, PngSuiteDecodesToImageMagicksPixels)
{
    const std::string dir = PNGSUITE_DIR;
    std::ifstream manifest(dir + "/manifest.txt");
    ASSERT_TRUE(manifest.good()) << "no PngSuite files in " << dir;
    std::string kind, name;
    int files = 0;
    while (manifest >> kind >> name) {
        SCOPED_TRACE(name);
        ++files;
        const std::string path = dir + "/" + name;
        CRasterImage image(RASTER_FORMAT_PNG);
        // Fatal, unlike the load check of the manifest test before: the first file that fails to
        // load ends this test.
        ASSERT_TRUE(image.Load(path.c_str(), RASTER_FORMAT_PNG)) << image.GetLastError();
        EXPECT_STREQ(image.GetLastError(), "");
        const long w = static_cast<long>(image.GetWidth());
        EXPECT_TRUE(SameBytes(RawRgb(image), ReadFile(path + ".rgb"), 3, w));
        // The sidecar that exists decides how transparency is checked: .alpha demands an alpha
        // plane, .palpha demands a palette image whose transparency sits in the palette, and
        // neither means the image must have no alpha plane.
        if (FileExists(path + ".alpha")) {
            EXPECT_TRUE(image.HasAlpha());
            EXPECT_TRUE(SameBytes(RawAlpha(image), ReadFile(path + ".alpha"), 1, w));
        } else if (FileExists(path + ".palpha")) {
            ASSERT_TRUE(image.IsIndexed());
            std::vector<BYTE> alpha;
            for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y) {
                for (long x = 0; x < w; ++x) {
                    const BYTE index = image.GetPixelIndex(x, y);
                    // Palette transparency comes in two forms. With an alpha palette each entry
                    // carries its own alpha in rgbReserved; otherwise a single transparent index
                    // gives 0 and other indexes give 255. Both are spread out to one byte per
                    // pixel, top row first, to match the sidecar.
                    if (image.IsAlphaPaletteEnabled())
                        alpha.push_back(image.GetPaletteColor(index).rgbReserved);
                    else
                        alpha.push_back(index == image.GetTransIndex() ? 0 : 255);
                }
            }
            EXPECT_TRUE(SameBytes(alpha, ReadFile(path + ".palpha"), 1, w));
        } else {
            EXPECT_FALSE(image.HasAlpha());
        }

        // Broken copies: a damaged header checksum is refused with a text; a
        // file cut short anywhere fails with a text or keeps what was read.
        std::vector<BYTE> bytes = ReadFile(path);
        // A PNG signature (8 bytes) and header chunk (4 length, 4 type, 13 data, 4 checksum) make
        // 33 bytes. Requiring more keeps the write to byte 29 and the subtraction of 13 below
        // within range.
        ASSERT_GT(bytes.size(), 33u);
        std::vector<BYTE> badCrc = bytes;
        // The header's checksum takes bytes 29 to 32, since 8 + 4 + 4 + 13 = 29. XOR with a
        // non-zero value is certain to change the byte, whatever it held.
        badCrc[29] ^= 0x5A; // inside the header's checksum
        CRasterImage bad(RASTER_FORMAT_PNG);
        EXPECT_FALSE(bad.Decode(badCrc.data(), static_cast<DWORD>(badCrc.size()), RASTER_FORMAT_PNG));
        EXPECT_STRNE(bad.GetLastError(), "");
        // The cuts leave the signature alone, the signature with the whole header chunk, half the
        // file, and the file without its end: the closing chunk is 12 bytes, so dropping 13 also
        // takes the last checksum byte of the chunk before it.
        for (size_t cut : {size_t(8), size_t(33), bytes.size() / 2, bytes.size() - 13}) {
            SCOPED_TRACE(testing::Message() << "cut at " << cut);
            CRasterImage part(RASTER_FORMAT_PNG);
            // Either outcome is accepted for a cut file; what is required is that a refusal comes
            // with an error text.
            if (!part.Decode(bytes.data(), static_cast<DWORD>(cut), RASTER_FORMAT_PNG)) {
                EXPECT_STRNE(part.GetLastError(), "");
            }
        }
    }
    EXPECT_GE(files, 54);
}

// Writes our files for the read-back step, with the pixels they must hold.
TEST(Oracle, WrittenFilesForReadBack)
{
    // Opening without the append flag empties the list, so entries of an earlier run disappear.
    // The PNG and JPEG test below adds to the same file and would lose its entries if it ran
    // before this one.
    std::ofstream list(kDir + "/out/list.txt", std::ios::binary);
    for (long bpp : {1L, 4L, 8L, 24L}) {
        // BMP rows are padded to 4 bytes, and these widths give different padding. At 1 bit, width
        // 1 uses 1 byte plus 3 of padding, 13 uses 2 plus 2, and 32 fills exactly 4. At 24 bits,
        // 13 pixels take 39 bytes plus 1, and 32 take 96 with none.
        for (DWORD w : {1u, 13u, 32u}) {
            SCOPED_TRACE(testing::Message() << w << " x " << bpp);
            CRasterImage image(w, 7, bpp, 0);
            FillPattern(image, static_cast<unsigned>(bpp));
            const std::string base = "enc" + std::to_string(bpp) + "_" + std::to_string(w);
            ASSERT_TRUE(image.Save((kDir + "/out/" + base + ".bmp").c_str(), RASTER_FORMAT_BMP))
                << image.GetLastError();
            // The expected pixels are taken from the image in memory, not from a decode of the
            // file, so the read-back does not depend on our own decoder.
            WriteFile(kDir + "/out/" + base + ".bmp.rgb", RawRgb(image));
            list << base << ".bmp\n";

            // Our decoder gives back what we wrote.
            CRasterImage back((kDir + "/out/" + base + ".bmp").c_str(), RASTER_FORMAT_BMP);
            EXPECT_TRUE(SamePixels(image, back));

            ASSERT_TRUE(image.Save((kDir + "/out/" + base + ".ico").c_str(), RASTER_FORMAT_ICO))
                << image.GetLastError();
            WriteFile(kDir + "/out/" + base + ".ico.rgb", RawRgb(image));
            // Icons get an alpha sidecar even though these images have no plane; RawAlpha then
            // writes 255 for each pixel, meaning a fully opaque icon.
            WriteFile(kDir + "/out/" + base + ".ico.alpha", RawAlpha(image));
            list << base << ".ico\n";
            CRasterImage icon((kDir + "/out/" + base + ".ico").c_str(), RASTER_FORMAT_ICO);
            EXPECT_TRUE(SamePixels(image, icon));
        }
    }
    // A 24-bit image with an alpha plane becomes a 32-bit icon.
    CRasterImage image(20, 9, 24, 0);
    FillPattern(image);
    image.AlphaCreate();
    // With x up to 19 the product reaches 19 * 13 = 247, so it fits a byte without wrapping and
    // each column has its own alpha, from fully transparent at x = 0.
    for (long y = 0; y < 9; ++y)
        for (long x = 0; x < 20; ++x)
            image.AlphaSet(x, y, static_cast<BYTE>(x * 13));
    ASSERT_TRUE(image.Save((kDir + "/out/alpha.ico").c_str(), RASTER_FORMAT_ICO));
    WriteFile(kDir + "/out/alpha.ico.rgb", RawRgb(image));
    WriteFile(kDir + "/out/alpha.ico.alpha", RawAlpha(image));
    list << "alpha.ico\n";
    const std::vector<BYTE> file = ReadFile(kDir + "/out/alpha.ico");
    ASSERT_GT(file.size(), 40u);
    // The icon header is 6 bytes and the bit count lies 6 bytes into the first directory entry,
    // hence offset 12, low byte first. The size check above keeps these reads inside the file.
    EXPECT_EQ(file[12] | (file[13] << 8), 32); // the directory's bit count
    CRasterImage back((kDir + "/out/alpha.ico").c_str(), RASTER_FORMAT_ICO);
    EXPECT_TRUE(SamePixels(image, back));
}

// Portable pixmap of the image, as cjpeg reads it (grey images as PGM).
std::vector<BYTE> Pnm(const CRasterImage& image, bool grey)
{
    testsupport::Pnm pnm;
    pnm.Width = static_cast<int32_t>(image.GetWidth());
    pnm.Height = static_cast<int32_t>(image.GetHeight());
    pnm.Channels = grey ? 1 : 3;
    const std::vector<BYTE> rgb = RawRgb(image);
    for (size_t i = 0; i < rgb.size(); i += 3) {
        // Grey output keeps just the red byte of each triple, which is right only if red, green
        // and blue are equal. The caller therefore gives the image a grey palette before asking
        // for grey.
        if (grey)
            pnm.Px.push_back(rgb[i]);
        else
            pnm.Px.insert(pnm.Px.end(), rgb.begin() + static_cast<long>(i), rgb.begin() + static_cast<long>(i) + 3);
    }
    return testsupport::EncodePnm(pnm);
}

// PNG files of every kind we write, and JPEG files that cjpeg must make alike.
TEST(Oracle, WrittenPngAndJpegForReadBack)
{
    // Appends to the list begun by the BMP and ICO test. The lambda below and the GIF and TIFF
    // blocks add to it; Targa, PCX, WBMP, JPEG and the tiled GIF go to lists of their own.
    std::ofstream list(kDir + "/out/list.txt", std::ios::binary | std::ios::app);
    // Saves a PNG, checks that the caller's image is unchanged, writes the sidecars and lists the
    // name. A failed ASSERT in here returns from the lambda only, so the calling block still goes
    // on, but the name is not listed.
    auto save = [&](CRasterImage& image, const std::string& name, bool alphaFile) {
        const CRasterImage before(image);
        ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_PNG)) << image.GetLastError();
        // Saving changes nothing in the caller's image.
        EXPECT_TRUE(SamePixels(before, image));
        EXPECT_EQ(before.GetTransIndex(), image.GetTransIndex());
        WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
        if (alphaFile) {
            std::vector<BYTE> a = RawAlpha(image);
            // A negative transparent index means that no transparency is set, so the plain alpha
            // bytes are kept. For 24-bit images the index merely switches the feature on, and the
            // colour decides which pixels are transparent.
            if (image.GetTransIndex() >= 0) {
                // The transparent colour (or index) is written with alpha 0.
                const RGBQUAD key = image.GetTransColor();
                size_t i = 0;
                // This walk must keep the row order of RawAlpha, because i advances once per pixel
                // and a[i] has to be the byte of pixel (x, y). Palette images are matched by
                // index, so another entry of the same colour stays opaque.
                for (long y = static_cast<long>(image.GetHeight()) - 1; y >= 0; --y)
                    for (long x = 0; x < static_cast<long>(image.GetWidth()); ++x, ++i)
                        if (image.IsIndexed() ? image.GetPixelIndex(x, y) == image.GetTransIndex()
                                              : SameColour(image.GetPixelColor(x, y), key))
                            a[i] = 0;
            }
            WriteFile(kDir + "/out/" + name + ".alpha", a);
        }
        list << name << "\n";
    };
    for (long bpp : {1L, 4L, 8L, 24L}) {
        for (DWORD w : {1u, 13u, 32u}) {
            SCOPED_TRACE(testing::Message() << w << " x " << bpp);
            CRasterImage image(w, 7, bpp, 0);
            FillPattern(image, static_cast<unsigned>(bpp));
            const std::string name = "png" + std::to_string(bpp) + "_" + std::to_string(w) + ".png";
            save(image, name, false);
            CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_PNG);
            EXPECT_TRUE(SamePixels(image, back));
        }
    }
    {
        SCOPED_TRACE("24-bit with alpha plane");
        CRasterImage image(21, 9, 24, 0);
        FillPattern(image);
        image.AlphaCreate();
        // The largest value is 20 * 12 + 8 = 248, so nothing wraps, and adding y makes the alpha
        // differ between rows, which would expose a plane stored upside down.
        for (long y = 0; y < 9; ++y)
            for (long x = 0; x < 21; ++x)
                image.AlphaSet(x, y, static_cast<BYTE>(x * 12 + y));
        save(image, "pngalpha.png", true);
        CRasterImage back((kDir + "/out/pngalpha.png").c_str(), RASTER_FORMAT_PNG);
        EXPECT_TRUE(SamePixels(image, back));
    }
    {
        SCOPED_TRACE("24-bit with a transparent colour");
        CRasterImage image(21, 9, 24, 0);
        FillPattern(image);
        // The key is read from the image itself, so at least pixel (3, 4) is transparent and the
        // alpha sidecar is not all 255.
        const RGBQUAD key = image.GetPixelColor(3, 4);
        image.SetTransColor(key);
        image.SetTransIndex(0);
        save(image, "pngkey24.png", true);
        EXPECT_FALSE(image.HasAlpha());
    }
    {
        SCOPED_TRACE("8-bit with transparent index 5");
        CRasterImage image(19, 6, 8, 0);
        FillPattern(image);
        image.SetTransIndex(5);
        save(image, "pngtrans8.png", true);
        CRasterImage back((kDir + "/out/pngtrans8.png").c_str(), RASTER_FORMAT_PNG);
        // The file holds the transparent entry first, so index 5 comes back as 0. Indexes 0 and 5
        // therefore differ between the two images, and the loop below compares colours instead.
        EXPECT_EQ(back.GetTransIndex(), 0);
        // Entries 0 and 5 are exchanged in the file only.
        for (long y = 0; y < 6; ++y)
            for (long x = 0; x < 19; ++x)
                EXPECT_TRUE(SameColour(back.GetPixelColor(x, y), image.GetPixelColor(x, y)));
    }

    {
        // GIF: each depth and width, long runs at every minimum code size.
        for (long bpp : {1L, 4L, 8L}) {
            for (DWORD w : {1u, 13u, 32u}) {
                SCOPED_TRACE(testing::Message() << "GIF " << w << " x " << bpp);
                CRasterImage image(w, 7, bpp, 0);
                FillPattern(image, static_cast<unsigned>(bpp));
                const std::string name = "gif" + std::to_string(bpp) + "_" + std::to_string(w) + ".gif";
                ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_GIF)) << image.GetLastError();
                WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
                list << name << "\n";
                CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_GIF);
                EXPECT_TRUE(SamePixels(image, back));
            }
            // The image holds 4000 * 6 = 24000 pixels, so a run of 5000 crosses row ends and 20000
            // leaves two runs, of 20000 and 4000.
            for (long run : {1L, 2L, 3L, 7L, 255L, 256L, 1000L, 5000L, 20000L}) {
                SCOPED_TRACE(testing::Message() << "GIF runs of " << run << " at " << bpp << " bits");
                CRasterImage image(4000, 6, bpp, 0);
                FillPattern(image);
                long i = 0;
                const DWORD colours = image.GetNumColors();
                // Rows go from the top down, so i follows reading order and runs continue from one
                // row into the next. With run 7 and 16 colours, pixels 0 to 6 get index 1, 7 to 13
                // get 6, 14 to 20 get 11, and 21 to 27 get 16 % 16 = 0. The step 5 is odd, so with
                // a power of two colours neighbouring runs always differ.
                for (long y = 5; y >= 0; --y)
                    for (long x = 0; x < 4000; ++x, ++i)
                        image.SetPixelIndex(x, y, static_cast<BYTE>((i / run * 5 + 1) % colours));
                const std::string name = "gifrun" + std::to_string(bpp) + "_" + std::to_string(run) + ".gif";
                ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_GIF)) << image.GetLastError();
                WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
                list << name << "\n";
                CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_GIF);
                EXPECT_TRUE(SamePixels(image, back));
            }
        }
        // A 24-bit image becomes tiles with palettes of their own: lossless.
        CRasterImage deep(45, 32, 24, 0);
        FillPattern(deep);
        ASSERT_TRUE(deep.Save((kDir + "/out/gifdeep.gif").c_str(), RASTER_FORMAT_GIF)) << deep.GetLastError();
        WriteFile(kDir + "/out/gifdeep.gif.rgb", RawRgb(deep));
        // The picture is spread over several tiles in the file, so its name goes to a separate
        // list and not among the files whose first frame is the whole picture. The temporary
        // stream is closed at the end of this statement.
        std::ofstream(kDir + "/out/gifflat.txt", std::ios::binary) << "gifdeep.gif\n";
        // An animation whose frames have palettes of their own.
        CRasterImage frames[3] = {CRasterImage(30, 20, 8, 0), CRasterImage(30, 20, 4, 0), CRasterImage(12, 9, 8, 0)};
        CRasterImage* pointers[3];
        for (int i = 0; i < 3; ++i) {
            // Each frame gets its own pattern argument (0, 40, 80) and its own delay (10, 20, 30),
            // so a decoder that mixed up frames would be noticed. The pointer array refers to the
            // frames without owning them, so they must outlive the Encode call.
            FillPattern(frames[i], static_cast<unsigned>(i * 40));
            frames[i].SetFrameDelay(static_cast<DWORD>(10 * (i + 1)));
            pointers[i] = &frames[i];
        }
        // The 12 x 9 frame at offset (4, 5) ends at 16 and 14, inside the 30 x 20 of the first
        // frame.
        frames[2].SetOffset(4, 5);
        CFileStream anim;
        ASSERT_TRUE(anim.Open((kDir + "/out/ganim.gif").c_str(), "wb"));
        ASSERT_TRUE(frames[0].Encode(&anim, pointers, 3, RASTER_FORMAT_GIF)) << frames[0].GetLastError();
        // The stream has to be closed before the loop below opens the same file by name, or
        // buffered data might not be on disk yet.
        anim.Close();
        for (int i = 0; i < 3; ++i) {
            // The number in brackets is ImageMagick's way of naming one frame of a file, and the
            // sidecar carries the same name.
            const std::string name = "ganim.gif[" + std::to_string(i) + "]";
            WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(frames[i]));
            list << name << "\n";
            CRasterImage back(RASTER_FORMAT_GIF);
            back.SetFrame(i);
            ASSERT_TRUE(back.Load((kDir + "/out/ganim.gif").c_str(), RASTER_FORMAT_GIF));
            EXPECT_TRUE(SamePixels(frames[i], back));
            EXPECT_EQ(back.GetFrameDelay(), static_cast<DWORD>(10 * (i + 1)));
            EXPECT_EQ(back.GetNumFrames(), 3);
        }
    }

    {
        // TIFF: each depth (24 bits as JPEG: ImageMagick must decode it as we do),
        // alpha with grey and colour, and pages.
        for (long bpp : {1L, 4L, 8L, 24L}) {
            for (DWORD w : {1u, 13u, 32u}) {
                for (bool grey : {false, true}) {
                    if (grey && bpp == 24)
                        continue;
                    SCOPED_TRACE(testing::Message() << "TIFF " << w << " x " << bpp << (grey ? " grey" : ""));
                    CRasterImage image(w, 19, bpp, 0);
                    FillPattern(image, static_cast<unsigned>(bpp));
                    if (grey)
                        image.SetGrayPalette();
                    // This comes after SetGrayPalette and replaces both entries. Without grey,
                    // entry 0 is white and 1 is black; with grey it is the reverse, so for 1-bit
                    // files the "g" in the name marks black first.
                    if (bpp == 1) {
                        // Two-tone files hold black and white, in either order.
                        image.SetPaletteIndex(0, grey ? 0 : 255, grey ? 0 : 255, grey ? 0 : 255);
                        image.SetPaletteIndex(1, grey ? 255 : 0, grey ? 255 : 0, grey ? 255 : 0);
                    }
                    const std::string name = "tif" + std::to_string(bpp) + "_" + std::to_string(w) +
                                             (grey ? "g" : "") + ".tif";
                    const CRasterImage before(image);
                    ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_TIFF))
                        << image.GetLastError();
                    EXPECT_TRUE(SamePixels(before, image));
                    CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_TIFF);
                    // The constructor that loads a file cannot return a failure, so IsValid is
                    // asked before pixels are read.
                    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
                    if (bpp == 24) {
                        // Lossy: close to the source, and exactly what ImageMagick sees.
                        ASSERT_EQ(back.GetWidth(), w);
                        double err = 0;
                        for (long y = 0; y < 19; ++y)
                            for (long x = 0; x < static_cast<long>(w); ++x) {
                                const RGBQUAD a = image.GetPixelColor(x, y), b = back.GetPixelColor(x, y);
                                err += (a.rgbRed - b.rgbRed) * (a.rgbRed - b.rgbRed) +
                                       (a.rgbGreen - b.rgbGreen) * (a.rgbGreen - b.rgbGreen) +
                                       (a.rgbBlue - b.rgbBlue) * (a.rgbBlue - b.rgbBlue);
                            }
                        const double mse = err / (3.0 * w * 19);
                        // Peak signal-to-noise ratio in decibels, where more than 20 means a mean
                        // squared error below 255 * 255 / 100 = 650.25, about 25 levels per
                        // channel. An error of zero would divide by zero, so it counts as 99.
                        EXPECT_GT(mse > 0 ? 10 * log10(255.0 * 255.0 / mse) : 99, 20.0);
                        // The sidecar is our decode, not the source: JPEG loses detail, so the
                        // source pixels cannot be expected from any reader.
                        WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(back));
                    } else {
                        EXPECT_TRUE(SameRgb(image, back));
                        // Lossless depths are held to the source pixels. SameRgb is enough here,
                        // as the depth or palette order may change on the way through the file.
                        WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
                    }
                    list << name << "\n";
                }
            }
        }
        for (long bpp : {8L, 24L}) {
            SCOPED_TRACE(testing::Message() << "TIFF with alpha, " << bpp);
            CRasterImage image(23, 11, bpp, 0);
            FillPattern(image);
            if (bpp == 8)
                image.SetGrayPalette();
            image.AlphaCreate();
            for (long y = 0; y < 11; ++y)
                for (long x = 0; x < 23; ++x)
                    image.AlphaSet(x, y, static_cast<BYTE>(x * 11 + y));
            const std::string name = "tifalpha" + std::to_string(bpp) + ".tif";
            ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_TIFF)) << image.GetLastError();
            CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_TIFF);
            ASSERT_TRUE(back.HasAlpha());
            // Colour with alpha is JPEG-compressed too: alpha comes back close.
            const std::vector<BYTE> ours = RawAlpha(back), theirs = RawAlpha(image);
            int worst = 0;
            for (size_t i = 0; i < ours.size(); ++i)
                worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
            // Grey with alpha must come back exactly, while colour may be off by up to 24 levels.
            // For that reason only the 8-bit file is listed for the outside check, which compares
            // with the source.
            EXPECT_LE(worst, bpp == 8 ? 0 : 24);
            if (bpp == 8) {
                EXPECT_TRUE(SameRgb(image, back));
                WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
                WriteFile(kDir + "/out/" + name + ".alpha", RawAlpha(image));
                list << name << "\n";
            }
        }
        CRasterImage pages[3] = {CRasterImage(20, 10, 8, 0), CRasterImage(15, 12, 4, 0), CRasterImage(9, 9, 1, 0)};
        CRasterImage* pointers[3];
        for (int i = 0; i < 3; ++i) {
            FillPattern(pages[i], static_cast<unsigned>(i * 7));
            pointers[i] = &pages[i];
        }
        // The 1-bit page needs a pure black and white palette after FillPattern, since two-tone
        // files hold just these colours.
        pages[2].SetPaletteIndex(0, 0, 0, 0);
        pages[2].SetPaletteIndex(1, 255, 255, 255);
        // libtiff reads back earlier directories to link new ones: the file is opened for both.
        CFileStream file;
        ASSERT_TRUE(file.Open((kDir + "/out/tifpages.tif").c_str(), "w+b"));
        ASSERT_TRUE(pages[0].Encode(&file, pointers, 3, RASTER_FORMAT_TIFF)) << pages[0].GetLastError();
        file.Close();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "tifpages.tif[" + std::to_string(i) + "]";
            WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(pages[i]));
            list << name << "\n";
            CRasterImage back(RASTER_FORMAT_TIFF);
            back.SetFrame(i);
            ASSERT_TRUE(back.Load((kDir + "/out/tifpages.tif").c_str(), RASTER_FORMAT_TIFF));
            EXPECT_EQ(back.GetNumFrames(), 3);
            EXPECT_TRUE(SameRgb(pages[i], back));
        }

        // The same pages saved one at a time by an appending codec; the last
        // save without appending closes the file.
        CFileStream appended;
        ASSERT_TRUE(appended.Open((kDir + "/out/tifappend.tif").c_str(), "w+b"));
        {
            // The inner block ends the codec's life before the stream it wrote to is closed. One
            // codec serves the three pages: Copy loads the next page into it and Encode adds that
            // page to the file.
            TiffCodec codec;
            for (int i = 0; i < 3; ++i) {
                codec.Copy(pages[i]);
                // The second argument says that more pages follow: true for pages 0 and 1, false
                // for page 2.
                ASSERT_TRUE(codec.Encode(&appended, i < 2)) << codec.GetLastError();
            }
        }
        appended.Close();
        for (int i = 0; i < 3; ++i) {
            const std::string name = "tifappend.tif[" + std::to_string(i) + "]";
            WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(pages[i]));
            list << name << "\n";
            CRasterImage back(RASTER_FORMAT_TIFF);
            back.SetFrame(i);
            ASSERT_TRUE(back.Load((kDir + "/out/tifappend.tif").c_str(), RASTER_FORMAT_TIFF));
            EXPECT_EQ(back.GetNumFrames(), 3);
            EXPECT_TRUE(SameRgb(pages[i], back));
        }
    }

    {
        // Targa, PCX and WBMP files, read back by netpbm.
        std::ofstream netpbm(kDir + "/out/netpbm.txt", std::ios::binary);
        struct Case {
            DWORD format;
            const char* ext;
            long bpp;
        } cases[] = {{RASTER_FORMAT_TGA, "tga", 8},  {RASTER_FORMAT_TGA, "tga", 24}, {RASTER_FORMAT_PCX, "pcx", 1},
                     {RASTER_FORMAT_PCX, "pcx", 4},  {RASTER_FORMAT_PCX, "pcx", 8},  {RASTER_FORMAT_PCX, "pcx", 24},
                     {RASTER_FORMAT_WBMP, "wbmp", 1}};
        for (const Case& c : cases) {
            // Several widths sit on format limits. WBMP stores its width in groups of 7 bits, so
            // 127 fits one byte, 128 takes two (0x81 0x00) and 200 is 0x81 0x48. Widths 1, 5 and
            // 13 leave a partly used last byte in 1-bit rows.
            for (DWORD w : {1u, 5u, 13u, 32u, 127u, 128u, 200u}) {
                for (bool swapped : {false, true}) {
                    // Only 1-bit images have two palette orders to try, so deeper ones run once
                    // and no file is written twice.
                    if (swapped && c.bpp != 1)
                        continue;
                    SCOPED_TRACE(testing::Message() << c.ext << " " << w << " x " << c.bpp << (swapped ? " white first" : ""));
                    CRasterImage image(w, 9, c.bpp, 0);
                    FillPattern(image, static_cast<unsigned>(w));
                    if (c.bpp == 1) {
                        // Two-tone files hold black and white; either palette order is kept.
                        image.SetPaletteIndex(0, swapped ? 255 : 0, swapped ? 255 : 0, swapped ? 255 : 0);
                        image.SetPaletteIndex(1, swapped ? 0 : 255, swapped ? 0 : 255, swapped ? 0 : 255);
                    }
                    const std::string name = std::string(c.ext) + std::to_string(c.bpp) + "_" + std::to_string(w) +
                                             (swapped ? "s" : "") + "." + c.ext;
                    const CRasterImage before(image);
                    ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), c.format)) << image.GetLastError();
                    EXPECT_TRUE(SamePixels(before, image));
                    WriteFile(kDir + "/out/" + name + ".rgb", RawRgb(image));
                    netpbm << name << "\n";
                    CRasterImage back((kDir + "/out/" + name).c_str(), c.format);
                    ASSERT_TRUE(back.IsValid()) << back.GetLastError();
                    EXPECT_TRUE(SameRgb(image, back));
                }
            }
        }
        CRasterImage withAlpha(21, 7, 24, 0);
        FillPattern(withAlpha);
        withAlpha.AlphaCreate();
        for (long y = 0; y < 7; ++y)
            for (long x = 0; x < 21; ++x)
                withAlpha.AlphaSet(x, y, static_cast<BYTE>(x * 12));
        for (DWORD format : {RASTER_FORMAT_TGA, RASTER_FORMAT_PCX}) {
            SCOPED_TRACE(format);
            const std::string name = format == RASTER_FORMAT_TGA ? "tga32.tga" : "pcx32.pcx";
            ASSERT_TRUE(withAlpha.Save((kDir + "/out/" + name).c_str(), format)) << withAlpha.GetLastError();
            CRasterImage back((kDir + "/out/" + name).c_str(), format);
            EXPECT_TRUE(SamePixels(withAlpha, back));
        }
        // Only the Targa file gets sidecars and an entry in the netpbm list; pcx32.pcx is checked
        // by our own decoder alone, in the loop above.
        WriteFile(kDir + "/out/tga32.tga.rgb", RawRgb(withAlpha));
        WriteFile(kDir + "/out/tga32.tga.alpha", RawAlpha(withAlpha));
        netpbm << "tga32.tga\n";
    }

    std::ofstream jpegs(kDir + "/out/jpeg.txt", std::ios::binary);
    for (int quality : {30, 75, 95}) {
        for (long bpp : {8L, 24L}) {
            SCOPED_TRACE(testing::Message() << "JPEG " << quality << " " << bpp);
            CRasterImage image(45, 17, bpp, 0);
            FillPattern(image);
            if (bpp == 8) {
                image.SetGrayPalette();
            }
            // Quality must be set before Save. The same number goes beside the name in jpeg.txt,
            // so that cjpeg can be run with equal settings on the .pnm file, which holds the
            // source pixels and not a decode.
            image.SetJpegQuality(static_cast<BYTE>(quality));
            const std::string name = "jpeg" + std::to_string(quality) + "_" + std::to_string(bpp) + ".jpg";
            ASSERT_TRUE(image.Save((kDir + "/out/" + name).c_str(), RASTER_FORMAT_JPEG)) << image.GetLastError();
            WriteFile(kDir + "/out/" + name + ".pnm", Pnm(image, bpp == 8));
            jpegs << name << " " << quality << "\n";
            CRasterImage back((kDir + "/out/" + name).c_str(), RASTER_FORMAT_JPEG);
            // Grey images must come back as 8 bits and not be widened to colour.
            EXPECT_EQ(back.GetBpp(), bpp);
            EXPECT_EQ(back.GetXDPI(), 72);
        }
    }
}

} // namespace

namespace {

// Applies each listed transform to a fresh copy of one source image and compares size and pixels
// with the reference. The list supplies the expected size, which for the scaling entries is also
// the size asked for.
TEST(Oracle, TransformsAgreeWithImageMagick)
{
    std::ifstream list(kDir + "/transforms.txt");
    ASSERT_TRUE(list.good());
    std::string name;
    long w, h;
    int count = 0;
    while (list >> name >> w >> h) {
        SCOPED_TRACE(name);
        ++count;
        // Loaded anew for each entry because the transforms change the image in place; otherwise
        // each result would build on the one before.
        CRasterImage image((kDir + "/t_src.bmp").c_str(), RASTER_FORMAT_BMP);
        ASSERT_TRUE(image.IsValid());
        int tolerance = 0;
        if (name == "flip")
            ASSERT_TRUE(image.Flip());
        else if (name == "mirror")
            ASSERT_TRUE(image.Mirror());
        else if (name == "right")
            ASSERT_TRUE(image.RotateRight());
        else if (name == "left")
            ASSERT_TRUE(image.RotateLeft());
        else if (name == "half")
            ASSERT_TRUE(image.Rotate180());
        else if (name == "scale2" || name == "scale4") {
            // Box averages: ours truncate, ImageMagick rounds.
            ASSERT_TRUE(image.Resample(w, h, 0));
            // A box of 10, 10, 10 and 13 averages 10.75, which truncates to 10 and rounds to 11,
            // so one level of difference is expected.
            tolerance = 1;
        } else if (name == "grey") {
            // Weights 30/59/11 in integers against ImageMagick's exact Rec. 601 luma.
            ASSERT_TRUE(image.GrayScale());
            EXPECT_EQ(image.GetBpp(), 8);
            // For pure blue the weights alone give 0.11 * 255 = 28.05 against 0.114 * 255 = 29.07,
            // and dropping the fraction can widen the gap further.
            tolerance = 2;
        } else
            FAIL() << "unknown transform";
        ASSERT_EQ(static_cast<long>(image.GetWidth()), w);
        ASSERT_EQ(static_cast<long>(image.GetHeight()), h);
        const std::vector<BYTE> ours = RawRgb(image);
        const std::vector<BYTE> theirs = ReadFile(kDir + "/t_" + name + ".rgb");
        ASSERT_EQ(ours.size(), theirs.size());
        int worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int(ours[i]) - int(theirs[i])));
        // Checks the largest single difference, not an average, so one stray pixel fails. Flips,
        // mirrors and rotations keep a tolerance of 0 and must match exactly.
        EXPECT_LE(worst, tolerance);
    }
    // The branches above know eight names: flip, mirror, right, left, half, scale2, scale4 and
    // grey. A shortened list fails here, and a new transform needs both a branch and a higher
    // count.
    EXPECT_EQ(count, 8);
}

} // namespace
