// Warpwright's raster image: one packed device-independent bitmap block, an
// optional 8-bit alpha plane and selection mask, and the settings that travel
// with the pixels. Pixel coordinates count rows from the bottom row.
#pragma once

#include <cstddef>
#include <cstdio>

#include "imagelib/imagelib_export.h"
#include "win_types.h"

class CByteStream;
class CRasterImage;
struct RasterCodecAccess;

// Format identifiers of the load and save operations.
typedef DWORD CRasterImageFormat;
enum : DWORD {
    RASTER_FORMAT_BMP = 0,
    RASTER_FORMAT_GIF = 1,
    RASTER_FORMAT_JPEG = 2,
    RASTER_FORMAT_PNG = 3,
    RASTER_FORMAT_ICO = 4,
    RASTER_FORMAT_TIFF = 5,
    RASTER_FORMAT_TGA = 6,
    RASTER_FORMAT_PCX = 7,
    RASTER_FORMAT_WBMP = 8,
    RASTER_FORMAT_WMF = 9,
};

// A palette entry in red, green, blue order.
struct rgb_color {
    BYTE r;
    BYTE g;
    BYTE b;
};

// The settings record; copied as a whole by Copy, Transfer and Ghost, so it
// holds no owning members.
struct CRasterImageInfo {
    DWORD effWidth;            // bytes per pixel row, padding included
    BYTE* bits;                // first pixel row inside the block
    CRasterImage* ghostOwner;  // the image whose buffers this one borrows, or null
    DWORD type;                // format identifier
    char lastError[256];
    LONG progress;             // percent done of the running long operation
    LONG escape;               // non-zero asks long operations to stop
    LONG transIndex;           // -1 for none
    RGBQUAD transColor;
    BYTE jpegQuality;
    LONG frame;
    LONG numFrames;
    DWORD frameDelay;          // hundredths of a second
    LONG xDpi;
    LONG yDpi;
    RECT selectionBox;         // y from the bottom; top is the larger y
    BYTE alphaMax;
    bool alphaPaletteEnabled;
    bool enabled;
    LONG xOffset;
    LONG yOffset;
};

class IMAGELIB_EXPORT CRasterImage {
public:
    // ---- limits ----
    // Sides and pixel bytes beyond these are refused before any allocation.
    static const DWORD kMaxSide = 65535;
    static const unsigned long long kMaxPixelBytes = 1ull << 30;
    // Whether Create would accept the size and depth (before it allocates).
    static bool SizeAllowed(DWORD width, DWORD height, long bpp);

