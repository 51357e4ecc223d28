// Times the TIFF reader on given files: a full-size load of each, and a load
// fitted into a 1024 x 768 box. Prints "<name> <best ms>" lines, best of N.
#include "bench_timing.h"
#include "formats/tiff_reader.h"

#include "forms/streams.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tiff_bench runs name=file.tif...\n");
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    try {
        for (int i = 2; i < argc; ++i) {
            const std::string arg = argv[i];
            const size_t eq = arg.find('=');
            const std::string name = arg.substr(0, eq);
            TMemoryStream bytes;
            bytes.LoadFromFile(arg.substr(eq + 1));
            auto load = [&](TBitmap* target) {
                bytes.SetPosition(0);
                TTIFFGraphic reader;
                if (target) {
                    reader.TargetBitmap = target;
                    reader.MaxWidth = 1024;
                    reader.MaxHeight = 768;
                }
                reader.LoadFromStream(bytes);
            };
            TBitmap target;
            std::printf("%s %.2f\n", name.c_str(), BestMs(runs, [&] { load(nullptr); }));
            std::printf("%s_fitted %.2f\n", name.c_str(), BestMs(runs, [&] { load(&target); }));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tiff_bench: %s\n", e.what());
        return 1;
    }
    return 0;
}
