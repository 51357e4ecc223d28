// The JPEG picture as a graphic: encoding (read back by ImageMagick and
// compared with cjpeg), sharing between copies, the stored-property form,
// assignment, fixed texts and the registration with the picture registry.
#include "formats/jpeg.h"
#include "jpeg_texts.h"
#include "jpeg_test_support.h"
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/tool.h"

#include "forms/exceptions.h"
#ifdef _WIN32
#include "forms/canvas_win.h"
#endif
#include "forms/picture.h"
#include "forms/streams.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

using namespace jpeg_test;
using testsupport::Pnm;
using testsupport::ReadPnm;
using testsupport::Utf8Path;

namespace {

// The plasma source of the oracle files as a 24-bit bitmap.
void LoadSource(TBitmap& bmp)
{
    const Pnm src = ReadPnm(Utf8Path(OracleFile("src.ppm")));
    bmp.SetPixelFormat(pf24bit);
    bmp.SetSize(src.Width, src.Height);
    for (int32_t y = 0; y < src.Height; ++y) {
        // Bitmap rows hold blue, green, red while the source channels run red, green, blue. Byte c
        // of a pixel therefore takes channel 2 - c: byte 0 gets channel 2 (blue) and byte 2 gets
        // channel 0 (red).
        auto* row = static_cast<uint8_t*>(bmp.ScanLine(y));
        for (int32_t x = 0; x < src.Width; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = src.At(x, y, 2 - c);
    }
}

// Copies the whole stream from its first byte, wherever its position stands, so callers need not
// rewind after writing.
std::vector<uint8_t> Bytes(TMemoryStream& s)
{
    const auto* p = static_cast<const uint8_t*>(s.Memory());
    return std::vector<uint8_t>(p, p + s.Size());
}

// One set of encoder settings. Name() becomes the output file's name, so it must differ for every
// case: quality 35 with both flags gives q35gp, quality 80 with grey alone gives q80g.
struct EncodeCase {
    int Quality;
    bool Grey, Progressive;
    std::string Name() const
    {
        return "q" + std::to_string(Quality) + (Grey ? "g" : "") + (Progressive ? "p" : "");
    }
};

// Covers both ends of the quality range (1 and 100) in colour, then grey and progressive each
// alone and finally together.
const EncodeCase kEncodeCases[] = {{1, false, false},  {10, false, false}, {50, false, false}, {75, false, false},
                                   {90, false, false}, {100, false, false}, {80, true, false},  {80, false, true},
                                   {35, true, true}};

// Every encode lands in encoded/<name>.jpg. Natively ImageMagick and cjpeg
// are asked here; under Wine check_jpeg_encodes.sh asks them afterwards.
TEST(JpegEncode, ReadBackByImageMagickAndEqualToCjpeg)
{
    TBitmap source;
    LoadSource(source);
    for (const EncodeCase& c : kEncodeCases) {
        SCOPED_TRACE(c.Name());
        TJpegPicture jpeg;
        // Read before the case sets its own quality, so this sees the default of a new picture.
        EXPECT_EQ(jpeg.CompressionQuality, 90);
        jpeg.Assign(&source);
        EXPECT_TRUE(jpeg.HasDecodedBitmap());
        // Assign has taken the pixels without encoding them, so settings made here still reach the
        // encode that the save triggers.
        jpeg.CompressionQuality = static_cast<uint8_t>(c.Quality);
        jpeg.Grayscale = c.Grey;
        jpeg.ProgressiveEncoding = c.Progressive;
        const std::string path = OracleFile("encoded/" + c.Name() + ".jpg");
        jpeg.SaveToFile(path); // encodes: there are no JPEG bytes yet
        // The facts in Data() come from the encode. The grey flag must follow the setting,
        // although the source bitmap is 24-bit colour.
        EXPECT_EQ(jpeg.Data().Width, source.Width());
        EXPECT_EQ(jpeg.Data().Height, source.Height());
        EXPECT_EQ(jpeg.Data().Grayscale, c.Grey);
#ifndef _WIN32
        // ImageMagick estimates %Q from the quantization tables in the file, so a match shows that
        // the quality was turned into the usual tables.
        EXPECT_EQ(testsupport::RunTool("identify -format %Q '" + path + "'"), std::to_string(c.Quality));
        // A progressive file is reported as interlace JPEG and a sequential one as None. The case
        // q35gp must print Gray,JPEG.
        EXPECT_EQ(testsupport::RunTool("identify -format %[colorspace],%[interlace] '" + path + "'"),
                  std::string(c.Grey ? "Gray" : "sRGB") + "," + (c.Progressive ? "JPEG" : "None"));
        // The -baseline switch keeps quantization values within 8 bits. At very low qualities such
        // as 1 the scaled values would exceed 255, and the tables would then differ from those of
        // an encoder that limits them.
        const std::string cjpeg = "cjpeg -baseline -quality " + std::to_string(c.Quality) +
                                  (c.Grey ? " -grayscale" : "") + (c.Progressive ? " -progressive" : "") + " '" +
                                  OracleFile("src.ppm") + "'";
        const std::string theirs = testsupport::RunTool(cjpeg);
        const std::vector<uint8_t> mine = testsupport::ReadFile(Utf8Path(path));
        // The sizes are compared first, so memcmp does not run past the shorter buffer when the
        // two files differ in length.
        EXPECT_TRUE(theirs.size() == mine.size() && std::memcmp(theirs.data(), mine.data(), mine.size()) == 0)
            << "differs from " << cjpeg;
#endif
    }
}

TEST(JpegEncode, EmptyBitmapGivesEmptyData)
{
    // A zero on either side means no pixels, so one zero side must behave like two.
    for (auto [w, h] : {std::pair{0, 10}, std::pair{10, 0}, std::pair{0, 0}}) {
        TBitmap empty;
        empty.SetPixelFormat(pf24bit);
        empty.SetSize(w, h);
        TJpegPicture jpeg;
        jpeg.Assign(&empty);
        jpeg.Compress();
        // Compress leaves a data stream of length zero here, not a null one. The aborted encode
        // further down is the case that leaves Data null.
        EXPECT_EQ(jpeg.Data().Data->Size(), 0);
        TMemoryStream out;
        jpeg.SaveToStream(out);
        EXPECT_EQ(out.Size(), 0);
    }
    // No bitmap at all: the same.
    TJpegPicture none;
    EXPECT_TRUE(none.Empty());
    TMemoryStream out;
    none.SaveToStream(out);
    EXPECT_EQ(out.Size(), 0);
}

// An 8-bit bitmap is encoded through a 24-bit copy: the same bytes as the
// encode of its 24-bit form.
TEST(JpegEncode, PalettedBitmapEncodesLikeItsTrueColourForm)
{
    TBitmap paletted;
    LoadSource(paletted);
    paletted.SetPixelFormat(pf8bit);
    TBitmap trueColour;
    // The copy is taken after the reduction to 8 bits. Starting from the source again would keep
    // colours that the palette has lost, and the two encodes would differ.
    trueColour.Assign(&paletted);
    trueColour.SetPixelFormat(pf24bit);
    TMemoryStream a, b;
    TJpegPicture ja, jb;
    ja.Assign(&paletted);
    jb.Assign(&trueColour);
    ja.SaveToStream(a);
    jb.SaveToStream(b);
    // Without this check two empty streams would also pass as equal.
    EXPECT_GT(a.Size(), 0);
    EXPECT_EQ(Bytes(a), Bytes(b));
}

TEST(JpegPicture, CopiesShareTheData)
{
    TJpegPicture a;
    a.LoadFromFile(OracleFile("base420.jpg"));
    TJpegPicture b;
    b.Assign(&a);
    // Same address, so Assign shares one data object between a and b and raises its reference
    // count to 2.
    EXPECT_EQ(&a.Data(), &b.Data());
    EXPECT_EQ(a.Data().RefCount(), 2);
    EXPECT_TRUE(a.Equals(&b));
    TMemoryStream sa, sb;
    a.SaveToStream(sa);
    b.SaveToStream(sb);
    // A loaded picture is saved from its stored bytes, without a decode and new encode, so the
    // output equals the file exactly.
    EXPECT_EQ(Bytes(sa), testsupport::ReadFile(Utf8Path(OracleFile("base420.jpg"))));
    EXPECT_EQ(Bytes(sa), Bytes(sb));
    // A decoded bitmap is copied, not shared.
    a.DIBNeeded();
    TJpegPicture c;
    c.Assign(&a);
    // Checked before Bitmap() is called, because Bitmap() decodes on demand and would hide a
    // missing copy.
    ASSERT_TRUE(c.HasDecodedBitmap());
    EXPECT_NE(&c.Bitmap(), &a.Bitmap());
    EXPECT_EQ(CountDifferences(c.Bitmap(), ReadPnm(Utf8Path(OracleFile("base420.plain.s1.pnm")))), 0);
    // Loading new data leaves the copies their own.
    b.LoadFromFile(OracleFile("grey.jpg"));
    // Three pictures shared the data once c was assigned; b let go of it by loading another file,
    // which leaves 3 - 1 = 2.
    EXPECT_EQ(a.Data().RefCount(), 2); // a and c
    EXPECT_FALSE(a.Equals(&b));
    // Same bytes in separate data: equal by content.
    TJpegPicture d;
    d.LoadFromFile(OracleFile("base420.jpg"));
    EXPECT_TRUE(a.Equals(&d));
    TBitmap notJpeg;
    EXPECT_FALSE(a.Equals(&notJpeg));
}

TEST(JpegPicture, StoredPropertyForm)
{
    const std::vector<uint8_t> file = testsupport::ReadFile(Utf8Path(OracleFile("t17x13.jpg")));
    TJpegPicture jpeg;
    jpeg.LoadFromFile(OracleFile("t17x13.jpg"));
    TMemoryStream stored;
    jpeg.WriteData(stored);
    const std::vector<uint8_t> bytes = Bytes(stored);
    // The stored form is a four-byte count, lowest byte first, followed by the JPEG file
    // unchanged.
    ASSERT_EQ(bytes.size(), file.size() + 4);
    // A count of 300 would be stored as 44, 1, 0, 0, since 44 + 1 * 256 = 300. The top byte is
    // widened to unsigned before the shift, because shifting it as an int could reach the sign
    // bit.
    const uint32_t count = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint32_t(bytes[3]) << 24;
    EXPECT_EQ(count, file.size());
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.begin() + 4));

