// Every key of Pictarine.ini, its kind, default, read step and holder.
#include "settings/settings_table.h"

#include "browser/definition.h"

#include "forms/sysutils.h"

namespace {

using K = TSettingKind;
using R = TRangeRule;

// Builds the table once, on first use, and answers lookups by section and key with a row index.
// That index is the shared currency: TSettings keeps its values and bindings in vectors parallel
// to the table, so row positions must not change while the program runs. Loading follows the
// table's own order, while saving follows the separate section list and takes the keys of each
// section in table order. A new key needs a row here, and a new section needs an entry in the save
// order as well.
constexpr TReadSteps C = rsCreate;
// The two steps are separate bits, so a row can ask for both with C | S, as ShowTips does.
constexpr TReadSteps S = rsShow;

// JPEG qualities and blend levels are track bars, which take the nearest end
// of their range; the hot-key indexes select from fixed tables, where an
// index outside them would read past the table, so they keep their default.
std::vector<TSettingRow> MakeTable()
{
    // Max is inclusive, so a table of 4 entries gives 3. The size is cast before the subtraction
    // to keep the arithmetic signed: an empty table gives -1, which puts every stored index out of
    // range, instead of wrapping round to a huge number.
    const int32_t lastModifier = static_cast<int32_t>(Definition::HotkeyModifierPairs.size()) - 1;
    // Bounds Hotkey2, whose default is 28. ParseSetting returns the default without checking it
    // against Max, so the key-code table must keep more than 28 entries for that default to be a
    // valid index.
    const int32_t lastKey = static_cast<int32_t>(Definition::HotkeyKeyCodes.size()) - 1;
    // Fields are filled by position, so a Word row spells out R::None, 0, 0 just to reach its
    // words and fallback index. Reordering the words means revising that index too. Rows without a
    // rule accept any 32-bit number: the -1 defaults under Self and Sub rely on the window-bounds
    // functions, which centre the window or halve the pane for them. Colours hold red in the low
    // byte, so "255" is pure red and "16711680" (0xFF0000) pure blue.
    return {
        {"Startup", "ShowAbout", K::Boolean, "0", S, "frmAbout.cboxStartup"},
        {"Startup", "ShowTips", K::Boolean, "1", C | S, "frmTips.cboxStartup"},

        {"Path", "Folders", K::String, "", C, "stvFileListFolders"},
        {"Path", "MyPictures", K::String, "", C, "stvFileListMyPictures"},
        {"Path", "Captures", K::String, "", C, "stvFileListCaptures"},

        {"Self", "Left", K::Integer, "-1", C, "frmMain.Left"},
        {"Self", "Top", K::Integer, "-1", C, "frmMain.Top"},
        {"Self", "Width", K::Integer, "600", C, "frmMain.Width"},
        {"Self", "Height", K::Integer, "600", C, "frmMain.Height"},

        {"Sub", "Height", K::Integer, "-1", C, "plFilelistBackground.Height"},
        {"Sub", "Width", K::Integer, "-1", C, "plLeftBackgroundBack.Width"},

        {"Exif", "Width", K::Integer, "200", C, "sideFileInfo.Width"},
        {"Exif", "Col1", K::Integer, "50", C, "lvExif.Columns[0].Width"},
        {"Exif", "Col2", K::Integer, "50", C, "lvExif.Columns[1].Width"},

        {"EMail", "SendOriginal", K::Boolean, "1", S, "frmEMail.rbSendOriginal"},
        {"EMail", "SaveQuality", K::Integer, "90", S, "frmEMail.tbQuality", R::Clamp, 1, 100},

        {"SlideShow", "StartFromFirst", K::Boolean, "1", S, "frmSlideShow.rbFirstImage"},
        {"SlideShow", "Interval", K::String, "2000", S, "frmSlideShow.edInterval"},
        {"SlideShow", "Mode", K::Word, "Current", S, "frmSlideShow.rbFilmShow/rbSlideShow/rbCurrent", R::None, 0, 0,
         {"FilmShow", "SlideShow", "Current"}, 2},
        {"SlideShow", "FullScreen", K::Boolean, "0", S, "frmSlideShow.cboxFullScreen"},
        {"SlideShow", "Loop", K::Boolean, "0", S, "frmSlideShow.cboxLoop"},

        {"ScreenCapture", "Target", K::Word, "Desktop", S, "frmScreenCapture.rbDesktop/rbActiveWindow", R::None, 0,
         0, {"Desktop", "ActiveWindow"}, 1},
        {"ScreenCapture", "Method", K::Word, "Delay", S, "frmScreenCapture.rbDelay/rbHotkey", R::None, 0, 0,
         {"Delay", "Hotkey"}, 1},
        {"ScreenCapture", "Delay", K::String, "5", S, "frmScreenCapture.edDelay"},
        {"ScreenCapture", "Hotkey1", K::Integer, "0", S, "frmScreenCapture.comboxStartPre", R::Default, 0,
         lastModifier},
        {"ScreenCapture", "Hotkey2", K::Integer, "28", S, "frmScreenCapture.comboxStart", R::Default, 0, lastKey},
        {"ScreenCapture", "SaveFormat", K::Word, "Bmp", S, "frmScreenCapture.rbSaveBmp/rbSaveJpg", R::None, 0, 0,
         {"Bmp", "Jpg"}, 1},
        {"ScreenCapture", "SaveQuality", K::Integer, "90", S, "frmScreenCapture.tbCompressionQuality", R::Clamp, 1,
         100},
        {"ScreenCapture", "ClientArea", K::Boolean, "0", S, "frmScreenCapture.cboxClientArea"},
        {"ScreenCapture", "HideSelf", K::Boolean, "1", S, "frmScreenCapture.cboxHideSelf"},
        {"ScreenCapture", "IncludeCursor", K::Boolean, "0", S, "frmScreenCapture.cboxIncludeCursor"},
        // Spelled so in every file the program has written.
        {"ScreenCapture", "MulipleCapture", K::Boolean, "0", S, "frmScreenCapture.cboxMultipleCapture"},

        {"Wallpaper", "Mode", K::Word, "FitDesktop", S, "frmWallpaper.rbTiled/rbCentered/rbFitDesktop", R::None, 0,
         0, {"Tiled", "Centered", "FitDesktop"}, 2},
        {"Wallpaper", "CalendarPos", K::Word, "Center", S,
         "frmWallpaper.rbCenter/rbLeftup/rbLeftdown/rbRightup/rbRightdown", R::None, 0, 0,
         {"Center", "Leftup", "Leftdown", "Rightup", "Rightdown"}, 4},
        {"Wallpaper", "CalendarSize", K::Word, "Normal", S, "frmWallpaper.rbBig/rbNormal/rbSmall", R::None, 0, 0,
         {"Big", "Normal", "Small"}, 2},
        {"Wallpaper", "NormalColor", K::Colour, "32768", S, "frmWallpaper.plNormalColor"},
        {"Wallpaper", "HolidayColor", K::Colour, "255", S, "frmWallpaper.plHolidayColor"},
        {"Wallpaper", "SelectDayColor", K::Colour, "16711680", S, "frmWallpaper.plSelectDayColor"},
        {"Wallpaper", "SelectDayBackColor", K::Colour, "13426124", S, "frmWallpaper.plSelectDayBackColor"},
        {"Wallpaper", "TitleBackColor", K::Colour, "13421772", S, "frmWallpaper.plTitleBackColor"},
        {"Wallpaper", "DayBackColor", K::Colour, "13421772", S, "frmWallpaper.plDayBackColor"},
        {"Wallpaper", "CalendarTitleTran", K::Integer, "20", S, "frmWallpaper.tbTitleBlendLevel", R::Clamp, 0, 100},
        {"Wallpaper", "DayBlendLevel", K::Integer, "50", S, "frmWallpaper.tbDayBlendLevel", R::Clamp, 0, 100},

        {"ContactSheet", "PageWidth", K::String, "400", S, "frmContactSheet.edPageWidth"},
        {"ContactSheet", "PageHeight", K::String, "500", S, "frmContactSheet.edPageHeight"},
        {"ContactSheet", "MarginsHorz", K::String, "10", S, "frmContactSheet.edMarginsH"},
        {"ContactSheet", "MarginsVert", K::String, "20", S, "frmContactSheet.edMarginsV"},
        {"ContactSheet", "ThumbColumns", K::String, "3", S, "frmContactSheet.edColumns"},
        {"ContactSheet", "ThumbRows", K::String, "3", S, "frmContactSheet.edRows"},
        {"ContactSheet", "SpacingHorz", K::String, "10", S, "frmContactSheet.edSpacingH"},
        {"ContactSheet", "SpacingVert", K::String, "10", S, "frmContactSheet.edSpacingV"},
        {"ContactSheet", "TextBackColorUse", K::Boolean, "1", S, "frmContactSheet.cboxTextBackColorUse"},
        {"ContactSheet", "TextBackColor", K::Colour, "255", S, "frmContactSheet.plTextBackcolor"},
        {"ContactSheet", "FooterUse", K::Boolean, "1", S, "frmContactSheet.cboxFooterUse"},
        {"ContactSheet", "HeaderUse", K::Boolean, "1", S, "frmContactSheet.cboxHeaderUse"},
        {"ContactSheet", "Footer", K::String, "", S, "frmContactSheet.edFooter"},
        {"ContactSheet", "Header", K::String, "", S, "frmContactSheet.edHeader"},
        {"ContactSheet", "FilenameUse", K::Boolean, "1", S, "frmContactSheet.cboxFilenameUse"},
        {"ContactSheet", "FilesizeUse", K::Boolean, "0", S, "frmContactSheet.cboxFilesizeUse"},
        {"ContactSheet", "FiledateUse", K::Boolean, "0", S, "frmContactSheet.cboxFiledateUse"},
        {"ContactSheet", "ThumbBackColor", K::Colour, "15780518", S, "frmContactSheet.plThumbBackcolor"},
        {"ContactSheet", "BackColor", K::Colour, "16777215", S, "frmContactSheet.plBackColor"},
        {"ContactSheet", "SaveFormat", K::Word, "Bmp", S, "frmContactSheet.rbBmp/rbJpg", R::None, 0, 0,
         {"Bmp", "Jpg"}, 1},
        {"ContactSheet", "Quality", K::Integer, "90", S, "frmContactSheet.tbQuality", R::Clamp, 0, 100},
        {"ContactSheet", "SavePath", K::Word, "Mypictures", S, "frmContactSheet.rbFolders/rbMypictures/rbCaptures",
         R::None, 0, 0, {"Folders", "Mypictures", "Captures"}, 2},
    };
}

} // namespace

