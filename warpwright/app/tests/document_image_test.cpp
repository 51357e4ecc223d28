// Opening and saving a document's image by extension, checked against
// ImageMagick: files it made are read, and files we write it reads back.
#include "document_image.h"

#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"
#include "testsupport/tool.h"

namespace {

#ifndef _WIN32
// ImageMagick is a program of the host, out of a Windows process's reach: the
// cases that call it are built where it runs, in the host's build.
std::string RunOracle(const std::string& command)
{
    // The flag starts as false, so a run that never sets it counts as failed. EXPECT is used
    // because the ASSERT macros return without a value and cannot stand in a function that returns
    // a string.
    bool ok = false;
    const std::string out = testsupport::RunTool(command, &ok);
    EXPECT_TRUE(ok) << command;
    return out;
}

// A 40 x 30 picture with a different colour in every pixel.
std::unique_ptr<CRasterImage> Pattern()
{
    // Red grows with x up to 234 and green with y up to 232, so neither wraps and no two pixels
    // are alike. A mirrored picture or swapped channels therefore cannot pass for the original.
    auto image = std::make_unique<CRasterImage>(40, 30, 24, 0);
    for (long y = 0; y < 30; ++y) {
        for (long x = 0; x < 40; ++x) {
            image->SetPixelColor(x, y, static_cast<COLORREF>(RGB(x * 6, y * 8, (x * y) & 0xFF)));
        }
    }
    return image;
}

// The picture as ImageMagick decodes it, rows from the top (ImageMagick 6
// keeps a bottom-up Targa's stored row order unless asked to orient it).
testsupport::Pnm Decoded(const std::string& file)
{
    // The PPM keeps the full name of the file it came from, as in "out.tif.ppm", so "out.tif" and
    // "out.tiff" do not share one.
    const std::string ppm = file + ".ppm";
    RunOracle("convert '" + file + "' -auto-orient -depth 8 'ppm:" + ppm + "'");
    return testsupport::ReadPnm(ppm);
}
#endif

// The test framework builds a new fixture object for each test, so the folder member is
// constructed anew every time.
class DocumentImage : public testing::Test {
protected:
    testsupport::TempFolder folder{"document_image"};
    std::string Path(const std::string& name) { return (folder / name).string(); }
};

#ifndef _WIN32
TEST_F(DocumentImage, OpensFilesImageMagickMade)
{
    ASSERT_TRUE(testsupport::HaveTool("convert")) << "ImageMagick is missing (tools/setup.sh installs it)";
    // BMP and PNG are lossless and must match exactly. Two JPEG decoders may round differently,
    // hence the 3 levels of tolerance. "made.BMP" checks that the extension is matched without
    // regard to case.
    const struct {
        const char* name;
        int tolerance;
    } rows[] = {{"made.bmp", 0}, {"made.BMP", 0}, {"made.jpg", 3}, {"made.jpeg", 3}, {"made.png", 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Path(row.name);
        // substr(5) drops "made." and leaves the extension, which ImageMagick takes as the output
        // format: "jpg:" for "made.jpg". At 24 bits a row of 37 pixels has 111 bytes, which BMP
        // pads to 112, so wrong row padding would show.
        RunOracle("convert -size 37x23 plasma:fractal -seed 7 'bmp3:" + Path("src.bmp") + "' && convert '" + Path("src.bmp") +
            "' '" + std::string(row.name).substr(5) + ":" + path + "'");
        std::string text;
        std::unique_ptr<CRasterImage> image(OpenImageByExtension(path, &text));
        ASSERT_TRUE(image) << text;
        EXPECT_TRUE(text.empty());
        const testsupport::Pnm expected = Decoded(path);
        // The sizes must agree before the loops, which run over ImageMagick's dimensions and read
        // our image at the same places.
        ASSERT_EQ(image->GetWidth(), static_cast<DWORD>(expected.Width));
        ASSERT_EQ(image->GetHeight(), static_cast<DWORD>(expected.Height));
        for (int y = 0; y < expected.Height; ++y) {
            for (int x = 0; x < expected.Width; ++x) {
                // Our image counts rows from the bottom and the PPM from the top. With 23 rows,
                // PPM row 0 is our row 22.
                const RGBQUAD c = image->GetPixelColor(x, expected.Height - 1 - y);
                ASSERT_NEAR(c.rgbRed, expected.At(x, y, 0), row.tolerance) << x << "," << y;
                ASSERT_NEAR(c.rgbGreen, expected.At(x, y, 1), row.tolerance) << x << "," << y;
                ASSERT_NEAR(c.rgbBlue, expected.At(x, y, 2), row.tolerance) << x << "," << y;
            }
        }
    }
}

TEST_F(DocumentImage, SavesEveryFormatImageMagickReadsBack)
{
    ASSERT_TRUE(testsupport::HaveTool("convert")) << "ImageMagick is missing (tools/setup.sh installs it)";
    const auto image = Pattern();
    // 24-bit TIFF is written JPEG-compressed: its pixels are compared with
    // our own decode of the same file instead of the original.
    enum Check { kSize, kSamePixels, kSameDecode };
    const struct {
        const char* name;
        Check check;
    } rows[] = {
        {"out.bmp", kSamePixels}, {"out.gif", kSize},        {"out.jpg", kSize},        {"out.jpeg", kSize},
        {"out.png", kSamePixels}, {"out.ico", kSize},        {"out.tif", kSameDecode},  {"out.tiff", kSameDecode},
        {"out.tga", kSamePixels}, {"out.pcx", kSize},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        std::string text;
        ASSERT_EQ(SaveImageByExtension(*image, Path(row.name), &text), ImageSaveResult::Saved) << text;
        // "[0]" selects the first image in the file, so a format that can hold several still
        // yields a single size to compare.
        EXPECT_EQ(RunOracle("identify -format '%W %H' '" + Path(row.name) + "[0]'"), "40 30");
        // For these formats just the size is compared, since JPEG is lossy and the stored colours
        // need not equal the original's.
        if (row.check == kSize) {
            continue;
        }
        std::unique_ptr<CRasterImage> ours;
        if (row.check == kSameDecode) {
            // The file is read back by our own reader, so the comparison below is between two
            // decoders of the same data and the compression loss drops out.
            ours.reset(OpenImageByExtension(Path(row.name), &text));
            ASSERT_TRUE(ours) << text;
        }
        // Both choices are existing images of the same type, so the reference binds to one of them
        // without a copy. The tolerance follows the same choice: 2 levels between two decoders, 0
        // against the original.
        const CRasterImage& expected = ours ? *ours : *image;
        const int tolerance = ours ? 2 : 0;
        const testsupport::Pnm read = Decoded(Path(row.name));
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 40; ++x) {
                const RGBQUAD c = expected.GetPixelColor(x, 29 - y);
                ASSERT_NEAR(read.At(x, y, 0), c.rgbRed, tolerance) << x << "," << y;
                ASSERT_NEAR(read.At(x, y, 1), c.rgbGreen, tolerance) << x << "," << y;
                ASSERT_NEAR(read.At(x, y, 2), c.rgbBlue, tolerance) << x << "," << y;
            }
        }
    }
    // WBMP holds one bit per pixel: a 24-bit image is refused with the
    // library's text and leaves no file; a 1-bit image is saved.
    std::string text;
    EXPECT_EQ(SaveImageByExtension(*image, Path("out.wbmp"), &text), ImageSaveResult::Failed);
    EXPECT_EQ(text, "Can't save this image as WBMP");
    EXPECT_FALSE(std::ifstream(Path("out.wbmp")).good());
    // One bit per pixel is what WBMP needs. The two palette entries make index 0 black and 1
    // white; no pixels are set, because only the size is checked afterwards.
    CRasterImage mono(40, 30, 1, RASTER_FORMAT_WBMP);
    mono.SetPaletteIndex(0, 0, 0, 0);
    mono.SetPaletteIndex(1, 255, 255, 255);
    ASSERT_EQ(SaveImageByExtension(mono, Path("mono.wbmp"), &text), ImageSaveResult::Saved) << text;
    EXPECT_EQ(RunOracle("identify -format '%W %H' '" + Path("mono.wbmp") + "[0]'"), "40 30");

