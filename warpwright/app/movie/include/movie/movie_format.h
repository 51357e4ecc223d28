// The movie's formats and the rules that turn the name the user entered into
// the file or folder the movie is written to.
#pragma once

#include <string>

// Output formats, in the order of the options dialog's list.
enum MovieFormat {
    MOVIE_AVI = 0,
    MOVIE_GIF = 1,
    MOVIE_SWF = 2,
    MOVIE_BMP_SEQUENCE = 3,
    MOVIE_JPEG_SEQUENCE = 4,
    MOVIE_GIF_SEQUENCE = 5,
};
const int kMovieFormatCount = 6;

// Limits of the options.
const int kMinMovieFrames = 2;
const int kMaxMovieFrames = 200;
const int kMinMovieFps = 1;
const int kMaxMovieFps = 50;
// The entered name, in characters (of UTF-8, not bytes), leaves room for an
// extension of 4 within the 256 characters a movie name may have: 251 + 4 + 1.
const size_t kMaxMovieNameChars = 251;

bool IsSequenceFormat(int format);

// The stored name: the entered name upper-cased, with ".avi", ".gif" or
// ".swf" appended unless it already ends in that extension (any case), or
// for a sequence, which is a folder, without a final ".BMP", ".JPG" or
// ".GIF". Letters outside ASCII are kept as they are. False for an unknown
// format, an empty name, or a name of more than kMaxMovieNameChars
// characters.
bool MovieNameForFormat(const std::string& entered, int format, std::string& stored);

// The movie's full path: a stored name that names no drive or share is taken
// in `folder` (a name rooted at "\\" on the folder's drive or share), so a
// movie never lands in whatever folder is current. An empty folder leaves the
// name as it is.
std::string MovieFullPath(const std::string& stored, const std::string& folder);
// The folder relative movie names are taken in: the project file's, else
// the documents folder.
std::string MovieFolderFor(const std::string& projectPath, const std::string& documentsFolder);
// The name an AVI movie is written under until it is complete: beside it,
// ending in ".avi", because Video for Windows picks a file's handler by its
// extension. Its file part is plain ASCII (a name outside ASCII gives one made
// from its hash), since Video for Windows opens the file by its name in the
// code page.
std::string AviWritingName(const std::string& target);

// The browse dialog's filter and default extension of each format.
const char* MovieBrowseFilter(int format);
const char* MovieBrowseDefaultExtension(int format);
// The extension of the frame files a format writes (".bmp", ".jpg", ".gif"),
// or "" for the AVI movie, which has none.
const char* MovieFrameExtension(int format);
