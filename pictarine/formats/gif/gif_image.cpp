// The header, frames, frame list and trailer: their bytes as read and
// written, frame bounds and pixel access.
#include "gif/gif_image.h"

#include "gif_encoder.h"
#include "gif_lzw_decoder.h"
#include "gif/gif_picture.h"
#include "gif_sub_blocks.h"

#include "decodebounds/densest.h"

#include "forms/bitmap.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Reads and writes a picture's blocks in stream order: header, frames, trailer. The frame list
// peeks at one byte, steps back and lets a new frame parse its own extensions and, when an image
// separator follows, its descriptor, local table and pixels. Pixels are one-byte colour indexes,
// row after row without padding, in a store whose size must match Width times Height. Resizing or
// remapping a frame drops its cached bitmap and mask. Frame bounds also feed back into the header,
// so the logical screen grows to hold the frames.
uint16_t U16(const uint8_t* p)
{
    return uint16_t(p[0] | (p[1] << 8));
}

// Low byte first, as GIF stores its numbers: 320 (0x0140) goes out as 0x40, 0x01.
void PutU16(uint8_t* p, uint16_t v)
{
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}

} // namespace

// ---- items

void TGifItem::Warning(int Severity, const std::string& Message)
{
    // An item that belongs to no picture has nobody to report to, so its warnings are dropped.
    if (FImage)
        FImage->Warning(this, Severity, Message);
}

void TGifItem::SaveToFile(const std::string& FileName)
{
    TFileStream s(FileName, fmCreate);
    SaveToStream(s);
}

