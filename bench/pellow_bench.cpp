// Times Pellow on a folder of frames named temp001.jpg, temp002.jpg, ...
// Usage: pellow_bench <folder> [runs] [width height]; prints the median
// wall time of one call as "pellow_ms <value>".
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pellow/pellow_export.h"

// Collects the consecutively numbered frames of a folder, then calls Pellow on the same list once
// per run, with only that call between the two clock readings. Each run passes the same output
// path inside the folder. The run times are sorted at the end, and the median and best are read
// from that order.
int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pellow_bench <folder> [runs] [width height]\n");
        return 2;
    }
    const std::string folder = argv[1];
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    // Width and height count only as a pair: with just a width given, argc is 4 and both defaults
    // apply.
    const int width = argc > 4 ? std::atoi(argv[3]) : 640;
    const int height = argc > 4 ? std::atoi(argv[4]) : 480;

    std::vector<std::string> paths;
    for (int i = 1; i <= 999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/temp%03d.jpg", i);
        std::string path = folder + name;
        FILE* file = std::fopen(path.c_str(), "rb");
        // The first gap in the numbering ends the list, so temp005.jpg is not used when
        // temp004.jpg is missing.
        if (!file)
            break;
        std::fclose(file);
        paths.push_back(path);
    }
    if (paths.empty()) {
        std::fprintf(stderr, "no temp001.jpg in %s\n", folder.c_str());
        return 1;
    }
    std::vector<char*> argvPaths;
    // These pointers lead into the strings of paths, which must stay unchanged until the last run.
    for (std::string& path : paths)
        argvPaths.push_back(&path[0]);
    const std::string out = folder + "/pellow_bench.swf";

    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        auto start = std::chrono::steady_clock::now();
        Pellow(out.c_str(), static_cast<int>(argvPaths.size()), 12, width, height,
               argvPaths.data());
        auto stop = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("frames %zu\n", paths.size());
    // For an even count this is the upper middle value: 4 runs take index 2, the third smallest.
    std::printf("pellow_ms %.3f\n", times[times.size() / 2]);
    std::printf("pellow_best_ms %.3f\n", times.front());
    return 0;
}
