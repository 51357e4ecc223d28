// Icons, metafiles and the transparency of bitmaps on the device side:
// icon files ImageMagick wrote drawn and masked as it decodes them,
// metafiles recorded here played back, bad files refused.
#include "forms/bitmap.h"
#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/icon_win.h"
#include "forms/metafile_win.h"
#include "forms/streams.h"

#include "testsupport/files.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using testsupport::ReadFile;
using testsupport::Utf8Path;

namespace {

// The directory must hold an .ico, .rgb and .alpha file for each name in the first icon test, and
// png_too_big.ico for the refusal test.
const std::string kDir = FORMS_ICON_ORACLE_DIR;

// Takes bytes instead of a file name so that tests can pass altered copies. An empty vector gives
// an empty stream, and whatever the loader throws passes through to the caller's EXPECT_THROW.
void Load(TGraphic& G, const std::vector<uint8_t>& Bytes)
{
    TMemoryStream s;
    s.WriteBuffer(Bytes.data(), int64_t(Bytes.size()));
    // Writing leaves the position at the end, so without this step the loader would find nothing
    // to read.
    s.SetPosition(0);
    G.LoadFromStream(s);
}

// The format has to stay 24-bit, because Rgb and PixelAt step through rows three bytes at a time.
// The fill colour is set before the size so that the new pixels come out white.
std::unique_ptr<TBitmap> White(int32_t W, int32_t H)
{
    auto b = std::make_unique<TBitmap>();
    b->SetPixelFormat(pf24bit);
    b->SetFillColor(clWhite);
    b->SetSize(W, H);
    return b;
}

// Red, green, blue bytes of every pixel, rows top first.
std::vector<uint8_t> Rgb(TBitmap& B)
{
    // GDI may still hold drawing calls in its batch. They have to reach the bitmap's memory before
    // the rows are read directly, or older pixels could be seen.
    GdiFlush();
    std::vector<uint8_t> out;
    for (int32_t y = 0; y < B.Height(); ++y) {
        // Fetching each row by itself keeps padding at the row ends out of the result. The bytes
        // lie as blue, green, red and are reversed to match the .rgb files.
        const auto* row = static_cast<const uint8_t*>(B.ScanLine(y));
        for (int32_t x = 0; x < B.Width(); ++x)
            out.insert(out.end(), {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]});
    }
    return out;
}

// Packs the pixel as 0xRRGGBB, so pure red is 0xFF0000, unlike a COLORREF, which has red in its
// lowest byte. The bitmap must be 24-bit and X and Y inside it; neither is checked.
uint32_t PixelAt(TBitmap& B, int32_t X, int32_t Y)
{
    GdiFlush();
    const auto* row = static_cast<const uint8_t*>(B.ScanLine(Y));
    return uint32_t(row[X * 3 + 2]) << 16 | uint32_t(row[X * 3 + 1]) << 8 | row[X * 3];
}

// A monochrome bitmap's pixels, one byte each: 1 for white.
std::vector<uint8_t> MonoValues(HBITMAP Mask, int32_t W, int32_t H)
{
    std::vector<uint32_t> px(size_t(W) * H);
    BITMAPINFO bi{};
    // The negative height asks for rows top first. At 32 bits a row needs no padding, so pixel x,
    // y lands at px[y * W + x].
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), W, -H, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = GetDC(nullptr);
    // GetDIBits returns the number of rows copied; any value but H means that px was not filled
    // completely.
    EXPECT_EQ(GetDIBits(dc, Mask, 0, UINT(H), px.data(), &bi, DIB_RGB_COLORS), H);
    ReleaseDC(nullptr, dc);
    std::vector<uint8_t> out;
    // The fourth byte of a 32-bit BI_RGB pixel carries no colour, so it is masked off before the
    // test for black.
    for (uint32_t p : px)
        out.push_back((p & 0xFFFFFF) != 0);
    return out;
}

