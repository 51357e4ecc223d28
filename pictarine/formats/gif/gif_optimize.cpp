// Optimising a GIF picture: colour tables sorted by use, needless blocks
// dropped, pixels that repeat the previous frame made transparent, and
// transparent edges cut away.
#include "gif/gif_picture.h"

#include <algorithm>
#include <cstring>

namespace {

// Shrinks a picture in passes that build on each other: tables are sorted, idle transparency and
// disposal are dropped, repeated pixels become transparent, transparent edges are cut, and blocks
// left without a purpose go last. Optimize runs the passes its option bits ask for while the
// painter list is locked, and has the frames do the merging and cropping themselves. The small
// helpers read a frame's control block and supply neutral values when there is none.
TGifGraphicControlExtension* Control(TGifSubImage* F)
{
    return F->GraphicControlExtension();
}

uint8_t DisposalOf(TGifSubImage* F)
{
    return Control(F) ? Control(F)->Disposal() : 0;
}

// The -1 for "none" equals no pixel value (0 to 255), so callers can compare pixels with it
// without a further test.
int TransparentIndexOf(TGifSubImage* F)
{
    return F->Transparent() && Control(F) ? Control(F)->TransparentColorIndex() : -1;
}

bool Uses(TGifSubImage* F, int Index)
{
    const uint8_t* p = F->Data();
    return p && std::find(p, p + F->DataSize(), uint8_t(Index)) != p + F->DataSize();
}

TGifGraphicControlExtension* MakeControl(TGifSubImage* F)
{
    if (!Control(F)) {
        auto* g = new TGifGraphicControlExtension(F);
        F->Extensions()->Add(g);
    }
    return Control(F);
}

} // namespace

void TGifSubImage::Crop()
{
    if (IsEmpty() || !FTransparent || !FGraphicControlExtension)
        return;
    const uint8_t t = FGraphicControlExtension->TransparentColorIndex();
    auto columnClear = [&](int32_t x, int32_t top, int32_t bottom) {
        for (int32_t y = top; y < bottom; ++y)
            if (FData[size_t(y) * Width + size_t(x)] != t)
                return false;
        return true;
    };
    auto rowClear = [&](int32_t y, int32_t left, int32_t right) {
        for (int32_t x = left; x < right; ++x)
            if (FData[size_t(y) * Width + size_t(x)] != t)
                return false;
        return true;
    };
    // The bounds are half-open. In a 10 pixel wide frame at Left 5 with opaque pixels in columns 3
    // to 6, left ends at 3 and right at 7, which gives Width 4 and Left 8.
    int32_t left = 0, right = Width, top = 0, bottom = Height;
    while (left < right && columnClear(left, 0, Height))
        ++left;
    while (right > left && columnClear(right - 1, 0, Height))
        --right;
    // Rows are tested only between the columns that remain, since the rest is known to be
    // transparent.
    while (top < bottom && rowClear(top, left, right))
        ++top;
    while (bottom > top && rowClear(bottom - 1, left, right))
        --bottom;
    // Nothing opaque is left. Clear also drops the extensions, so a caller that needs the delay
    // must read it beforehand.
    if (left >= right || top >= bottom) {
        Clear();
        return;
    }
    if (left == 0 && top == 0 && right == Width && bottom == Height)
        return;
    const int32_t w = right - left, h = bottom - top;
    // Rows are copied while Width still holds the old row length. Fields are then set directly,
    // because SetBounds would replace the store with a blank one.
    std::unique_ptr<uint8_t[]> data(new uint8_t[size_t(w) * size_t(h)]);
    for (int32_t y = 0; y < h; ++y)
        std::memcpy(data.get() + size_t(y) * w, FData.get() + size_t(y + top) * Width + size_t(left), size_t(w));
    FData = std::move(data);
    FDataSize = int64_t(w) * h;
    Left = uint16_t(Left + left);
    Top = uint16_t(Top + top);
    Width = uint16_t(w);
    Height = uint16_t(h);
    FreeBitmap();
    FreeMask();
}

