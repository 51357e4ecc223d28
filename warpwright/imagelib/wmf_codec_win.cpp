// Metafile decoding: the metafile is turned into an enhanced one and played
// into a bitmap compatible with the screen.
#include "wmf_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "imagelib/gdi_scope_win.h"
#include "imagelib_private.h"

namespace {

const char kCorrupted[] = "corrupted WMF";
const char kEmpty[] = "empty WMF";
const char kCancelled[] = "Cancelled";
const char kSaveUnsupported[] = "Save WMF not supported";

const DWORD kPlaceableKey = 0x9AC6CDD7;
const size_t kPlaceableBytes = 22;
const size_t kMetaHeaderBytes = 18;

class EnhMetaFile {
public:
    explicit EnhMetaFile(HENHMETAFILE owned = nullptr) : h(owned) {}
    ~EnhMetaFile()
    {
        if (h)
            DeleteEnhMetaFile(h);
    }
    EnhMetaFile(const EnhMetaFile&) = delete;
    EnhMetaFile& operator=(const EnhMetaFile&) = delete;
    void reset(HENHMETAFILE owned)
    {
        if (h)
            DeleteEnhMetaFile(h);
        h = owned;
    }
    HENHMETAFILE get() const { return h; }

private:
    HENHMETAFILE h;
};

// A Windows metafile header: type 1 (memory) or 2 (disk), 9 words long; the
// reader is left after its first two words.
bool IsMetaHeader(StreamReader& in)
{
    const WORD type = in.u16le();
    const WORD headerWords = in.u16le();
    return !in.Short() && (type == 1 || type == 2) && headerWords == 9;
}

// The placeable header that leads some metafiles: where the picture lies in
// the metafile's units and how many of those make an inch.
struct PlaceableHeader {
    bool valid;         // the key and the checksum match and the inch is usable
    long left, top, right, bottom;
    WORD inch;
};

PlaceableHeader ReadPlaceable(StreamReader& in)
{
    // The checksum is the exclusive or of the ten words before it.
    WORD words[10];
    WORD sum = 0;
    for (WORD& word : words) {
        word = in.u16le();
        sum = static_cast<WORD>(sum ^ word);
    }
    const WORD checksum = in.u16le();
    PlaceableHeader h;
    h.left = static_cast<int16_t>(words[3]);
    h.top = static_cast<int16_t>(words[4]);
    h.right = static_cast<int16_t>(words[5]);
    h.bottom = static_cast<int16_t>(words[6]);
    h.inch = words[7];
    const DWORD key = static_cast<DWORD>(words[0]) | (static_cast<DWORD>(words[1]) << 16);
    h.valid = !in.Short() && key == kPlaceableKey && sum == checksum && h.inch >= 1 && h.inch <= 2540;
    return h;
}

} // namespace

