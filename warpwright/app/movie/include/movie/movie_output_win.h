// Writes a movie frame by frame and finishes it: into the AVI file, as the
// numbered files of a sequence, or as frames in a private temporary folder
// that rookwell joins into an animated GIF or pellow into an SWF movie.
// Every write is checked; a failure is reported and nothing is opened.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "movie/avi_movie_writer_win.h"
#include "movie/movie_format.h"

class CRasterImage;

struct MovieRequest {
    std::string name; // the stored name (MovieNameForFormat): the movie file or the sequence's folder
    int format = MOVIE_AVI;
    int frames = 30;
    int fps = 25;
    long width = 0, height = 0; // every frame's size
};

// The services the movie calls on outside itself; tests replace them.
struct MovieServices {
    AviCompressorChoice chooseCompressor = AviSaveOptionsChoice();
    // Opens the finished movie or folder; false when the shell could not.
    std::function<bool(const std::string& path)> openResult;
};
// The shell's "open" verb, shown normally.
bool OpenWithShell(const std::string& path);

enum class MovieStart { Ok, Cancelled, Failed };
enum class MovieFinish { Opened, NotOpened, Failed };

class CMovieOutput {
public:
    explicit CMovieOutput(MovieRequest movieRequest, MovieServices movieServices = MovieServices());
    // Abandons a movie that was neither finished nor stopped.
    ~CMovieOutput();
    CMovieOutput(const CMovieOutput&) = delete;
    CMovieOutput& operator=(const CMovieOutput&) = delete;

    // Sets up the output: the AVI file after the compressor choice, the
    // sequence's folder, or the private temporary folder.
    MovieStart Begin(HWND owner);
    // Writes frame `number` (1 to frames); the image may be reduced in place
    // of its copy, so it is not const.
    bool WriteFrame(int number, CRasterImage& frame);
    // After the last frame: completes the movie (the AVI file released and
    // put in place, or rookwell's or pellow's result checked), removes the
    // temporary files, and only then opens the result.
    MovieFinish Finish();
    // Ends a movie that failed: the AVI frames written so far are kept, the
    // temporary files removed.
    void Stop();
    // Ends a movie the user cancelled: nothing it wrote is left, and a file
    // of the movie's name stays as it was.
    void Abandon();

    const std::string& LastError() const { return lastError; }
    // The movie file or the sequence's folder.
    const std::string& ResultPath() const { return request.name; }
    // The file the AVI movie is written to until it is complete.
    const std::string& AviWritingPath() const { return aviTemp; }
    // The private folder of the temporary frames, empty when there is none.
    const std::string& TemporaryFolder() const { return tempFolder; }

private:
    bool Fail(const std::string& text);
    // The GIF or SWF movie's name is no folder and its folder takes files.
    bool CheckMovieCanBeWritten();
    bool SaveFrame(CRasterImage& image, const std::string& path, DWORD format);
    bool FinishGif();
    bool FinishSwf();
    std::vector<std::string> FrameNamesInFolder() const;
    // Puts the movie rookwell or pellow wrote in the private folder in the
    // place of its name.
    bool PutInPlace(const std::string& written, const char* kind);
    void RemoveTemporaries();

    MovieRequest request;
    MovieServices services;
    std::unique_ptr<CAviMovieWriter> avi; // owned while the AVI file is open
    std::string aviTemp;                  // the AVI file while it is written
    std::string aviTarget;                // where it goes when complete
    std::string tempFolder;
    std::vector<std::string> tempFrames;  // written frames in the temporary folder
    std::vector<std::string> sequenceFrames; // frame files written into the sequence's folder
    bool madeFolder = false;              // the sequence's folder was made by this movie
    bool started = false;
    std::string lastError;
};