    // Writing left the position at the end, so it must go back to the count before reading.
    stored.SetPosition(0);
    TJpegPicture back;
    back.ReadData(stored);
    EXPECT_EQ(back.Width(), 17);
    EXPECT_EQ(back.Height(), 13);

    TJpegPicture empty;
    TMemoryStream none;
    empty.WriteData(none);
    // An empty picture still writes its count, four zero bytes, so a reader finds a complete
    // record.
    EXPECT_EQ(Bytes(none), std::vector<uint8_t>(4, 0));

    // A count larger than what follows is the stream's read error.
    stored.SetSize(stored.Size() - 1);
    stored.SetPosition(0);
    EXPECT_THROW(back.ReadData(stored), EReadError);
}

TEST(JpegPicture, AssignToBitmapAndFromOthers)
{
    TJpegPicture jpeg;
    jpeg.LoadFromFile(OracleFile("t17x13.jpg"));
    TBitmap bmp;
    bmp.Assign(&jpeg); // asks the JPEG to assign itself
    EXPECT_EQ(CountDifferences(bmp, ReadPnm(Utf8Path(OracleFile("t17x13.plain.s1.pnm")))), 0);

    TPicture picture;
    EXPECT_THROW(jpeg.Assign(&picture), EConvertError);
}

TEST(JpegPicture, ScaleChangeFreesTheDecodedBitmap)
{
    TJpegPicture jpeg;
    jpeg.LoadFromFile(OracleFile("base420.jpg"));
    jpeg.DIBNeeded();
    int changes = 0;
    // Attached after the load and the decode, so the counter sees just what SetScale reports.
    jpeg.OnChange = [&](TObject*) { ++changes; };
    EXPECT_EQ(jpeg.Width(), 173);
    jpeg.SetScale(TJPEGScale::jsHalf);
    EXPECT_FALSE(jpeg.HasDecodedBitmap());
    EXPECT_EQ(changes, 1);
    // Setting the scale it already has must not notify again.
    jpeg.SetScale(TJPEGScale::jsHalf);
    EXPECT_EQ(changes, 1);
    // Half of 173 is 86.5, rounded up to 87. The width comes from the header here, and the decode
    // on the next line must agree with it.
    EXPECT_EQ(jpeg.Width(), 87);
    EXPECT_EQ(jpeg.Bitmap().Width(), 87);
}

