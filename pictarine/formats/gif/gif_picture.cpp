// TGifPicture: the tree's owner, loading and saving with progress, the
// screen size, versions and warnings.
#include "gif/gif_picture.h"

#include "gif_sub_blocks.h"

#include <algorithm>

// Holds a GIF as a header and a list of frames, with a bitmap and a palette kept beside them.
// Loading reads header, frames and trailer in that order, and saving writes them in the same
// order. A new size is checked against the frames first, and a real change drops the bitmap. The
// settings are one static object shared by all pictures.
TGifModuleSettings& GifSettings()
{
    static TGifModuleSettings settings;
    return settings;
}

TGifPicture::TGifPicture()
    : FImages(std::make_unique<TGifImageList>(this)), FHeader(std::make_unique<TGifHeader>(this))
{
    // Both registries exist before the first file is read, whichever thread reads it.
    TExtensionList::Instance();
    TAppExtensionList::Instance();
    Clear();
}

TGifPicture::~TGifPicture()
{
    // Painters stop before the frames and the bitmap are freed; Clear keeps the same order.
    StopPainters();
    FImages->Clear();
    FBitmap.reset();
    SetPalette(nullptr);
}

void TGifPicture::Clear()
{
    StopPainters();
    FBitmap.reset();
    FImages->Clear();
    FHeader->ColorMap()->Clear();
    FHeader->Width = FHeader->Height = 0;
    FHeader->Packed = 0;
    SetPalette(nullptr);
}

int TGifPicture::Version() const
{
    int v = 0;
    // The scan ends once a frame reaches 2; a picture without frames gives 0.
    for (int32_t i = 0; i < FImages->Count() && v < 2; ++i)
        v = std::max(v, FImages->Items(i)->GetVersion());
    return v;
}

int32_t TGifPicture::MaxBitsPerPixel() const
{
    int32_t b = FHeader->BitsPerPixel();
    for (int32_t i = 0; i < FImages->Count(); ++i)
        b = std::max(b, FImages->Items(i)->BitsPerPixel());
    return b;
}

int32_t TGifPicture::ColorResolution() const
{
    return MaxBitsPerPixel() - 1;
}

bool TGifPicture::Dithering() const
{
    // goDither alone is enough; with goAutoDither also set, the shared AutoDitherAllowed must
    // agree.
    return (PaintOptions & goDither) && (!(PaintOptions & goAutoDither) || GifSettings().AutoDitherAllowed);
}

void TGifPicture::Warning(TObject* Sender, int Severity, const std::string& Message)
{
    if (OnWarning)
        OnWarning(Sender, Severity, Message);
}

void TGifPicture::CheckFramesFit(int32_t NewWidth, int32_t NewHeight) const
{
    for (int32_t i = 0; i < FImages->Count(); ++i) {
        const TGifSubImage* f = FImages->Items(i);
        // The far edge counts, not the width alone: Left 10 and Width 100 need a screen at least
        // 110 wide.
        if (f->Left + f->Width > NewWidth)
            GifError(gif_text::WidthTooSmall);
        if (f->Top + f->Height > NewHeight)
            GifError(gif_text::HeightTooSmall);
    }
}

void TGifPicture::SetWidth(int32_t Value)
{
    // Checked before anything is stored, so a raise leaves the size as it was. 65535 is the
    // largest 16-bit value, used for the side that is not changing.
    CheckFramesFit(Value, 65535);
    if (Value != FHeader->Width) {
        FHeader->Width = uint16_t(Value);
        FBitmap.reset();
        Changed(this);
    }
}

void TGifPicture::SetHeight(int32_t Value)
{
    CheckFramesFit(65535, Value);
    if (Value != FHeader->Height) {
        FHeader->Height = uint16_t(Value);
        FBitmap.reset();
        Changed(this);
    }
}

void TGifPicture::GlobalColorMapChanged()
{
    SetPalette(nullptr);
}

void TGifPicture::WriteData(TStream& Stream)
{
    // Optimize works on this picture itself, so writing can change its frames and tables;
    // SaveToStream does not call it.
    if (GifSettings().OptimizeOnWrite)
        Optimize(ooCrop | ooMerge | ooCleanup | ooColorMap | ooReduceColors, ReductionMethod, DitherMethod,
                 QuantizeBits);
    TGraphic::WriteData(Stream);
}

void TGifPicture::LoadFromStream(TStream& Stream)
{
    ReportProgress(psStarting, 0, false, "Loading...");
    bool ok = false;
    try {
        Clear();
        const int64_t at = Stream.Position();
        try {
            FHeader->LoadFromStream(Stream);
            FImages->LoadFromStream(Stream);
            uint64_t framePixels = 0;
            for (int32_t i = 0; i < FImages->Count(); ++i)
                framePixels += uint64_t(std::max<int64_t>(FImages->Items(i)->DataSize(), 0));
            // Widened to 64 bits first, as 65535 x 65535 overflows a 32-bit int. A screen above
            // the fixed limit passes only when the frames' data is at least as large.
            const uint64_t screen = uint64_t(FHeader->Width) * FHeader->Height;
            if (screen > std::max(kGifMaxBareScreenPixels, framePixels))
                GifError(gif_text::FrameTooLarge);
            TGifTrailer trailer(this);
            trailer.LoadFromStream(Stream);
        } catch (...) {
            // The stream goes back to where the GIF began; the outer handler then ends the
            // progress before the error travels on.
            Stream.SetPosition(at);
            throw;
        }
        ok = true;
    } catch (...) {
        ReportProgress(psEnding, 0, true, "Loading...");
        throw;
    }
    ReportProgress(psEnding, ok ? 100 : 0, true, "Loading...");
}

void TGifPicture::SaveToStream(TStream& Stream)
{
    ReportProgress(psStarting, 0, false, "Saving...");
    try {
        FHeader->SaveToStream(Stream);
        FImages->SaveToStream(Stream);
        TGifTrailer trailer(this);
        trailer.SaveToStream(Stream);
    } catch (...) {
        ReportProgress(psEnding, 0, true, "Saving...");
        throw;
    }
    ReportProgress(psEnding, 100, true, "Saving...");
}


TColor TGifPicture::ResolvedPaintBackground()
{
    if (PaintBackground != clNone)
        return PaintBackground;
    if (GlobalColorMap()->Count() == 0)
        return clWindow;
    return BackgroundColor();
}