void TGifItem::LoadFromFile(const std::string& FileName)
{
    TFileStream s(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(s);
}

// ---- header

TGifHeader::TGifHeader(TGifPicture* Image) : TGifItem(Image), FColorMap(this) {}

void TGifHeader::Clear()
{
    FColorMap.Clear();
    Width = Height = 0;
    Packed = BackgroundColorIndex = AspectRatio = 0;
}

void TGifHeader::Assign(const TPersistent* Source)
{
    if (const auto* h = dynamic_cast<const TGifHeader*>(Source)) {
        FColorMap.Assign(&h->FColorMap);
        Width = h->Width;
        Height = h->Height;
        Packed = h->Packed;
        BackgroundColorIndex = h->BackgroundColorIndex;
        AspectRatio = h->AspectRatio;
        return;
    }
    // A bare colour map replaces the table and resets the screen size and the other fields to
    // zero.
    if (const auto* m = dynamic_cast<const TGifColorMap*>(Source)) {
        Clear();
        FColorMap.Assign(m);
        return;
    }
    TGifItem::Assign(Source);
}

int TGifHeader::GetVersion() const
{
    // A table marked as sorted or an aspect ratio needs GIF89a, which 2 stands for; 1 is GIF87a.
    return FColorMap.Optimized() || AspectRatio != 0 ? 2 : 1;
}

void TGifHeader::LoadFromStream(TStream& Stream)
{
    const int64_t at = Stream.Position();
    uint8_t sig[6];
    ReadExact(Stream, sig, 6);
    // Only the three letters count, in either case; the version digits after them are not looked
    // at.
    auto isGif = [&] { return std::toupper(sig[0]) == 'G' && std::toupper(sig[1]) == 'I' && std::toupper(sig[2]) == 'F'; };
    if (!isGif()) {
        // Some files carry 4 bytes before the signature.
        Stream.SetPosition(at + 4);
        ReadExact(Stream, sig, 6);
        if (!isGif())
            GifError(gif_text::BadSignature);
    }
    uint8_t d[7];
    ReadExact(Stream, d, 7);
    Width = U16(d);
    Height = U16(d + 2);
    Packed = d[4];
    BackgroundColorIndex = d[5];
    AspectRatio = d[6];
    if (Packed & 0x80) {
        // The low three bits give the table size: 0 means 2 entries, 7 means 256.
        const int32_t n = 2 << (Packed & 7);
        if (n < 2 || n > 256)
            GifError(gif_text::BadScreenColors);
        FColorMap.LoadFromStream(Stream, n);
        FColorMap.SetOptimized((Packed & 0x08) != 0);
    } else {
        FColorMap.Clear();
    }
}

void TGifHeader::SaveToStream(TStream& Stream)
{
    const int version = FImage ? FImage->Version() : 1;
    // Checked before the first byte goes out, so a failure here leaves the stream as it was.
    if (version == 0)
        GifError(gif_text::BadVersion);
    Stream.WriteBuffer(version == 2 ? "GIF89a" : "GIF87a", 6);
    const int32_t resolution = std::max(FImage ? FImage->ColorResolution() : ColorResolution(), 0);
    // Rebuilt from the current state, not kept from loading: an unsorted table with 8 bits per
    // pixel and a resolution of 7 gives 0x80 + 0x70 + 0x07 = 0xF7.
    Packed = 0;
    if (FColorMap.Count() > 0) {
        Packed |= 0x80;
        if (FColorMap.Optimized())
            Packed |= 0x08;
    }
    Packed |= uint8_t((resolution & 7) << 4);
    Packed |= uint8_t(std::max(BitsPerPixel() - 1, 0) & 7);
    uint8_t d[7];
    PutU16(d, Width);
    PutU16(d + 2, Height);
    d[4] = Packed;
    d[5] = BackgroundColorIndex;
    d[6] = AspectRatio;
    Stream.WriteBuffer(d, 7);
    if (Packed & 0x80)
        FColorMap.SaveToStream(Stream);
}

// ---- frames

TGifSubImage::TGifSubImage(TGifPicture* Image) : TGifItem(Image), FColorMap(this), FExtensions(Image, this) {}

TGifSubImage::~TGifSubImage()
{
    // The frame takes itself off the picture's list, so deleting it is enough and the list keeps
    // no dangling pointer.
    if (FImage)
        FImage->Images()->Remove(this);
    FExtensions.Clear();
    FreeBitmap();
    FreeMask();
    SetPalette(nullptr);
}

void TGifSubImage::Clear()
{
    FExtensions.Clear();
    FColorMap.Clear();
    FData.reset();
    FDataSize = 0;
    Height = Width = 0;
    FTransparent = false;
    // Reset together with the extension list, or later code would find a control block that the
    // list no longer holds. Left, Top and Packed keep their values.
    FGraphicControlExtension = nullptr;
    FreeBitmap();
    FreeMask();
}

int TGifSubImage::GetVersion() const
{
    return FColorMap.Optimized() || FExtensions.Count() > 0 ? 2 : 1;
}

// The frame's own table wins, then the picture's global one. When both are empty the empty local
// table is returned, so callers get a valid pointer and must check Count.
TGifColorMap* TGifSubImage::EffectiveColorMap()
{
    if (FColorMap.Count() > 0)
        return &FColorMap;
    if (FImage && FImage->GlobalColorMap()->Count() > 0)
        return FImage->GlobalColorMap();
    return &FColorMap;
}

uint16_t TGifSubImage::DescriptorField(int Index) const
{
    switch (Index) {
    case 1: return Left;
    case 2: return Top;
    case 3: return Width;
    case 4: return Height;
    default: return 0;
    }
}

// Each change goes through SetBounds, so the size limit, the new store and the growing screen
// apply here as well.
void TGifSubImage::SetDescriptorField(int Index, uint16_t Value)
{
    switch (Index) {
    case 1: SetBounds(Value, Top, Width, Height); break;
    case 2: SetBounds(Left, Value, Width, Height); break;
    case 3: SetBounds(Left, Top, Value, Height); break;
    case 4: SetBounds(Left, Top, Width, Value); break;
    default: break;
    }
}

void TGifSubImage::CheckSize(uint64_t Pixels) const
{
    if (Pixels > kGifMaxFramePixels)
        GifError(gif_text::FrameTooLarge);
}

void TGifSubImage::NewData()
{
    // Multiplied in 64 bits, since 65535 x 65535 is more than a 32-bit int can hold.
    const uint64_t n = uint64_t(Width) * Height;
    CheckSize(n);
    // The new store starts as all zeros and the old pixels are lost. An empty frame has a null
    // store and a size of 0.
    FData.reset(n ? new uint8_t[size_t(n)]() : nullptr);
    FDataSize = int64_t(n);
}

void TGifSubImage::SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight)
{
    // Checked before any field changes, so a frame that is too large raises with its old bounds
    // intact. Sizes are compared as the 16-bit values that will be stored.
    CheckSize(uint64_t(uint16_t(AWidth)) * uint16_t(AHeight));
    const bool resized = uint16_t(AWidth) != Width || uint16_t(AHeight) != Height;
    Left = uint16_t(ALeft);
    Top = uint16_t(ATop);
    Width = uint16_t(AWidth);
    Height = uint16_t(AHeight);
    // A mere move keeps the pixels; a new size discards them.
    if (resized) {
        FreeBitmap();
        FreeMask();
        NewData();
    }
    if (!FImage)
        return;
    // A frame beyond the logical screen grows it.
    TGifHeader* h = FImage->Header();
    bool warned = false;
    // Computed as int, because the sum can reach 131070; the screen size is then capped at 65535.
    const int32_t right = Left + Width, bottom = Top + Height;
    if (h->Width < right) {
        // A screen size of 0 has not been set yet, so taking it from the frame is no mismatch and
        // gives no warning.
        if (h->Width > 0) {
            Warning(1, gif_text::WidthTooSmall);
            warned = true;
        }
        h->Width = uint16_t(std::min(right, 65535));
        FImage->FreeBitmap();
    }
    if (h->Height < bottom) {
        if (h->Height > 0) {
            Warning(1, gif_text::HeightTooSmall);
            warned = true;
        }
        h->Height = uint16_t(std::min(bottom, 65535));
        FImage->FreeBitmap();
    }
    if (warned)
        Warning(1, gif_text::ExceedsScreen);
}