TEST(JpegPicture, SizeCannotChange)
{
    TJpegPicture jpeg;
    // Member pointers run both setters through the same check; the refusal holds even for a
    // picture with nothing loaded.
    for (auto set : {&TJpegPicture::SetWidth, &TJpegPicture::SetHeight}) {
        try {
            (jpeg.*set)(10);
            ADD_FAILURE() << "no exception";
        } catch (const EInvalidGraphicOperation& e) {
            EXPECT_EQ(e.Message(), "Cannot change the size of a JPEG image");
        }
    }
}

TEST(JpegPicture, ResourceStrings)
{
    EXPECT_STREQ(JpegText(65221), "Cannot change the size of a JPEG image");
    EXPECT_STREQ(JpegText(65222), "JPEG error #%d");
    EXPECT_STREQ(JpegText(65223), "JPEG Image File");
    // An id just past the last text gives null, not an empty string.
    EXPECT_EQ(JpegText(65224), nullptr);
}

TEST(JpegPicture, RegisteredForJpegAndJpg)
{
    const TGraphicClass jpegClass = GraphicClassOf<TJpegPicture>();
    StartJpegUnit();
    // The lookup must ignore letter case and accept a leading dot.
    for (const char* ext : {"jpeg", "jpg", "JPG", ".Jpeg"}) {
        SCOPED_TRACE(ext);
        EXPECT_EQ(TPicture::GraphicClassForExtension(ext), jpegClass);
        EXPECT_EQ(TPicture::DescriptionForExtension(ext), "JPEG Image File");
    }
    // The registry's generic load picks the class by extension.
    TPicture picture;
    picture.LoadFromFile(OracleFile("t17x13.jpg"));
    ASSERT_NE(picture.Graphic(), nullptr);
    EXPECT_STREQ(picture.Graphic()->ClassName(), "TJpegPicture");
    EXPECT_EQ(picture.Width(), 17);

    // Unregistering must take out the JPEG class alone, so the bitmap entry is checked as well.
    UnregisterJpegFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("jpg"), nullptr);
    EXPECT_EQ(TPicture::GraphicClassForExtension("bmp"), GraphicClassOf<TBitmap>());
    // Registered again so that StopJpegUnit has something to remove. The test ends with the JPEG
    // extensions unregistered, so later code that looks them up must register them first.
    RegisterJpegFormats();
    EXPECT_EQ(TPicture::GraphicClassForExtension("jpeg"), jpegClass);
    StopJpegUnit();
    EXPECT_EQ(TPicture::GraphicClassForExtension("jpeg"), nullptr);
}

