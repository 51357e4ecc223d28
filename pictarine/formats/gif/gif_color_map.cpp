// GIF colour tables and their sorting by use.
#include "gif/gif_color_map.h"

#include "gif/gif_image.h"
#include "gif/gif_picture.h"

#include <algorithm>
#include <numeric>

// Holds a GIF colour table, reads and writes it as RGB triples, and can reorder it so that the
// most used colours come first. OptimizeTable does the sorting for both kinds of table and relies
// on their overrides to count and renumber pixels: the global table goes through each frame that
// uses it, a local one through its own frame. FData is kept at FCapacity entries, of which the
// first FCount are valid. Edits end in Changed, which tells the picture or frame.
void TGifColorMap::Assign(const TPersistent* Source)
{
    if (const auto* map = dynamic_cast<const TGifColorMap*>(Source)) {
        FCapacity = map->FCapacity;
        FCount = map->FCount;
        FOptimized = map->FOptimized;
        FData = map->FData;
        FData.resize(size_t(FCapacity));
        Changed();
        return;
    }
    TPersistent::Assign(Source);
}

void TGifColorMap::Clear()
{
    FData.clear();
    FCount = FCapacity = 0;
    FOptimized = false;
}

// Capacity grows in steps: 16 entries, then multiples of 32, at most 256.
void TGifColorMap::SetCapacity(int32_t Requested)
{
    if (Requested <= FCapacity)
        return;
    // A request for 10 gives 16, for 17 gives 32 and for 33 gives 64.
    int32_t c = Requested > 16 ? (Requested + 31) / 32 * 32 : 16;
    c = std::min(c, MaxColors);
    FData.resize(size_t(c));
    FCapacity = c;
}

TColor TGifColorMap::Colors(int32_t Index)
{
    if (FCount == 0)
        GifError(gif_text::TableEmpty);
    // A bad index from a file is reported as a warning and read as entry 0, so drawing can go on.
    if (Index < 0 || Index >= FCount) {
        Warning(1, gif_text::BadColorIndex);
        Index = 0;
    }
    const TGifColor& c = FData[size_t(Index)];
    return TColor(c.Red | (c.Green << 8) | (c.Blue << 16));
}

int32_t TGifColorMap::IndexOf(TColor Color) const
{
    const TGifColor c{ColorRed(uint32_t(Color)), ColorGreen(uint32_t(Color)), ColorBlue(uint32_t(Color))};
    // The direction decides which duplicate is found: for red, blue, red a search for red gives 0
    // in an optimized table and 2 otherwise.
    if (FOptimized) {
        for (int32_t i = 0; i < FCount; ++i)
            if (FData[size_t(i)] == c)
                return i;
    } else {
        for (int32_t i = FCount - 1; i >= 0; --i)
            if (FData[size_t(i)] == c)
                return i;
    }
    return -1;
}

int32_t TGifColorMap::Add(TColor Color)
{
    if (FCount >= MaxColors)
        GifError(gif_text::TableOverflow);
    SetCapacity(FCount + 1);
    FData[size_t(FCount)] = {ColorRed(uint32_t(Color)), ColorGreen(uint32_t(Color)), ColorBlue(uint32_t(Color))};
    ++FCount;
    // A new colour at the end breaks the order by use.
    FOptimized = false;
    Changed();
    return FCount - 1;
}

int32_t TGifColorMap::AddUnique(TColor Color)
{
    const int32_t i = IndexOf(Color);
    return i >= 0 ? i : Add(Color);
}

void TGifColorMap::Delete(int32_t Index)
{
    if (Index < 0 || Index >= FCount)
        GifError(gif_text::BadColorIndex);
    FData.erase(FData.begin() + Index);
    // Refills the end so that FData keeps its FCapacity entries.
    FData.push_back(TGifColor{});
    --FCount;
    FOptimized = false;
    Changed();
}

int32_t TGifColorMap::BitsPerPixel() const
{
    if (FCount == 0)
        return 0;
    // Starts at 1, so a single colour still takes one bit; 5 colours take 3.
    int32_t b = 1;
    while ((1 << b) < FCount)
        ++b;
    return b;
}

void TGifColorMap::TakeRGBQuads(const RGBQUAD* Quads, int32_t Count)
{
    Clear();
    Count = std::clamp(Count, 0, MaxColors);
    SetCapacity(Count);
    for (int32_t i = 0; i < Count; ++i)
        FData[size_t(i)] = {Quads[i].rgbRed, Quads[i].rgbGreen, Quads[i].rgbBlue};
    FCount = Count;
    Changed();
}

void TGifColorMap::SaveToStream(TStream& Stream) const
{
    if (FCount == 0)
        return;
    // The table is written as a full power of two, with black filling the gap: 5 colours become 8
    // entries, or 24 bytes.
    const int32_t padded = 1 << BitsPerPixel();
    std::vector<uint8_t> bytes(size_t(padded) * 3, 0);
    for (int32_t i = 0; i < FCount; ++i) {
        bytes[size_t(i) * 3] = FData[size_t(i)].Red;
        bytes[size_t(i) * 3 + 1] = FData[size_t(i)].Green;
        bytes[size_t(i) * 3 + 2] = FData[size_t(i)].Blue;
    }
    Stream.WriteBuffer(bytes.data(), int64_t(bytes.size()));
}

void TGifColorMap::LoadFromStream(TStream& Stream, int32_t Count)
{
    Clear();
    Count = std::clamp(Count, 0, MaxColors);
    std::vector<uint8_t> bytes(size_t(Count) * 3);
    // Everything is read before any entry is stored, so a short stream leaves the table empty.
    if (Count > 0 && Stream.Read(bytes.data(), int64_t(bytes.size())) != int64_t(bytes.size()))
        GifError(gif_text::PrematureEOF);
    SetCapacity(Count);
    for (int32_t i = 0; i < Count; ++i)
        FData[size_t(i)] = {bytes[size_t(i) * 3], bytes[size_t(i) * 3 + 1], bytes[size_t(i) * 3 + 2]};
    FCount = Count;
}

