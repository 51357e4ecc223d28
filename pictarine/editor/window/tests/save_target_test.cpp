// Where "Save as" writes and which reloads follow, as tables.
#include "window/save_target.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveTarget, TheExtensionPicksTheFormatAndTheWrittenName)
{
    struct Row {
        const char* Chosen;
        const char* Written;
        TSaveFormat Format;
        // Stays false for a.JPG although a.jpg is written: a change of case alone is no renaming.
        // It is true once the extension is replaced or added.
        bool Renamed;
    };
    // Only a dot after the last backslash starts an extension, and the last such dot counts:
    // a.bmp.png becomes a.bmp.jpg, while p.d\noext gets .jpg appended. A trailing dot is reused,
    // not doubled.
    const Row rows[] = {
        {"C:\\p\\a.bmp", "C:\\p\\a.bmp", TSaveFormat::sfBmp, false},
        {"C:\\p\\a.BMP", "C:\\p\\a.BMP", TSaveFormat::sfBmp, false},
        {"C:\\p\\a.Bmp", "C:\\p\\a.Bmp", TSaveFormat::sfBmp, false},
        {"C:\\p\\a.jpg", "C:\\p\\a.jpg", TSaveFormat::sfJpeg, false},
        {"C:\\p\\a.JPG", "C:\\p\\a.jpg", TSaveFormat::sfJpeg, false},
        {"C:\\p\\x.PNG", "C:\\p\\x.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p\\x.jpeg", "C:\\p\\x.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p\\noext", "C:\\p\\noext.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p.d\\noext", "C:\\p.d\\noext.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p\\a.b.bmp", "C:\\p\\a.b.bmp", TSaveFormat::sfBmp, false},
        {"C:\\p\\a.bmp.png", "C:\\p\\a.bmp.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p\\a.bmpx", "C:\\p\\a.jpg", TSaveFormat::sfJpeg, true},
        {"C:\\p\\.bmp", "C:\\p\\.bmp", TSaveFormat::sfBmp, false},
        {"C:\\p\\trailing.", "C:\\p\\trailing.jpg", TSaveFormat::sfJpeg, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Chosen);
        const TSaveTarget t = SaveTargetFor(row.Chosen);
        EXPECT_EQ(t.Path, row.Written);
        EXPECT_EQ(t.Format, row.Format);
        EXPECT_EQ(t.Renamed, row.Renamed);
    }
}

// Both names matter for the overwrite flag: it is set when either the chosen or the written name
// equals the edited one. Case and slash direction are ignored, so C:/p/a.jpg matches C:\p\a.jpg.
TEST(SaveTarget, TheFlagsFollowTheChosenAndTheWrittenNameComparedAsWindowsNamesCompare)
{
    struct Row {
        const char* Chosen;
        const char* Edited;
        bool Overwrote, IntoFolder;
    };
    // The folder must be the edited file's own; a subfolder such as p\sub does not count.
    const Row rows[] = {
        {"C:\\p\\a.jpg", "C:\\p\\a.jpg", true, true},
        {"C:\\p\\a.jpg", "C:\\P\\A.JPG", true, true},
        {"C:/p/a.jpg", "C:\\p\\a.jpg", true, true},
        {"C:\\p\\b.jpg", "C:\\p\\a.jpg", false, true},
        {"C:\\P\\b.jpg", "C:\\p\\a.jpg", false, true},
        {"C:\\q\\a.jpg", "C:\\p\\a.jpg", false, false},
        {"C:\\p\\sub\\a.jpg", "C:\\p\\a.jpg", false, false},
        // The name chosen is the edited one, though x.jpg is written.
        {"C:\\p\\x.jpeg", "C:\\p\\x.jpeg", true, true},
        // The written x.jpg is the edited file, though x.jpeg was chosen.
        {"C:\\p\\x.jpeg", "C:\\p\\x.jpg", true, true},
        {"C:\\p\\x.PNG", "C:\\p\\X.JPG", true, true},
        {"C:\\p\\x.bmp", "C:\\p\\x.jpg", false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.Chosen) + " / " + row.Edited);
        // The written path comes from SaveTargetFor, so an error in its renaming can also fail
        // rows here.
        const TSaveFlags f = SaveFlagsFor(SaveTargetFor(row.Chosen).Path, row.Chosen, row.Edited);
        EXPECT_EQ(f.OverwroteFile, row.Overwrote);
        EXPECT_EQ(f.SavedIntoFolder, row.IntoFolder);
    }
}

// Thumbnails follow SavedIntoFolder and the preview follows OverwroteFile; the viewer image needs
// both an overwrite and a shown viewer.
TEST(SaveTarget, TheReloadsAtCloseFollowTheFlagsAndTheViewer)
{
    struct Row {
        const char* Name;
        bool IntoFolder, Overwrote, ViewerShown;
        bool ViewerImage, Preview, Thumbnails;
    };
    // No row overwrites without saving into the folder, since the edited file lies in its own
    // folder.
    const Row rows[] = {
        {"the edited file, viewer shown", true, true, true, true, true, true},
        {"the edited file, viewer hidden or gone", true, true, false, false, true, true},
        {"another name in the folder, viewer shown", true, false, true, false, false, true},
        {"another name in the folder", true, false, false, false, false, true},
        {"another folder, viewer shown", false, false, true, false, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        // Flags are set by hand, which keeps this table independent of SaveFlagsFor.
        TSaveFlags flags;
        flags.SavedIntoFolder = row.IntoFolder;
        flags.OverwroteFile = row.Overwrote;
        const TBrowserReloads r = BrowserReloadsAtClose(flags, row.ViewerShown);
        EXPECT_EQ(r.ViewerImage, row.ViewerImage);
        EXPECT_EQ(r.Preview, row.Preview);
        EXPECT_EQ(r.Thumbnails, row.Thumbnails);
    }
}

} // namespace
