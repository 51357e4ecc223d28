// pellow.dll as Warpwright sees it: loaded by name, its exports found by
// their undecorated names, and Pellow writing a movie through them.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "swf_movie_check.h"
#include "test_jpeg.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

using pellowtest::JpegWithComment;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// The signature from pellow_export.h, spelled out: the test must not
// depend on the header's macros to match what the DLL exports.
using PellowFn = int(__cdecl*)(const char*, int, int, int, int, char**);
using FnPellowFn = int(__cdecl*)(void);

class PellowDll : public testing::Test {
protected:
    void SetUp() override
    {
        // The build copies pellow.dll next to this program.
        m_module = LoadLibraryA("pellow.dll");
        ASSERT_NE(m_module, nullptr) << "LoadLibrary failed: " << GetLastError();
    }
    void TearDown() override
    {
        if (m_module)
            FreeLibrary(m_module);
    }
    FARPROC Export(const char* name) { return GetProcAddress(m_module, name); }
    // Through void (*)(void), the generic function pointer type that casts
    // to any other without a cast-function-type warning.
    template <class Fn>
    Fn Function(const char* name)
    {
        return reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(Export(name)));
    }

    HMODULE m_module = nullptr;
};

TEST_F(PellowDll, ExportsByPlainName)
{
    for (const char* name : {"Pellow", "fnPellow", "nPellow", "_ZN7CPellowC1Ev",
                             "_ZN7CPellowaSERKS_"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Export(name), nullptr);
    }
    auto fnPellow = Function<FnPellowFn>("fnPellow");
    ASSERT_NE(fnPellow, nullptr);
    EXPECT_EQ(fnPellow(), 42);
    auto nPellow = reinterpret_cast<const int*>(reinterpret_cast<void*>(Export("nPellow")));
    ASSERT_NE(nPellow, nullptr);
    EXPECT_EQ(*nPellow, 0);
}

TEST_F(PellowDll, PellowWritesTheMovie)
{
    auto pellow = Function<PellowFn>("Pellow");
    ASSERT_NE(pellow, nullptr);

    TempFolder folder("dll");
    swftest::MovieExpectation e;
    e.rate = 25;
    e.width = 320;
    e.height = 240;
    e.fillScaleX = 1310924;  // 6401 * 65536 / 320
    e.fillScaleY = 1310993;  // 4801 * 65536 / 240
    std::vector<std::string> paths;
    for (int i = 1; i <= 3; ++i) {
        std::string path = (folder / ("temp00" + std::to_string(i) + ".jpg")).string();
        e.jpegs.push_back(JpegWithComment("frame " + std::to_string(i)));
        WriteFile(path, e.jpegs.back());
        paths.push_back(path);
    }
    // A missing file in the list is left out.
    paths.insert(paths.begin() + 1, (folder / "missing.jpg").string());
    std::vector<char*> argv;
    for (std::string& path : paths)
        argv.push_back(&path[0]);

    std::string out = (folder / "out.swf").string();
    EXPECT_EQ(pellow(out.c_str(), static_cast<int>(argv.size()), 25, 320, 240, argv.data()), 1);
    swftest::ExpectPellowMovie(ReadFile(out), e);
}

}  // namespace
