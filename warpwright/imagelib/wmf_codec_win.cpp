// Metafile decoding: the metafile is turned into an enhanced one and played
// into a bitmap compatible with the screen.
#include "wmf_codec.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "gdi_scope_win.h"
#include "imagelib_private.h"

namespace {

const char kCorrupted[] = "corrupted WMF";
const char kEmpty[] = "empty WMF";
const char kCancelled[] = "Cancelled";
const char kSaveUnsupported[] = "Save WMF not supported";

const DWORD kPlaceableKey = 0x9AC6CDD7;
const size_t kPlaceableBytes = 22;
const size_t kMetaHeaderBytes = 18;

WORD Le16(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

DWORD Le32(const BYTE* p)
{
    return static_cast<DWORD>(p[0]) | (static_cast<DWORD>(p[1]) << 8) | (static_cast<DWORD>(p[2]) << 16) |
           (static_cast<DWORD>(p[3]) << 24);
}

class EnhMetaFile {
public:
    explicit EnhMetaFile(HENHMETAFILE h = nullptr) : h_(h) {}
    ~EnhMetaFile()
    {
        if (h_)
            DeleteEnhMetaFile(h_);
    }
    EnhMetaFile(const EnhMetaFile&) = delete;
    EnhMetaFile& operator=(const EnhMetaFile&) = delete;
    void reset(HENHMETAFILE h)
    {
        if (h_)
            DeleteEnhMetaFile(h_);
        h_ = h;
    }
    HENHMETAFILE get() const { return h_; }

private:
    HENHMETAFILE h_;
};

// A Windows metafile header: type 1 (memory) or 2 (disk), 9 words long.
bool IsMetaHeader(const BYTE* p)
{
    const WORD type = Le16(p);
    return (type == 1 || type == 2) && Le16(p + 2) == 9;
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
    BYTE head[kPlaceableBytes + kMetaHeaderBytes];
    const bool haveHead = file->Read(head, 1, sizeof(head)) == sizeof(head);
    bool placeable = false;
    if (haveHead && Le32(head) == kPlaceableKey) {
        WORD sum = 0;
        for (int i = 0; i < 10; ++i)
            sum = static_cast<WORD>(sum ^ Le16(head + 2 * i));
        const WORD inch = Le16(head + 14);
        placeable = sum == Le16(head + 20) && inch >= 1 && inch <= 2540;
        if (placeable) {
            const BYTE* meta = head + kPlaceableBytes;
            const size_t metaBytes = static_cast<size_t>(Le32(meta + 6)) * 2;
            if (!IsMetaHeader(meta) || metaBytes < kMetaHeaderBytes || metaBytes > available - kPlaceableBytes)
                return Fail(kCorrupted);
            // The bounding box in the metafile's units; its sides may come in either order.
            const long boxW = labs(static_cast<long>(static_cast<SHORT>(Le16(head + 10))) -
                                  static_cast<SHORT>(Le16(head + 6)));
            const long boxH = labs(static_cast<long>(static_cast<SHORT>(Le16(head + 12))) -
                                  static_cast<SHORT>(Le16(head + 8)));
            width = boxW * dpiX / inch;
            height = boxH * dpiY / inch;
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
    }
    if (!placeable) {
        std::vector<BYTE> bits(available);
        if (!file->Seek(start, SEEK_SET) || file->Read(bits.data(), 1, available) != available)
            return Fail(kCorrupted);
        metafile.reset(SetEnhMetaFileBits(static_cast<UINT>(available), bits.data()));
        // A bare Windows metafile carries no size: it is converted as it stands.
        if (!metafile.get() && available >= kMetaHeaderBytes && IsMetaHeader(bits.data()))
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
