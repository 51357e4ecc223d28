// File-name and text helpers.
#include "forms/streams.h"
#include "forms/sysutils.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(SysUtils, FileNameParts)
{
    struct Case {
        const char* Name;
        const char* Ext;
        const char* File;
        const char* Changed; // to ".pal"
    };
    const Case cases[] = {
        {"dir/photo.CUT", ".CUT", "photo.CUT", "dir/photo.pal"},
        {"dir.v2/photo", "", "photo", "dir.v2/photo.pal"},
        {"archive.tif.bak", ".bak", "archive.tif.bak", "archive.tif.pal"},
        {"noext", "", "noext", "noext.pal"},
        {".hidden", ".hidden", ".hidden", ".pal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ExtractFileExt(c.Name), c.Ext);
        EXPECT_EQ(ExtractFileName(c.Name), c.File);
        EXPECT_EQ(ChangeFileExt(c.Name, ".pal"), c.Changed);
    }
    EXPECT_EQ(ExtractFilePath("dir/sub/x.bmp"), "dir/sub/");
    EXPECT_EQ(ChangeFileExt("a/b.jpg", ""), "a/b");
}

TEST(SysUtils, CaseAndNumbers)
{
    EXPECT_EQ(UpperCase("gif89a"), "GIF89A");
    EXPECT_EQ(LowerCase("IMG.JPEG"), "img.jpeg");
    EXPECT_TRUE(SameText("Photo.Jpg", "PHOTO.JPG"));
    EXPECT_FALSE(SameText("a", "ab"));
    EXPECT_EQ(IntToStr(-42), "-42");
}

TEST(SysUtils, FileExistsSeesFilesNotFolders)
{
    const std::string folder = testsupport::ScratchFolder().string();
    const std::string name = testsupport::ScratchPath("exists.tmp");
    {
        TFileStream f(name, fmCreate);
    }
    EXPECT_TRUE(FileExists(name));
    EXPECT_FALSE(FileExists(folder));
    std::remove(name.c_str());
    EXPECT_FALSE(FileExists(name));
}
