// GIF colour tables: up to 256 RGB entries with a "sorted by use" flag, the
// lookups and edits the module needs, reading and writing their bytes, and
// sorting by use (Optimize). The global table belongs to the header, a local
// one to its frame; each knows which frames' pixels refer to it.
#pragma once

#include "gif/gif_errors.h"

#include "forms/colors.h"
#include "forms/objects.h"
#include "forms/streams.h"

#include "win_types.h"

#include <array>
#include <cstdint>
#include <vector>

struct TGifColor {
    uint8_t Red = 0, Green = 0, Blue = 0;
    bool operator==(const TGifColor& o) const { return Red == o.Red && Green == o.Green && Blue == o.Blue; }
};

using TGifColorHistogram = std::array<int64_t, 256>; // pixels per index
using TGifColorRemap = std::array<uint8_t, 256>;     // old index -> new index

class TGifColorMap : public TPersistent {
public:
    static constexpr int32_t MaxColors = 256;

    const char* ClassName() const override { return "TGifColorMap"; }
    // From another colour table: capacity, count, sort flag and entries.
    void Assign(const TPersistent* Source) override;

    virtual void Warning(int Severity, const std::string& Message) = 0;
    virtual void CountColorUse(TGifColorHistogram& Histogram) = 0;
    virtual void RemapPixels(const TGifColorRemap& Map) = 0;
    // Sorts the entries by use; false when there was nothing to sort.
    virtual bool Optimize() = 0;
    virtual void Changed() = 0;

    void Clear();
    int32_t Count() const { return FCount; }
    int32_t Capacity() const { return FCapacity; }
    bool Optimized() const { return FOptimized; }
    void SetOptimized(bool Value) { FOptimized = Value; }
    const TGifColor& Entry(int32_t Index) const { return FData[size_t(Index)]; }
    void SetEntry(int32_t Index, const TGifColor& C) { FData[size_t(Index)] = C; }

    // The entry as a framework colour; see the texts for the bad cases.
    TColor Colors(int32_t Index);
    int32_t IndexOf(TColor Color) const;
    int32_t Add(TColor Color);
    int32_t AddUnique(TColor Color);
    void Delete(int32_t Index);
    int32_t BitsPerPixel() const;
    // Entries from RGB quads (blue, green, red, reserved), at most 256.
    void TakeRGBQuads(const RGBQUAD* Quads, int32_t Count);
#ifdef _WIN32
    void TakePalette(HPALETTE Palette);
    void TakeDIBColors(HDC DC);
    // A new palette of the entries (no-collapse), or none for an empty table.
    HPALETTE MakePalette() const;
#endif

    // Nothing for an empty table, else Count triples padded with zero
    // triples to 2^BitsPerPixel entries.
    void SaveToStream(TStream& Stream) const;
    void LoadFromStream(TStream& Stream, int32_t Count);

protected:
    // The sort shared by both kinds of table. Referenced lists indices that
    // must stay in the table even when no pixel uses them (the background,
    // transparent indices); BackgroundIndex, when given, is remapped too.
    bool OptimizeTable(const std::vector<int32_t>& Referenced, uint8_t* BackgroundIndex);
    void SetCapacity(int32_t Requested);

private:
    std::vector<TGifColor> FData; // FCapacity entries, FCount in use
    int32_t FCount = 0;
    int32_t FCapacity = 0;
    bool FOptimized = false;
};

class TGifHeader;
class TGifSubImage;

class TGifGlobalColorMap : public TGifColorMap {
public:
    explicit TGifGlobalColorMap(TGifHeader* Header) : FHeader(Header) {}
    const char* ClassName() const override { return "TGifGlobalColorMap"; }
    void Warning(int Severity, const std::string& Message) override;
    void CountColorUse(TGifColorHistogram& Histogram) override;
    void RemapPixels(const TGifColorRemap& Map) override;
    bool Optimize() override;
    void Changed() override;
    TGifHeader* Header() const { return FHeader; }

private:
    TGifHeader* FHeader; // owner
};

class TGifLocalColorMap : public TGifColorMap {
public:
    explicit TGifLocalColorMap(TGifSubImage* SubImage) : FSubImage(SubImage) {}
    const char* ClassName() const override { return "TGifLocalColorMap"; }
    void Warning(int Severity, const std::string& Message) override;
    void CountColorUse(TGifColorHistogram& Histogram) override;
    void RemapPixels(const TGifColorRemap& Map) override;
    bool Optimize() override;
    void Changed() override;
    TGifSubImage* SubImage() const { return FSubImage; }

private:
    TGifSubImage* FSubImage; // owner
};
