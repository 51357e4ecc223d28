// The thumbnail loader and the full-image loader: one branch per kind of
// reader, each turning every failure into false.
#include "imageio/image_loaders.h"

#include "imageio/image_files.h"
#include "imageio/image_texts.h"
#include "image_formats.h"
#include "picture_drawing.h"

#include "effects/neighbourhood_filters.h"
#include "formats/fit_box.h"
#include "gif/gif_picture.h"
#include "formats/image_readers.h"
#include "formats/jpeg.h"

#include "forms/bitmap.h"

#include <cctype>
#include <memory>

namespace {

// The reader registered for the extension; none while its reader is not
// built into the program.
std::unique_ptr<TReaderGraphic> CreateReader(const std::string& Ext)
{
    // The registrations are compared in lower case, whereas the format table and ExtractImageExt
    // use upper case.
    std::string lower = Ext;
    for (char& ch : lower)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (const TReaderRegistration& r : ReaderRegistrations()) {
        // An entry without a class is passed over, and a later one for the same extension can
        // still serve.
        if (lower != r.Extension || !r.Class)
            continue;
        // The new object has one owner throughout. The cast only looks at it, and release gives it
        // up before the second unique_ptr takes it, so it is not deleted twice. If the class is no
        // TReaderGraphic, graphic deletes it and the search ends with null.
        std::unique_ptr<TGraphic> graphic(r.Class->Create());
        if (auto* reader = dynamic_cast<TReaderGraphic*>(graphic.get())) {
            graphic.release();
            return std::unique_ptr<TReaderGraphic>(reader);
        }
        return nullptr;
    }
    return nullptr;
}

// Loads a GIF picture; false when it has no frame or an empty screen.
bool LoadGif(const std::string& FileName, TGifPicture& Gif, int32_t& Width, int32_t& Height)
{
    Gif.LoadFromFile(FileName);
    Width = Gif.Width();
    Height = Gif.Height();
    // The frame count is tested before FrameBitmap is asked for, and a null frame also counts as
    // failure, so callers can use the bitmap without a further test.
    return Gif.Images()->Count() > 0 && Width > 0 && Height > 0 && Gif.FrameBitmap();
}

// Converts in place, and only when needed. Callers that report the colour depth must read it
// first, since afterwards it is 24 for every picture.
void To24Bit(TBitmap& Bitmap)
{
    if (Bitmap.PixelFormat() != pf24bit)
        Bitmap.SetPixelFormat(pf24bit);
}

// An empty picture cannot be fitted: every branch fails on one.
bool HasPixels(int32_t Width, int32_t Height)
{
    return Width > 0 && Height > 0;
}

// Fit into the box on white, then sharpen once when the size changed.
void FinishThumbnail(TBitmap& Working, TBitmap& Thumb, int32_t BoxWidth, int32_t BoxHeight, int32_t OwnWidth,
                     int32_t OwnHeight, bool Sharpen, const TResampleProgressEvent& OnResampleProgress)
{
    // Working is the caller's scratch bitmap and may be changed here; the result goes into Thumb.
    To24Bit(Working);
    int32_t fitWidth = 0, fitHeight = 0;
    FitSizeInBox(Working.Width(), Working.Height(), BoxWidth, BoxHeight, fitWidth, fitHeight);
    ResampleArea(Working, Thumb, fitWidth, fitHeight, clWhite, OnResampleProgress);
    // OwnWidth and OwnHeight are the picture's size before any pre-shrinking. Comparing with
    // Working instead would miss a picture that the pre-shrink had already brought to the fitted
    // size. An image kept at its own size is not sharpened.
    if (Sharpen && (OwnWidth != fitWidth || OwnHeight != fitHeight))
        ApplySharpen(Thumb, 1, nullptr);
}

// Loads a plain bitmap; false when it is empty.
bool LoadBitmapFile(const std::string& FileName, TBitmap& Bitmap, int32_t& Width, int32_t& Height)
{
    Bitmap.LoadFromFile(FileName);
    Width = Bitmap.Width();
    Height = Bitmap.Height();
    return HasPixels(Width, Height);
}

// Draws an icon or a metafile onto a white bitmap; false when it is empty.
// A metafile is drawn fitted into the box it is wanted in (0 x 0: its own
// size), since its records draw at any size; an icon at its own size.
bool DrawOnWhite(TLoaderKind Kind, const std::string& FileName, TBitmap& Bitmap, int32_t BoxWidth,
                 int32_t BoxHeight, int32_t& Width, int32_t& Height, uint8_t& BitsPerPixel)
{
    if (Kind == TLoaderKind::Icon) {
        DrawIconOnWhite(FileName, Bitmap, BitsPerPixel);
        Width = Bitmap.Width();
        Height = Bitmap.Height();
    } else {
        // Width and Height come from the call rather than from the bitmap, which may have been
        // drawn to suit the box.
        DrawMetafileOnWhite(FileName, Bitmap, BoxWidth, BoxHeight, Width, Height);
        BitsPerPixel = PixelFormatBits(Bitmap);
    }
    // Both sizes are tested because they can differ for a metafile, and an empty bitmap could not
    // be resampled.
    return HasPixels(Width, Height) && HasPixels(Bitmap.Width(), Bitmap.Height());
}

// Lets a reader decode into itself; false when the picture is empty.
bool LoadIntoReader(TReaderGraphic& Reader, const std::string& FileName, const TReaderProgressEvent& OnProgress,
                    int32_t& Width, int32_t& Height)
{
    // Set before loading, because the decoding to be reported happens inside LoadFromFile.
    Reader.OnProgress = OnProgress;
    Reader.LoadFromFile(FileName);
    Width = Reader.Width();
    Height = Reader.Height();
    return HasPixels(Width, Height);
}

// Uses the same limits as PreShrinkFactor, but lets the decoder do the reduction. For 1200 x 900
// in 160 x 120, four times the box is 640 x 480 and eight times is 1280 x 960, so a quarter is
// chosen and about 300 x 225 pixels are left for the final fit.
TJPEGScale JpegThumbnailScale(int32_t Width, int32_t Height, int32_t BoxWidth, int32_t BoxHeight)
{
    const int64_t w = Width, h = Height, bw = BoxWidth, bh = BoxHeight;
    if (w <= 2 * bw && h <= 2 * bh)
        return TJPEGScale::jsFullSize;
    if (w <= 4 * bw && h <= 4 * bh)
        return TJPEGScale::jsHalf;
    if (w <= 8 * bw && h <= 8 * bh)
        return TJPEGScale::jsQuarter;
    return TJPEGScale::jsEighth;
}

// The branches share one course: load, put the picture's own size in Width and Height, reduce it
// roughly where that pays, then let FinishThumbnail fit it. Exceptions are not handled here but in
// LoadThumbnailImage.
bool ThumbnailOf(const std::string& FileName, TLoaderKind Kind, const std::string& Ext, TBitmap& Thumb,
                 int32_t BoxWidth, int32_t BoxHeight, int32_t& Width, int32_t& Height, uint8_t& BitsPerPixel,
                 const TResampleProgressEvent& OnResampleProgress, const TReaderProgressEvent& OnReaderProgress)
{
    switch (Kind) {
    case TLoaderKind::Bitmap: {
        TBitmap bitmap;
        if (!LoadBitmapFile(FileName, bitmap, Width, Height))
            return false;
        const uint8_t factor = PreShrinkFactor(Width, Height, BoxWidth, BoxHeight);
        // Read before To24Bit so that the caller learns the depth of the loaded bitmap, not that
        // of the working format.
        BitsPerPixel = PixelFormatBits(bitmap);
        To24Bit(bitmap);
        if (factor > 1)
            ShrinkByFactor(bitmap, factor, OnResampleProgress);
        FinishThumbnail(bitmap, Thumb, BoxWidth, BoxHeight, Width, Height, true, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Jpeg: {
        TJpegPicture jpeg;
        jpeg.OnProgress = OnReaderProgress;
        // The reduced-scale decode has no target rows to report; the reader
        // callback still hears of its steps and can stop it.
        if (OnReaderProgress)
            jpeg.OnDecodeStep = [&](int32_t Percent) { return OnReaderProgress(&jpeg, Percent, TRect{}); };
        jpeg.LoadFromFile(FileName);
        Width = jpeg.Width();
        Height = jpeg.Height();
        if (!HasPixels(Width, Height))
            return false;
        // The full size is read first, as it decides the scale and is what the caller is told. The
        // scale must be set before Bitmap is called, so that the bitmap comes out reduced.
        jpeg.SetScale(JpegThumbnailScale(Width, Height, BoxWidth, BoxHeight));
        // The decoded bitmap serves as the working bitmap; no copy is needed.
        TBitmap& decoded = jpeg.Bitmap();
        BitsPerPixel = PixelFormatBits(decoded);
        FinishThumbnail(decoded, Thumb, BoxWidth, BoxHeight, Width, Height, true, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Icon:
    case TLoaderKind::Metafile: {
        TBitmap bitmap;
        // No pre-shrink follows: a metafile is already drawn for the box. Passing false to
        // FinishThumbnail below leaves icons and metafiles unsharpened.
        if (!DrawOnWhite(Kind, FileName, bitmap, BoxWidth, BoxHeight, Width, Height, BitsPerPixel))
            return false;
        FinishThumbnail(bitmap, Thumb, BoxWidth, BoxHeight, Width, Height, false, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Reader: {
        // Null means that no usable reader is registered, which counts as a failed load even
        // though the extension is in the table.
        std::unique_ptr<TReaderGraphic> reader = CreateReader(Ext);
        if (!reader)
            return false;
        if (!LoadIntoReader(*reader, FileName, OnReaderProgress, Width, Height))
            return false;
        const uint8_t factor = PreShrinkFactor(Width, Height, BoxWidth, BoxHeight);
        BitsPerPixel = PixelFormatBits(*reader);
        // The reader is itself a bitmap, so it is converted and shrunk in place without a second
        // copy of the pixels.
        To24Bit(*reader);
        if (factor > 1)
            ShrinkByFactor(*reader, factor, OnResampleProgress);
        FinishThumbnail(*reader, Thumb, BoxWidth, BoxHeight, Width, Height, true, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Gif: {
        TGifPicture gif;
        if (!LoadGif(FileName, gif, Width, Height))
            return false;
        TBitmap bitmap;
        // The frame belongs to the GIF picture, so a copy is converted and shrunk.
        bitmap.Assign(gif.FrameBitmap());
        const uint8_t factor = PreShrinkFactor(Width, Height, BoxWidth, BoxHeight);
        // Taken from the GIF as a whole, since the frame's bitmap need not have the depth used in
        // the file.
        BitsPerPixel = static_cast<uint8_t>(gif.MaxBitsPerPixel());
        To24Bit(bitmap);
        if (factor > 1)
            ShrinkByFactor(bitmap, factor, OnResampleProgress);
        FinishThumbnail(bitmap, Thumb, BoxWidth, BoxHeight, Width, Height, true, OnResampleProgress);
        return true;
    }
    }
    // Each case above returns, so this is reached only by a value outside the enumeration.
    return false;
}

// ActualSize: Dest becomes a copy of Working; else Working is fitted into
// the box and averaged on Background.
void FitOrCopy(TBitmap& Working, TBitmap& Dest, bool ActualSize, int32_t MaxWidth, int32_t MaxHeight,
               TColor Background, const TResampleProgressEvent& OnResampleProgress)
{
    To24Bit(Working);
    if (ActualSize) {
        // The limits and the background play no part in this case, and no resampling progress is
        // reported.
        Dest.Assign(&Working);
        return;
    }
    int32_t fitWidth = 0, fitHeight = 0;
    FitSizeInBox(Working.Width(), Working.Height(), MaxWidth, MaxHeight, fitWidth, fitHeight);
    ResampleArea(Working, Dest, fitWidth, fitHeight, Background, OnResampleProgress);
}

// Pictures reach Dest in two ways. JPEG and readers with TTargetFields write into it while
// decoding and report through OnTargetProgress; the others fill a bitmap of their own, which
// FitOrCopy then copies or fits. In both cases Width and Height receive the picture's own size,
// not that of Dest. Exceptions are left to LoadImageFile.
bool ImageOf(const std::string& FileName, TLoaderKind Kind, const std::string& Ext, TBitmap& Dest,
             TGifPicture* AnimGIF, TColor BackColor, int32_t MaxWidth, int32_t MaxHeight, int32_t& Width, int32_t& Height,
             bool ActualSize, const TResampleProgressEvent& OnResampleProgress,
             const TReaderProgressEvent& OnTargetProgress, const TReaderProgressEvent& OnReaderProgress)
{
    switch (Kind) {
    case TLoaderKind::Bitmap: {
        TBitmap bitmap;
        if (!LoadBitmapFile(FileName, bitmap, Width, Height))
            return false;
        FitOrCopy(bitmap, Dest, ActualSize, MaxWidth, MaxHeight, BackColor, OnResampleProgress);
        // A plain copy makes no resampling calls, so the end is reported once here. The sender is
        // null and the rectangle empty, which the callback must accept; its answer is not used.
        if (ActualSize && OnReaderProgress)
            OnReaderProgress(nullptr, 100, TRect{});
        return true;
    }
    case TLoaderKind::Jpeg: {
        TJpegPicture jpeg;
        // The target, limits, background and callback are all set before DIBNeeded, which starts
        // the decoding into Dest.
        jpeg.TargetBitmap = &Dest;
        jpeg.MaxWidth = MaxWidth;
        jpeg.MaxHeight = MaxHeight;
        jpeg.BackgroundColor = static_cast<uint32_t>(BackColor);
        jpeg.OnProgress = OnTargetProgress;
        jpeg.LoadFromFile(FileName);
        Width = jpeg.Width();
        Height = jpeg.Height();
        if (!HasPixels(Width, Height))
            return false;
        // The limits are replaced by the picture's own size, known only after loading. An 800 x
        // 600 picture with limits of 400 x 300 is thus decoded at 800 x 600.
        if (ActualSize) {
            jpeg.MaxWidth = Width;
            jpeg.MaxHeight = Height;
        }
        jpeg.DIBNeeded();
        return true;
    }
    case TLoaderKind::Icon:
    case TLoaderKind::Metafile: {
        TBitmap bitmap;
        uint8_t bits = 0;
        // Only a real box is passed on. At actual size, or when either limit is zero or less, 0 x
        // 0 asks for the metafile's own size.
        const bool fitted = !ActualSize && MaxWidth > 0 && MaxHeight > 0;
        if (!DrawOnWhite(Kind, FileName, bitmap, fitted ? MaxWidth : 0, fitted ? MaxHeight : 0, Width, Height, bits))
            return false;
        FitOrCopy(bitmap, Dest, ActualSize, MaxWidth, MaxHeight, BackColor, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Reader: {
        std::unique_ptr<TReaderGraphic> reader = CreateReader(Ext);
        if (!reader)
            return false;
        // A reader may also carry the target fields, which the cast finds at run time. The pointer
        // refers to the same object, still owned by reader, so it must not be deleted.
        if (auto* target = dynamic_cast<TTargetFields*>(reader.get())) {
            // The reader reports the size and fills Dest itself.
            Width = 0;
            Height = 0;
            target->TargetBitmap = &Dest;
            target->MaxWidth = MaxWidth;
            target->MaxHeight = MaxHeight;
            target->ActualSize = ActualSize;
            target->BackgroundColor = BackColor;
            // The reader writes the size through these pointers during LoadFromFile. As both
            // values were zeroed above, a reader that sets no size fails the HasPixels test
            // instead of passing with the caller's old numbers.
            target->SourceWidth = &Width;
            target->SourceHeight = &Height;
            reader->OnProgress = OnTargetProgress;
            reader->LoadFromFile(FileName);
            return HasPixels(Width, Height);
        }
        if (!LoadIntoReader(*reader, FileName, OnReaderProgress, Width, Height))
            return false;
        // A reader that fills its own bitmap is fitted on white; BackColor is not used on this
        // path.
        FitOrCopy(*reader, Dest, ActualSize, MaxWidth, MaxHeight, clWhite, OnResampleProgress);
        return true;
    }
    case TLoaderKind::Gif: {
        TGifPicture gif;
        if (!LoadGif(FileName, gif, Width, Height))
            return false;
        // With AnimGIF the caller plays an animation from it and Dest stays
        // as it was; a still picture, or any picture without AnimGIF, goes
        // into Dest (frame 0 of an animation), so that every caller gets one.
        if (AnimGIF)
            AnimGIF->Assign(&gif);
        // LoadGif has ruled out zero frames, so this means two or more. With one frame the picture
        // goes both to AnimGIF and to Dest.
        if (AnimGIF && gif.Images()->Count() != 1)
            return true;
        TBitmap bitmap;
        bitmap.Assign(gif.FrameBitmap());
        FitOrCopy(bitmap, Dest, ActualSize, MaxWidth, MaxHeight, clWhite, OnResampleProgress);
        return true;
    }
    }
    return false;
}

} // namespace

// The loader is chosen by the file name's extension, not by the contents. An unknown extension
// returns before any output is touched, but after a later failure Thumb, Width, Height and
// BitsPerPixel may already have been changed, so use them only when the result is true.
bool LoadThumbnailImage(const std::string& FileName, TBitmap& Thumb, int32_t BoxWidth, int32_t BoxHeight,
                        int32_t& Width, int32_t& Height, uint8_t& BitsPerPixel,
                        const TResampleProgressEvent& OnResampleProgress,
                        const TReaderProgressEvent& OnReaderProgress)
{
    const std::string ext = ExtractImageExt(FileName);
    const TImageFileFormat* format = FindImageFileFormat(ext);
    if (!format)
        return false;
    // Loaders report damaged or unreadable files by throwing, and an exception from a progress
    // callback ends here as well. The local pictures and readers are freed as the stack unwinds.
    try {
        return ThumbnailOf(FileName, format->Kind, ext, Thumb, BoxWidth, BoxHeight, Width, Height, BitsPerPixel,
                           OnResampleProgress, OnReaderProgress);
    } catch (...) {
        return false;
    }
}

// Chooses the loader as LoadThumbnailImage does. A true result does not always mean that Dest was
// filled: for an animation with AnimGIF given, the picture is in AnimGIF alone. After false, Dest
// and the sizes may be partly changed.
bool LoadImageFile(const std::string& FileName, TBitmap& Dest, TGifPicture* AnimGIF, TColor BackColor,
                   int32_t MaxWidth, int32_t MaxHeight, int32_t& Width, int32_t& Height, bool ActualSize,
                   const TResampleProgressEvent& OnResampleProgress, const TReaderProgressEvent& OnTargetProgress,
                   const TReaderProgressEvent& OnReaderProgress)
{
    const std::string ext = ExtractImageExt(FileName);
    const TImageFileFormat* format = FindImageFileFormat(ext);
    if (!format)
        return false;
    // Covers the decoding, the fitting and the callbacks, so the caller sees one plain false
    // whatever the cause.
    try {
        return ImageOf(FileName, format->Kind, ext, Dest, AnimGIF, BackColor, MaxWidth, MaxHeight, Width, Height, ActualSize,
                       OnResampleProgress, OnTargetProgress, OnReaderProgress);
    } catch (...) {
        return false;
    }
}
