// rookwell.dll as Warpwright meets it: RookwellMain imported at load time by
// ordinal 1 through the import library, exported under no name, and writing
// or refusing a movie through that import.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gif_bytes.h"
#include "rookwell/rookwell.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

namespace {

// The tests call RookwellMain through the program's load-time import. One checks how the DLL
// exports it, the other checks its effect on disk. RunRookwell turns strings into the argv that
// RookwellMain takes, and its by-value vector owns the characters until the call returns.
int RunRookwell(std::vector<std::string> args)
{
    std::vector<char*> argv;
    for (std::string& s : args)
        argv.push_back(s.data());
    return RookwellMain(static_cast<int>(argv.size()), argv.data());
}

TEST(RookwellDll, ExportsOrdinalOneOnly)
{
    HMODULE module = GetModuleHandleA("rookwell.dll");
    ASSERT_NE(module, nullptr) << "rookwell.dll is loaded with the program";
    // MAKEINTRESOURCEA puts the ordinal where a name pointer would go, so GetProcAddress looks up
    // number 1.
    const FARPROC byOrdinal = GetProcAddress(module, MAKEINTRESOURCEA(1));
    EXPECT_EQ(reinterpret_cast<void*>(byOrdinal), reinterpret_cast<void*>(&RookwellMain))
        << "the import resolves to ordinal 1";
    EXPECT_EQ(GetProcAddress(module, "RookwellMain"), nullptr) << "no export by name";
}

TEST(RookwellDll, WritesAndRefusesThroughTheImport)
{
    testsupport::TempFolder folder("rookwell_dll");
    const std::string a = (folder / "a.gif").string();
    const std::string cut = (folder / "cut.gif").string();
    const std::string movie = (folder / "m.gif").string();
    std::vector<uint8_t> gif = rookwelltest::MakeGif(rookwelltest::GifParts());
    testsupport::WriteFile(a, gif);
    // The whole file is written first; the copy then loses just its last four bytes, so its header
    // still reads well.
    gif.resize(gif.size() - 4);
    testsupport::WriteFile(cut, gif);

    EXPECT_EQ(RunRookwell({"rookwell", "-o", movie, "-l", "-time", "12", a, a, a}), ROOKWELL_OK);
    const std::vector<uint8_t> bytes = testsupport::ReadFile(movie);
    // Fatal, because the next line reads six bytes.
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 6), "GIF89a");
    // Without this, the refusal check below would find the first run's movie.
    DeleteFileA(movie.c_str());

    EXPECT_EQ(RunRookwell({"rookwell", "-o", movie, a, cut}), ROOKWELL_BAD_INPUT);
    EXPECT_EQ(GetFileAttributesA(movie.c_str()), INVALID_FILE_ATTRIBUTES) << "no movie after a refusal";
}

} // namespace