void TGifSubImage::MakeTransparentWhereRepeats(TGifSubImage& Previous)
{
    // A previous frame with disposal 2 or 3 is taken off the screen before this one is drawn, so
    // its pixels are not what lies underneath.
    if (IsEmpty() || Previous.IsEmpty() || DisposalOf(&Previous) >= 2)
        return;
    const TRect a = BoundsRect(), b = Previous.BoundsRect();
    // The overlap in screen coordinates: columns 0 to 10 and 4 to 20 share 4 to 10. Each frame's
    // own offset is subtracted again when its pixels are addressed.
    const TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
                  std::min(a.Bottom, b.Bottom)};
    if (r.IsEmpty())
        return;
    TGifColorMap* mine = EffectiveColorMap();
    TGifColorMap* theirs = Previous.EffectiveColorMap();
    int t = TransparentIndexOf(this);
    const bool own = t >= 0;
    if (!own) {
        const int32_t room = mine->Count();
        // Without a transparent index of its own the frame may need a new table entry, which an
        // empty table or a full one of 256 cannot give.
        if (room < 1 || room > 255)
            return;
    }
    const int previousT = TransparentIndexOf(&Previous);
    bool allocated = false;
    for (int32_t y = r.Top; y < r.Bottom; ++y)
        for (int32_t x = r.Left; x < r.Right; ++x) {
            uint8_t& p = FData[size_t(y - Top) * Width + size_t(x - Left)];
            const uint8_t q = Previous.FData[size_t(y - Previous.Top) * Previous.Width + size_t(x - Previous.Left)];
            // A pixel already transparent needs no change. Where the previous frame is
            // transparent, the colour on screen comes from further back and is not known here.
            if (p == t || q == previousT)
                continue;
            // With a shared table equal indexes are enough; with different tables the colours
            // themselves are compared, and indexes outside a table count as different.
            const bool same = mine == theirs ? p == q
                                             : p < mine->Count() && q < theirs->Count() && mine->Entry(p) == theirs->Entry(q);
            if (!same)
                continue;
            if (t < 0) {
                // The index is found on first need: another frame's
                // transparent index of the global table when this frame does
                // not use it, else a new black entry.
                if (mine == &FColorMap) {
                    t = FColorMap.Add(clBlack);
                } else if (FImage) {
                    for (int32_t i = 0; i < FImage->Images()->Count() && t < 0; ++i) {
                        TGifSubImage* other = FImage->Images()->Items(i);
                        const int ot = TransparentIndexOf(other);
                        // An index this frame already draws with cannot be borrowed, since those
                        // pixels would vanish.
                        if (other != this && ot >= 0 && other->EffectiveColorMap() == mine && !Uses(this, ot))
                            t = ot;
                    }
                    if (t < 0)
                        t = mine->Add(clBlack);
                }
                allocated = true;
            }
            p = uint8_t(t);
        }
    // Done only when an index was chosen, so a frame without repeats gets no control block it did
    // not have.
    if (allocated) {
        TGifGraphicControlExtension* g = MakeControl(this);
        g->SetTransparent(true);
        g->SetTransparentColorIndex(uint8_t(t));
    }
    FreeBitmap();
    FreeMask();
}

