// Runs every effect routine on a 12-megapixel image and prints one line per
// routine: "name seconds megapixels-per-second user-cpu-seconds checksum".
// The CPU time is the calling thread's, so other loads on a shared machine
// show up in the wall time only; the checksum of the result's pixels shows
// when a faster routine no longer gives the same picture. Every routine gets
// a progress callback, as the editor's effect thread hands it one: it reads
// a stop flag and answers true.
//   effects_bench [--ppm FILE] [--threads N] [NAME...]
// --ppm first writes the input image as a PPM file, for a peer tool to run
// on; --threads limits the threads that routines split their rows across
// (0, the default: every core); names pick routines (all by default).
#include "effects/functions.h"

#include "forms/bitmap.h"
#include "parallel/parallel_rows.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int32_t kWidth = 4000;
constexpr int32_t kHeight = 3000;

// A photo-like test card: smooth gradients, edges and some grain.
void Draw(TBitmap& Bmp)
{
    Bmp.SetPixelFormat(pf24bit);
    Bmp.SetSize(kWidth, kHeight);
    std::mt19937 gen(1);
    for (int32_t y = 0; y < kHeight; ++y) {
        auto* p = static_cast<uint8_t*>(Bmp.ScanLine(y));
        for (int32_t x = 0; x < kWidth; ++x, p += 3) {
            const int grain = static_cast<int>(gen() % 17) - 8;
            const int block = ((x / 250) + (y / 250)) % 2 ? 60 : 0;
            p[0] = static_cast<uint8_t>(std::min(255, std::max(0, x * 255 / kWidth + grain)));
            p[1] = static_cast<uint8_t>(std::min(255, std::max(0, y * 255 / kHeight + block + grain)));
            p[2] = static_cast<uint8_t>(std::min(255, std::max(0, 128 + block + grain)));
        }
    }
}

void WritePpm(const TBitmap& Bmp, const std::string& Path)
{
    std::ofstream out(Path, std::ios::binary);
    out << "P6\n" << Bmp.Width() << " " << Bmp.Height() << "\n255\n";
    std::string row(static_cast<size_t>(Bmp.Width()) * 3, '\0');
    for (int32_t y = 0; y < Bmp.Height(); ++y) {
        const auto* p = static_cast<const uint8_t*>(Bmp.ScanLine(y));
        for (int32_t x = 0; x < Bmp.Width(); ++x) {
            row[3 * x] = static_cast<char>(p[3 * x + 2]);
            row[3 * x + 1] = static_cast<char>(p[3 * x + 1]);
            row[3 * x + 2] = static_cast<char>(p[3 * x]);
        }
        out.write(row.data(), static_cast<std::streamsize>(row.size()));
    }
}

// User-mode CPU time of this thread, in seconds.
double ThreadUserSeconds()
{
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user))
        return 0;
    return ((uint64_t(user.dwHighDateTime) << 32) | user.dwLowDateTime) / 1e7;
}

// FNV-1a over the pixel rows.
uint64_t Checksum(const TBitmap& Bmp)
{
    uint64_t hash = 1469598103934665603ull;
    for (int32_t y = 0; y < Bmp.Height(); ++y) {
        const auto* p = static_cast<const uint8_t*>(Bmp.ScanLine(y));
        for (int32_t i = 0; i < Bmp.Width() * 3; ++i)
            hash = (hash ^ p[i]) * 1099511628211ull;
    }
    return hash;
}

// The effect thread's callback: a stop flag read once a report.
std::atomic<bool> gStop{false};
std::atomic<int32_t> gPercent{0};
const TFilterProgressEvent kProgress = [](int32_t Percent) {
    gPercent.store(Percent, std::memory_order_relaxed);
    return !gStop.load(std::memory_order_relaxed);
};

struct Case {
    const char* Name;
    std::function<void(TBitmap&)> Run;
};

// Fisheye and twist as the effect thread runs them: from the picture into a
// copy of it, which then becomes the picture.
void Fisheye(TBitmap& Bmp, int Level)
{
    TBitmap dest;
    dest.Assign(&Bmp);
    ApplyFisheye(Bmp, dest, (100 - Level) * 0.007L + 0.66L, kProgress); // as the dialog computes it
    Bmp.Assign(&dest);
}