uint8_t* TGifSubImage::Scanline(int32_t Y)
{
    if (Y < 0 || Y >= Height)
        GifError(gif_text::BadPixelCoord);
    // A frame with bounds but no store gets a zeroed one on first access. The returned pointer is
    // good only until the store is replaced.
    if (!FData)
        NewData();
    // Reached when the frame has rows but no columns, such as 0 x 5: there is no byte to point at.
    if (FDataSize == 0)
        GifError(gif_text::ImageEmpty);
    return FData.get() + size_t(Y) * Width;
}

uint8_t TGifSubImage::Pixels(int32_t X, int32_t Y)
{
    if (X < 0 || X >= Width)
        GifError(gif_text::BadPixelCoord);
    return Scanline(Y)[X];
}

void TGifSubImage::SetPixel(int32_t X, int32_t Y, uint8_t Value)
{
    if (X < 0 || X >= Width)
        GifError(gif_text::BadPixelCoord);
    Scanline(Y)[X] = Value;
}

// Adds to the counts already in Histogram, so a caller can sum up several frames.
void TGifSubImage::CountPixels(TGifColorHistogram& Histogram) const
{
    const uint8_t* p = FData.get();
    for (int64_t i = 0; p && i < FDataSize; ++i)
        ++Histogram[p[i]];
}

void TGifSubImage::RemapPixels(const TGifColorRemap& Map, int32_t TableCount)
{
    uint8_t* p = FData.get();
    for (int64_t i = 0; p && i < FDataSize; ++i)
        p[i] = Map[p[i]];
    // The transparent index must move with the pixels, or the see-through ones would turn visible.
    // An index outside the table is left as it is.
    if (FTransparent && FGraphicControlExtension) {
        const uint8_t t = FGraphicControlExtension->TransparentColorIndex();
        if (t < TableCount)
            FGraphicControlExtension->SetTransparentColorIndex(Map[t]);
    }
    FreeBitmap();
    FreeMask();
}