// The 256 x 256 one is stored as PNG, as large icons are.
TEST(Icon, FilesImageMagickWroteDrawAndMaskAsItDecodesThem)
{
    // The number is the side in pixels, used both for the expected size and for the target bitmap.
    const std::pair<const char*, int32_t> files[] = {{"alpha32", 16}, {"palette4", 16}, {"png256", 256}};
    for (const auto& [name, size] : files) {
        SCOPED_TRACE(name);
        TIcon icon;
        icon.LoadFromFile(kDir + "/" + name + ".ico");
        ASSERT_FALSE(icon.Empty());
        EXPECT_EQ(icon.Width(), size);
        EXPECT_EQ(icon.Height(), size);
        // Transparent pixels let this white through, so the .rgb files must hold the image laid
        // over white.
        auto target = White(size, size);
        target->Canvas()->Draw(0, 0, &icon);
        EXPECT_EQ(Rgb(*target), ReadFile(Utf8Path(kDir + "/" + name + ".rgb")));
        // The icon's own mask: white where ImageMagick sees no alpha.
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon.Handle(), &info));
        const auto mask = MonoValues(info.hbmMask, size, size);
        // GetIconInfo makes new bitmaps that the caller has to delete. hbmColor is null for a
        // black and white icon, hence the test before the second call.
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        const auto alpha = ReadFile(Utf8Path(kDir + "/" + name + ".alpha"));
        ASSERT_EQ(alpha.size(), mask.size());
        // A mask bit of 1 keeps the background. Only alpha 0 expects it: a pixel with alpha 1
        // counts as drawn and expects 0, just like one with 255.
        for (size_t i = 0; i < mask.size(); ++i)
            EXPECT_EQ(mask[i], alpha[i] == 0 ? 1 : 0) << "pixel " << i;
        // Written back as it was read, and copied.
        TMemoryStream out;
        icon.SaveToStream(out);
        EXPECT_EQ(out.Size(), int64_t(ReadFile(Utf8Path(kDir + "/" + name + ".ico")).size()));
        TIcon copy;
        copy.Assign(&icon);
        // Assign has to give the copy a handle of its own instead of sharing the source's. The
        // size comes from the image, so setting a width is refused.
        EXPECT_NE(copy.Handle(), icon.Handle());
        EXPECT_EQ(copy.Width(), size);
        EXPECT_THROW(copy.SetWidth(3), EInvalidGraphicOperation);
    }
}