bool TGifColorMap::OptimizeTable(const std::vector<int32_t>& Referenced, uint8_t* BackgroundIndex)
{
    if (FCount <= 1)
        return false;
    FOptimized = true;
    TGifColorHistogram histogram{};
    CountColorUse(histogram);
    // Maps new position to old index. With use counts 2, 0, 9 it becomes 2, 0, 1.
    std::vector<int32_t> order(static_cast<size_t>(FCount));
    std::iota(order.begin(), order.end(), 0);
    // Stable: equal counts keep their order, so a table already sorted by
    // use stays exactly as it is.
    std::stable_sort(order.begin(), order.end(),
                     [&](int32_t a, int32_t b) { return histogram[size_t(a)] > histogram[size_t(b)]; });
    bool identity = true;
    for (int32_t j = 0; j < FCount; ++j)
        identity = identity && order[size_t(j)] == j;
    if (identity)
        return true;

    TGifColorRemap map;
    for (int i = 0; i < 256; ++i)
        map[size_t(i)] = uint8_t(i);
    // The inverse, old index to new: in the same example 0 goes to 1, 1 to 2 and 2 to 0.
    for (int32_t j = 0; j < FCount; ++j)
        map[size_t(order[size_t(j)])] = uint8_t(j);
    // Must run while FCount is still the old count, because the overrides pass Count() along with
    // the map.
    RemapPixels(map);
    if (BackgroundIndex && *BackgroundIndex < FCount)
        *BackgroundIndex = map[*BackgroundIndex];

    // Unused entries go from the end, but never one that something refers to.
    int32_t newCount = 0;
    while (newCount < FCount && histogram[size_t(order[size_t(newCount)])] > 0)
        ++newCount;
    // Referenced holds old indices, hence the map. In the example two entries are in use, but a
    // reference to old entry 1 raises the count to 3.
    for (int32_t r : Referenced)
        if (r >= 0 && r < FCount)
            newCount = std::max(newCount, int32_t(map[size_t(r)]) + 1);
    // Keeps one entry even if no pixel uses the table.
    newCount = std::max(newCount, 1);

    std::vector<TGifColor> sorted(static_cast<size_t>(FCapacity));
    for (int32_t j = 0; j < FCount; ++j)
        sorted[size_t(j)] = FData[size_t(order[size_t(j)])];
    FData = std::move(sorted);
    FCount = newCount;
    Changed();
    return true;
}

// ---- the global table: every frame without a local table uses it

void TGifGlobalColorMap::Warning(int Severity, const std::string& Message)
{
    FHeader->Warning(Severity, Message);
}

void TGifGlobalColorMap::CountColorUse(TGifColorHistogram& Histogram)
{
    TGifPicture* image = FHeader->Image();
    if (!image)
        return;
    for (int32_t i = 0; i < image->Images()->Count(); ++i) {
        TGifSubImage* f = image->Images()->Items(i);
        // Frames with a local table are left out, as their pixel values index other colours.
        if (f->EffectiveColorMap() == this)
            f->CountPixels(Histogram);
    }
}

void TGifGlobalColorMap::RemapPixels(const TGifColorRemap& Map)
{
    TGifPicture* image = FHeader->Image();
    if (!image)
        return;
    for (int32_t i = 0; i < image->Images()->Count(); ++i) {
        TGifSubImage* f = image->Images()->Items(i);
        if (f->EffectiveColorMap() == this)
            f->RemapPixels(Map, Count());
    }
}

bool TGifGlobalColorMap::Optimize()
{
    TGifPicture* image = FHeader->Image();
    if (!image || image->Images()->Count() == 0)
        return false;
    // No pixel count covers the background index, so it is listed here to keep its entry from
    // being cut. The vector holds a copy, which stays an old index after OptimizeTable rewrites
    // the header's field.
    std::vector<int32_t> referenced{FHeader->BackgroundColorIndex};
    for (int32_t i = 0; i < image->Images()->Count(); ++i) {
        TGifSubImage* f = image->Images()->Items(i);
        // A transparent index may also have no pixels, yet its entry has to survive.
        if (f->EffectiveColorMap() == this && f->Transparent() && f->GraphicControlExtension())
            referenced.push_back(f->GraphicControlExtension()->TransparentColorIndex());
    }
    return OptimizeTable(referenced, &FHeader->BackgroundColorIndex);
}

void TGifGlobalColorMap::Changed()
{
    if (TGifPicture* image = FHeader->Image())
        image->GlobalColorMapChanged();
}

// ---- a local table: its frame only

void TGifLocalColorMap::Warning(int Severity, const std::string& Message)
{
    FSubImage->Warning(Severity, Message);
}

void TGifLocalColorMap::CountColorUse(TGifColorHistogram& Histogram)
{
    FSubImage->CountPixels(Histogram);
}

void TGifLocalColorMap::RemapPixels(const TGifColorRemap& Map)
{
    FSubImage->RemapPixels(Map, Count());
}

bool TGifLocalColorMap::Optimize()
{
    std::vector<int32_t> referenced;
    if (FSubImage->Transparent() && FSubImage->GraphicControlExtension())
        referenced.push_back(FSubImage->GraphicControlExtension()->TransparentColorIndex());
    // The background index belongs to the global table, so there is none to update here.
    return OptimizeTable(referenced, nullptr);
}

void TGifLocalColorMap::Changed()
{
    FSubImage->LocalColorMapChanged();
}
