// Drives the fit and one full render with arbitrary point sets and settings:
// coordinates off the image, NaN and infinite values, curve values outside
// 0..100, unknown modes and types, cancels at any row.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "morph/morph_engine.h"

namespace {

// Reads fields from the input; past its end everything reads as zero.
class CFuzzInput {
public:
    CFuzzInput(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    uint8_t u8() { return pos < size ? data[pos++] : 0; }
    uint16_t u16le() { return static_cast<uint16_t>(u8() | (u8() << 8)); }
    float f32()
    {
        uint32_t bits = u16le();
        bits |= static_cast<uint32_t>(u16le()) << 16;
        float v;
        std::memcpy(&v, &bits, sizeof v);
        return v;
    }
    // Raw float bits, or a 16-bit pixel coordinate in quarter pixels.
    float coordinate(bool raw) { return raw ? f32() : static_cast<int16_t>(u16le()) / 4.0f; }
    bool done() const { return pos >= size; }

private:
    const uint8_t* data;
    size_t size;
    size_t pos = 0;
};

class CCancelAtPoll final : public ICancelPoll {
public:
    explicit CCancelAtPoll(int pollNumber) : at(pollNumber) {}
    bool PollCancel() override { return polls++ == at; }

private:
    int at;
    int polls = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CFuzzInput in(data, size);
    const int width = 1 + in.u8() % 48;
    const int height = 1 + in.u8() % 48;
    const int renderMode = static_cast<int8_t>(in.u8()) % 4;
    const int position = static_cast<int8_t>(in.u8());
    const uint8_t flags = in.u8();
    const int cancelAt = flags & 0x80 ? in.u8() : -1;
    const bool rawFloats = flags & 0x40;

    auto settings = std::make_unique<MorphSettingsBlock>();
    std::memset(settings.get(), 0, sizeof(MorphSettingsBlock));
    settings->mode = flags & 1;
    settings->blendType = static_cast<int8_t>(in.u8()) % 6;
    settings->softEdge = in.f32();
    const float distortion = in.f32();
    const float transparence = in.f32();
    const float blend = in.f32();
    for (int i = 0; i < kMorphPositions; ++i) {
        settings->distortion[i] = distortion;
        settings->transparence[i] = transparence;
        settings->blend[i] = blend;
    }

    auto pairs = std::make_unique<ControlPointPairs>();
    std::memset(pairs.get(), 0, sizeof(ControlPointPairs));
    pairs->count = static_cast<int16_t>(in.u16le());
    for (int i = 0; i < kMorphMaxPoints && !in.done(); ++i) {
        pairs->source[i] = {in.coordinate(rawFloats), in.coordinate(rawFloats)};
        pairs->target[i] = {in.coordinate(rawFloats), in.coordinate(rawFloats)};
    }

    MorphImageBuffer source;
    source.width = width;
    source.height = height;
    source.background = 0x00123456;
    source.pixels.assign(static_cast<size_t>(width) * height * 4, 0x5A);
    MorphImageBuffer target = source;
    target.background = 0x00654321;
    // A record that does not match the engine's size reads as background.
    if (flags & 0x20)
        target.pixels.resize(target.pixels.size() / 2);

    // One engine per size, reused from input to input as the program reuses
    // it from frame to frame (its stores are 8 MB: allocating them per input
    // would dominate the run).
    static std::unique_ptr<CMorphEngine> cached;
    if (!cached || cached->Width() != width || cached->Height() != height)
        cached = std::make_unique<CMorphEngine>(width, height);
    CMorphEngine& engine = *cached;
    engine.SetSettings(*settings);
    engine.Prepare(&source, &target, *pairs, 100, position, renderMode);
    engine.FitWarps();
    CCancelAtPoll cancel(cancelAt);
    if (engine.RenderCoarse(cancel) && engine.RenderMedium(cancel))
        engine.RenderFine(cancel);
    return 0;
}
