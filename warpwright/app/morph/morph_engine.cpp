// CMorphEngine: interpolated control points, the two warps, the three
// progressive passes and the blend of the two warped images.
#include "morph/morph_engine.h"

#include "morph/row_poll_frontier.h"
#include "parallel/parallel_rows.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace {

// Curve values come from the chart and from project settings; outside
// 0..100 they would push morph points off the warp's domain and wrap the
// byte channels of the blend. NaN counts as 0.
float ClampPercent(float v)
{
    // The negated test also catches NaN, for which every ordered comparison is false; v < 0 would
    // let it through.
    if (!(v >= 0.0f))
        return 0.0f;
    return v > 100.0f ? 100.0f : v;
}

int ClampPosition(int position) { return std::clamp(position, 0, kMorphPositions - 1); }

MorphImageBuffer MakeBuffer(int width, int height)
{
    MorphImageBuffer b;
    b.width = width;
    b.height = height;
    b.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * kMorphBytesPerPixel, 0);
    return b;
}

// The generator of the C library the program was first built with (multiplier
// 214013, increment 2531011, bits 16..30 of the state, seed 1): the dissolve
// pattern is the same in every build and no global generator state is touched.
class CDissolveRandom {
public:
    int Next()
    {
        // The unsigned product wraps modulo 2^32, as the generator needs. From seed 1 the first
        // state is 2745024, so the first value returned is 2745024 >> 16 = 41.
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFF);
    }

private:
    uint32_t state = 1;
};

constexpr int kRandMax = 32767;

// Red, green and blue of the pixel at byte offset o: `a` percent of the
// target's, the rest of the source's.
void MixPixel(BYTE* out, const BYTE* src, const BYTE* tgt, size_t o, int a)
{
    // With `a` in 0..100 the result stays within a byte: target 200, source 100 and a = 25 give
    // (5000 + 7500) / 100 = 125.
    for (int c = kMorphRed; c <= kMorphBlue; ++c)
        out[o + c] = static_cast<BYTE>((tgt[o + c] * a + src[o + c] * (100 - a)) / 100);
}

}  // namespace

// Smallest power of two that covers the longer side, so the lattice spacing can be halved exactly
// from level to level: 640 x 480 gives 1024. A longer side of at most 1 or above 65536 comes back
// unchanged.
int MorphDomainSize(int width, int height)
{
    const int m = std::max(width, height);
    if (m <= 1 || m > 65536)
        return m;
    int size = 2;
    while (size < m)
        size *= 2;
    return size;
}

bool MorphEngineTakes(int width, int height)
{
    // One factor is widened first, so the area cannot overflow an int.
    return width >= 1 && height >= 1 && width <= kMorphMaxSide && height <= kMorphMaxSide &&
           int64_t{width} * height <= kMorphMaxPixels;
}

CMorphEngine::CMorphEngine(int imageWidth, int imageHeight)
    : width(imageWidth), height(imageHeight)
{
    if (!MorphEngineTakes(imageWidth, imageHeight))
        throw std::invalid_argument("morph engine: image size out of range");

    sourceStore.assign(kMbaStoreNodes, MbaNode{0.0f, 0.0f});
    targetStore.assign(kMbaStoreNodes, MbaNode{0.0f, 0.0f});
    work.assign(kMbaWorkNodes, MbaNode{0.0f, 0.0f});
    // Cleared, so that a hand-over before the first render shows black.
    sourceWarp = MakeBuffer(imageWidth, imageHeight);
    targetWarp = MakeBuffer(imageWidth, imageHeight);
    morph = MakeBuffer(imageWidth, imageHeight);
    settings = std::make_unique<MorphSettingsBlock>();
    std::memset(settings.get(), 0, sizeof(MorphSettingsBlock));
    domainSize = MorphDomainSize(imageWidth, imageHeight);

    const size_t pixels = static_cast<size_t>(imageWidth) * static_cast<size_t>(imageHeight);
    dissolve.resize(pixels);
    // A fresh generator draws the thresholds in pixel order, so equal image sizes get equal
    // patterns. They run from 0 to 100, and only the draw 32767 yields 100; the first draw, 41,
    // gives 4100 / 32767 = 0.
    CDissolveRandom random;
    for (size_t i = 0; i < pixels; ++i)
        dissolve[i] = static_cast<uint8_t>(random.Next() * 100 / kRandMax);
}

// Prepare reads the distortion from this copy and Blend reads the rest. A new distortion therefore
// needs another Prepare and FitWarps, while new blend values show at the next merge pass.
void CMorphEngine::SetSettings(const MorphSettingsBlock& block) { *settings = block; }