// All bad files are loaded into one icon that already holds a good one. Handle and width must
// survive each failure, so a loader may let go of the old icon only after the new one has proved
// usable.
TEST(Icon, BadFilesAreRefusedAndTheIconStays)
{
    const auto good = ReadFile(Utf8Path(kDir + "/palette4.ico"));
    // Returns a changed copy with the word stored low byte first. In an icon file offset 2 holds
    // the type, 1 for icons and 2 for cursors, and offset 4 the number of images.
    auto withWord = [&](size_t At, uint16_t V) {
        auto b = good;
        b[At] = uint8_t(V);
        b[At + 1] = uint8_t(V >> 8);
        return b;
    };
    // Writes the low half through withWord, then the two high bytes. The first directory entry
    // starts at 6, with its image's length at 6 + 8 and its offset at 6 + 12.
    auto withDword = [&](size_t At, uint32_t V) {
        auto b = withWord(At, uint16_t(V));
        b[At + 2] = uint8_t(V >> 16);
        b[At + 3] = uint8_t(V >> 24);
        return b;
    };
    // 500 entries of 16 bytes would need 8006 bytes with the header. The length 0x7FFFFFF0 is
    // chosen near the signed 32-bit limit: adding an image offset of 22 already passes it, so a
    // range check must not overflow.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 6)},
        {"cursor type", withWord(2, 2)},
        {"no images", withWord(4, 0)},
        {"more entries than bytes", withWord(4, 500)},
        {"image past the end", withDword(6 + 12, uint32_t(good.size()))},
        {"image longer than the file", withDword(6 + 8, 0x7FFFFFF0)},
        {"truncated image", std::vector<uint8_t>(good.begin(), good.end() - 100)},
        {"garbage image", [&] {
             auto b = good;
             // With one directory entry the image starts at 6 + 16 = 22, and bytes 22 to 61 are
             // the 40 bytes of its bitmap header.
             for (size_t i = 22; i < 62; ++i)
                 b[i] = 0xEE;
             return b;
         }()},
    };
    std::vector<std::pair<const char*, std::vector<uint8_t>>> all = cases;
    const auto png = ReadFile(Utf8Path(kDir + "/png256.ico"));
    all.push_back({"a PNG image claiming 2000 x 2000", ReadFile(Utf8Path(kDir + "/png_too_big.ico"))});
    all.push_back({"a truncated PNG image", std::vector<uint8_t>(png.begin(), png.end() - 40)});
    all.push_back({"a PNG image cut after its signature", [&] {
                       // Keeps the 22 bytes of header and entry plus the 8 signature bytes. The
                       // entry's length is lowered to 8 to agree with that, so the refusal has to
                       // come from reading the PNG, not from the range check.
                       auto b = std::vector<uint8_t>(png.begin(), png.begin() + 22 + 8);
                       b[6 + 8] = 8; // the entry's size: the signature only
                       b[6 + 9] = b[6 + 10] = b[6 + 11] = 0;
                       return b;
                   }()});
    TIcon icon;
    Load(icon, good);
    const HICON before = icon.Handle();
    for (const auto& [name, bytes] : all) {
        EXPECT_THROW(Load(icon, bytes), EInvalidGraphic) << name;
        EXPECT_EQ(icon.Handle(), before) << name;
        EXPECT_EQ(icon.Width(), 16) << name;
    }
}

// An EMF of 1 x 0.5 inch recorded here: red left half, blue right half.
std::vector<uint8_t> RecordedEmf()
{
    HDC screen = GetDC(nullptr);
    // A metafile created without a reference DC uses the screen, so these values convert the frame
    // to recording units. With 1920 pixels over 480 mm, one inch gives w = 254 * 1920 / 4800 =
    // 101.6, rounded to 102, and h = 51.
    const int px = GetDeviceCaps(screen, HORZRES), mm = GetDeviceCaps(screen, HORZSIZE);
    ReleaseDC(nullptr, screen);
    const RECT frame{0, 0, 2540, 1270}; // hundredths of a millimetre
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    // Recorded in the reference device's pixels.
    const int w = MulDiv(254, px, mm * 10), h = w / 2;
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    const RECT left{0, 0, w / 2, h}, right{w / 2, 0, w, h};
    FillRect(dc, &left, red);
    FillRect(dc, &right, blue);
    DeleteObject(red);
    DeleteObject(blue);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    // The first call, without a buffer, only returns the size needed; the second fills the vector.
    // The bytes are a copy, so the metafile can be deleted afterwards.
    std::vector<uint8_t> bytes(GetEnhMetaFileBits(emf, 0, nullptr));
    GetEnhMetaFileBits(emf, UINT(bytes.size()), bytes.data());
    DeleteEnhMetaFile(emf);
    return bytes;
}