void TGifSubImage::FreeBitmap()
{
    FBitmap.reset();
}

void TGifSubImage::SetCachedBitmap(std::unique_ptr<TBitmap> Value)
{
    FBitmap = std::move(Value);
}

void TGifSubImage::LocalColorMapChanged()
{
    SetPalette(nullptr);
}

// The image descriptor, the local table and the pixels. Sizes are checked
// against the module's limit and against what the rest of the stream could
// fill before the store is made.
void TGifSubImage::ReadDescriptor(TStream& Stream)
{
    uint8_t d[10];
    ReadExact(Stream, d, 10);
    Separator = d[0];
    int32_t left = U16(d + 1), top = U16(d + 3), width = U16(d + 5), height = U16(d + 7);
    Packed = d[9];
    // One zero side replaces both: 0 x 20 in a 100 x 50 picture becomes 100 x 50. Without a
    // picture the frame stays empty.
    if (width == 0 || height == 0) {
        width = FImage ? FImage->Width() : 0;
        height = FImage ? FImage->Height() : 0;
        Warning(1, gif_text::ExceedsScreen);
    }
    if (Packed & 0x80) {
        const int32_t n = 2 << (Packed & 7);
        if (n < 2 || n > 256)
            GifError(gif_text::BadImageColors);
        FColorMap.LoadFromStream(Stream, n);
        FColorMap.SetOptimized((Packed & 0x20) != 0);
    }
    const uint64_t pixels = uint64_t(width) * uint64_t(height);
    CheckSize(pixels);
    // The narrowest codes (2 bits, minimum code size 1) pack the most pixels.
    const int64_t left_bytes = std::max<int64_t>(Stream.Size() - Stream.Position(), 0);
    // This has an exception type of its own so that the frame list can tell it from other errors
    // and keep the frames already read.
    if (pixels > decode_bounds::LZW(uint64_t(left_bytes), 2))
        throw GIFFrameBeyondData();
    Width = Height = 0; // a new store of the new size
    SetBounds(left, top, width, height);

    TGifFrameView view;
    view.Width = Width;
    view.Height = Height;
    view.Interlaced = Interlaced();
    // Pixels the data does not reach keep this value, so a damaged transparent frame shows what
    // lies under it. It relies on the extensions having been read before the descriptor.
    view.FillValue = FTransparent && FGraphicControlExtension ? FGraphicControlExtension->TransparentColorIndex() : 0;
    view.Pixels = FData.get();
    GifDecodePixels(view, Stream, [this](int Severity, const std::string& m) { Warning(Severity, m); });
}

void TGifSubImage::LoadFromStream(TStream& Stream)
{
    Clear();
    FExtensions.LoadFromStream(Stream);
    const int b = ReadByte(Stream);
    if (b < 0)
        return; // the stream ended after the extensions: they stand alone
    // The separator is put back because ReadDescriptor reads it as the first of its ten bytes.
    Stream.Seek(-1, soCurrent);
    if (b != kGifImageSeparator)
        return; // a trailer, a zero or a stray byte: extensions only
    ReadDescriptor(Stream);
}