void Twist(TBitmap& Bmp, int Level)
{
    TBitmap dest;
    dest.Assign(&Bmp);
    ApplyTwist(Bmp, dest, Level, kProgress);
    Bmp.Assign(&dest);
}

} // namespace

int main(int argc, char** argv)
{
    TBitmap input;
    Draw(input);
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--ppm" && i + 1 < argc)
            WritePpm(input, argv[++i]);
        else if (std::string(argv[i]) == "--threads" && i + 1 < argc)
            parallel_rows::SetThreadLimit(std::atoi(argv[++i]));
        else
            names.push_back(argv[i]);
    }
    const Case cases[] = {
        {"brightness", [](TBitmap& b) { AdjustColorChannels(b, 20, 20, 20, 30, 30, 30, false, kProgress); }},
        {"saturation", [](TBitmap& b) { ApplySaturation(b, 150, kProgress); }},
        {"threshold", [](TBitmap& b) { ApplyThreshold(b, 128, kProgress); }},
        {"solarize", [](TBitmap& b) { ApplySolarize(b, kProgress); }},
        {"noise", [](TBitmap& b) { AddNoise(b, 15, true, kProgress); }},
        {"noise-800", [](TBitmap& b) { AddNoise(b, 800, true, kProgress); }},
        {"smooth", [](TBitmap& b) { ApplySmooth(b, 2, kProgress); }},
        {"sharpen", [](TBitmap& b) { ApplySharpen(b, 3, kProgress); }},
        {"sharpen-directional", [](TBitmap& b) { SharpenDirectional(b, sdHorizontal, kProgress); }},
        {"maximum-32", [](TBitmap& b) { RankFilter(b, 32, 32, rmMaximum, kProgress); }},
        {"median-3", [](TBitmap& b) { RankFilter(b, 3, 3, rmMedian, kProgress); }},
        {"median-15", [](TBitmap& b) { RankFilter(b, 15, 15, rmMedian, kProgress); }}, // the largest done in pairs of rows
        {"median-16", [](TBitmap& b) { RankFilter(b, 16, 16, rmMedian, kProgress); }},
        {"median-32", [](TBitmap& b) { RankFilter(b, 32, 32, rmMedian, kProgress); }},
        {"minimum-32", [](TBitmap& b) { RankFilter(b, 32, 32, rmMinimum, kProgress); }},
        {"emboss", [](TBitmap& b) { ApplyEmboss(b, 2, 1, kProgress); }},
        {"motion-blur", [](TBitmap& b) { ApplyMotionBlur(b, 16, 5, kProgress); }},
        {"motion-blur-32", [](TBitmap& b) { ApplyMotionBlur(b, 32, 1, kProgress); }},
        {"mosaic", [](TBitmap& b) { ApplyMosaic(b, 5, 5, kProgress); }},
        {"grid", [](TBitmap& b) { Apply3DGrid(b, 5, 5, 64, 64, kProgress); }},
        {"sketch", [](TBitmap& b) { ApplySketch(b, false, kProgress); }},
        {"crayon", [](TBitmap& b) { ApplySketch(b, true, kProgress); }},
        {"splash", [](TBitmap& b) { ApplySplash(b, 10, kProgress); }},
        {"splash-30", [](TBitmap& b) { ApplySplash(b, 30, kProgress); }},
        {"fisheye", [](TBitmap& b) { Fisheye(b, 50); }},
        {"fisheye-1", [](TBitmap& b) { Fisheye(b, 1); }},
        {"fisheye-100", [](TBitmap& b) { Fisheye(b, 100); }},
        {"twist", [](TBitmap& b) { Twist(b, 10); }},
        {"twist-1", [](TBitmap& b) { Twist(b, 1); }},
        {"twist-100", [](TBitmap& b) { Twist(b, 100); }},
    };
    const double megapixels = double(kWidth) * kHeight / 1e6;
    for (const Case& c : cases) {
        if (!names.empty() && std::find(names.begin(), names.end(), c.Name) == names.end())
            continue;
        TBitmap work;
        work.Assign(&input);
        const double cpuStart = ThreadUserSeconds();
        const auto start = std::chrono::steady_clock::now();
        c.Run(work);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double cpu = ThreadUserSeconds() - cpuStart;
        std::printf("%s %.4f %.1f %.4f %016llx\n", c.Name, seconds, megapixels / seconds, cpu,
                    static_cast<unsigned long long>(Checksum(work)));
        std::fflush(stdout);
    }
    return 0;
}
