// Times Tagloom's Exif object reading a folder of JPEGs named photo001.jpg,
// photo002.jpg, ... the way the browser does: ReadImage, then the bounds and
// the three value arrays.
// Usage: tagloom_bench <Tagloom.dll> <folder> [runs]; prints the median and the
// best wall time of one pass over all files as "tagloom_ms <median>" and
// "tagloom_best_ms <best>".
#include "tagloom/tagloom_exif.h"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::wstring Wide(const std::string& s) { return std::wstring(s.begin(), s.end()); }

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: tagloom_bench <Tagloom.dll> <folder> [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;
    std::vector<BSTR> paths;
    for (int i = 1; i <= 9999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "\\photo%03d.jpg", i);
        const std::string path = argv[2] + std::string(name);
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            break;
        paths.push_back(SysAllocString(Wide(path).c_str()));
    }
    if (paths.empty()) {
        std::fprintf(stderr, "no photo001.jpg in %s\n", argv[2]);
        return 1;
    }

    CoInitialize(nullptr);
    // The class object straight from the DLL: no registration needed.
    HMODULE dll = LoadLibraryA(argv[1]);
    auto getClassObject = dll ? reinterpret_cast<HRESULT(STDAPICALLTYPE*)(REFCLSID, REFIID, void**)>(
                                    reinterpret_cast<void*>(GetProcAddress(dll, "DllGetClassObject")))
                              : nullptr;
    IClassFactory* factory = nullptr;
    IExif* exif = nullptr;
    if (!getClassObject || FAILED(getClassObject(CLSID_Exif, IID_IClassFactory, reinterpret_cast<void**>(&factory))) ||
        FAILED(factory->CreateInstance(nullptr, IID_IExif, reinterpret_cast<void**>(&exif)))) {
        std::fprintf(stderr, "cannot create the Exif object from %s\n", argv[1]);
        return 1;
    }

    std::vector<double> times;
    long withExif = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        withExif = 0;
        for (BSTR path : paths) {
            short status = 0, bound = 0;
            exif->ReadImage(path, &status);
            if (status > 0)
                ++withExif;
            VARIANT main, names, values;
            exif->get_MainUbound(&bound);
            exif->get_MainExifInfo(&main);
            exif->get_MakerUbound(&bound);
            exif->get_MakerExifName(&names);
            exif->get_MakerExifInfo(&values);
            VariantClear(&main);
            VariantClear(&names);
            VariantClear(&values);
        }
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    std::printf("files %zu with_exif %ld\n", paths.size(), withExif);
    std::printf("tagloom_ms %.3f\n", times[times.size() / 2]);
    std::printf("tagloom_best_ms %.3f\n", times.front());

    exif->Release();
    factory->Release();
    for (BSTR path : paths)
        SysFreeString(path);
    CoUninitialize();
    return 0;
}
