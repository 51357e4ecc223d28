// Names that reach a test as UTF-8 reach the file system whole: on Windows a
// narrow name would be read in the code page, and a checkout below "Été" or
// "图" would be looked for elsewhere.
#include "testsupport/files.h"
#include "testsupport/paths.h"
#include "testsupport/pnm.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Name {
    const char* Label;
    const char* Utf8;
    const wchar_t* Wide;
};

const Name kNames[] = {
    {"Latin-1", "\xC3\x89t\xC3\xA9 2004.bin", L"\u00C9t\u00E9 2004.bin"},
    {"Chinese", "\xE5\x9B\xBE\xE7\x89\x87.bin", L"\u56FE\u7247.bin"},
    {"hidden folder, both, spaces", ".cach\xC3\xA9s/caf\xC3\xA9 \xE5\x9B\xBE.bin",
     L".cach\u00E9s/caf\u00E9 \u56FE.bin"},
};

// The name as the file system has it, built without a UTF-8 conversion of
// ours: from the wide text on Windows, from the bytes elsewhere.
fs::path Native(const Name& n)
{
#ifdef _WIN32
    return fs::path(n.Wide).lexically_normal();
#else
    return fs::path(n.Utf8).lexically_normal();
#endif
}

TEST(Utf8Path, NamesTheFileTheWideNameNames)
{
    testsupport::TempFolder folder("paths");
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.Label);
        const fs::path native = (folder.Path() / Native(n)).lexically_normal();
        fs::create_directories(native.parent_path());
        std::ofstream(native, std::ios::binary) << "abc";
        EXPECT_EQ(testsupport::Utf8Path(folder.Path().u8string() + "/" + n.Utf8).lexically_normal(), native);
        EXPECT_TRUE(fs::exists(testsupport::Utf8Path(folder.Path().u8string() + "/" + n.Utf8)));
    }
}

TEST(Utf8Path, TheFileHelpersReachTheNamedFile)
{
    testsupport::TempFolder folder("helpers");
    const std::string base = folder.Path().u8string() + "/";
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.Label);
        const fs::path native = (folder.Path() / Native(n)).lexically_normal();
        fs::create_directories(native.parent_path());
        const fs::path given = testsupport::Utf8Path(base + n.Utf8);
        testsupport::WriteFile(given, {'P', '5', ' ', '1', ' ', '1', ' ', '2', '5', '5', '\n', 7});
        EXPECT_TRUE(fs::is_regular_file(native)) << "written under the name given";
        EXPECT_TRUE(testsupport::FileExists(given));
        EXPECT_EQ(testsupport::ReadFile(given).size(), 12u);
        EXPECT_EQ(testsupport::ReadPnm(given).Px, std::vector<uint8_t>{7});
        fs::remove(native);
        EXPECT_FALSE(testsupport::FileExists(given));
    }
}

TEST(Utf8Path, ScratchNamesAreUtf8)
{
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.Label);
        const std::string inScratch = testsupport::ScratchPath(n.Utf8);
        EXPECT_EQ(testsupport::Utf8Path(inScratch).lexically_normal(),
                  (testsupport::ScratchFolder() / Native(n)).lexically_normal());
        testsupport::TempFolder folder(n.Utf8);
        EXPECT_TRUE(fs::is_directory(testsupport::ScratchFolder() / Native(n)));
    }
}

TEST(Utf8Path, AMissingFileIsNamedWholeInTheError)
{
    const std::string name = testsupport::ScratchPath("\xE5\x9B\xBE missing.bin");
    try {
        testsupport::ReadFile(testsupport::Utf8Path(name));
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("\xE5\x9B\xBE missing.bin"), std::string::npos) << e.what();
    }
}

} // namespace
