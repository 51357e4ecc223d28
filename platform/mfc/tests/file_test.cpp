// CFile::Remove reports whether the file went away and never throws.
#include "mfc/file.h"

#include "testsupport/files.h"
#include "testsupport/scratch.h"

#include <gtest/gtest.h>

namespace {

TEST(CFileTest, RemoveDeletesOnlyAnExistingFile)
{
    testsupport::TempFolder folder("cfile_remove");
    const auto path = folder / "temp001.gif";
    testsupport::WriteFile(path, {'G', 'I', 'F'});

    EXPECT_TRUE(CFile::Remove(path.string().c_str()));
    EXPECT_FALSE(testsupport::FileExists(path));
    EXPECT_FALSE(CFile::Remove(path.string().c_str()));   // already gone
    EXPECT_FALSE(CFile::Remove(nullptr));
    EXPECT_FALSE(CFile::Remove(""));
}

}   // namespace
