// Names outside ASCII through the form library's file calls: the folder
// search, the file stream, FileExists and a picture saved by name. The Unix
// side made the files and reads back what is saved (names_oracle.sh), so
// neither end is the code under test.
#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/file_search.h"
#include "forms/streams.h"
#include "forms/sysutils.h"
#include "testsupport/paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

namespace {

const std::string kDir = NAMES_ORACLE_DIR;
const std::string kAlbum = kDir + "\\\xC3\x89t\xC3\xA9 2004"; // "Été 2004"

std::vector<std::string> ExpectedNames()
{
    std::ifstream in(testsupport::Utf8Path(kDir + "/expected.txt"));
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);)
        if (!line.empty())
            names.push_back(line);
    std::sort(names.begin(), names.end());
    return names;
}

std::string Contents(const std::string& Path)
{
    TFileStream stream(Path, fmOpenRead | fmShareDenyWrite);
    std::string text(static_cast<size_t>(stream.Size()), '\0');
    stream.ReadBuffer(&text[0], static_cast<int64_t>(text.size()));
    return text;
}

TEST(FileNames, TheSearchListsNamesAsTheFileSystemHasThem)
{
    const std::vector<std::string> expected = ExpectedNames();
    ASSERT_EQ(expected.size(), 4u) << "the oracle script made four files";
    std::vector<std::string> files, folders;
    TFileSearch search;
    TSearchRec rec;
    for (bool more = search.First(kAlbum + "\\*.*", rec); more; more = search.Next(rec)) {
        if (rec.Name == "." || rec.Name == "..")
            continue;
        (rec.Attr & 0x10 ? folders : files).push_back(rec.Name); // FILE_ATTRIBUTE_DIRECTORY
    }
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, expected);
    EXPECT_EQ(folders, std::vector<std::string>{"\xE4\xB8\xAD\xE6\x96\x87 \xE7\x9B\xAE\xE5\xBD\x95"}); // "中文 目录"
}

TEST(FileNames, EveryListedFileOpensByItsName)
{
    for (const std::string& name : ExpectedNames()) {
        SCOPED_TRACE(name);
        const std::string path = kAlbum + "\\" + name;
        EXPECT_TRUE(FileExists(path));
        TSearchRec rec;
        ASSERT_TRUE(FindFile(path, rec));
        EXPECT_EQ(rec.Name, name);
        EXPECT_EQ(rec.Size, static_cast<int64_t>(name.size()));
        // Each file holds its own name.
        EXPECT_EQ(Contents(path), name);
    }
}

TEST(FileNames, APictureSavedByANameOutsideAsciiKeepsThatName)
{
    // names_oracle.sh check finds it as "été2.bmp" and reads it.
    const std::string path = kAlbum + "\\\xC3\xA9t\xC3\xA9" "2.bmp";
    TBitmap bitmap;
    bitmap.SetPixelFormat(TPixelFormat::pf24bit);
    bitmap.SetSize(3, 2);
    bitmap.SaveToFile(path);
    EXPECT_TRUE(FileExists(path));
    TBitmap back;
    back.LoadFromFile(path);
    EXPECT_EQ(back.Width(), 3);
    EXPECT_EQ(back.Height(), 2);
}

} // namespace
