// CMorphEngine: interpolated control points, the two warps, the three
// progressive passes and the blend of the two warped images.
#include "morph/morph_engine.h"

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
    for (int c = kMorphRed; c <= kMorphBlue; ++c)
        out[o + c] = static_cast<BYTE>((tgt[o + c] * a + src[o + c] * (100 - a)) / 100);
}

}  // namespace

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
    CDissolveRandom random;
    for (size_t i = 0; i < pixels; ++i)
        dissolve[i] = static_cast<uint8_t>(random.Next() * 100 / kRandMax);
}

void CMorphEngine::SetSettings(const MorphSettingsBlock& block) { *settings = block; }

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
        morphPoints[i].x = ((100.0f - d) * sourcePoints[i].x + d * targetPoints[i].x) * 0.01f;
        morphPoints[i].y = ((100.0f - d) * sourcePoints[i].y + d * targetPoints[i].y) * 0.01f;
    }
    domainSize = MorphDomainSize(width, height);
}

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

bool CMorphEngine::RenderCoarse(ICancelPoll& cancel) { return RenderPass(Pass::Coarse, cancel); }
bool CMorphEngine::RenderMedium(ICancelPoll& cancel) { return RenderPass(Pass::Medium, cancel); }
bool CMorphEngine::RenderFine(ICancelPoll& cancel) { return RenderPass(Pass::Fine, cancel); }

bool CMorphEngine::RenderPass(Pass pass, ICancelPoll& cancel)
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

namespace {

// The columns a pass computes in row y, as x0, x0 + step, ...; false for none.
bool ComputedColumns(int pass, int y, int* x0, int* step)
{
    switch (pass) {
    case 0:  // coarse: x and y multiples of 4
        *x0 = 0;
        *step = 4;
        return y % 4 == 0;
    case 1:  // medium: x and y even, not both multiples of 4
        if (y % 2 != 0)
            return false;
        *x0 = y % 4 == 0 ? 2 : 0;
        *step = y % 4 == 0 ? 4 : 2;
        return true;
    default:  // fine: x or y odd
        *x0 = y % 2 == 0 ? 1 : 0;
        *step = y % 2 == 0 ? 2 : 1;
        return true;
    }
}

}  // namespace

bool CMorphEngine::WarpPass(Pass pass, const MorphImageBuffer* record, int latticeSize, const MbaStore& store,
                            MorphImageBuffer& out, ICancelPoll& cancel)
{
    // A missing or short record reads as all background (black without a record).
    const bool readable = record != nullptr && record->IsComplete();
    const COLORREF background = record != nullptr ? record->background : 0;
    const BYTE bgRed = GetRValue(background);
    const BYTE bgGreen = GetGValue(background);
    const BYTE bgBlue = GetBValue(background);
    const int recordWidth = readable ? record->width : 0;
    const float widthF = static_cast<float>(recordWidth);
    const float heightF = static_cast<float>(readable ? record->height : 0);
    const BYTE* recordPixels = readable ? record->pixels.data() : nullptr;

    const int outWidth = width;
    const size_t rowBytes = static_cast<size_t>(outWidth) * kMorphBytesPerPixel;
    BYTE* pixels = out.pixels.data();
    auto at = [pixels, outWidth](int x, int y) { return pixels + (static_cast<size_t>(y) * outWidth + x) * kMorphBytesPerPixel; };

    const CSplineRowSampler sampler(latticeSize, store, domainSize / (latticeSize - 3), outWidth);
    const int passIndex = static_cast<int>(pass);

    auto renderRows = [&](int first, int end) {
        // One pair of row buffers a thread, grown once, not one a slice.
        thread_local std::vector<float> xs;
        thread_local std::vector<float> ys;
        for (int y = first; y < end; ++y) {
            int x0 = 0;
            int step = 1;
            if (ComputedColumns(passIndex, y, &x0, &step)) {
                const int computed = sampler.EvalRow(y, x0, step, &xs, &ys);
                for (int i = 0; i < computed; ++i) {
                    BYTE* p = at(x0 + i * step, y);
                    const float sx = xs[i];
                    const float sy = ys[i];
                    if (sx >= 0.0f && sx < widthF && sy >= 0.0f && sy < heightF) {
                        // An integer index: a single-precision sum could round up to the
                        // next row, past the record's end on its last row.
                        const size_t index =
                            static_cast<size_t>(static_cast<int>(sy)) * recordWidth + static_cast<int>(sx);
                        std::memcpy(p, recordPixels + index * kMorphBytesPerPixel, kMorphBytesPerPixel);
                    } else {
                        p[kMorphRed] = bgRed;
                        p[kMorphGreen] = bgGreen;
                        p[kMorphBlue] = bgBlue;
                    }
                }
            }

            // Copies from pixels this pass has already computed: a whole row where
            // every pixel copies the row above's anchors, else within the row.
            // Both stay inside the row's group of four.
            switch (pass) {
            case Pass::Coarse:
                if (y % 4 != 0) {
                    std::memcpy(at(0, y), at(0, y & ~3), rowBytes);
                } else {
                    for (int x = 0; x < outWidth; ++x)
                        if (x % 4 != 0)
                            std::memcpy(at(x, y), at(x & ~3, y), kMorphBytesPerPixel);
                }
                break;
            case Pass::Medium:
                if (y % 2 != 0) {
                    std::memcpy(at(0, y), at(0, y - 1), rowBytes);
                } else {
                    for (int x = 1; x < outWidth; x += 2)
                        std::memcpy(at(x, y), at(x - 1, y), kMorphBytesPerPixel);
                }
                break;
            case Pass::Fine:
                break;
            }
        }
    };

    // Bands of rows, each split across the cores in groups of four rows. The
    // cancel is asked once per row, before the band's rows are made: a cancel
    // seen before row k leaves rows k on as they were.
    const int band = 16 * parallel_rows::Threads();
    for (int first = 0; first < height; first += band) {
        const int end = std::min(height, first + band);
        int stop = end;
        for (int y = first; y < end; ++y) {
            if (cancel.PollCancel()) {
                stop = y;
                break;
            }
        }
        parallel_rows::ForSlices(first, stop, 4, renderRows);
        if (stop < end)
            return false;
    }
    return true;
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

void CMorphEngine::BlendWipe(int type, int percent)
{
    const bool vertical = type == kBlendTopToBottom || type == kBlendBottomToUp;
    const int n = vertical ? height : width;
    const float soft = ClampPercent(settings->softEdge);
    const int band = static_cast<int>(static_cast<float>(n) * soft * 0.01f);
    const int half = band / 2;
    const int limit = n * percent;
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
            const BYTE* from = (dissolve[i] < percent || percent == 100) ? tgt : src;
            const size_t o = i * kMorphBytesPerPixel;
            std::memcpy(out + o + kMorphRed, from + o + kMorphRed, 3);
        }
    });
}
