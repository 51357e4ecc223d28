// TMetafile: EMF and placeable WMF files made into enhanced metafile handles,
// sized in screen pixels, played with PlayEnhMetaFile.
#include "forms/metafile_win.h"

#include "forms/canvas_win.h"
#include "forms/exceptions.h"
#include "forms/gdi_scope_win.h"
#include "forms/streams.h"

namespace {

// Loads placeable WMF and EMF data into one kind of handle, an enhanced metafile, and draws,
// copies and saves from that. Loading reads the rest of the stream into memory, tells the two
// formats apart by the first four bytes, checks the header fields and converts the frame to screen
// pixels. The new handle is then passed to Take, the single place where the held handle is
// replaced and listeners are told. Errors are thrown before Take, so a failed load or copy leaves
// the previous picture in place. The little helpers assemble little-endian values byte by byte, so
// the data needs no alignment.
uint16_t Word(const uint8_t* P) { return uint16_t(P[0] | P[1] << 8); }
int16_t Short(const uint8_t* P) { return int16_t(Word(P)); }
uint32_t Dword(const uint8_t* P) { return uint32_t(P[0]) | uint32_t(P[1]) << 8 | uint32_t(P[2]) << 16 | uint32_t(P[3]) << 24; }

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
// Ten words covered by the checksum, then the checksum word itself: 20 + 2 bytes.
constexpr size_t kPlaceableBytes = 22;
constexpr size_t kMetaHeaderBytes = 18;
constexpr int64_t kMaxMetafileBytes = int64_t(256) << 20;

// Falls back to 96 when the device reports no usable resolution, so callers never scale by zero.
int ScreenPixelsPerInch(int Axis)
{
    const TScopedGetDC screen(nullptr);
    const int value = GetDeviceCaps(screen.Handle(), Axis);
    return value > 0 ? value : 96;
}

[[noreturn]] void Invalid()
{
    throw EInvalidGraphic("Invalid metafile");
}

} // namespace

TMetafile::~TMetafile()
{
    if (FHandle)
        DeleteEnhMetaFile(FHandle);
}

// Takes ownership of Handle and frees the one held before. The fields are all set before Changed
// runs, so a listener sees the new picture complete.
void TMetafile::Take(HENHMETAFILE Handle, int32_t Width, int32_t Height, bool Enhanced)
{
    if (FHandle)
        DeleteEnhMetaFile(FHandle);
    FHandle = Handle;
    FWidth = Width;
    FHeight = Height;
    FEnhanced = Enhanced;
    Changed(this);
}

void TMetafile::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (!Source) {
        Take(nullptr, 0, 0, true);
        return;
    }
    if (const auto* m = dynamic_cast<const TMetafile*>(Source)) {
        // The copy is made before Take, so a failure throws while the present picture is still
        // held.
        HENHMETAFILE copy = m->FHandle ? CopyEnhMetaFileA(m->FHandle, nullptr) : nullptr;
        if (m->FHandle && !copy)
            throw EOutOfResources();
        Take(copy, m->FWidth, m->FHeight, m->FEnhanced);
        return;
    }
    TGraphic::Assign(Source);
}

// The picture is stretched to R; FWidth and FHeight play no part here.
void TMetafile::Draw(TCanvas& ACanvas, const TRect& R)
{
    if (!FHandle)
        return;
    const RECT r{R.Left, R.Top, R.Right, R.Bottom};
    PlayEnhMetaFile(ACanvas.Handle(), FHandle, &r);
}

// Changes only the reported size; the metafile records stay as they are.
void TMetafile::SetWidth(int32_t Value)
{
    if (Value != FWidth) {
        FWidth = Value;
        Changed(this);
    }
}

void TMetafile::SetHeight(int32_t Value)
{
    if (Value != FHeight) {
        FHeight = Value;
        Changed(this);
    }
}

