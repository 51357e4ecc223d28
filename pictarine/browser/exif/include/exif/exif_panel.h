// The EXIF panel's filling, apart from the list view and from COM: which
// rows a file gets from the reader, in the reader's order. A status of 0 or
// below gives no rows; 11 and 111 (a decoded maker note) add an empty row and
// then the maker note's rows. A value blank after trimming gives no row; the
// others are shown as the reader returned them.
//
//     TExifPanelFiller fill(reader, list);
//     fill.Show("C:\\photos\\a.jpg");   // the list is hidden while it fills
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using TExifTextList = std::vector<std::string>;

// The reader as the panel uses it; every call answers false when the reader
// has no answer (no server, a failed call, a property holding no array).
class TExifPanelReader {
public:
    virtual ~TExifPanelReader() = default;
    virtual bool ReadImage(const std::string& Path, int16_t& Status) = 0;
    virtual bool MainUbound(int16_t& Bound) = 0;
    virtual bool MakerUbound(int16_t& Bound) = 0;
    // Element i of the array (from its lower bound 1) at [i - 1].
    virtual bool MainExifName(TExifTextList& Texts) = 0;
    virtual bool MainExifInfo(TExifTextList& Texts) = 0;
    virtual bool MakerExifName(TExifTextList& Texts) = 0;
    virtual bool MakerExifInfo(TExifTextList& Texts) = 0;
};

// The list the rows go to.
class TExifPanelList {
public:
    virtual ~TExifPanelList() = default;
    virtual void SetListVisible(bool Visible) = 0;
    virtual void ClearRows() = 0;
    virtual void AddRow(const std::string& Name, const std::string& Value) = 0;
};

// Status values for which the reader decoded a maker note.
bool ExifStatusHasMakerNote(int16_t Status);

// A value that earns a row: something besides blanks.
bool ExifValueShown(const std::string& Value);

// Adds the rows of one group: i from 1 to Bound, kept within both arrays.
void AddExifGroup(TExifPanelList& List, const TExifTextList& Names, const TExifTextList& Values, int Bound);

// Hides the list, removes its rows and shows it again.
void ClearExifList(TExifPanelList& List);

class TExifPanelFiller {
public:
    TExifPanelFiller(TExifPanelReader& Reader, TExifPanelList& List) : FReader(Reader), FList(List) {}

    // Fills the list for Path (which the caller cleared before). Any failure
    // or exception of the reader ends the filling quietly: the rows added so
    // far stay, and the list is visible again on every path.
    void Show(const std::string& Path);

private:
    void Fill(int16_t Status);
    TExifPanelReader& FReader;
    TExifPanelList& FList;
};