// Must precede FitWarps and the passes. The images are held by pointer and read during the passes,
// so they have to outlive the rendering; the points are copied.
void CMorphEngine::Prepare(const MorphImageBuffer* sourceImage, const MorphImageBuffer* targetImage,
                           const ControlPointPairs& pairs, int /*positionCount*/, int newPosition, int mode)
{
    source = sourceImage;
    target = targetImage;
    std::memcpy(sourcePoints, pairs.source, sizeof(sourcePoints));
    std::memcpy(targetPoints, pairs.target, sizeof(targetPoints));
    count = std::clamp<int>(pairs.count, 0, kMorphMaxPoints);
    position = ClampPosition(newPosition);
    renderMode = mode;

    const float d = ClampPercent(settings->distortion[position]);
    for (int i = 0; i < count; ++i) {
        // With d = 25, a source x of 100 and a target x of 200 give (7500 + 5000) * 0.01 = 125.
        morphPoints[i].x = ((100.0f - d) * sourcePoints[i].x + d * targetPoints[i].x) * 0.01f;
        morphPoints[i].y = ((100.0f - d) * sourcePoints[i].y + d * targetPoints[i].y) * 0.01f;
    }
    domainSize = MorphDomainSize(width, height);
}

// The morph points are the positions and the image's own points the values, so each map leads from
// an output pixel back to a place in the input image. Both fits use the same work lattice and so
// run one after the other. The passes only read the result, so this has to run again after each
// Prepare.
void CMorphEngine::FitWarps()
{
    static_assert(sizeof(MorphPoint) == sizeof(MbaPoint), "point layouts agree");
    const auto* points = reinterpret_cast<const MbaPoint*>(morphPoints);
    if (renderMode == kRenderSourceWarp || renderMode == kRenderMorphMerge)
        sourceLatticeSize = FitMultilevelSpline(points, reinterpret_cast<const MbaPoint*>(sourcePoints), count,
                                                  domainSize, sourceStore, work);
    if (renderMode == kRenderTargetWarp || renderMode == kRenderMorphMerge)
        targetLatticeSize = FitMultilevelSpline(points, reinterpret_cast<const MbaPoint*>(targetPoints), count,
                                                  domainSize, targetStore, work);
}

bool CMorphEngine::RenderCoarse(ICancelPoll& cancel) { return RenderPass(MorphPass::Coarse, cancel); }
bool CMorphEngine::RenderMedium(ICancelPoll& cancel) { return RenderPass(MorphPass::Medium, cancel); }
bool CMorphEngine::RenderFine(ICancelPoll& cancel) { return RenderPass(MorphPass::Fine, cancel); }

// In merge mode a cancelled warp returns before Blend, so the morph buffer keeps its previous
// picture instead of mixing in a half-made warp. An unknown mode draws nothing and counts as
// finished.
bool CMorphEngine::RenderPass(MorphPass pass, ICancelPoll& cancel)
{
    switch (renderMode) {
    case kRenderSourceWarp:
        return WarpPass(pass, source, sourceLatticeSize, sourceStore, sourceWarp, cancel);
    case kRenderTargetWarp:
        return WarpPass(pass, target, targetLatticeSize, targetStore, targetWarp, cancel);
    case kRenderMorphMerge:
        if (!WarpPass(pass, source, sourceLatticeSize, sourceStore, sourceWarp, cancel))
            return false;
        if (!WarpPass(pass, target, targetLatticeSize, targetStore, targetWarp, cancel))
            return false;
        Blend();
        return true;
    default:
        return true;
    }
}

bool CMorphEngine::WarpPass(MorphPass pass, const MorphImageBuffer* record, int latticeSize, const MbaStore& store,
                            MorphImageBuffer& out, ICancelPoll& cancel)
{
    // A lattice of side n spans n - 3 cells: side 515 over a domain of 1024 has a spacing of 2
    // pixels. The side must already come from FitWarps.
    const CSplineRowSampler sampler(latticeSize, store, domainSize / (latticeSize - 3), width);
    // A missing or short record reads as all background (black without a record).
    const bool readable = record != nullptr && record->IsComplete();
    const COLORREF background = record != nullptr ? record->background : 0;
    WarpRowsJob job;
    job.pass = pass;
    job.sampler = &sampler;
    job.record = readable ? record->pixels.data() : nullptr;
    job.recordWidth = readable ? record->width : 0;
    job.recordHeight = readable ? record->height : 0;
    job.background[0] = GetRValue(background);
    job.background[1] = GetGValue(background);
    job.background[2] = GetBValue(background);
    job.out = out.pixels.data();
    job.width = width;

    // The rows split across the cores in groups of four. Each row is polled
    // before it is made, in row order whichever thread gets there: a cancel
    // seen at row k leaves rows k on as they were, as on one core.
    CRowPollFrontier frontier(cancel, height);
    parallel_rows::ForSlices(0, height, 4, [&](int first, int end) {
        for (int group = first; group < end; group += 4) {
            const int groupEnd = std::min(end, group + 4);
            // Reach counts permitted rows from the top of the image, not from this group. If the
            // poll for row 10 cancels, the group 8..11 gets 10 and makes rows 8 and 9, while a
            // later group also gets 10, which is not above its start, and makes nothing.
            const int made = frontier.Reach(groupEnd);
            if (made > group)
                WarpRows(job, group, made);
            if (made < groupEnd)
                return;
        }
    });
    return !frontier.Stopped();
}

