// Where the editor's "Save as" writes and what the browser must reload
// afterwards, apart from any window: the format follows the chosen name's
// extension, the reload flags compare the written file with the edited
// one, and the flags decide the reloads at close.
#pragma once

#include <string>

enum class TSaveFormat { sfBmp, sfJpeg };

struct TSaveTarget {
    std::string Path; // the file written
    TSaveFormat Format = TSaveFormat::sfJpeg;
    // The ".jpg" rule changed the chosen name, so the dialog's own overwrite
    // question was about another file.
    bool Renamed = false;
};

// ".bmp" in any letter case gives a BMP file of that name; any other name a
// JPEG file with its extension replaced by ".jpg" (".jpg" appended when it
// has none).
TSaveTarget SaveTargetFor(const std::string& Chosen);

struct TSaveFlags {
    bool OverwroteFile = false;   // the edited file itself was written
    bool SavedIntoFolder = false; // a file in the edited file's folder was written
};

// The flags of a save that wrote Written for the name Chosen in the dialog.
// A file counts as the edited one when the chosen or the written name is the
// edited file's name, compared as Windows compares names: without regard to
// letter case, '/' and '\' alike.
TSaveFlags SaveFlagsFor(const std::string& Written, const std::string& Chosen, const std::string& Edited);

// What closing the editor reloads in the browser.
struct TBrowserReloads {
    bool ViewerImage = false; // the stand-alone viewer's picture
    bool Preview = false;     // the main window's preview
    bool Thumbnails = false;  // the main window's list of the folder
};

// After a save into the edited file's folder the folder is listed again;
// when the edited file itself was written, the preview is reloaded too, and
// the viewer's picture only while that window exists and is shown. A save
// into another folder reloads nothing.
TBrowserReloads BrowserReloadsAtClose(const TSaveFlags& Flags, bool ViewerShown);