void TGifSubImage::SaveToStream(TStream& Stream)
{
    // Extensions precede the descriptor they apply to. An empty frame consists of them alone,
    // which LoadFromStream accepts in turn.
    FExtensions.SaveToStream(Stream);
    if (IsEmpty())
        return;
    uint8_t packed;
    if (FColorMap.Count() > 0) {
        packed = uint8_t(0x80 | (FColorMap.Optimized() ? 0x20 : 0) | ((FColorMap.BitsPerPixel() - 1) & 7));
    } else {
        // Keeps the interlace bit 0x40 and the reserved bits 0x18, and clears the table flag, the
        // sort flag and the table size.
        packed = uint8_t(Packed & 0x58);
    }
    uint8_t d[10];
    d[0] = kGifImageSeparator;
    PutU16(d + 1, Left);
    PutU16(d + 3, Top);
    PutU16(d + 5, Width);
    PutU16(d + 7, Height);
    d[9] = packed;
    Stream.WriteBuffer(d, 10);
    FColorMap.SaveToStream(Stream);

    TGifFrameView view;
    view.Width = Width;
    view.Height = Height;
    // Taken from the byte just written so that row order and descriptor agree: a frame with its
    // own table goes out in plain row order.
    view.Interlaced = (packed & 0x40) != 0;
    view.Pixels = FData.get();
    if (FColorMap.Count() > 0) {
        view.MaxColor = FColorMap.Count();
        view.BitsPerPixel = FColorMap.BitsPerPixel();
    } else {
        // Global indexes need the picture's bit depth; a frame on its own assumes 8 bits, that is
        // 256 colours.
        view.BitsPerPixel = FImage ? FImage->MaxBitsPerPixel() : 8;
        view.MaxColor = 1 << view.BitsPerPixel;
    }
    view.Encoding = FImage ? FImage->Encoding : EncodeLZW;
    GifEncodePixels(view, Stream, [this](int Severity, const std::string& m) { Warning(Severity, m); });
}

// ---- the frame list

void TGifImageList::LoadFromStream(TStream& Stream)
{
    // Skips stray zero bytes between blocks and returns a negative value at the end of the stream.
    auto nextNonZero = [&Stream] {
        int b;
        do
            b = ReadByte(Stream);
        while (b == 0);
        return b;
    };
    const int64_t size = Stream.Size();
    int b = nextNonZero();
    while (b >= 0 && b != kGifTrailer) {
        Stream.Seek(-1, soCurrent);
        // Nothing tells how long an unknown block is, so reading stops here with the frames found
        // so far.
        if (b != kGifExtensionIntroducer && b != kGifImageSeparator) {
            FImage->Warning(FImage, 1, gif_text::UnknownBlock);
            return;
        }
        auto* frame = new TGifSubImage(FImage);
        Add(frame);
        try {
            frame->LoadFromStream(Stream);
        } catch (const GIFFrameBeyondData&) {
            delete frame;
            // With no earlier frame there is nothing to show, so the error goes on to the caller.
            // The failed frame has already left the list in its destructor.
            if (Count() == 0)
                throw;
            // A later frame cut short: the frames before it stay.
            FImage->Warning(FImage, 1, gif_text::FrameBeyondData);
            return;
        } catch (...) {
            delete frame;
            throw;
        }
        const int64_t pos = Stream.Position();
        FImage->ReportProgress(psRunning, uint8_t(size > 0 ? pos * 100 / size : 0), GifSettings().RenderWhenLoaded,
                               "Loading...");
        b = nextNonZero();
    }
    // The trailer byte is put back for TGifTrailer to read.
    if (b == kGifTrailer)
        Stream.Seek(-1, soCurrent);
}

void TGifImageList::SaveToStream(TStream& Stream)
{
    for (int32_t i = 0; i < Count(); ++i) {
        Items(i)->SaveToStream(Stream);
        FImage->ReportProgress(psRunning, uint8_t((i + 1) * 100 / Count()), false, "Saving...");
    }
}

// ---- trailer

void TGifTrailer::LoadFromStream(TStream& Stream)
{
    const int b = ReadByte(Stream);
    // A stream that just ends is accepted silently, and a wrong byte is only a warning.
    if (b >= 0 && b != kGifTrailer)
        Warning(1, gif_text::BadTrailer);
}

void TGifTrailer::SaveToStream(TStream& Stream)
{
    WriteByte(Stream, kGifTrailer);
}
