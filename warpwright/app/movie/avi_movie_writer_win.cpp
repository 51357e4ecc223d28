// The AVI movie writer.
#include "movie/avi_movie_writer_win.h"

#include <cstring>

#include "current_folder_win.h"
#include "utf8names/utf8_names.h"

namespace {

// Function pointers go through void (*)(void), which casts to any other
// without a cast-function-type warning.
template <class Fn>
Fn ProcAs(FARPROC proc)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)(void)>(proc));
}

// Bytes of a packed DIB's palette: 4 per entry.
DWORD PaletteBytes(const BITMAPINFOHEADER& header)
{
    // A zero biClrUsed means a full palette up to 8 bits: 256 entries or 1024 bytes at 8 bits,
    // none at 24.
    if (header.biClrUsed)
        return header.biClrUsed * 4;
    return header.biBitCount <= 8 ? (1u << header.biBitCount) * 4 : 0;
}

DWORD ImageBytes(const BITMAPINFOHEADER& header)
{
    // Rows are padded to four bytes: 5 pixels at 24 bits are 120 bits, which gives 16 bytes. The
    // height's sign only tells the row order, hence the abs.
    const DWORD stride = (static_cast<DWORD>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    return header.biSizeImage ? header.biSizeImage : stride * static_cast<DWORD>(std::abs(header.biHeight));
}

bool IsAscii(const std::string& text)
{
    for (char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the comparison
        // without the cast.
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

} // namespace

DWORD VideoForWindowsVersionNumber()
{
    HMODULE module = LoadLibraryA("msvfw32.dll");
    if (!module)
        return 0;
    using VersionFn = DWORD(VFWAPI*)(void);
    const VersionFn version = ProcAs<VersionFn>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
    // Called before FreeLibrary, since the pointer is only good while the module is loaded. A
    // missing library or ordinal gives 0, which is below kMinVersion.
    const DWORD number = version ? version() : 0;
    FreeLibrary(module);
    return number;
}

AviCompressorChoice AviSaveOptionsChoice()
{
    return [](HWND owner, PAVISTREAM stream, AVICOMPRESSOPTIONS* options) {
        AVICOMPRESSOPTIONS* list[1] = {options};
        PAVISTREAM streams[1] = {stream};
        return AVISaveOptions(owner, 0, 1, streams, list) == TRUE;
    };
}

CAviMovieWriter::CAviMovieWriter(const std::string& target, long frameWidth, long frameHeight, AviCompressorChoice compressorChoice)
    : path(target), width(frameWidth), height(frameHeight), choice(std::move(compressorChoice))
{
    std::memset(&streamInfo, 0, sizeof streamInfo);
    std::memset(&options, 0, sizeof options);
    if (VideoForWindowsVersionNumber() >= kMinVersion) {
        AVIFileInit();
        initialised = true;
    } else {
        usable = false;
        lastError = "Video for Windows is missing or too old.";
    }
}

CAviMovieWriter::~CAviMovieWriter()
{
    // The streams and the file must be released while the library is still initialised, so Close
    // comes before AVIFileExit.
    Close();
    if (initialised)
        AVIFileExit();
}

bool CAviMovieWriter::Fail(const char* text)
{
    usable = false;
    lastError = text;
    return false;
}

void CAviMovieWriter::ReleaseStreams()
{
    // The pointer is set only once a choice was accepted, so options that were never filled are
    // not freed. Nulling each member here lets Close run repeatedly, from Begin, the caller and
    // the destructor.
    if (optionsPointer) {
        AVICOMPRESSOPTIONS* list[1] = {optionsPointer};
        AVISaveOptionsFree(1, list);
        optionsPointer = nullptr;
    }
    if (compressed) {
        AVIStreamRelease(compressed);
        compressed = nullptr;
    }
    if (stream) {
        AVIStreamRelease(stream);
        stream = nullptr;
    }
}

void CAviMovieWriter::Close()
{
    ReleaseStreams();
    if (file) {
        AVIFileRelease(file);
        file = nullptr;
    }
}

bool CAviMovieWriter::OpenFile()
{
    // Video for Windows opens files by their names in the code page (Wine's
    // file layer goes through OpenFile). A name outside ASCII whose file part
    // is plain ASCII is opened by that part in its folder, entered meanwhile.
    const size_t slash = path.find_last_of("\\/");
    if (IsAscii(path) || slash == std::string::npos || !IsAscii(path.substr(slash + 1)))
        return AVIFileOpenW(&file, Utf8ToWide(path).c_str(), OF_WRITE | OF_CREATE, nullptr) == AVIERR_OK;
    // For D:\münchen\a.avi this enters D:\münchen and opens a.avi. A root keeps its slash, because
    // a bare drive letter with a colon means that drive's current folder.
    const std::string folder = slash == 0 || path[slash - 1] == ':' ? path.substr(0, slash + 1) : path.substr(0, slash);
    CCurrentFolder inFolder(folder);
    if (!inFolder.Entered())
        return false;
    return AVIFileOpenW(&file, Utf8ToWide(path.substr(slash + 1)).c_str(), OF_WRITE | OF_CREATE, nullptr) ==
           AVIERR_OK;
}

AviBeginResult CAviMovieWriter::Begin(HWND owner, const BITMAPINFOHEADER* header, int fps)
{
    // Finishes a movie still open from an earlier Begin, so one writer can start again.
    Close();
    frameCount = 0;
    if (!initialised) {
        Fail("Video for Windows is missing or too old.");
        return AviBeginResult::Failed;
    }
    // Clears an earlier failure or cancel; a library that did not initialise has already returned
    // above.
    usable = true;
    lastError.clear();
    if (!header || fps < 1) {
        Fail("The movie's frame format is missing.");
        return AviBeginResult::Failed;
    }
    if (!OpenFile()) {
        file = nullptr;
        Fail("Cannot create the AVI file.");
        return AviBeginResult::Failed;
    }
    std::memset(&streamInfo, 0, sizeof streamInfo);
    streamInfo.fccType = streamtypeVIDEO;
    streamInfo.fccHandler = 0;
    // Rate over scale is the frame rate: 25 over 1 plays 25 samples a second, and AddFrame writes
    // one sample a frame.
    streamInfo.dwScale = 1;
    streamInfo.dwRate = static_cast<DWORD>(fps);
    streamInfo.dwSuggestedBufferSize = ImageBytes(*header);
    SetRect(&streamInfo.rcFrame, 0, 0, header->biWidth, std::abs(header->biHeight));
    if (AVIFileCreateStreamA(file, &stream, &streamInfo) != AVIERR_OK) {
        stream = nullptr;
        Fail("Cannot create the AVI stream.");
        return AviBeginResult::Failed;
    }
    std::memset(&options, 0, sizeof options);
    // The file and the stream already exist at this point. After a cancel they stay open until
    // Close, the next Begin or the destructor.
    if (!choice(owner, stream, &options)) {
        usable = false;
        lastError = "No compressor was chosen.";
        return AviBeginResult::Cancelled;
    }
    // Set before the compressed stream is made, so that ReleaseStreams also frees the options when
    // that step fails.
    optionsPointer = &options;
    if (AVIMakeCompressedStream(&compressed, stream, &options, nullptr) != AVIERR_OK) {
        compressed = nullptr;
        Fail("The chosen compressor cannot compress this movie.");
        return AviBeginResult::Failed;
    }
    // The format is header and palette together, 40 + 1024 bytes at 8 bits, so the palette must
    // follow the header in memory. It has to be set before the first frame is written.
    if (AVIStreamSetFormat(compressed, 0, const_cast<BITMAPINFOHEADER*>(header),
                           static_cast<LONG>(header->biSize + PaletteBytes(*header))) != AVIERR_OK) {
        Fail("The chosen compressor does not take the movie's frames.");
        return AviBeginResult::Failed;
    }
    return AviBeginResult::Ok;
}

bool CAviMovieWriter::AddFrame(const void* packedDib)
{
    if (!usable || !compressed || !packedDib)
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, packedDib, sizeof header);
    // A wrong size refuses just this frame and leaves the writer usable, whereas a failed write
    // goes through Fail and blocks further frames until the next Begin.
    if ((width != -1 && header.biWidth != width) || (height != -1 && header.biHeight != height)) {
        lastError = "The frame's size differs from the movie's.";
        return false;
    }
    // With -1 given, the first frame fixes the size here and later frames are held to it.
    width = header.biWidth;
    height = header.biHeight;
    const BYTE* bits = static_cast<const BYTE*>(packedDib) + header.biSize + PaletteBytes(header);
    // frameCount is the sample position, and it advances only after a successful write, so refused
    // frames leave no gap.
    if (AVIStreamWrite(compressed, frameCount, 1, const_cast<BYTE*>(bits), static_cast<LONG>(ImageBytes(header)),
                       AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK)
        return Fail("Cannot write to the AVI file.");
    ++frameCount;
    return true;
}
