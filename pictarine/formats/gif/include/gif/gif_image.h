// The GIF object tree's blocks other than extensions: the header (logical
// screen descriptor and global colour table), frames (extensions, image
// descriptor, local table, one byte per pixel), the frame list and the
// trailer.
#pragma once

#include "gif/gif_color_map.h"
#include "gif/gif_extensions.h"
#include "gif/gif_item.h"

#include "forms/types.h"

#include <cstdint>
#include <memory>
#include <vector>

class TBitmap;
class TGraphic;
class TCanvas;

// Frames above this many pixels are refused before their store is made.
constexpr uint64_t kGifMaxFramePixels = uint64_t(1) << 27;
// A logical screen larger than this and than all its frames together is
// refused when loaded: a few bytes must not make the picture of the screen
// demand gigabytes.
constexpr uint64_t kGifMaxBareScreenPixels = uint64_t(1) << 24;

class TGifHeader : public TGifItem {
public:
    explicit TGifHeader(TGifPicture* Image);
    const char* ClassName() const override { return "TGifHeader"; }
    // From a header: table and descriptor bytes; from a colour table: its entries.
    void Assign(const TPersistent* Source) override;
    int GetVersion() const override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;

    void Clear();
    TColor BackgroundColor() { return FColorMap.Colors(BackgroundColorIndex); }
    int32_t BitsPerPixel() const { return FColorMap.BitsPerPixel(); }
    int32_t ColorResolution() const { return BitsPerPixel() - 1; }
    TGifGlobalColorMap* ColorMap() { return &FColorMap; }

    // The logical screen descriptor.
    uint16_t Width = 0;
    uint16_t Height = 0;
    uint8_t Packed = 0;
    uint8_t BackgroundColorIndex = 0;
    uint8_t AspectRatio = 0;

private:
    TGifGlobalColorMap FColorMap;
};

class TGifSubImage : public TGifItem {
public:
    explicit TGifSubImage(TGifPicture* Image);
    ~TGifSubImage() override;
    const char* ClassName() const override { return "TGifSubImage"; }
    // From another frame: descriptor, transparency, pixels, local table,
    // extensions and a copy of its rendered bitmap; from nothing: Clear.
    void Assign(const TPersistent* Source) override;
    // From a framework bitmap: 1-, 4- and 8-bit bitmaps give their rows and
    // colour tables; others are reduced to a palette by the picture's
    // ReductionMethod, DitherMethod and QuantizeBits (the caller's bitmap is
    // not changed). Without reduction more than 256 colours raise "Color
    // table overflow"; a failed import leaves the frame empty.
    void AssignBitmap(const TBitmap& Source);
    // From any other graphic: made a 24-bit bitmap first (icons and
    // metafiles painted on white; others assigned, else painted) and then a
    // frame; an icon's mask, or what a metafile leaves unpainted, becomes its
    // transparency.
    void AssignGraphic(const TGraphic& Source);
    // Transparency from a mask of Height rows of Width bytes, StrideBytes
    // apart: every pixel under a non-zero value becomes a new black entry of
    // the local table, named transparent by the control block (made when
    // missing). False, with the frame unchanged but for its optimised table,
    // when the table has no room (0 or 256 entries) or no value is set.
    bool ImportMask(const uint8_t* MaskValues, int32_t StrideBytes);
#ifdef _WIN32
    // The same from a mask bitmap: a pixel that is not black is transparent.
    bool ImportMaskBitmap(HBITMAP Mask);
#endif
    int GetVersion() const override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;

    void Clear();
    bool IsEmpty() const { return !FData || FDataSize == 0 || Width == 0 || Height == 0; }
    // 1 left, 2 top, 3 width, 4 height.
    uint16_t DescriptorField(int Index) const;
    void SetDescriptorField(int Index, uint16_t Value);
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    TRect BoundsRect() const { return TRect{Left, Top, Left + Width, Top + Height}; }
    bool Interlaced() const { return (Packed & 0x40) != 0; }
    void SetInterlaced(bool Value) { Packed = uint8_t(Value ? Packed | 0x40 : Packed & ~0x40); }

    uint8_t Pixels(int32_t X, int32_t Y);
    void SetPixel(int32_t X, int32_t Y, uint8_t Value);
    uint8_t* Scanline(int32_t Y);
    uint8_t* Data() { return FData.get(); }
    int64_t DataSize() const { return FDataSize; }
    // A new zero-filled store of Width x Height.
    void NewData();

