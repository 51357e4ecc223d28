// Times one morph frame: the fit of both warps and each of the three passes,
// for two images and a point file made by morph_vs_imagemagick.sh, on the
// given number of threads (0, the default: every core).
//   morph_bench <source.ppm> <target.ppm> <points.txt> <repeats> [threads]
// points.txt: one "sx sy tx ty" line per control point pair.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "morph/morph_engine.h"
#include "morph_point_pairs.h"
#include "parallel/parallel_rows.h"

namespace {

// Binary PPM (P6, maxval 255) into engine pixel format.
bool ReadPpm(const char* path, MorphImageBuffer* out)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int w = 0;
    int h = 0;
    int maxval = 0;
    if (!(in >> magic >> w >> h >> maxval) || magic != "P6" || maxval != 255 || w < 1 || h < 1 ||
        w > kMorphMaxSide || h > kMorphMaxSide)
        return false;
    in.get();
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    if (!in.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size())))
        return false;
    out->width = w;
    out->height = h;
    out->pixels.assign(static_cast<size_t>(w) * h * 4, 0);
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i)
        std::memcpy(&out->pixels[i * 4 + 1], &rgb[i * 3], 3);
    out->background = RGB(rgb[0], rgb[1], rgb[2]);
    return true;
}

using Clock = std::chrono::steady_clock;

double Ms(Clock::time_point a, Clock::time_point b)
{
    return std::chrono::duration<double, std::milli>(b - a).count();
}

double Best(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.front();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: morph_bench source.ppm target.ppm points.txt repeats [threads]\n");
        return 2;
    }
    MorphImageBuffer source;
    MorphImageBuffer target;
    if (!ReadPpm(argv[1], &source) || !ReadPpm(argv[2], &target) || source.width != target.width ||
        source.height != target.height) {
        std::fprintf(stderr, "morph_bench: unreadable images or sizes differ\n");
        return 1;
    }
    const std::unique_ptr<ControlPointPairs> pairs = ReadMorphPointPairs(argv[3]);
    const int repeats = std::max(1, std::atoi(argv[4]));
    parallel_rows::SetThreadLimit(argc == 6 ? std::atoi(argv[5]) : 0);

    // Cross-fade at the middle frame: the same job as the peer's two warps and blend.
    auto settings = std::make_unique<MorphSettingsBlock>();
    std::memset(settings.get(), 0, sizeof(MorphSettingsBlock));
    settings->mode = kMorphModeTransparence;
    for (int i = 0; i < kMorphPositions; ++i) {
        settings->distortion[i] = 50;
        settings->transparence[i] = 50;
    }

    CMorphEngine engine(source.width, source.height);
    CNeverCancel never;
    std::vector<double> fit, coarse, medium, fine;
    for (int r = 0; r < repeats; ++r) {
        const Clock::time_point t0 = Clock::now();
        engine.SetSettings(*settings);
        engine.Prepare(&source, &target, *pairs, 100, 50, kRenderMorphMerge);
        engine.FitWarps();
        const Clock::time_point t1 = Clock::now();
        engine.RenderCoarse(never);
        const Clock::time_point t2 = Clock::now();
        engine.RenderMedium(never);
        const Clock::time_point t3 = Clock::now();
        engine.RenderFine(never);
        const Clock::time_point t4 = Clock::now();
        fit.push_back(Ms(t0, t1));
        coarse.push_back(Ms(t1, t2));
        medium.push_back(Ms(t2, t3));
        fine.push_back(Ms(t3, t4));
    }
    const double f = Best(fit);
    const double c = Best(coarse);
    const double m = Best(medium);
    const double n = Best(fine);
    std::printf("%dx%d threads=%d points=%d lattice=%d/%d fit_ms=%.2f coarse_ms=%.2f medium_ms=%.2f fine_ms=%.2f frame_ms=%.2f\n",
                source.width, source.height, parallel_rows::Threads(), pairs->count, engine.SourceLatticeSize(), engine.TargetLatticeSize(), f,
                c, m, n, f + c + m + n);
    return 0;
}