void TGifPicture::Optimize(uint8_t Options, uint8_t AReductionMethod, uint8_t, int32_t)
{
    if (FImages->Count() == 0)
        return;
    // No painter may start while frames change: the list stays locked
    // (the lock is recursive, so stopping the painters may take it again).
    FPainters.LockList();
    // Releases the lock on each way out, including an exception.
    struct Unlock {
        TThreadList& List;
        ~Unlock() { List.UnlockList(); }
    } unlock{FPainters};
    StopPainters();
    FBitmap.reset();
    int32_t done = 0;
    auto step = [&] {
        ++done;
        // Six steps per frame are an estimate: with 4 frames, 6 steps report 25 percent. The
        // result is capped at 100 because frames deleted on the way shrink the divisor.
        ReportProgress(psRunning, uint8_t(std::min<int64_t>(100, int64_t(done) * 100 / (6 * std::max(FImages->Count(), 1)))),
                       false, "Optimizing...");
    };
    ReportProgress(psStarting, 0, false, "Optimizing...");
    try {
        if (Options & ooColorMap) {
            if (FHeader->ColorMap()->Count() > 0)
                FHeader->ColorMap()->Optimize();
            for (int32_t i = 0; i < FImages->Count(); ++i) {
                if (FImages->Items(i)->ColorMap()->Count() > 0)
                    FImages->Items(i)->ColorMap()->Optimize();
                step();
            }
        }
        if (Options & ooCleanup) {
            for (int32_t i = 0; i < FImages->Count(); ++i) {
                TGifSubImage* f = FImages->Items(i);
                const int t = TransparentIndexOf(f);
                // The flag has no effect when no pixel uses the index, and clearing it may let the
                // last pass drop the whole control block.
                if (t >= 0 && !Uses(f, t))
                    Control(f)->SetTransparent(false);
                step();
            }
            for (int32_t i = 0; i + 1 < FImages->Count(); ++i) {
                TGifSubImage* f = FImages->Items(i);
                TGifSubImage* next = FImages->Items(i + 1);
                const TRect a = f->BoundsRect(), b = next->BoundsRect();
                // An opaque next frame that covers this one hides whatever its disposal would
                // leave. With disposal 0 the merge below can also compare the two, which it
                // refuses from 2 upwards.
                const bool covers = b.Left <= a.Left && b.Top <= a.Top && b.Right >= a.Right && b.Bottom >= a.Bottom;
                if (Control(f) && DisposalOf(f) >= 2 && !next->Transparent() && covers)
                    Control(f)->SetDisposal(0);
            }
        }
        if (Options & ooMerge) {
            // From last to first, so that each frame is compared with a predecessor whose pixels
            // are still complete. In the other order the predecessor's new transparent pixels
            // would be skipped and fewer repeats found.
            for (int32_t i = FImages->Count() - 1; i >= 1; --i) {
                int32_t j = i - 1;
                // Disposal 3 brings back what was there before, so the frame to compare with lies
                // further back.
                while (j > 0 && DisposalOf(FImages->Items(j)) == 3)
                    --j;
                FImages->Items(i)->MakeTransparentWhereRepeats(*FImages->Items(j));
                step();
            }
        }
        if (Options & ooCrop) {
            // Backwards, because deleting a frame shifts only those already handled.
            for (int32_t i = FImages->Count() - 1; i >= 0; --i) {
                TGifSubImage* f = FImages->Items(i);
                if (f->IsEmpty() || TransparentIndexOf(f) < 0)
                    continue;
                // The delay is read before the crop can clear the frame; a
                // frame that restores what lay under it is kept whole, since
                // dropping it would change what the frames after it show.
                const uint16_t delay = Control(f)->Delay();
                const uint8_t disposal = Control(f)->Disposal();
                if (disposal >= 2) {
                    // The crop is tried on a copy first. The copy belongs to no picture, so its
                    // destructor touches no frame list.
                    TGifSubImage probe(nullptr);
                    probe.Assign(f);
                    probe.Crop();
                    if (probe.IsEmpty())
                        continue;
                }
                f->Crop();
                if (f->IsEmpty()) {
                    // Its time goes to the frame before, which stays on
                    // screen that much longer (frame 0 has none before it).
                    if (i > 0) {
                        TGifSubImage* before = FImages->Items(i - 1);
                        // Capped at the 16-bit limit: 65500 plus 100 becomes 65535 instead of
                        // wrapping round to 64.
                        if (Control(before))
                            Control(before)->SetDelay(uint16_t(std::min<int>(65535, Control(before)->Delay() + delay)));
                    }
                    FImages->Delete(i);
                }
                step();
            }
        }
        if (Options & ooCleanup) {
            const bool several = FImages->Count() > 1;
            for (int32_t i = FImages->Count() - 1; i >= 0; --i) {
                TGifSubImage* f = FImages->Items(i);
                TGifExtensionList* list = f->Extensions();
                for (int32_t e = list->Count() - 1; e >= 0; --e) {
                    TGifExtension* x = list->Items(e);
                    const bool loop = dynamic_cast<TGifAppExtNSLoop*>(x) != nullptr;
                    // The loop block is kept only on the first frame of a picture that has
                    // several.
                    const bool drop = dynamic_cast<TGifCommentExtension*>(x) || dynamic_cast<TGifTextExtension*>(x) ||
                                      dynamic_cast<TGifUnknownAppExtension*>(x) || (loop && !(i == 0 && several));
                    if (auto* g = dynamic_cast<TGifGraphicControlExtension*>(x)) {
                        // In a picture with a single frame, delay and disposal do not matter, so
                        // only transparency or waiting for user input keeps the block.
                        const bool needless = (g->Delay() == 0 || !several) && !g->Transparent() && !g->UserInput() &&
                                              (g->Disposal() < 2 || !several);
                        if (needless)
                            list->Delete(e);
                    } else if (drop) {
                        list->Delete(e);
                    }
                }
                // A frame that held nothing but dropped extensions goes with them.
                if (f->IsEmpty() && list->Count() == 0)
                    FImages->Delete(i);
                step();
            }
        } else if ((Options & ooReduceColors) && AReductionMethod == ReducePalette) {
            GifError("Invalid reduction method");
        }
    } catch (...) {
        // The ending is reported on failure too, so a listener that saw the start also gets the
        // end.
        ReportProgress(psEnding, 0, true, "Optimizing...");
        throw;
    }
    ReportProgress(psEnding, 100, true, "Optimizing...");
}