    TGifLocalColorMap* ColorMap() { return &FColorMap; }
    // The table the pixels refer to: the local one when it has entries, else
    // the global one when it has entries, else the (empty) local one.
    TGifColorMap* EffectiveColorMap();
    int32_t BitsPerPixel() const { return FColorMap.BitsPerPixel(); }
    int32_t ColorResolution() const { return FColorMap.BitsPerPixel() - 1; }

    TGifExtensionList* Extensions() { return &FExtensions; }
    bool Transparent() const { return FTransparent; }
    void SetTransparentFlag(bool Value) { FTransparent = Value; }
    TGifGraphicControlExtension* GraphicControlExtension() const { return FGraphicControlExtension; }
    void SetGraphicControlExtension(TGifGraphicControlExtension* Value) { FGraphicControlExtension = Value; }

    // Optimisation of the picture: cuts away transparent edges (an all-
    // transparent frame is cleared); makes pixels that repeat Previous
    // transparent. See gif_optimize.cpp.
    void Crop();
    void MakeTransparentWhereRepeats(TGifSubImage& Previous);

    // Pixel work of the colour tables.
    void CountPixels(TGifColorHistogram& Histogram) const;
    void RemapPixels(const TGifColorRemap& Map, int32_t TableCount);

    // The rendered frame: an 8-bit bitmap of the frame's size over its
    // colour table (over the 6 x 6 x 6 cube, Floyd-Steinberg dithered, when
    // the picture dithers), made on first use; with the transparency mask.
    TBitmap* GetBitmap();
    // Mask rows of ((Width + 15) / 16) * 2 bytes, the first pixel in bit 7 of
    // the first byte, 1 for a transparent pixel; empty when no pixel is
    // transparent. Made with the bitmap.
    const std::vector<uint8_t>& MaskBits() const { return FMaskBits; }
    int32_t MaskStrideBytes() const { return (Width + 15) / 16 * 2; }
#ifdef _WIN32
    // The mask as a monochrome bitmap, or none.
    HBITMAP Mask();
    // Without tiling Rect is where the whole logical screen goes and the
    // frame lands in its own part of it; with tiling the frame repeats from
    // its place in steps of the screen's size inside Rect.
    void Draw(TCanvas& Canvas, const TRect& Rect, bool DoTransparent, bool DoTile);
    void DrawIntoRect(TCanvas& Canvas, const TRect& Rect, bool DoTransparent, bool DoTile);
#endif

    // Cached derived data, dropped whenever the pixels, bounds or table change.
    void FreeBitmap();
    void FreeMask();
    void LocalColorMapChanged();
    TBitmap* CachedBitmap() const { return FBitmap.get(); }
    void SetCachedBitmap(std::unique_ptr<TBitmap> Value);
    HPALETTE Palette();
    void SetPalette(HPALETTE Value);
    bool MaskPending = true;

    // The image descriptor.
    uint8_t Separator = kGifImageSeparator;
    uint16_t Left = 0, Top = 0, Width = 0, Height = 0;
    uint8_t Packed = 0;

private:
    void ReadDescriptor(TStream& Stream);
    void AssignTo(TPersistent* Dest) const override;
    std::unique_ptr<TBitmap> Render(bool Dithered);
    void CheckSize(uint64_t Pixels) const;

    std::unique_ptr<TBitmap> FBitmap;            // cached rendered frame, owned
    HBITMAP FMask = nullptr;                     // cached mask, owned
    std::vector<uint8_t> FMaskBits;              // the mask's rows, see MaskBits
    HPALETTE FPalette = nullptr;                 // cached palette, owned
    std::unique_ptr<uint8_t[]> FData;            // the pixel store, owned
    int64_t FDataSize = 0;
    TGifLocalColorMap FColorMap;
    TGifExtensionList FExtensions;
    bool FTransparent = false;
    TGifGraphicControlExtension* FGraphicControlExtension = nullptr; // lives in FExtensions
};

// Raised for a frame whose data could not fill it; the frame list keeps the
// frames before it.
class GIFFrameBeyondData : public GIFException {
public:
    GIFFrameBeyondData() : GIFException(gif_text::FrameBeyondData) {}
};

class TGifImageList : public TGifList<TGifSubImage> {
public:
    using TGifList::TGifList;
    const char* ClassName() const override { return "TGifImageList"; }
    void LoadFromStream(TStream& Stream);
    void SaveToStream(TStream& Stream) override;
};

class TGifTrailer : public TGifItem {
public:
    using TGifItem::TGifItem;
    const char* ClassName() const override { return "TGifTrailer"; }
    void SaveToStream(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
};
