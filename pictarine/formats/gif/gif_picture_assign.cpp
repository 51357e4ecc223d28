// Copying GIF pictures, adding frames and the picture of the whole screen.
#include "gif/gif_picture.h"

#include "forms/bitmap.h"
#include "forms/picture.h"

#include <algorithm>
#include <cstring>

// Fills a picture from another object and renders its first frame on the whole screen. Another GIF
// picture is copied frame by frame with its paint settings, while a single frame or another
// graphic becomes the only frame. FrameBitmap builds its bitmap on demand and keeps it in FBitmap,
// which Add and Assign drop so that the next call sees the new frames.
void TGifPicture::Assign(const TPersistent* Source)
{
    // Must come before Clear, which would empty the source as well.
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    // Tested before the TGraphic branch: a GIF picture is a TGraphic too and would end up there as
    // a single frame.
    if (const auto* src = dynamic_cast<const TGifPicture*>(Source)) {
        Clear();
        // The source's progress and warnings are reported for the copy.
        OnProgress = src->OnProgress;
        OnWarning = src->OnWarning;
        bool ok = false;
        try {
            ReportProgress(psStarting, 0, false, "Copying...");
            FHeader->Assign(src->FHeader.get());
            PainterPriority = src->PainterPriority;
            PaintBackground = src->PaintBackground;
            PaintOptions = src->PaintOptions;
            ReductionMethod = src->ReductionMethod;
            DitherMethod = src->DitherMethod;
            OnPaintStart = src->OnPaintStart;
            OnPaintFrame = src->OnPaintFrame;
            OnPaintFrameDone = src->OnPaintFrameDone;
            OnPaintLoop = src->OnPaintLoop;
            OnPaintEnd = src->OnPaintEnd;
            const int32_t n = src->FImages->Count();
            for (int32_t i = 0; i < n; ++i) {
                auto frame = std::make_unique<TGifSubImage>(this);
                // The unique_ptr still owns the frame here, so a copy that raises frees it; the
                // list gets it only when complete.
                frame->Assign(src->FImages->Items(i));
                FImages->Add(frame.release());
                // Whole percent, rounded down: three frames report 33, 66 and 100.
                ReportProgress(psRunning, uint8_t((i + 1) * 100 / n), false, "Copying...");
            }
            ok = true;
        } catch (...) {
            ReportProgress(psEnding, 0, false, "Copying...");
            OnProgress = nullptr;
            OnWarning = nullptr;
            throw;
        }
        ReportProgress(psEnding, ok ? 100 : 0, false, "Copying...");
        // Both handlers serve only for the copy and are dropped on success and failure alike; the
        // paint handlers stay.
        OnProgress = nullptr;
        OnWarning = nullptr;
        FBitmap.reset();
        return;
    }
    if (dynamic_cast<const TGifSubImage*>(Source) || dynamic_cast<const TGraphic*>(Source) ||
        dynamic_cast<const TPicture*>(Source)) {
        Clear();
        auto frame = std::make_unique<TGifSubImage>(this);
        frame->Assign(Source);
        FImages->Add(frame.release());
        return;
    }
    TGraphic::Assign(Source);
}

void TGifPicture::AssignTo(TPersistent* Dest) const
{
    if (auto* bmp = dynamic_cast<TBitmap*>(Dest)) {
        // FrameBitmap is not const because it may fill the cache, hence the cast. A picture
        // without frames assigns null to the bitmap.
        TBitmap* frame = const_cast<TGifPicture*>(this)->FrameBitmap();
        if (frame)
            bmp->Assign(frame);
        else
            bmp->Assign(nullptr);
        return;
    }
    TGraphic::AssignTo(Dest);
}

int32_t TGifPicture::Add(TPersistent* Source)
{
    // A frame goes into the list itself, not as a copy; any other graphic is first converted into
    // a new frame.
    TGifSubImage* frame = dynamic_cast<TGifSubImage*>(Source);
    if (!frame) {
        if (!dynamic_cast<TGraphic*>(Source))
            GifError("Object type not supported for operation");
        auto made = std::make_unique<TGifSubImage>(this);
        made->Assign(Source); // a failed import leaves nothing behind
        frame = made.release();
    }
    const int32_t index = FImages->Add(frame);
    FBitmap.reset();
    Changed(this);
    return index;
}

TBitmap* TGifPicture::FrameBitmap()
{
    if (FImages->Count() == 0)
        return nullptr;
    // The picture keeps ownership, so the returned pointer is good only until FBitmap is next
    // reset.
    if (FBitmap)
        return FBitmap.get();
    TGifSubImage* first = FImages->Items(0);
    auto b = std::make_unique<TBitmap>();
    if (first->Left == 0 && first->Top == 0 && first->Width == Width() && first->Height == Height()) {
        b->Assign(first->GetBitmap());
    } else {
        // The screen in the background colour, frame 0 at its place.
        const TGifColorMap* global = FHeader->ColorMap();
        TColor background = clWhite;
        // The index is held inside the table: 200 in a table of 16 takes entry 15. Red sits in the
        // low byte, so (255, 128, 0) becomes 0x0080FF.
        if (global->Count() > 0)
            background = global->Entry(std::min<int32_t>(FHeader->BackgroundColorIndex, global->Count() - 1)).Red |
                         global->Entry(std::min<int32_t>(FHeader->BackgroundColorIndex, global->Count() - 1)).Green << 8 |
                         global->Entry(std::min<int32_t>(FHeader->BackgroundColorIndex, global->Count() - 1)).Blue << 16;
        b->SetPixelFormat(pf24bit);
        // Set before the size, as no later step here paints the area outside the frame.
        b->SetFillColor(background);
        b->SetSize(Width(), Height());
        if (!first->IsEmpty()) {
            TGifColorMap* map = first->EffectiveColorMap();
            // Only the part on the screen is drawn: Left 90 and Width 20 on a screen 100 wide copy
            // 10 columns, while source rows still step by the full 20.
            const int32_t right = std::min<int32_t>(first->Left + first->Width, Width());
            const int32_t bottom = std::min<int32_t>(first->Top + first->Height, Height());
            for (int32_t y = first->Top; y < bottom; ++y) {
                auto* row = static_cast<uint8_t*>(b->ScanLine(y));
                const uint8_t* src = first->Data() + size_t(y - first->Top) * first->Width;
                for (int32_t x = first->Left; x < right; ++x) {
                    const uint8_t i = src[x - first->Left];
                    // An index beyond the table gives black instead of reading past its entries.
                    const TGifColor c = i < map->Count() ? map->Entry(i) : TGifColor{};
                    row[x * 3] = c.Blue;
                    row[x * 3 + 1] = c.Green;
                    row[x * 3 + 2] = c.Red;
                }
            }
        }
    }
    FBitmap = std::move(b);
    return FBitmap.get();
}
