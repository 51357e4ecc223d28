// Saving over a file that is there: a link stays a link and its file gets the
// picture, the old file's permissions or attributes stay, and a pipe is
// written into rather than replaced.
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imagelib/raster_image.h"
#include "test_images.h"
#include "testsupport/scratch.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// A folder of its own inside the test's scratch folder.
std::string Folder(const std::string& name)
{
    const std::string dir = testsupport::ScratchPath(name);
#ifdef _WIN32
    CreateDirectoryA(dir.c_str(), nullptr);
#else
    mkdir(dir.c_str(), 0755);
#endif
    return dir + "/";
}

bool Exists(const std::string& path)
{
    FILE* f = fopen(path.c_str(), "rb");
    if (f)
        fclose(f);
    return f != nullptr;
}

// Writes an old picture at path, different from Picture().
void WriteOld(const std::string& path)
{
    remove(path.c_str());
    CRasterImage old(4, 4, 24, 0);
    FillPattern(old, 99);
    ASSERT_TRUE(old.Save(path.c_str(), RASTER_FORMAT_BMP)) << old.GetLastError();
}

CRasterImage Picture()
{
    CRasterImage image(9, 5, 24, 0);
    FillPattern(image);
    return image;
}

::testing::AssertionResult HoldsPicture(const std::string& path)
{
    CRasterImage back(path.c_str(), RASTER_FORMAT_BMP);
    if (!back.IsValid())
        return ::testing::AssertionFailure() << path << " does not load: " << back.GetLastError();
    return SamePixels(back, Picture());
}

#ifndef _WIN32
bool IsLink(const std::string& path)
{
    struct stat st;
    return lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

TEST(SaveTarget, LinksStayAndTheirFilesTakeThePicture)
{
    const std::string a = Folder("save_links_a"), b = Folder("save_links_b");
    struct Case {
        const char* name;
        std::string link;   // the name saved to
        std::string points; // what the link holds
        std::string file;   // the file it leads to
    } cases[] = {
        {"absolute", a + "abs.bmp", b + "abs_target.bmp", b + "abs_target.bmp"},
        {"relative, in another folder", a + "rel.bmp", "../save_links_b/rel_target.bmp", b + "rel_target.bmp"},
        {"a link to a link", a + "chain.bmp", "rel.bmp", b + "rel_target.bmp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteOld(c.file);
        remove(c.link.c_str());
        ASSERT_EQ(symlink(c.points.c_str(), c.link.c_str()), 0);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CRasterImage image = Picture();
        ASSERT_TRUE(image.Save(c.link.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
        EXPECT_TRUE(IsLink(c.link));
        EXPECT_TRUE(HoldsPicture(c.file));
        EXPECT_FALSE(Exists(c.link + ".saving"));
        EXPECT_FALSE(Exists(c.file + ".saving"));
    }

    // A link to a file that is not there yet makes that file.
    const std::string dangling = a + "dangling.bmp";
    remove(dangling.c_str());
    remove((b + "made.bmp").c_str());
    ASSERT_EQ(symlink((b + "made.bmp").c_str(), dangling.c_str()), 0);
    CRasterImage image = Picture();
    ASSERT_TRUE(image.Save(dangling.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
    EXPECT_TRUE(IsLink(dangling));
    EXPECT_TRUE(HoldsPicture(b + "made.bmp"));
}

TEST(SaveTarget, TheOldFilesPermissionsStay)
{
    const std::string dir = Folder("save_modes");
    for (mode_t mode : {mode_t(0600), mode_t(0640), mode_t(0664), mode_t(0755)}) {
        SCOPED_TRACE(mode);
        const std::string path = dir + "mode.bmp";
        WriteOld(path);
        ASSERT_EQ(chmod(path.c_str(), mode), 0);
        CRasterImage image = Picture();
        ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode);
        EXPECT_TRUE(HoldsPicture(path));
    }
}

TEST(SaveTarget, APipeIsWrittenIntoNotReplaced)
{
    // A named pipe stands for every file that is not a regular one (a device
    // node behaves alike, but cannot be made here safely). Its reading end is
    // open first, so that the save's open does not wait; the picture is small
    // enough to sit in the pipe.
    const std::string path = Folder("save_pipe") + "pipe.bmp";
    remove(path.c_str());
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    const int readEnd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(readEnd, 0);
    CRasterImage image = Picture();
    const bool saved = image.Save(path.c_str(), RASTER_FORMAT_BMP);
    std::vector<BYTE> received;
    BYTE buffer[4096];
    ssize_t n;
    while ((n = read(readEnd, buffer, sizeof buffer)) > 0)
        received.insert(received.end(), buffer, buffer + n);
    close(readEnd);
    ASSERT_TRUE(saved) << image.GetLastError();
    struct stat st;
    ASSERT_EQ(lstat(path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_FALSE(received.empty());
    CRasterImage back(received.data(), static_cast<DWORD>(received.size()), RASTER_FORMAT_BMP);
    EXPECT_TRUE(SamePixels(back, Picture()));
}
#else
TEST(SaveTarget, TheOldFilesAttributesStay)
{
    const std::string dir = Folder("save_attributes");
    for (DWORD attributes : {DWORD(FILE_ATTRIBUTE_HIDDEN), DWORD(FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN)}) {
        SCOPED_TRACE(attributes);
        const std::string path = dir + "attributes.bmp";
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        WriteOld(path);
        ASSERT_TRUE(SetFileAttributesA(path.c_str(), attributes));
        CRasterImage image = Picture();
        ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM),
                  attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        EXPECT_TRUE(HoldsPicture(path));
        EXPECT_FALSE(Exists(path + ".saving"));
        // The wide form alike.
        const std::wstring wide(path.begin(), path.end());
        ASSERT_TRUE(image.Save(wide.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
        EXPECT_EQ(GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN, DWORD(FILE_ATTRIBUTE_HIDDEN));
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    }
}

TEST(SaveTarget, ADeviceIsWrittenIntoNotReplaced)
{
    CRasterImage image = Picture();
    EXPECT_TRUE(image.Save("NUL", RASTER_FORMAT_BMP)) << image.GetLastError();
}
#endif

TEST(SaveTarget, ANewFileIsMadeAndAFailedSaveKeepsTheOld)
{
    const std::string path = Folder("save_new") + "new.bmp";
    remove(path.c_str());
    CRasterImage image = Picture();
    ASSERT_TRUE(image.Save(path.c_str(), RASTER_FORMAT_BMP)) << image.GetLastError();
    EXPECT_TRUE(HoldsPicture(path));
    CRasterImage wide(300, 20, 24, 0);
    EXPECT_FALSE(wide.Save(path.c_str(), RASTER_FORMAT_ICO));
    EXPECT_TRUE(HoldsPicture(path));
    EXPECT_FALSE(Exists(path + ".saving"));
}

} // namespace