// A placeable WMF with the frame 0, 0 - 200, 100 at 200 units per inch: the
// same two halves.
std::vector<uint8_t> RecordedWmf()
{
    HDC dc = CreateMetaFileA(nullptr);
    // Origin and extent make the drawing units equal to the frame in the header below, which lets
    // playback scale the records to any rectangle.
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 200, 100, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), blue = CreateSolidBrush(RGB(0, 0, 255));
    // Without a pen Rectangle fills one unit less at the right and bottom. So 0 to 101 covers 0 to
    // 99, 100 to 201 covers 100 to 199, and the halves meet without overlapping.
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, red);
    Rectangle(dc, 0, 0, 101, 101);
    SelectObject(dc, blue);
    Rectangle(dc, 100, 0, 201, 101);
    HMETAFILE wmf = CloseMetaFile(dc);
    // Both brushes were selected into the recording DC, so they are deleted only after
    // CloseMetaFile has ended it.
    DeleteObject(red);
    DeleteObject(blue);
    std::vector<uint8_t> records(GetMetaFileBitsEx(wmf, 0, nullptr));
    GetMetaFileBitsEx(wmf, UINT(records.size()), records.data());
    DeleteMetaFile(wmf);
    // The placeable header takes 22 bytes in front of the records. Fields not set below, among
    // them left and top, stay zero.
    std::vector<uint8_t> b(22 + records.size(), 0);
    std::copy(records.begin(), records.end(), b.begin() + 22);
    auto put16 = [&](size_t At, uint16_t V) {
        b[At] = uint8_t(V);
        b[At + 1] = uint8_t(V >> 8);
    };
    // The two words form the placeable key 0x9AC6CDD7, low word first.
    put16(0, 0xCDD7);
    put16(2, 0x9AC6);
    put16(10, 200); // right
    put16(12, 100); // bottom
    put16(14, 200); // units per inch
    // The checksum is the XOR of the ten words before it. Here the key words give 0x5711, the two
    // 200s cancel out, and 100 (0x64) turns it into 0x5775.
    uint16_t sum = 0;
    for (size_t i = 0; i < 20; i += 2)
        sum ^= uint16_t(b[i] | b[i + 1] << 8);
    put16(20, sum);
    return b;
}

// Both recordings measure 1 by 0.5 inch, the WMF through 200 and 100 units at 200 per inch. On a
// 96 dpi screen each must therefore load as 96 x 48 pixels.
TEST(Metafile, EmfAndPlaceableWmfAreSizedInScreenPixelsAndPlayed)
{
    HDC screen = GetDC(nullptr);
    const int dpiX = GetDeviceCaps(screen, LOGPIXELSX), dpiY = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    for (bool enhanced : {true, false}) {
        SCOPED_TRACE(enhanced ? "EMF" : "WMF");
        TMetafile m;
        Load(m, enhanced ? RecordedEmf() : RecordedWmf());
        EXPECT_EQ(m.Enhanced(), enhanced);
        EXPECT_EQ(m.Width(), dpiX);
        EXPECT_EQ(m.Height(), dpiY / 2);
        // The first rectangle is the natural size at the origin. The second is moved and only its
        // width doubled, which shows that both axes scale separately.
        for (const TRect r : {TRect{0, 0, m.Width(), m.Height()}, TRect{10, 5, 10 + 2 * m.Width(), 5 + m.Height()}}) {
            // Four spare pixels on the right and bottom leave room for the check outside the drawn
            // rectangle.
            auto target = White(r.Right + 4, r.Bottom + 4);
            target->Canvas()->StretchDraw(r, &m);
            // Away from the seam and the edges the halves are solid.
            EXPECT_EQ(PixelAt(*target, r.Left + r.Width() / 4, r.Top + r.Height() / 2), 0xFF0000u);
            EXPECT_EQ(PixelAt(*target, r.Left + 3 * r.Width() / 4, r.Top + r.Height() / 2), 0x0000FFu);
            EXPECT_EQ(PixelAt(*target, r.Right + 2, r.Bottom + 2), 0xFFFFFFu); // nothing outside
        }
        // An EMF written back loads again to the same size.
        TMemoryStream s;
        // The WMF pass expects an enhanced metafile back too, so saving converts a loaded WMF to
        // EMF.
        m.SaveToStream(s);
        s.SetPosition(0);
        TMetafile back;
        back.LoadFromStream(s);
        EXPECT_EQ(back.Width(), m.Width());
        EXPECT_TRUE(back.Enhanced());
    }
}

