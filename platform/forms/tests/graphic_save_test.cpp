// Saving a graphic by name: the file that was there survives a save that
// fails half-way, and a save that succeeds keeps what the file carried around
// its bytes (a link stays a link; attributes stay).
#include "forms/exceptions.h"
#include "forms/graphic.h"
#include "forms/streams.h"
#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Saves known bytes through TGraphic's SaveToFile and reads the file back. TBytesGraphic supplies
// the bytes, or fails after half of them, and each test works in its own scratch folder. Most
// tests also check that no file with ".saving" added to its name is left behind. These old
// contents differ from the bytes saved over them, so a file left alone and a file replaced can't
// be confused.
const std::vector<uint8_t> kOld = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};

// A graphic that writes its bytes, or the first half of them and then fails
// the way a full disk or a failed encoder does.
class TBytesGraphic : public TGraphic {
public:
    explicit TBytesGraphic(std::vector<uint8_t> bytes, bool failHalfWay = false)
        : FBytes(std::move(bytes)), FFailHalfWay(failHalfWay)
    {
    }
    void Draw(TCanvas&, const TRect&) override {}
    bool GetEmpty() const override { return FBytes.empty(); }
    int32_t GetHeight() const override { return 1; }
    int32_t GetWidth() const override { return static_cast<int32_t>(FBytes.size()); }
    void SetHeight(int32_t) override {}
    void SetWidth(int32_t) override {}
    void LoadFromStream(TStream&) override {}
    void SaveToStream(TStream& Stream) override
    {
        const int64_t n = static_cast<int64_t>(FBytes.size());
        // Real bytes go out before the failure: of 64, the first 32 are written. A save straight
        // into the old file would already have destroyed it by then.
        Stream.WriteBuffer(FBytes.data(), FFailHalfWay ? n / 2 : n);
        if (FFailHalfWay)
            throw EWriteError();
    }
    void LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE) override {}
    void SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&) override {}

private:
    std::vector<uint8_t> FBytes;
    bool FFailHalfWay;
};

// The folder may still hold files from an earlier run, since making it again is no error. Tests
// therefore write or remove their files before they rely on them.
std::string Folder(const std::string& name)
{
    const std::string dir = testsupport::ScratchPath(name);
    std::filesystem::create_directories(dir);
    return dir + "/";
}

TEST(GraphicSave, AFailedSaveLeavesTheOldFileAsItWas)
{
    const std::string path = Folder("graphic_save_fail") + "picture.bin";
    testsupport::WriteFile(path, kOld);
    TBytesGraphic failing(std::vector<uint8_t>(64, 0xAB), true);
    // The error must also reach the caller; a save that cleaned up but kept quiet would fail here.
    EXPECT_THROW(failing.SaveToFile(path), EWriteError);
    EXPECT_EQ(testsupport::ReadFile(path), kOld);
    EXPECT_FALSE(testsupport::FileExists(path + ".saving"));
}

TEST(GraphicSave, ASaveReplacesTheFileAndANewOneIsMade)
{
    const std::string dir = Folder("graphic_save_ok");
    const std::vector<uint8_t> bytes(300, 0x5C);
    for (bool existed : {true, false}) {
        SCOPED_TRACE(existed ? "over a file" : "a new file");
        const std::string path = dir + (existed ? "old.bin" : "new.bin");
        // Gives both cases a known start; removing a file that is not there is no error.
        std::filesystem::remove(path);
        if (existed)
            testsupport::WriteFile(path, kOld);
        TBytesGraphic(bytes).SaveToFile(path);
        EXPECT_EQ(testsupport::ReadFile(path), bytes);
        EXPECT_FALSE(testsupport::FileExists(path + ".saving"));
    }
}

TEST(GraphicSave, AFolderThatIsNotThereNamesTheFileAskedFor)
{
    const std::string path = Folder("graphic_save_nofolder") + "missing/picture.bin";
    try {
        TBytesGraphic(kOld).SaveToFile(path);
        FAIL() << "saved into a missing folder";
    } catch (const EFCreateError& e) {
        // Searching backwards from position 0 tests for a prefix, so a reason may follow. The
        // quote right after the path rules out a message that names the ".saving" file instead.
        EXPECT_EQ(e.Message().rfind("Cannot create file \"" + path + "\".", 0), 0u) << e.Message();
    }
}

#ifndef _WIN32
TEST(GraphicSave, ALinkStaysAndItsFileTakesTheBytes)
{
    const std::string dir = Folder("graphic_save_link");
    const std::string file = dir + "target.bin", link = dir + "link.bin";
    testsupport::WriteFile(file, kOld);
    // Removes the link itself, not its target; making a link fails if the name is taken. The new
    // link's relative target is looked up from the link's own folder.
    std::filesystem::remove(link);
    std::filesystem::create_symlink("target.bin", link);
    const std::vector<uint8_t> bytes(40, 0x11);
    TBytesGraphic(bytes).SaveToFile(link);
    // Looks at the link without following it. Renaming a finished file onto the link's name would
    // have put a plain file here.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(testsupport::ReadFile(file), bytes);
    EXPECT_FALSE(testsupport::FileExists(file + ".saving"));
}
#else
TEST(GraphicSave, TheOldFilesAttributesStay)
{
    const std::string path = Folder("graphic_save_attributes") + "hidden.bin";
    // Windows refuses to overwrite a hidden file unless the opener asks for that attribute, so one
    // left by an earlier run is made normal first. If there is no file the call fails harmlessly.
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    testsupport::WriteFile(path, kOld);
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN));
    const std::vector<uint8_t> bytes(40, 0x22);
    TBytesGraphic(bytes).SaveToFile(path);
    // Only the hidden bit is compared, because the system may set others, such as the archive bit.
    EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD(FILE_ATTRIBUTE_HIDDEN));
    EXPECT_EQ(testsupport::ReadFile(path), bytes);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
}
#endif

} // namespace