    // The result differs from the WBMP refusal above: an extension that is not supported for
    // saving is reported as unknown, and no empty file may be left behind. The metafile names
    // count as unknown too.
    for (const char* name : {"out.wmf", "out.emf", "out.foo", "out"}) {
        SCOPED_TRACE(name);
        std::string text;
        EXPECT_EQ(SaveImageByExtension(*image, Path(name), &text), ImageSaveResult::UnknownExtension);
        EXPECT_FALSE(std::ifstream(Path(name)).good());
    }
}
#endif

TEST_F(DocumentImage, UnknownExtensionsFailSilentlyAndBadFilesWithAText)
{
    // The BMP and JPEG junk start with the signature of their format, so a look at the first bytes
    // is not enough to refuse them. Each stream is a temporary that closes at the end of its
    // statement, so the data is on disk before the loop.
    std::ofstream(Path("junk.bmp"), std::ios::binary) << "BM this is not a bitmap at all";
    std::ofstream(Path("junk.jpg"), std::ios::binary) << "\xFF\xD8\xFF garbage";
    std::ofstream(Path("junk.foo"), std::ios::binary) << "whatever";
    std::ofstream(Path("noext"), std::ios::binary) << "whatever";
    // "junk.j2k" and "missing.png" are never created, yet only the second gives a text. An unknown
    // extension is thus turned away silently whether or not the file exists.
    const struct {
        const char* name;
        bool hasText;
    } rows[] = {
        {"junk.foo", false}, {"noext", false}, {"junk.j2k", false},
        {"junk.bmp", true},  {"junk.jpg", true}, {"missing.png", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The old text has to be cleared even by a silent failure, or the rows without a text
        // would still find "poison" here.
        std::string text = "poison";
        std::unique_ptr<CRasterImage> image(OpenImageByExtension(Path(row.name), &text));
        EXPECT_FALSE(image);
        EXPECT_EQ(!text.empty(), row.hasText) << text;
    }
}

TEST(DocumentImageNames, ProposedSaveName)
{
    // With a path, its extension is replaced and the title plays no part; a dot in a folder name
    // is not taken for an extension. Without one, the title is used unless it contains a character
    // such as # % ; / or \, which gives "UntitledImage". Format 9 is past the last one listed here
    // and falls back to ".bmp".
    const struct {
        const char* path;
        const char* title;
        unsigned format;
        const char* proposed;
    } rows[] = {
        {"", "Source Image", 2, "Source Image.jpg"},
        {"", "Morph Image", 0, "Morph Image.bmp"},
        {"", "face#1", 3, "UntitledImage.png"},
        {"", "50%", 3, "UntitledImage.png"},
        {"", "a;b", 5, "UntitledImage.tif"},
        {"", "a/b", 8, "UntitledImage.wbmp"},
        {"", "a\\b", 1, "UntitledImage.gif"},
        {"C:\\pics\\face.jpeg", "face.jpeg", 2, "C:\\pics\\face.jpg"},
        {"C:\\pics\\face.png", "face.png", 0, "C:\\pics\\face.bmp"},
        {"C:\\my.pics\\face", "face", 6, "C:\\my.pics\\face.tga"},
        {"", "Drawing", 9, "Drawing.bmp"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.title);
        EXPECT_EQ(ProposedSaveName(row.path, row.title, row.format), row.proposed);
    }
}

TEST(DocumentImageNames, RoleTitles)
{
    EXPECT_STREQ(DocumentTitleForRole(0), "Source Image");
    EXPECT_STREQ(DocumentTitleForRole(1), "Target Image");
    EXPECT_STREQ(DocumentTitleForRole(2), "Morph Image");
}

TEST(DocumentImageMaking, CopyKeepsEveryColourIn24Bits)
{
    CRasterImage indexed(5, 4, 8, RASTER_FORMAT_GIF);
    // The three channels differ in how they follow the index, so a swapped pair would be seen. The
    // cast wraps i * 3: index 100 gives 300 - 256 = 44.
    for (int i = 0; i < 256; ++i) {
        indexed.SetPaletteIndex(static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                static_cast<BYTE>(i * 3));
    }
    for (long y = 0; y < 4; ++y) {
        for (long x = 0; x < 5; ++x) {
            // The largest index is 4 * 40 + 3 * 9 = 187, inside the palette, and the 20 pixels all
            // use different entries.
            indexed.SetPixelIndex(x, y, static_cast<BYTE>(x * 40 + y * 9));
        }
    }
    std::unique_ptr<CRasterImage> copy(CopyAs24BitImage(indexed));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetBpp(), 24);
    // The copy is marked as BMP and does not inherit the GIF type of its source.
    EXPECT_EQ(copy->GetType(), static_cast<DWORD>(RASTER_FORMAT_BMP));
    for (long y = 0; y < 4; ++y) {
        for (long x = 0; x < 5; ++x) {
            const RGBQUAD a = indexed.GetPixelColor(x, y);
            const RGBQUAD b = copy->GetPixelColor(x, y);
            EXPECT_EQ(a.rgbRed, b.rgbRed);
            EXPECT_EQ(a.rgbGreen, b.rgbGreen);
            EXPECT_EQ(a.rgbBlue, b.rgbBlue);
        }
    }
    // A default-constructed image has no pixels to copy, so the result is null and not an empty
    // image.
    EXPECT_EQ(CopyAs24BitImage(CRasterImage()), nullptr);
}

TEST(DocumentImageMaking, BlankImages)
{
    std::unique_ptr<CRasterImage> image(NewBlankImage(300, 200));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetWidth(), 300u);
    EXPECT_EQ(image->GetHeight(), 200u);
    EXPECT_EQ(image->GetBpp(), 24);
    // Sizes that cannot be used give null, which a caller has to test for. That covers zero,
    // negative numbers and a width as large as 70000.
    EXPECT_EQ(NewBlankImage(0, 10), nullptr);
    EXPECT_EQ(NewBlankImage(-5, 10), nullptr);
    EXPECT_EQ(NewBlankImage(70000, 10), nullptr);
}

} // namespace
