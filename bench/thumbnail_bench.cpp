// Times the browser's thumbnail loader over a folder's JPEG files, one at a
// time on one thread, into a 120 x 100 box. Prints the file count, the total
// and the time per image in ms.
#include "imageio/image_loaders.h"

#include "forms/bitmap.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: thumbnail_bench folder\n");
        return 2;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    int failed = 0;
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& file : files) {
        TBitmap thumb;
        int32_t w = 0, h = 0;
        uint8_t bits = 0;
        if (!LoadThumbnailImage(file, thumb, 120, 100, w, h, bits, nullptr, nullptr))
            ++failed;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    std::printf("files %zu\nfailed %d\ntotal %.1f\nper_image %.2f\n", files.size(), failed, took.count(),
                files.empty() ? 0.0 : took.count() / double(files.size()));
    return failed == 0 ? 0 : 1;
}
