// Times making the JPEG copies of an e-mail's pictures: every BMP file of a
// folder converted at quality 90 into a second folder, best of two. Prints
// the file count and the time in ms.
#include "bench_timing.h"

#include "email/mail_conversion.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: email_bench folder tempfolder\n");
        return 2;
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".bmp")
            files.push_back(entry.path().string());
    std::sort(files.begin(), files.end());
    const std::string temp = std::string(argv[2]) + "\\";
    std::vector<std::string> copies;
    const double ms = BestMs(2, [&] { copies = ConvertMailFiles(files, temp, 90); });
    std::printf("files %zu\nconvert_ms %.1f\n", files.size(), ms);
    return copies.size() == files.size() ? 0 : 1;
}
