// TJpegPicture: the shared data, loading and saving, sizes, palettes,
// assignment, and the registration with the picture registry. Decoding and
// encoding are in jpeg_decode.cpp and jpeg_encode.cpp.
#include "formats/jpeg.h"

#include "jpeg_context.h"
#include "jpeg_device.h"
#include "jpeg_texts.h"

#include "forms/picture.h"

using jpeg_glue::Decompressor;

// A picture keeps its image as compressed bytes in a shared, reference-counted TJpegData, as a
// decoded FBitmap, or as both, and the methods here keep the two in step. Loading stores the
// bytes, reads only the header and drops the bitmap; Bitmap() then decodes on first use. Assigning
// a bitmap goes the other way: it installs a block without data, which SaveToStream has Compress
// fill. These defaults are copied when a picture is constructed, so StartJpegUnit has to run
// before the first one is made.
TJPEGDefaults JPEGDefaults;

TJpegPicture::TJpegPicture()
    : Smoothing(JPEGDefaults.Smoothing), Grayscale(JPEGDefaults.Grayscale), PixelFormat(JPEGDefaults.PixelFormat),
      CompressionQuality(JPEGDefaults.CompressionQuality), ProgressiveDisplay(JPEGDefaults.ProgressiveDisplay),
      ProgressiveEncoding(JPEGDefaults.ProgressiveEncoding), Performance(JPEGDefaults.Performance),
      FScale(JPEGDefaults.Scale)
{
    // A block exists from here until the destructor, so the other methods use FImage without a
    // null check; only its Data may be null.
    FImage = new TJpegData();
    FImage->Reference();
}

TJpegPicture::~TJpegPicture()
{
    jpeg_device::DeletePalette(FTempPalette);
    FBitmap.reset();
    FImage->Release();
}

// Detaches from the current block instead of clearing it, because other pictures may share it. The
// new block is allocated before the old one is released, so a failed allocation leaves FImage
// valid.
void TJpegPicture::NewImage()
{
    TJpegData* fresh = new TJpegData();
    fresh->Reference();
    FImage->Release();
    FImage = fresh;
    FNeedRecalc = true;
}

void TJpegPicture::FreeBitmap()
{
    FBitmap.reset();
}

// ---- sharing and copying

void TJpegPicture::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (const auto* jpeg = dynamic_cast<const TJpegPicture*>(Source)) {
        // Taken before the release: when both pictures already share one block, releasing first
        // could drop its last reference.
        jpeg->FImage->Reference();
        FImage->Release();
        FImage = jpeg->FImage;
        FNeedRecalc = true;
        FreeBitmap();
        // The decoded bitmap is copied, not shared. It spares a second decode, and it is the whole
        // image when the source was assigned from a bitmap and not yet compressed.
        if (jpeg->FBitmap) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(jpeg->FBitmap.get());
        }
        Changed(this);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        NewImage();
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(bitmap);
        FBitmap = std::move(copy);
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJpegPicture::AssignTo(TPersistent* Dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        // Bitmap() may decode and cache the result in FBitmap, hence the cast; a damaged file
        // raises here.
        bitmap->Assign(&const_cast<TJpegPicture*>(this)->Bitmap());
        return;
    }
    TGraphic::AssignTo(Dest);
}

bool TJpegPicture::Equals(TGraphic* Graphic)
{
    auto* other = dynamic_cast<TJpegPicture*>(Graphic);
    if (!other)
        return false;
    // Without data on both sides, only pictures sharing the same block are equal, even if their
    // bitmaps hold the same pixels.
    if (FImage->Data && other->FImage->Data)
        return TGraphic::Equals(Graphic);
    return FImage == other->FImage;
}

// ---- size and emptiness

bool TJpegPicture::GetEmpty() const
{
    if (FImage->Data)
        return false;
    return !FBitmap || FBitmap->Empty();
}

int32_t TJpegPicture::GetWidth() const
{
    // An existing bitmap decides the size, since a fitted decode may have made it smaller than
    // FScale alone would.
    if (FBitmap)
        return FBitmap->Width();
    if (FScale == TJPEGScale::jsFullSize || !FImage->Data)
        return FImage->Width;
    CalcScaledSize();
    return FScaledWidth;
}

int32_t TJpegPicture::GetHeight() const
{
    if (FBitmap)
        return FBitmap->Height();
    if (FScale == TJPEGScale::jsFullSize || !FImage->Data)
        return FImage->Height;
    CalcScaledSize();
    return FScaledHeight;
}

void TJpegPicture::CalcScaledSize() const
{
    if (!FNeedRecalc)
        return;
    Decompressor dec;
    dec.Open(*FImage->Data);
    dec.Info.scale_num = 1;
    // The enumerator's ordinal is the power of two: ordinal 3 gives 1/8, and the library rounds
    // up, so a width of 1001 becomes 126.
    dec.Info.scale_denom = 1u << static_cast<unsigned>(FScale);
    dec.Call([&] { jpeg_calc_output_dimensions(&dec.Info); });
    FScaledWidth = static_cast<int32_t>(dec.Info.output_width);
    FScaledHeight = static_cast<int32_t>(dec.Info.output_height);
    const_cast<TJpegPicture*>(this)->ProgressiveEncoding = jpeg_has_multiple_scans(&dec.Info);
    // Cleared last, so that a header that fails to open is tried again on the next call.
    FNeedRecalc = false;
}

void TJpegPicture::SetWidth(int32_t)
{
    throw EInvalidGraphicOperation(sChangeJPGSize.Text);
}