    // ---- construction and life ----
    explicit CRasterImage(DWORD imagetype = 0);
    CRasterImage(DWORD width, DWORD height, long bpp, long imagetype);
    CRasterImage(const CRasterImage& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    CRasterImage(const char* filename, DWORD imagetype);
    CRasterImage(FILE* stream, DWORD imagetype);
    CRasterImage(CByteStream* stream, DWORD imagetype);
    CRasterImage(BYTE* buffer, DWORD size, DWORD imagetype);
    virtual ~CRasterImage();
    CRasterImage& operator=(const CRasterImage& src);

    void* Create(DWORD width, DWORD height, long bpp, long imagetype);
    void Destroy();
    void Copy(const CRasterImage& src, bool copypixels = true, bool copyselection = true, bool copyalpha = true);
    // Takes over from's buffers and settings; from is left empty.
    void Transfer(CRasterImage& from);
    void Clear(BYTE value = 0);

    // ---- block access ----
    void* GetDIB() const { return dib; }
    BYTE* GetBits() const { return dib ? info.bits : nullptr; }
    DWORD GetSize() const;
    bool IsValid() const { return dib != nullptr; }
    bool IsInside(long x, long y) const
    {
        return dib && x >= 0 && y >= 0 && x < header.biWidth && y < header.biHeight;
    }

    // ---- header and info ----
    DWORD GetWidth() const { return static_cast<DWORD>(header.biWidth); }
    DWORD GetHeight() const { return static_cast<DWORD>(header.biHeight); }
    DWORD GetEffWidth() const { return info.effWidth; }
    DWORD GetNumColors() const { return header.biClrUsed; }
    WORD GetBpp() const { return header.biBitCount; }
    bool IsIndexed() const { return header.biClrUsed != 0; }
    DWORD GetType() const { return info.type; }
    const char* GetLastError() const { return info.lastError; }
    DWORD GetFrameDelay() const { return info.frameDelay; }
    void SetFrameDelay(DWORD d) { info.frameDelay = d; }
    void GetOffset(long* x, long* y) const
    {
        *x = info.xOffset;
        *y = info.yOffset;
    }
    void SetOffset(long x, long y)
    {
        info.xOffset = static_cast<LONG>(x);
        info.yOffset = static_cast<LONG>(y);
    }
    BYTE GetJpegQuality() const { return info.jpegQuality; }
    void SetJpegQuality(BYTE q) { info.jpegQuality = q; }
    long GetXDPI() const { return info.xDpi; }
    long GetYDPI() const { return info.yDpi; }
    void SetXDPI(long dpi);
    void SetYDPI(long dpi);
    long GetProgress() const { return info.progress; }
    void SetProgress(long p) { info.progress = static_cast<LONG>(p); }
    // The cancel flag may be set from another thread while a load, a save or
    // a transform runs.
    long GetEscape() const { return __atomic_load_n(&info.escape, __ATOMIC_RELAXED); }
    void SetEscape(long e) { __atomic_store_n(&info.escape, static_cast<LONG>(e), __ATOMIC_RELAXED); }
    long GetTransIndex() const { return info.transIndex; }
    void SetTransIndex(long idx) { info.transIndex = static_cast<LONG>(idx); }
    void SetTransColor(RGBQUAD c) { info.transColor = c; }
    bool IsTransparent() const { return info.transIndex >= 0; }
    bool IsEnabled() const { return info.enabled; }
    void Enable(bool enable = true) { info.enabled = enable; }
    long GetNumFrames() const { return info.numFrames; }
    long GetFrame() const { return info.frame; }
    void SetFrame(long frame) { info.frame = static_cast<LONG>(frame); }
    bool HasSelection() const { return selection != nullptr; }
    void GetSelectionBox(RECT& r) const { r = info.selectionBox; }
    BYTE AlphaGetMax() const { return info.alphaMax; }
    void AlphaSetMax(BYTE m) { info.alphaMax = m; }
    bool HasAlpha() const { return alpha != nullptr; }
    void AlphaPaletteEnable(bool enable = true) { info.alphaPaletteEnabled = enable; }
    bool IsAlphaPaletteEnabled() const { return info.alphaPaletteEnabled; }
    static const char* GetVersion() { return "CRasterImage 5.00"; }

    // ---- pixels ----
    BYTE GetPixelIndex(long x, long y) const;
    RGBQUAD GetPixelColor(long x, long y) const;
    void SetPixelIndex(long x, long y, BYTE i);
    void SetPixelColor(long x, long y, RGBQUAD c);
    void SetPixelColor(long x, long y, COLORREF c);
    BYTE GetNearestIndex(RGBQUAD c) const;

    // ---- palette ----
    DWORD GetPaletteSize() const { return header.biClrUsed * 4; }
    RGBQUAD* GetPalette() const;
    RGBQUAD GetPaletteColor(BYTE i) const;
    void SetPaletteIndex(BYTE i, BYTE r, BYTE g, BYTE b, BYTE alpha = 0);
    void SetPaletteIndex(BYTE i, RGBQUAD c);
    void SetPaletteIndex(BYTE i, COLORREF c);
    void SetPalette(DWORD n, BYTE* r, BYTE* g = nullptr, BYTE* b = nullptr);
    void SetPalette(rgb_color* rgb, DWORD n);
    void SetPalette(RGBQUAD* pal, DWORD n);
    bool GetRGB(int i, BYTE* r, BYTE* g, BYTE* b) const;
    void SetGrayPalette();
    bool IsGrayScale() const;
    void SwapIndex(BYTE a, BYTE b);
    void SetStdPalette();
    void BlendPalette(COLORREF colour, long percent);
    static RGBQUAD RGBtoRGBQUAD(COLORREF c);
    static COLORREF RGBQUADtoRGB(RGBQUAD c);
    static int CompareColors(const void* a, const void* b);

    // ---- transparency ----
    RGBQUAD GetTransColor() const;
    BYTE GetColorType() const;

    // ---- alpha plane ----
    void AlphaCreate();
    void AlphaDelete();
    void AlphaClear();
    void AlphaSet(BYTE level);
    void AlphaSet(long x, long y, BYTE level);
    BYTE AlphaGet(long x, long y) const;
    void AlphaInvert();
    bool AlphaCopy(CRasterImage& from);
    bool AlphaFlip();
    bool AlphaMirror();
    bool AlphaSplit(CRasterImage* dest);
    void AlphaStrip();
    void AlphaPaletteClear();
    bool HasAlphaPalette() const;

    // ---- selection ----
    void SelectionCreate();
    void SelectionDelete();
    void SelectionClear();
    void SelectionInvert();
    bool SelectionCopy(CRasterImage& from);
    bool IsInsideSelection(long x, long y) const;
    void SelectionAddRect(RECT r);
    void SelectionAddEllipse(RECT r);
    void SelectionAddPolygon(POINT* points, long count);

    // ---- load and save ----
    bool Decode(CByteStream* file, DWORD imagetype);
    bool Decode(FILE* file, DWORD imagetype);
    bool Decode(BYTE* buffer, DWORD size, DWORD imagetype);
    bool Load(const char* filename, DWORD imagetype);
    bool Encode(CByteStream* file, DWORD imagetype);
    bool Encode(FILE* file, DWORD imagetype);
    // The caller frees the buffer with free(); buffer must be null on entry.
    bool Encode(BYTE*& buffer, long& size, DWORD imagetype);
    bool Encode(CByteStream* file, CRasterImage** images, int count, DWORD imagetype);
    bool Encode(FILE* file, CRasterImage** images, int count, DWORD imagetype);
    bool Save(const char* filename, DWORD imagetype);
#ifdef _WIN32
    bool Load(const wchar_t* filename, DWORD imagetype);
    bool Save(const wchar_t* filename, DWORD imagetype);
    bool LoadResource(HRSRC resource, DWORD imagetype, HINSTANCE module = nullptr);
#endif

    // ---- transforms ----
    bool GrayScale();
    bool Flip();
    bool Mirror();
    bool Negative();
    bool RotateLeft(CRasterImage* dest = nullptr);
    bool RotateRight(CRasterImage* dest = nullptr);
    bool Rotate(float angle, CRasterImage* dest = nullptr);
    bool Rotate180(CRasterImage* dest = nullptr);
    bool Resample(long newx, long newy, int mode = 1);
    bool DecreaseBpp(DWORD bpp, bool errordiffusion, RGBQUAD* palette = nullptr);
    bool IncreaseBpp(DWORD bpp);
    bool Dither(long method = 0);
    bool Crop(long left, long top, long right, long bottom, CRasterImage* dest = nullptr);
    bool Crop(const RECT& rect, CRasterImage* dest = nullptr);

#ifdef _WIN32
    // ---- drawing and Windows exchange ----
    long Draw(HDC hdc, long x, long y, long cx = -1, long cy = -1, RECT* clip = nullptr);
    long Draw(HDC hdc, const RECT& rect, RECT* clip = nullptr);
    long Draw2(HDC hdc, long x, long y, long cx = -1, long cy = -1);
    long Draw2(HDC hdc, const RECT& rect);
    long Stretch(HDC hdc, long x, long y, long cx, long cy);
    long Stretch(HDC hdc, const RECT& rect);
    long Stretch(HDC hdc, long x, long y, long cx, long cy, long xsrc, long ysrc, long cxsrc, long cysrc);
    long Tile(HDC hdc, RECT* rect);
    HBITMAP MakeBitmap(HDC hdc = nullptr);
    void CreateFromHBITMAP(HBITMAP hbm);
    HANDLE CopyToHandle();
    bool CreateFromHANDLE(HANDLE handle);
#endif

protected:
    void Startup(DWORD imagetype);
    void CopyInfo(const CRasterImage& src);
    // Shares from's buffers for the life of an encoding; a ghost frees nothing.
    void Ghost(CRasterImage* from);
    void RGBtoBGR(BYTE* buffer, int length);
    // Converts packed 16- or 32-bit rows (bottom row first) into this 24-bit
    // image; src may be the image's own pixel buffer.
    void Bitfield2RGB(BYTE* src, DWORD redmask, DWORD greenmask, DWORD bluemask, BYTE bpp);
    // Keeps text (at most 255 characters) as the last error and returns
    // false, so that a failing operation ends with return Fail(text).
    bool Fail(const char* text);
    // Long loops stop when this image's cancel flag is set, or that of the
    // image it works for (a codec's caller, a ghost's owner).
    bool EscapeRequested() const { return GetEscape() != 0 || (escapeFrom && escapeFrom->EscapeRequested()); }
    BYTE* RowOf(long y) const { return info.bits + static_cast<size_t>(y) * info.effWidth; }
    // Drops the borrowed pointers of a ghost so that it can own buffers.
    void DetachGhost();

    // ---- members ----
    void* dib;                  // owned unless info.ghostOwner is set
    BITMAPINFOHEADER header;
    CRasterImageInfo info;
    BYTE* selection;            // width x height bytes, bottom row first; owned like dib
    BYTE* alpha;                // width x height bytes, bottom row first; owned like dib
    const CRasterImage* escapeFrom; // not owned: the image this one works for, whose cancel flag it obeys too

    friend struct RasterCodecAccess;
};
