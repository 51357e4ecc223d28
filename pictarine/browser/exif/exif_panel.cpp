/*
 * Lists a picture's Exif names and values in a panel, the main group first and then the maker
 * group. Show has the reader load the picture, and the status it gets decides whether Fill runs
 * and whether the maker group follows. A failing reader ends the listing quietly, and rows already
 * added stay.
 */
#include "exif/exif_panel.h"

#include <algorithm>
#include <exception>

bool ExifStatusHasMakerNote(int16_t Status)
{
    return Status == 11 || Status == 111;
}

bool ExifValueShown(const std::string& Value)
{
    // Blanks as the server trims them: spaces and control characters.
    return std::any_of(Value.begin(), Value.end(), [](char c) { return static_cast<unsigned char>(c) > ' '; });
}

// A negative bound lists nothing. A bound of 5 with 4 names and 6 values looks at the first 4
// pairs.
void AddExifGroup(TExifPanelList& List, const TExifTextList& Names, const TExifTextList& Values, int Bound)
{
    // The bound comes from the server; the arrays are what it really gave.
    const size_t count = std::min({static_cast<size_t>(std::max(Bound, 0)), Names.size(), Values.size()});
    for (size_t i = 0; i < count; ++i)
        if (ExifValueShown(Values[i]))
            List.AddRow(Names[i], Values[i]);
}

void ClearExifList(TExifPanelList& List)
{
    List.SetListVisible(false);
    List.ClearRows();
    List.SetListVisible(true);
}

void TExifPanelFiller::Show(const std::string& Path)
{
    int16_t status = 0;
    try {
        if (!FReader.ReadImage(Path, status) || status <= 0)
            return;
    } catch (const std::exception&) {
        return;
    }
    FList.SetListVisible(false);
    try {
        Fill(status);
    } catch (const std::exception&) {
        // No information beyond what was listed.
    }
    // Reached after an exception too, so the list never stays hidden.
    FList.SetListVisible(true);
}

void TExifPanelFiller::Fill(int16_t Status)
{
    TExifTextList names, values;
    int16_t bound = 0;
    if (!FReader.MainExifInfo(values) || !FReader.MainExifName(names) || !FReader.MainUbound(bound))
        return;
    AddExifGroup(FList, names, values, bound);
    if (!ExifStatusHasMakerNote(Status))
        return;
    // The empty row parting the groups is added before the maker arrays are read, so it stays even
    // if they give nothing.
    FList.AddRow("", "");
    if (!FReader.MakerExifInfo(values) || !FReader.MakerExifName(names) || !FReader.MakerUbound(bound))
        return;
    AddExifGroup(FList, names, values, bound);
}