void TMetafile::LoadFromStream(TStream& Stream)
{
    const int64_t left = Stream.Size() - Stream.Position();
    // The lower limit makes the placeable header fields readable without further checks; the upper
    // one bounds the allocation below.
    if (left < int64_t(kPlaceableBytes) || left > kMaxMetafileBytes)
        Invalid();
    std::vector<uint8_t> file(static_cast<size_t>(left));
    Stream.ReadBuffer(file.data(), left);
    const uint8_t* p = file.data();

    if (Dword(p) == kPlaceableKey) {
        // Placeable WMF: the frame in units of which Inch make an inch.
        uint16_t sum = 0;
        for (size_t i = 0; i < 20; i += 2)
            sum ^= Word(p + i);
        // The corners are signed, so a frame from -100 to 1900 is 2000 units wide.
        const int32_t w = Short(p + 10) - Short(p + 6), h = Short(p + 12) - Short(p + 8);
        const uint16_t inch = Word(p + 14);
        if (sum != Word(p + 20) || inch == 0 || w <= 0 || h <= 0 || file.size() < kPlaceableBytes + kMetaHeaderBytes)
            Invalid();
        const uint8_t* wmf = p + kPlaceableBytes;
        // The header counts 16-bit words; doubling in 64 bits cannot wrap before the comparison
        // with the bytes present.
        const uint64_t bytes = uint64_t(Dword(wmf + 6)) * 2;
        if ((Word(wmf) != 1 && Word(wmf) != 2) || Word(wmf + 2) != 9 || bytes < kMetaHeaderBytes ||
            bytes > file.size() - kPlaceableBytes)
            Invalid();
        // The extents are in hundredths of a millimetre, 2540 to the inch: 2880 units at 1440 per
        // inch give 5080.
        METAFILEPICT pict{MM_ANISOTROPIC, MulDiv(w, 2540, inch), MulDiv(h, 2540, inch), nullptr};
        HENHMETAFILE handle = SetWinMetaFileBits(UINT(bytes), wmf, nullptr, &pict);
        if (!handle)
            Invalid();
        // The same 2880 units at 1440 per inch become 192 pixels on a 96 dpi screen.
        Take(handle, MulDiv(w, ScreenPixelsPerInch(LOGPIXELSX), inch), MulDiv(h, ScreenPixelsPerInch(LOGPIXELSY), inch),
             false);
        return;
    }

    // EMF: a header record whose signature is " EMF".
    if (file.size() < 88 || Dword(p) != EMR_HEADER || Dword(p + 40) != ENHMETA_SIGNATURE || Dword(p + 48) > file.size())
        Invalid();
    HENHMETAFILE handle = SetEnhMetaFileBits(UINT(file.size()), p);
    if (!handle)
        Invalid();
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(handle, sizeof header, &header);
    // The frame is in hundredths of a millimetre.
    const int32_t w = MulDiv(header.rclFrame.right - header.rclFrame.left, ScreenPixelsPerInch(LOGPIXELSX), 2540);
    // A frame of 5080 hundredths of a millimetre at 96 dpi gives 192 pixels.
    const int32_t h = MulDiv(header.rclFrame.bottom - header.rclFrame.top, ScreenPixelsPerInch(LOGPIXELSY), 2540);
    if (w <= 0 || h <= 0) {
        // Take has not been reached, so the handle still belongs to this function and must be
        // freed before the throw.
        DeleteEnhMetaFile(handle);
        Invalid();
    }
    Take(handle, w, h, true);
}

// Writes EMF data even when the picture was loaded from a WMF, since only the enhanced handle is
// kept. An empty picture writes nothing.
void TMetafile::SaveToStream(TStream& Stream)
{
    if (!FHandle)
        return;
    // The first call, without a buffer, only asks for the size.
    const UINT size = GetEnhMetaFileBits(FHandle, 0, nullptr);
    std::vector<uint8_t> bytes(size);
    if (!size || GetEnhMetaFileBits(FHandle, size, bytes.data()) != size)
        throw EOutOfResources();
    Stream.WriteBuffer(bytes.data(), int64_t(size));
}

void TMetafile::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}

void TMetafile::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphic("Unsupported clipboard format");
}
