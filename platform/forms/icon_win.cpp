// TIcon: icon files read through the system's icon maker, drawn with
// DrawIconEx.
#include "forms/icon_win.h"

#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include <cstring>

namespace {

uint16_t Word(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
uint32_t Dword(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

// Icon files are small; a larger claim is refused before it is read.
constexpr int64_t kMaxIconFileBytes = 16 << 20;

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
        ICONINFO info{};
        if (!GetIconInfo(Handle, &info)) {
            DestroyIcon(Handle);
            throw EInvalidGraphic("Invalid icon handle");
        }
        BITMAP bm{};
        GetObjectA(info.hbmMask, sizeof bm, &bm);
        w = bm.bmWidth;
        h = info.hbmColor ? bm.bmHeight : bm.bmHeight / 2; // a monochrome icon stacks its mask and image
        DeleteObject(info.hbmMask);
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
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
    if (bytes < 40 || offset > file.size() || bytes > file.size() - offset)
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