TEST(JpegPicture, DefaultsAndFrameworkProgress)
{
    TJpegPicture jpeg;
    EXPECT_EQ(jpeg.CompressionQuality, 90);
    EXPECT_TRUE(jpeg.Smoothing);
    EXPECT_FALSE(jpeg.Grayscale);
    EXPECT_FALSE(jpeg.ProgressiveDisplay);
    EXPECT_FALSE(jpeg.ProgressiveEncoding);
    EXPECT_EQ(jpeg.Performance, TJPEGPerformance::jpBestQuality);
    EXPECT_EQ(jpeg.Scale(), TJPEGScale::jsFullSize);
    EXPECT_EQ(jpeg.PixelFormat, TJPEGPixelFormat::jf24Bit); // the test screen has more than 8 bits
    EXPECT_TRUE(jpeg.Empty());

    // The form library's own progress event sees the start and the end.
    std::vector<std::pair<TProgressStage, int>> stages;
    // TJpegPicture has an OnProgress of its own with other parameters, which hides the inherited
    // one. The cast to TGraphic reaches the framework's event.
    static_cast<TGraphic&>(jpeg).OnProgress = [&](TObject*, TProgressStage s, uint8_t p, bool, const TRect&,
                                                  const std::string&) { stages.emplace_back(s, p); };
    jpeg.LoadFromFile(OracleFile("base420.jpg"));
    jpeg.DIBNeeded();
    ASSERT_GE(stages.size(), 2u);
    EXPECT_EQ(stages.front(), std::make_pair(psStarting, 0));
    EXPECT_EQ(stages.back(), std::make_pair(psEnding, 100));
}

} // namespace

