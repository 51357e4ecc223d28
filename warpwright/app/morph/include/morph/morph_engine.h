// CMorphEngine: one frame of the morph of two images, from their matched
// control points, rendered in three progressive passes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "morph/cancel_poll.h"
#include "morph/mba_warp.h"
#include "morph/morph_types.h"
#include "morph/warp_rows.h"

// Largest side of a morph image: lattice spacings stay whole powers of two of
// the domain, and points are packed into 16 bits per coordinate elsewhere.
constexpr int kMorphMaxSide = 65535;
// Largest pixel count of an engine: three buffers, a table and the records
// take about 20 bytes per pixel.
constexpr int64_t kMorphMaxPixels = int64_t{1} << 26;

// Whether an engine of that size can be made: 1..kMorphMaxSide a side and at
// most kMorphMaxPixels.
bool MorphEngineTakes(int width, int height);

// Side of the square that the warps cover: the smallest power of two 2^k
// (k = 1..16) at least as large as the larger side; that side itself when it
// is 1 or less, or above 65536.
int MorphDomainSize(int width, int height);

class CMorphEngine {
public:
    // Throws std::invalid_argument for a size outside 1..kMorphMaxSide or
    // above kMorphMaxPixels.
    CMorphEngine(int width, int height);

    CMorphEngine(const CMorphEngine&) = delete;
    CMorphEngine& operator=(const CMorphEngine&) = delete;

    // ---- operations (user-interface thread, while no pass runs)
    void SetSettings(const MorphSettingsBlock& block);
    // positionCount is always 100 and has no effect.
    void Prepare(const MorphImageBuffer* source, const MorphImageBuffer* target, const ControlPointPairs& pairs,
                 int positionCount, int position, int renderMode);
    void FitWarps();
    const MorphPoint* GetMorphPoints() const { return morphPoints; }

    // ---- passes (worker thread): true when complete, false when cancelled
    bool RenderCoarse(ICancelPoll& cancel);
    bool RenderMedium(ICancelPoll& cancel);
    bool RenderFine(ICancelPoll& cancel);

    // ---- attributes
    int Width() const { return width; }
    int Height() const { return height; }
    int PointCount() const { return count; }
    int Position() const { return position; }
    int RenderMode() const { return renderMode; }
    int DomainSize() const { return domainSize; }
    int SourceLatticeSize() const { return sourceLatticeSize; }
    int TargetLatticeSize() const { return targetLatticeSize; }
    const MbaStore& SourceStore() const { return sourceStore; }
    const MbaStore& TargetStore() const { return targetStore; }
    const MorphImageBuffer& SourceWarpBuffer() const { return sourceWarp; }
    const MorphImageBuffer& TargetWarpBuffer() const { return targetWarp; }
    const MorphImageBuffer& MorphBuffer() const { return morph; }
    const MorphSettingsBlock& Settings() const { return *settings; }
    const std::vector<uint8_t>& DissolveTable() const { return dissolve; }

private:
    bool RenderPass(MorphPass pass, ICancelPoll& cancel);
    bool WarpPass(MorphPass pass, const MorphImageBuffer* record, int latticeSize, const MbaStore& store,
                  MorphImageBuffer& out, ICancelPoll& cancel);
    void Blend();
    void BlendTransparence(int transparence);
    void BlendWipe(int type, int percent);
    void BlendRandom(int percent);

    int width;
    int height;

    MorphImageBuffer sourceWarp;
    MorphImageBuffer targetWarp;
    MorphImageBuffer morph;

    const MorphImageBuffer* source = nullptr;  // borrowed: the main frame's records
    const MorphImageBuffer* target = nullptr;

    MorphPoint sourcePoints[kMorphMaxPoints] = {};
    MorphPoint targetPoints[kMorphMaxPoints] = {};
    int count = 0;

    int position = 0;
    int renderMode = kRenderMorphMerge;
    std::unique_ptr<MorphSettingsBlock> settings;
    int domainSize = 1;
    MorphPoint morphPoints[kMorphMaxPoints] = {};

    int sourceLatticeSize = 4;
    int targetLatticeSize = 4;
    MbaStore sourceStore;
    MbaStore targetStore;
    MbaStore work;  // the level being fitted; only FitWarps uses it

    std::vector<uint8_t> dissolve;  // width * height values 0..100
};
