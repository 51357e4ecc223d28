// Pictures on the clipboard under Wine: a bitmap goes as CF_BITMAP with its
// pixels, an indexed one with its palette as CF_PALETTE, an empty one not at
// all; another program's bitmap comes back in the format asked for.
#include "forms/bitmap.h"
#include "forms/clipboard_win.h"
#include "forms/gdi_scope_win.h"

#include <gtest/gtest.h>

#include <shlobj.h>
#include <shellapi.h>

#include <cstdint>
#include <vector>

namespace {

// The clipboard's CF_BITMAP as 24-bit pixels, rows top-down (blue, green, red).
std::vector<uint8_t> PastedPixels(int32_t& Width, int32_t& Height)
{
    std::vector<uint8_t> px;
    if (!OpenClipboard(nullptr))
        return px;
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP info{};
    if (bitmap && GetObjectA(bitmap, sizeof info, &info)) {
        Width = info.bmWidth;
        Height = info.bmHeight;
        BITMAPINFO bi{};
        bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bi.bmiHeader.biWidth = Width;
        bi.bmiHeader.biHeight = -Height;
        bi.bmiHeader.biPlanes = 1;
        bi.bmiHeader.biBitCount = 24;
        bi.bmiHeader.biCompression = BI_RGB;
        const size_t stride = (size_t(Width) * 3 + 3) & ~size_t(3);
        std::vector<uint8_t> rows(stride * Height);
        TScopedGetDC screen(nullptr);
        GetDIBits(screen.Handle(), bitmap, 0, Height, rows.data(), &bi, DIB_RGB_COLORS);
        for (int32_t y = 0; y < Height; ++y)
            px.insert(px.end(), rows.begin() + stride * y, rows.begin() + stride * y + size_t(Width) * 3);
    }
    CloseClipboard();
    return px;
}

TEST(ClipboardPictures, ABitmapGoesWithItsPixels)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf24bit);
    bitmap.SetSize(5, 3);
    std::vector<uint8_t> expected;
    for (int32_t y = 0; y < 3; ++y) {
        auto* row = static_cast<uint8_t*>(bitmap.ScanLine(y));
        for (int32_t x = 0; x < 15; ++x) {
            row[x] = static_cast<uint8_t>(17 * x + 50 * y);
            expected.push_back(row[x]);
        }
    }
    Clipboard()->Assign(bitmap);
    EXPECT_TRUE(Clipboard()->HasFormat(CF_BITMAP));
    EXPECT_FALSE(Clipboard()->HasFormat(CF_PALETTE));
    int32_t w = 0, h = 0;
    EXPECT_EQ(PastedPixels(w, h), expected);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST(ClipboardPictures, AnIndexedBitmapGoesWithItsPalette)
{
    TBitmap bitmap;
    bitmap.SetPixelFormat(pf8bit);
    const std::vector<RGBQUAD> colors = {{10, 20, 30, 0}, {200, 100, 50, 0}, {1, 2, 3, 0}};
    bitmap.SetColorTable(colors);
    bitmap.SetSize(4, 2);
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            static_cast<uint8_t*>(bitmap.ScanLine(y))[x] = static_cast<uint8_t>((x + y) % 3);
    Clipboard()->Assign(bitmap);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_PALETTE));
    ASSERT_TRUE(OpenClipboard(nullptr));
    PALETTEENTRY entries[3] = {};
    const UINT n = GetPaletteEntries(static_cast<HPALETTE>(GetClipboardData(CF_PALETTE)), 0, 3, entries);
    CloseClipboard();
    ASSERT_EQ(n, 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(entries[i].peRed, colors[size_t(i)].rgbRed);
        EXPECT_EQ(entries[i].peGreen, colors[size_t(i)].rgbGreen);
        EXPECT_EQ(entries[i].peBlue, colors[size_t(i)].rgbBlue);
    }
    int32_t w = 0, h = 0;
    const std::vector<uint8_t> px = PastedPixels(w, h);
    ASSERT_EQ(px.size(), 24u);
    // Pixel (1, 0) is entry 1: blue 200, green 100, red 50.
    EXPECT_EQ(px[3 * 1 + 0], 200);
    EXPECT_EQ(px[3 * 1 + 1], 100);
    EXPECT_EQ(px[3 * 1 + 2], 50);
}

TEST(ClipboardPictures, AnEmptyPictureLeavesTheClipboardAlone)
{
    Clipboard()->SetAsText("kept");
    TBitmap empty;
    Clipboard()->Assign(empty);
    EXPECT_EQ(Clipboard()->AsText(), "kept");
}