namespace {

// The form library's silent abort, raised by a progress handler, ends an
// encode without data and a decode with what it has, and no error.
TEST(JpegPicture, SilentAbortFromTheFrameworkProgress)
{
    TBitmap source;
    LoadSource(source);
    TJpegPicture jpeg;
    jpeg.Assign(&source);
    std::vector<TProgressStage> stages;
    static_cast<TGraphic&>(jpeg).OnProgress = [&](TObject*, TProgressStage s, uint8_t, bool, const TRect&,
                                                  const std::string&) {
        // Recorded before Abort() raises, otherwise the starting stage would be missing from the
        // list.
        stages.push_back(s);
        if (s == psStarting)
            Abort();
    };
    EXPECT_NO_THROW(jpeg.Compress());
    EXPECT_EQ(jpeg.Data().Data, nullptr);
    // The ending stage is reported even after an abort, so a handler that set something up at the
    // start can undo it.
    EXPECT_EQ(stages, (std::vector<TProgressStage>{psStarting, psEnding}));

    TJpegPicture decode;
    decode.LoadFromFile(OracleFile("base420.jpg"));
    stages.clear();
    // The copied handler still refers to the same stages vector, which is why clearing it is
    // enough to record the decode separately.
    static_cast<TGraphic&>(decode).OnProgress = static_cast<TGraphic&>(jpeg).OnProgress;
    EXPECT_NO_THROW(decode.DIBNeeded());
    EXPECT_TRUE(decode.HasDecodedBitmap());
    EXPECT_EQ(stages, (std::vector<TProgressStage>{psStarting, psEnding}));
}

// Everything from the stream's position to its end is the file.
TEST(JpegPicture, LoadsFromTheStreamPosition)
{
    const std::vector<uint8_t> file = testsupport::ReadFile(Utf8Path(OracleFile("t17x13.jpg")));
    TMemoryStream stream;
    stream.WriteBuffer("prefix", 6);
    stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
    // Skips the six bytes of the prefix. The size check below would be six too large if loading
    // began at the start of the stream.
    stream.SetPosition(6);
    TJpegPicture jpeg;
    jpeg.LoadFromStream(stream);
    EXPECT_EQ(jpeg.Data().Data->Size(), static_cast<int64_t>(file.size()));
    EXPECT_EQ(CountDifferences(jpeg.Bitmap(), ReadPnm(Utf8Path(OracleFile("t17x13.plain.s1.pnm")))), 0);
}

} // namespace

#ifdef _WIN32
namespace {

// Drawing stretches the decoded image into the rectangle: at twice the size
// every pixel becomes a 2 x 2 block; outside the rectangle nothing changes.
TEST(JpegPicture, DrawStretchesIntoTheRectangle)
{
    TJpegPicture jpeg;
    jpeg.LoadFromFile(OracleFile("t17x13.jpg"));
    const Pnm decoded = ReadPnm(Utf8Path(OracleFile("t17x13.plain.s1.pnm")));
    TBitmap canvasBitmap;
    canvasBitmap.SetPixelFormat(pf24bit);
    // The pixels outside the rectangle are expected to be 0, so the canvas must start out black.
    canvasBitmap.SetFillColor(clBlack);
    canvasBitmap.SetSize(40, 30);
    // The rectangle is 36 - 2 = 34 wide and 27 - 1 = 26 high, exactly twice 17 x 13, so each
    // source pixel covers whole target pixels.
    canvasBitmap.Canvas()->StretchDraw(Rect(2, 1, 36, 27), &jpeg);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) {
            uint8_t rgb[3];
            BitmapRGB(canvasBitmap, x, y, rgb);
            // Right and bottom edges lie outside the rectangle: column 35 is the last one drawn.
            const bool inside = x >= 2 && x < 36 && y >= 1 && y < 27;
            // Columns 2 and 3 both map to source column 0, and column 35 maps to (35 - 2) / 2 =
            // 16, the last of 17.
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(rgb[c], inside ? decoded.At((x - 2) / 2, (y - 1) / 2, c) : 0) << x << "," << y;
        }
}

} // namespace
#endif
