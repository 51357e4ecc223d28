// TIcon: icon files read through the system's icon maker (images stored as
// PNG through libpng), drawn with DrawIconEx.
#include "forms/icon_win.h"

#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/streams.h"

#include <png.h>

#include <cstring>
#include <string>

namespace {

uint16_t Word(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t Dword(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

// Icon files are small; a larger claim is refused before it is read.
constexpr int64_t kMaxIconFileBytes = 16 << 20;
// Icon images are at most 256 pixels a side; a PNG one claiming more than
// this is refused before its pixels are read.
constexpr uint32_t kMaxPngIconSide = 1024;

// An image stored as PNG (the usual form of 256 x 256 icons) starts with the
// PNG signature instead of a BITMAPINFOHEADER.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool IsPng(const uint8_t* Data, uint32_t Bytes)
{
    return Bytes >= sizeof kPngSignature && std::memcmp(Data, kPngSignature, sizeof kPngSignature) == 0;
}

// The icon of a PNG image, decoded here into blue, green, red and alpha
// rather than by the system's icon maker (Wine's swaps red and blue).
HICON IconFromPng(const uint8_t* Data, uint32_t Bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, Data, Bytes))
        throw EInvalidGraphic("Invalid icon image");
    if (image.width == 0 || image.height == 0 || image.width > kMaxPngIconSide || image.height > kMaxPngIconSide) {
        png_image_free(&image);
        throw EInvalidGraphic("Icon image of " + std::to_string(image.width) + " x " +
                              std::to_string(image.height) + " pixels is too large");
    }
    image.format = PNG_FORMAT_BGRA;
    const int w = static_cast<int>(image.width), h = static_cast<int>(image.height);
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = w;
    header.bV5Height = -h; // top-down, as libpng writes the rows
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    TScopedGdiObject<HBITMAP> color = NewDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), &bits);
    if (!color.Handle()) {
        png_image_free(&image);
        throw EOutOfResources();
    }
    if (!png_image_finish_read(&image, nullptr, bits, 0, nullptr))
        throw EInvalidGraphic("Invalid icon image");
    GdiFlush();
    // The mask, set where a pixel is fully transparent, as the system's icon
    // maker derives it; its rows are padded to whole words.
    const size_t maskRow = static_cast<size_t>((w + 15) / 16 * 2);
    std::vector<uint8_t> maskBits(maskRow * static_cast<size_t>(h), 0);
    const auto* bgra = static_cast<const uint8_t*>(bits);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (bgra[(static_cast<size_t>(y) * w + x) * 4 + 3] == 0)
                maskBits[maskRow * y + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    TScopedGdiObject<HBITMAP> mask = NewMonochromeBitmap(w, h, maskBits.data());
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmMask = mask.Handle();
    info.hbmColor = color.Handle();
    // The icon copies both bitmaps.
    HICON icon = mask.Handle() ? CreateIconIndirect(&info) : nullptr;
    if (!icon)
        throw EInvalidGraphic("Invalid icon image");
    return icon;
}

} // namespace

TIcon::~TIcon()
{
    if (FHandle)
        DestroyIcon(FHandle);
}

void TIcon::Take(HICON Handle, std::vector<uint8_t> FileBytes)
{
    int32_t w = 0, h = 0;
    if (Handle) {
        const TScopedIconInfo icon(Handle);
        if (!icon.Valid()) {
            DestroyIcon(Handle);
            throw EInvalidGraphic("Invalid icon handle");
        }
        BITMAP bm{};
        GetObjectA(icon.Info().hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        h = icon.Info().hbmColor ? bm.bmHeight : bm.bmHeight / 2; // a monochrome icon stacks its mask and image
    }
    if (FHandle)
        DestroyIcon(FHandle);
    FHandle = Handle;
    FWidth = w;
    FHeight = h;
    FFileBytes = std::move(FileBytes);
    Changed(this);
}

void TIcon::SetHandle(HICON Value)
{
    if (Value != FHandle)
        Take(Value, {});
}

void TIcon::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Take(nullptr, {});
        return;
    }
    if (const auto* icon = dynamic_cast<const TIcon*>(Source)) {
        HICON copy = icon->FHandle ? CopyIcon(icon->FHandle) : nullptr;
        if (icon->FHandle && !copy)
            throw EOutOfResources();
        Take(copy, icon->FFileBytes);
        return;
    }
    TGraphic::Assign(Source);
}

void TIcon::Draw(TCanvas& ACanvas, const TRect& R)
{
    if (FHandle)
        DrawIconEx(ACanvas.Handle(), R.Left, R.Top, FHandle, 0, 0, 0, nullptr, DI_NORMAL);
}

void TIcon::SetWidth(int32_t)
{
    throw EInvalidGraphicOperation("Change Icon size not supported");
}

void TIcon::SetHeight(int32_t)
{
    throw EInvalidGraphicOperation("Change Icon size not supported");
}

void TIcon::LoadFromStream(TStream& Stream)
{
    const int64_t left = Stream.Size() - Stream.Position();
    if (left < 6 || left > kMaxIconFileBytes)
        throw EInvalidGraphic("Invalid icon file");
    std::vector<uint8_t> file(static_cast<size_t>(left));
    Stream.ReadBuffer(file.data(), left);
    const uint8_t* p = file.data();
    const uint16_t count = Word(p + 4);
    if (Word(p) != 0 || Word(p + 2) != 1 || count == 0 || 6 + 16 * size_t(count) > file.size())
        throw EInvalidGraphic("Invalid icon file");
    // The first image of the directory.
    const uint8_t* entry = p + 6;
    const int w = entry[0] ? entry[0] : 256, h = entry[1] ? entry[1] : 256;
    const uint32_t bytes = Dword(entry + 8), offset = Dword(entry + 12);
    if (offset > file.size() || bytes > file.size() - offset)
        throw EInvalidGraphic("Invalid icon file");
    if (IsPng(file.data() + offset, bytes)) {
        HICON icon = IconFromPng(file.data() + offset, bytes);
        Take(icon, std::move(file));
        return;
    }
    if (bytes < 40)
        throw EInvalidGraphic("Invalid icon file");
    HICON icon = CreateIconFromResourceEx(file.data() + offset, bytes, TRUE, 0x00030000, w, h, LR_DEFAULTCOLOR);
    if (!icon)
        throw EInvalidGraphic("Invalid icon image");
    Take(icon, std::move(file));
}

void TIcon::SaveToStream(TStream& Stream)
{
    if (!FHandle)
        return;
    if (FFileBytes.empty())
        throw EInvalidGraphicOperation("The icon has no icon file to write");
    Stream.WriteBuffer(FFileBytes.data(), int64_t(FFileBytes.size()));
}

void TIcon::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TIcon::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}