// Another program's picture: a device-dependent bitmap of the screen's
// format, put as CF_BITMAP alone.
void PutScreenBitmap(int32_t Width, int32_t Height, uint32_t Rgb)
{
    TScopedGetDC screen(nullptr);
    HBITMAP ddb = CreateCompatibleBitmap(screen.Handle(), Width, Height);
    {
        TScopedMemoryDC mem(screen.Handle());
        TScopedSelectObject select(mem.Handle(), ddb);
        TScopedGdiObject<HBRUSH> brush(CreateSolidBrush(Rgb));
        RECT r = {0, 0, Width, Height};
        FillRect(mem.Handle(), &r, brush.Handle());
    }
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_BITMAP, ddb);
    CloseClipboard();
}

TEST(ClipboardPictures, APictureComesBackInTheFormatAskedFor)
{
    PutScreenBitmap(6, 4, RGB(10, 120, 230));
    // CF_BITMAP as put, and CF_DIB as the system makes it from that.
    for (UINT format : {UINT(CF_BITMAP), UINT(CF_DIB)}) {
        SCOPED_TRACE(format);
        TBitmap got;
        ASSERT_TRUE(Clipboard()->GetPicture(got, format));
        got.SetPixelFormat(pf24bit);
        ASSERT_EQ(got.Width(), 6);
        ASSERT_EQ(got.Height(), 4);
        const auto* p = static_cast<const uint8_t*>(got.ScanLine(3)) + 3 * 5;
        EXPECT_EQ(p[0], 230);
        EXPECT_EQ(p[1], 120);
        EXPECT_EQ(p[2], 10);
    }
}

TEST(ClipboardPictures, AFormatThatIsNotThereLeavesThePictureAlone)
{
    Clipboard()->SetAsText("no picture");
    TBitmap kept;
    kept.SetPixelFormat(pf24bit);
    kept.SetSize(2, 2);
    EXPECT_FALSE(Clipboard()->GetPicture(kept, CF_BITMAP));
    EXPECT_EQ(kept.Width(), 2);
    EXPECT_EQ(Clipboard()->AsText(), "no picture");
}

} // namespace

TEST(ClipboardFiles, TheShellReadsOurBlock)
{
    // "é" outside ASCII, "图片" outside the system's code page.
    const std::vector<std::string> paths = {"C:\\photos\\a.jpg", "C:\\photos\\b c.png", "D:\\caf\xC3\xA9.tif",
                                            "E:\\\xE5\x9B\xBE\xE7\x89\x87 1.jpg"};
    const std::vector<std::wstring> wide = {L"C:\\photos\\a.jpg", L"C:\\photos\\b c.png", L"D:\\caf\u00E9.tif",
                                            L"E:\\\u56FE\u7247 1.jpg"};
    Clipboard()->SetFileList(paths);
    ASSERT_TRUE(Clipboard()->HasFormat(CF_HDROP));
    // The block as it lies on the clipboard: moveable memory of 20 bytes and
    // the wide paths, each with its zero, and the list's last zero.
    ASSERT_TRUE(OpenClipboard(nullptr));
    HGLOBAL data = GetClipboardData(CF_HDROP);
    ASSERT_TRUE(data);
    size_t size = 20 + 2;
    for (const std::wstring& w : wide)
        size += 2 * (w.size() + 1);
    EXPECT_EQ(GlobalSize(data), size);
    const auto* drop = static_cast<const DROPFILES*>(GlobalLock(data));
    EXPECT_EQ(drop->pFiles, 20u);
    EXPECT_TRUE(drop->fWide);
    // DragQueryFileW, as any program reads a dropped-files list.
    const auto hdrop = static_cast<HDROP>(data);
    ASSERT_EQ(DragQueryFileW(hdrop, 0xFFFFFFFF, nullptr, 0), wide.size());
    for (UINT i = 0; i < wide.size(); ++i) {
        SCOPED_TRACE(i);
        wchar_t name[MAX_PATH] = {};
        DragQueryFileW(hdrop, i, name, MAX_PATH);
        EXPECT_EQ(std::wstring(name), wide[i]);
    }
    GlobalUnlock(data);
    CloseClipboard();
    EXPECT_EQ(Clipboard()->FileList(), paths);
}

TEST(ClipboardFiles, NoListNoFiles)
{
    Clipboard()->SetAsText("words");
    EXPECT_TRUE(Clipboard()->FileList().empty());
    Clipboard()->SetFileList({}); // nothing put, the text stays
    EXPECT_EQ(Clipboard()->AsText(), "words");
}
