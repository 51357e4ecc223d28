// Times the Targa, PCX and Photoshop readers on one file each: the plain load
// and the fitted load into a 1024 x 768 box. Prints the best of N runs in ms.
#include "bench_timing.h"
#include "formats/pcx_reader.h"
#include "formats/psd_reader.h"
#include "formats/targa_reader.h"

#include "forms/streams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

template <class Reader> void Time(const char* Name, const std::string& File, int Runs)
{
    TMemoryStream bytes;
    bytes.LoadFromFile(File);
    auto load = [&](TBitmap* target) {
        bytes.SetPosition(0);
        Reader reader;
        if (target) {
            reader.TargetBitmap = target;
            reader.MaxWidth = 1024;
            reader.MaxHeight = 768;
        }
        reader.LoadFromStream(bytes);
    };
    TBitmap target;
    std::printf("%s %.2f\n", Name, BestMs(Runs, [&] { load(nullptr); }));
    std::printf("%s_fitted %.2f\n", Name, BestMs(Runs, [&] { load(&target); }));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: readers_bench file.tga file.pcx file.psd [runs]\n");
        return 2;
    }
    const int runs = argc > 4 ? std::atoi(argv[4]) : 5;
    try {
        Time<TTargaGraphic>("targa", argv[1], runs);
        Time<TPCXGraphic>("pcx", argv[2], runs);
        Time<TPSDGraphic>("psd", argv[3], runs);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "readers_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