void CMorphEngine::Blend()
{
    const MorphSettingsBlock& s = *settings;
    if (s.mode == kMorphModeTransparence) {
        BlendTransparence(static_cast<int>(ClampPercent(s.transparence[position])));
        return;
    }
    const int percent = static_cast<int>(ClampPercent(s.blend[position]));
    switch (s.blendType) {
    case kBlendTopToBottom:
    case kBlendBottomToUp:
    case kBlendLeftToRight:
    case kBlendRightToLeft:
        BlendWipe(s.blendType, percent);
        break;
    case kBlendRandom:
        BlendRandom(percent);
        break;
    default:
        break;  // no such type: the morph buffer keeps what it holds
    }
}

void CMorphEngine::BlendTransparence(int g)
{
    const BYTE* src = sourceWarp.pixels.data();
    const BYTE* tgt = targetWarp.pixels.data();
    BYTE* out = morph.pixels.data();
    const size_t rowPixels = static_cast<size_t>(width);
    parallel_rows::ForSlices(0, height, 1, [&](int first, int end) {
        for (size_t i = first * rowPixels; i < end * rowPixels; ++i)
            MixPixel(out, src, tgt, i * kMorphBytesPerPixel, g);
    });
}

// Here r is the distance from the edge where the target enters, and limit is the front's position
// in hundredths of a pixel. For a width of 200, left to right at 50 percent with a soft edge of
// 20, band is 40, half is 20 and limit is 10000: column 70 is all target, column 130 all source,
// and column 90 takes (100 - 90) * 100 / 40 + 50 = 75 percent of the target.
void CMorphEngine::BlendWipe(int type, int percent)
{
    const bool vertical = type == kBlendTopToBottom || type == kBlendBottomToUp;
    const int n = vertical ? height : width;
    const float soft = ClampPercent(settings->softEdge);
    const int band = static_cast<int>(static_cast<float>(n) * soft * 0.01f);
    const int half = band / 2;
    const int limit = n * percent;
    // Keeps the division in the mixing branch defined when there is no soft band.
    const int bandDivisor = std::max(band, 1);

    const BYTE* src = sourceWarp.pixels.data();
    const BYTE* tgt = targetWarp.pixels.data();
    BYTE* out = morph.pixels.data();
    parallel_rows::ForSlices(0, height, 1, [&](int first, int end) {
        for (int y = first; y < end; ++y) {
            for (int x = 0; x < width; ++x) {
                int r = 0;
                switch (type) {
                case kBlendTopToBottom: r = y; break;
                case kBlendBottomToUp: r = height - 1 - y; break;
                case kBlendLeftToRight: r = x; break;
                default: r = width - 1 - x; break;
                }
                const size_t o = (static_cast<size_t>(y) * width + x) * kMorphBytesPerPixel;
                if ((r - half) * 100 > limit) {
                    std::memcpy(out + o + kMorphRed, src + o + kMorphRed, 3);
                } else if ((r + half) * 100 < limit) {
                    std::memcpy(out + o + kMorphRed, tgt + o + kMorphRed, 3);
                } else {
                    // The two tests above leave limit / 100 - r within -half..half, so the weight
                    // stays within 0..100, as MixPixel needs.
                    MixPixel(out, src, tgt, o, ((limit / 100) - r) * 100 / bandDivisor + 50);
                }
            }
        }
    });
}

void CMorphEngine::BlendRandom(int percent)
{
    const BYTE* src = sourceWarp.pixels.data();
    const BYTE* tgt = targetWarp.pixels.data();
    BYTE* out = morph.pixels.data();
    const size_t rowPixels = static_cast<size_t>(width);
    parallel_rows::ForSlices(0, height, 1, [&](int first, int end) {
        for (size_t i = first * rowPixels; i < end * rowPixels; ++i) {
            // The thresholds are fixed, so raising the percentage only turns more pixels to the
            // target. At 0 no threshold is below it; at 100 the extra test is needed for pixels
            // whose threshold is itself 100.
            const BYTE* from = (dissolve[i] < percent || percent == 100) ? tgt : src;
            const size_t o = i * kMorphBytesPerPixel;
            std::memcpy(out + o + kMorphRed, from + o + kMorphRed, 3);
        }
    });
}