bool WmfCodec::Decode(CByteStream* file)
{
    if (!file)
        return false;
    const long start = file->Tell();
    const long streamSize = file->Size();
    if (start < 0 || streamSize < start)
        return Fail(kCorrupted);
    const size_t available = static_cast<size_t>(streamSize - start);
    CScopedGetDC screen;
    if (!screen.get())
        return Fail(kCorrupted);
    const int dpiX = GetDeviceCaps(screen.get(), LOGPIXELSX);
    const int dpiY = GetDeviceCaps(screen.get(), LOGPIXELSY);

    EnhMetaFile metafile;
    long width = 0, height = 0;
    BYTE head[kPlaceableBytes + kMetaHeaderBytes] = {0};
    const bool haveHead = file->Read(head, 1, sizeof(head)) == sizeof(head);
    CMemoryStream headBytes(head, sizeof(head));
    StreamReader headFields(&headBytes);
    const PlaceableHeader placeableHeader = ReadPlaceable(headFields);
    const bool placeable = haveHead && placeableHeader.valid;
    if (placeable) {
        const bool metaHeader = IsMetaHeader(headFields);
        headFields.u16le(); // version
        const size_t metaBytes = static_cast<size_t>(headFields.u32le()) * 2;
        if (!metaHeader || metaBytes < kMetaHeaderBytes || metaBytes > available - kPlaceableBytes)
            return Fail(kCorrupted);
        // The bounding box in the metafile's units; its sides may come in either order.
        const long boxW = labs(placeableHeader.right - placeableHeader.left);
        const long boxH = labs(placeableHeader.bottom - placeableHeader.top);
        width = boxW * dpiX / placeableHeader.inch;
        height = boxH * dpiY / placeableHeader.inch;
        if (width <= 0 || height <= 0)
            return Fail(kEmpty); // checked before the extents grow below, which would never end
        std::vector<BYTE> bits(metaBytes);
        if (!file->Seek(start + static_cast<long>(kPlaceableBytes), SEEK_SET) ||
            file->Read(bits.data(), 1, metaBytes) != metaBytes)
            return Fail(kCorrupted);
        METAFILEPICT picture;
        picture.mm = MM_ANISOTROPIC;
        long x = width, y = height;
        while (x < 6554 && y < 6554) {
            x *= 10;
            y *= 10;
        }
        picture.xExt = x;
        picture.yExt = y;
        picture.hMF = nullptr;
        metafile.reset(SetWinMetaFileBits(static_cast<UINT>(metaBytes), bits.data(), screen.get(), &picture));
        if (!metafile.get())
            return Fail(kCorrupted);
    }
    if (!placeable) {
        std::vector<BYTE> bits(available);
        if (!file->Seek(start, SEEK_SET) || file->Read(bits.data(), 1, available) != available)
            return Fail(kCorrupted);
        metafile.reset(SetEnhMetaFileBits(static_cast<UINT>(available), bits.data()));
        // A bare Windows metafile carries no size: it is converted as it stands.
        CMemoryStream bareBytes(bits.data(), static_cast<DWORD>(available));
        StreamReader bareFields(&bareBytes);
        if (!metafile.get() && available >= kMetaHeaderBytes && IsMetaHeader(bareFields))
            metafile.reset(SetWinMetaFileBits(static_cast<UINT>(available), bits.data(), screen.get(), nullptr));
        ENHMETAHEADER header;
        if (!metafile.get() || !GetEnhMetaFileHeader(metafile.get(), sizeof(header), &header))
            return Fail(kCorrupted);
        // The bounds are inclusive.
        width = static_cast<long>(header.rclBounds.right) - header.rclBounds.left + 1;
        height = static_cast<long>(header.rclBounds.bottom) - header.rclBounds.top + 1;
    }
    if (EscapeRequested())
        return Fail(kCancelled);
    if (width <= 0 || height <= 0)
        return Fail(kEmpty);
    if (width > kMaxSide) {
        height = height * kMaxSide / width;
        width = kMaxSide;
    }
    if (height > kMaxSide) {
        width = width * kMaxSide / height;
        height = kMaxSide;
    }
    if (width <= 0 || height <= 0)
        return Fail(kEmpty);

    CScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.get(), width, height));
    bool ok = true;
    {
        // The bitmap leaves the device context at the end of this block,
        // before its bits are read.
        CScopedMemoryDC memory(screen.get());
        if (!bitmap.get() || !memory.get())
            return Fail(kCorrupted);
        CScopedSelectObject selectedBitmap(memory.get(), bitmap.get());
        RECT rect = {0, 0, width, height};
        SetBkColor(memory.get(), GetSysColor(COLOR_WINDOW));
        ExtTextOutA(memory.get(), 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
        CScopedGdiObject<HPALETTE> palette;
        const UINT entries = GetEnhMetaFilePaletteEntries(metafile.get(), 0, nullptr);
        if (entries > 0 && entries != GDI_ERROR) {
            HGLOBAL block = GlobalAlloc(GPTR, sizeof(LOGPALETTE) + entries * sizeof(PALETTEENTRY));
            if (!block) {
                ok = false;
            } else {
                LOGPALETTE* logical = static_cast<LOGPALETTE*>(block);
                logical->palVersion = 0x300;
                logical->palNumEntries = static_cast<WORD>(entries);
                GetEnhMetaFilePaletteEntries(metafile.get(), entries, logical->palPalEntry);
                palette.reset(CreatePalette(logical));
                GlobalFree(block);
            }
        }
        CScopedSelectPalette selectedPalette(memory.get(), palette.get());
        if (palette.get())
            RealizePalette(memory.get());
        if (ok)
            PlayEnhMetaFile(memory.get(), metafile.get(), &rect);
        metafile.reset(nullptr);
    }
    if (!ok || EscapeRequested())
        return Fail(kCancelled);
    if (!Create(static_cast<DWORD>(width), static_cast<DWORD>(height), GetDeviceCaps(screen.get(), BITSPIXEL),
                RASTER_FORMAT_WMF))
        return false;
    // The block starts with the header and palette that GetDIBits expects.
    const int rows = GetDIBits(screen.get(), bitmap.get(), 0, static_cast<UINT>(height), GetBits(),
                               static_cast<BITMAPINFO*>(GetDIB()), DIB_RGB_COLORS);
    return rows == height;
}

bool WmfCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    return Fail(kSaveUnsupported);
}