TEST(Metafile, BadFilesAreRefusedAndTheMetafileStays)
{
    const auto emf = RecordedEmf(), wmf = RecordedWmf();
    // The vector is taken by value, so the shared recordings stay intact for the other cases.
    auto changed = [](std::vector<uint8_t> b, size_t At, uint8_t V) {
        b[At] = V;
        return b;
    };
    // Offset 40 is where an EMF header keeps its signature, and 60 bytes are fewer than the 88 of
    // the smallest header. Cutting the WMF at 50 leaves 28 bytes after the placeable header.
    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"empty", {}},
        {"text", std::vector<uint8_t>(100, 'x')},
        {"raw WMF without its placeable header", std::vector<uint8_t>(wmf.begin() + 22, wmf.end())},
        {"placeable checksum", changed(wmf, 20, uint8_t(wmf[20] ^ 1))},
        {"placeable empty frame", [&] {
             // Setting right to 0 makes the frame's width zero. The checksum is worked out again,
             // 0x57BD instead of 0x5775, so that the frame itself must cause the refusal.
             auto b = changed(wmf, 10, 0);
             b[11] = 0;
             uint16_t sum = 0;
             for (size_t i = 0; i < 20; i += 2)
                 sum ^= uint16_t(b[i] | b[i + 1] << 8);
             b[20] = uint8_t(sum);
             b[21] = uint8_t(sum >> 8);
             return b;
         }()},
        {"WMF records cut short", std::vector<uint8_t>(wmf.begin(), wmf.begin() + 50)},
        {"EMF signature", changed(emf, 40, 'X')},
        {"EMF header cut short", std::vector<uint8_t>(emf.begin(), emf.begin() + 60)},
    };
    TMetafile m;
    Load(m, emf);
    const HENHMETAFILE before = m.Handle();
    for (const auto& [name, bytes] : cases) {
        EXPECT_THROW(Load(m, bytes), EInvalidGraphic) << name;
        EXPECT_EQ(m.Handle(), before) << name;
    }
}

TEST(BitmapTransparency, MaskHandleMarksTheTransparentColour)
{
    for (TPixelFormat format : {pf8bit, pf24bit}) {
        TBitmap b;
        b.SetPixelFormat(format);
        b.SetFillColor(clBlue);
        // 19 pixels do not fill whole mask bytes: a row needs three bytes and leaves five bits
        // unused, which must not shift the next row.
        b.SetSize(19, 3);
        b.Canvas()->Brush()->SetColor(clRed);
        // Neither rectangle reaches the pixel at 0, 2, so the bottom-left corner stays blue.
        b.Canvas()->FillRect(TRect{2, 0, 9, 2});
        b.Canvas()->Brush()->SetColor(clLime);
        b.Canvas()->FillRect(TRect{12, 1, 19, 3});
        b.SetTransparent(true);
        // The bottom-left pixel decides until a colour is set.
        EXPECT_EQ(ColorToRGB(b.TransparentColor()), ColorToRGB(clBlue));
        // clDefault stands for no colour set and has to fall back to the blue corner; the other
        // two override it.
        for (TColor key : {clDefault, clRed, clLime}) {
            b.SetTransparentColor(key);
            const uint32_t rgb = ColorToRGB(key == clDefault ? clBlue : key);
            const auto mask = MonoValues(b.MaskHandle(), 19, 3);
            for (int32_t y = 0; y < 3; ++y)
                for (int32_t x = 0; x < 19; ++x) {
                    // The expectation is read back from the bitmap itself, so it holds for the
                    // palette format as well as for 24-bit.
                    const uint32_t px = ColorToRGB(b.Canvas()->Pixel(x, y));
                    EXPECT_EQ(mask[size_t(y) * 19 + x], px == rgb ? 1 : 0) << x << "," << y << " key " << key;
                }
        }
        TBitmap copy;
        copy.Assign(&b);
        // The last key of the loop was clLime; Assign has to carry it over together with the
        // transparent flag.
        EXPECT_EQ(copy.TransparentColor(), clLime);
        EXPECT_TRUE(copy.Transparent());
    }
}

} // namespace
