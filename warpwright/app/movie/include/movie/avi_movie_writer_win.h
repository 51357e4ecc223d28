// The AVI movie writer over Video for Windows: one video stream through the
// compressor the user chooses, one key frame per packed DIB.
#pragma once

#include <windows.h>

#include <vfw.h>

#include <functional>
#include <string>

// Shows the compressor choice for the stream and fills the options; false
// when the user cancels. The program shows AVISaveOptions' dialog; tests put
// their own choice in its place.
using AviCompressorChoice = std::function<bool(HWND owner, PAVISTREAM stream, AVICOMPRESSOPTIONS* options)>;
AviCompressorChoice AviSaveOptionsChoice();

// What Begin ended with.
enum class AviBeginResult {
    Ok,
    Cancelled, // the user cancelled the compressor choice: the movie is abandoned
    Failed,    // the file or the stream could not be set up
};

class CAviMovieWriter {
public:
    // The lowest Video for Windows version the writer works with.
    static const DWORD kMinVersion = 0x010A0000;

    // target: the file's name, UTF-8. frameWidth and frameHeight: the size
    // every frame must have, or -1 for the first frame's size.
    CAviMovieWriter(const std::string& target, long frameWidth, long frameHeight,
                    AviCompressorChoice compressorChoice = AviSaveOptionsChoice());
    virtual ~CAviMovieWriter();
    CAviMovieWriter(const CAviMovieWriter&) = delete;
    CAviMovieWriter& operator=(const CAviMovieWriter&) = delete;

    // Creates the file and its stream for frames of `header`'s format at
    // `fps` frames per second, after the compressor choice.
    AviBeginResult Begin(HWND owner, const BITMAPINFOHEADER* header, int fps);
    // Writes one packed DIB (header, palette, pixels) as the next key frame.
    virtual bool AddFrame(const void* packedDib);
    // Releases the streams and the file, which writes its headers and index:
    // the file is complete only after this.
    void Close();

    long FrameCount() const { return frameCount; }
    const std::string& LastError() const { return lastError; }

private:
    bool Fail(const char* text);
    // Opens the file by its name, which is UTF-8; false when it cannot be made.
    bool OpenFile();
    void ReleaseStreams();

    std::string path;
    long width, height;
    AviCompressorChoice choice;
    PAVIFILE file = nullptr;                  // owned
    AVISTREAMINFOA streamInfo;
    PAVISTREAM stream = nullptr;              // owned: the uncompressed stream
    PAVISTREAM compressed = nullptr;          // owned: what the frames are written to
    AVICOMPRESSOPTIONS options;
    AVICOMPRESSOPTIONS* optionsPointer = nullptr; // points at options once they were chosen
    long frameCount = 0;
    bool usable = true;
    bool initialised = false;                 // AVIFileInit was called and awaits its AVIFileExit
    std::string lastError;
};

// The Video for Windows version that MSVFW32's ordinal 2 reports, 0 without it.
DWORD VideoForWindowsVersionNumber();