// The returned reference stays valid until the program ends, so callers may hold on to rows and to
// the text pointers in them.
const std::vector<TSettingRow>& SettingsTable()
{
    // A local static is built by the first caller, and the language makes that safe even when
    // several threads arrive together. Being const, the vector never reallocates, which keeps
    // indexes and references steady.
    static const std::vector<TSettingRow> table = MakeTable();
    return table;
}

const std::vector<const char*>& SettingsSaveOrder()
{
    // Save visits only the sections named here, so one left out would be loaded but never written,
    // and one named twice would be written twice. In an empty store the order also becomes the
    // order of the sections in the text: [Self] comes first, though the table starts with Startup.
    static const std::vector<const char*> order = {"Self", "Sub", "Path", "Exif", "Startup", "EMail",
                                                   "SlideShow", "ScreenCapture", "Wallpaper", "ContactSheet"};
    return order;
}

// Scans from the top and returns the first match, so a second row with the same names could be
// loaded and saved but never reached by name. TSettings::Row turns the -1 into an exception; other
// callers must test for it before indexing.
int SettingRowIndex(const std::string& Section, const std::string& Key)
{
    const auto& table = SettingsTable();
    // Both names have to match because keys repeat across sections: "Width" stands under Self, Sub
    // and Exif, and "SaveFormat" under ScreenCapture and ContactSheet.
    for (size_t i = 0; i < table.size(); ++i)
        if (SameText(table[i].Section, Section) && SameText(table[i].Key, Key))
            return static_cast<int>(i);
    return -1;
}