void TJpegPicture::SetHeight(int32_t)
{
    throw EInvalidGraphicOperation(sChangeJPGSize.Text);
}

void TJpegPicture::SetScale(TJPEGScale Value)
{
    if (Value == FScale)
        return;
    // The bitmap was decoded at the old scale.
    FreeBitmap();
    FScale = Value;
    FNeedRecalc = true;
    Changed(this);
}

// ---- palettes

HPALETTE TJpegPicture::GetPalette()
{
    if (FBitmap)
        if (HPALETTE p = FBitmap->GetPalette())
            return p;
    if (FTempPalette)
        return FTempPalette;
    if (PixelFormat == TJPEGPixelFormat::jf24Bit && jpeg_device::ScreenBitsPerPixel() <= 8)
        FTempPalette = jpeg_device::CreateHalftonePalette();
    return FTempPalette;
}

void TJpegPicture::SetPalette(HPALETTE Value)
{
    // Setting the same handle again must stop here, or the palette being kept would be deleted
    // below.
    if (Value == FTempPalette)
        return;
    // Eight-bit pixels index the palette they were decoded with, so a different one forces a new
    // decode, which picks up FTempPalette.
    const bool freeBitmap = FBitmap && Value != FBitmap->GetPalette();
    if (freeBitmap)
        FreeBitmap();
    jpeg_device::DeletePalette(FTempPalette);
    // The picture owns the handle from now on and deletes it on replacement or destruction.
    FTempPalette = Value;
    if (freeBitmap) {
        SetPaletteModified(true);
        Changed(this);
    }
}

// ---- loading and saving

void TJpegPicture::ReadStream(int64_t Size, TStream& Stream)
{
    NewImage();
    FreeBitmap();
    auto data = std::make_unique<TMemoryStream>();
    data->SetSize(Size);
    if (Size > 0)
        Stream.ReadBuffer(data->Memory(), Size);
    // Attached only once fully read; a short stream raises earlier and leaves the new block
    // without data.
    FImage->Data = std::move(data);
    if (Size > 0) {
        Decompressor dec;
        dec.Open(*FImage->Data);
        FImage->Width = static_cast<int32_t>(dec.Info.image_width);
        FImage->Height = static_cast<int32_t>(dec.Info.image_height);
        FImage->Grayscale = dec.Info.jpeg_color_space == JCS_GRAYSCALE;
        ProgressiveEncoding = jpeg_has_multiple_scans(&dec.Info);
    }
    SetPaletteModified(true);
    Changed(this);
}

void TJpegPicture::LoadFromStream(TStream& Stream)
{
    // Takes everything up to the end of the stream, so a JPEG followed by other content needs the
    // counted form of ReadData.
    const int64_t size = Stream.Size() - Stream.Position();
    ReadStream(size > 0 ? size : 0, Stream);
}

void TJpegPicture::SaveToStream(TStream& Stream)
{
    // Compress must leave Data set, as it is dereferenced next.
    if (!FImage->Data)
        Compress();
    TMemoryStream& data = *FImage->Data;
    if (data.Size() > 0)
        Stream.WriteBuffer(data.Memory(), data.Size());
}

void TJpegPicture::ReadData(TStream& Stream)
{
    uint8_t count[4];
    Stream.ReadBuffer(count, 4);
    // The count is little-endian: bytes 10 27 00 00 (hex) give 10000. Widening before the shift
    // keeps a high top byte out of the sign bit.
    const uint32_t size = uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
                          uint32_t(count[3]) << 24;
    ReadStream(size, Stream);
}

void TJpegPicture::WriteData(TStream& Stream)
{
    const uint32_t size = FImage->Data ? static_cast<uint32_t>(FImage->Data->Size()) : 0;
    const uint8_t count[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    Stream.WriteBuffer(count, 4);
    if (size > 0)
        Stream.WriteBuffer(FImage->Data->Memory(), size);
}

void TJpegPicture::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette)
{
    // Like an assignment from the clipboard's bitmap; encoded by Compress.
    auto bitmap = std::make_unique<TBitmap>();
    // Loaded before NewImage, so a clipboard failure leaves the current picture untouched.
    bitmap->LoadFromClipboardFormat(AFormat, AData, APalette);
    NewImage();
    FBitmap = std::move(bitmap);
    Changed(this);
}

void TJpegPicture::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    Bitmap().SaveToClipboardFormat(AFormat, AData, APalette);
}

void TJpegPicture::Draw(TCanvas& ACanvas, const TRect& R)
{
    Bitmap().Draw(ACanvas, R);
}

// ---- registration

void RegisterJpegFormats()
{
    TPicture::RegisterFileFormat("jpeg", sJPEGImageFile.Text, GraphicClassOf<TJpegPicture>());
    TPicture::RegisterFileFormat("jpg", sJPEGImageFile.Text, GraphicClassOf<TJpegPicture>());
}

void UnregisterJpegFormats()
{
    TPicture::UnregisterGraphicClass(GraphicClassOf<TJpegPicture>());
}

// The program calls these from its start and end, not a static object: the
// registry's order is the program's to decide, and a static object in a
// library the linker may drop along with its file.
void StartJpegUnit()
{
    // Screens of up to 8 bits per pixel get palette output by default.
    JPEGDefaults.PixelFormat =
        jpeg_device::ScreenBitsPerPixel() <= 8 ? TJPEGPixelFormat::jf8Bit : TJPEGPixelFormat::jf24Bit;
    RegisterJpegFormats();
}

void StopJpegUnit()
{
    UnregisterJpegFormats();
}
