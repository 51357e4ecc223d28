// The AVI movie writer.
#include "avi_movie_writer_win.h"

#include <cstring>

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
    if (header.biClrUsed)
        return header.biClrUsed * 4;
    return header.biBitCount <= 8 ? (1u << header.biBitCount) * 4 : 0;
}

DWORD ImageBytes(const BITMAPINFOHEADER& header)
{
    const DWORD stride = (static_cast<DWORD>(header.biWidth) * header.biBitCount + 31) / 32 * 4;
    return header.biSizeImage ? header.biSizeImage : stride * static_cast<DWORD>(std::abs(header.biHeight));
}

} // namespace

DWORD VideoForWindowsVersionNumber()
{
    HMODULE module = LoadLibraryA("msvfw32.dll");
    if (!module)
        return 0;
    using VersionFn = DWORD(VFWAPI*)(void);
    const VersionFn version = ProcAs<VersionFn>(GetProcAddress(module, MAKEINTRESOURCEA(2)));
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

CAviMovieWriter::CAviMovieWriter(const std::string& path, long width, long height, AviCompressorChoice choice)
    : m_path(path), m_width(width), m_height(height), m_choice(std::move(choice))
{
    std::memset(&m_streamInfo, 0, sizeof m_streamInfo);
    std::memset(&m_options, 0, sizeof m_options);
    if (VideoForWindowsVersionNumber() >= kMinVersion) {
        AVIFileInit();
        m_initialised = true;
    } else {
        m_usable = false;
        m_lastError = "Video for Windows is missing or too old.";
    }
}

CAviMovieWriter::~CAviMovieWriter()
{
    Close();
    if (m_initialised)
        AVIFileExit();
}

bool CAviMovieWriter::Fail(const char* text)
{
    m_usable = false;
    m_lastError = text;
    return false;
}

void CAviMovieWriter::ReleaseStreams()
{
    if (m_optionsPointer) {
        AVICOMPRESSOPTIONS* list[1] = {m_optionsPointer};
        AVISaveOptionsFree(1, list);
        m_optionsPointer = nullptr;
    }
    if (m_compressed) {
        AVIStreamRelease(m_compressed);
        m_compressed = nullptr;
    }
    if (m_stream) {
        AVIStreamRelease(m_stream);
        m_stream = nullptr;
    }
}

void CAviMovieWriter::Close()
{
    ReleaseStreams();
    if (m_file) {
        AVIFileRelease(m_file);
        m_file = nullptr;
    }
}

AviBeginResult CAviMovieWriter::Begin(HWND owner, const BITMAPINFOHEADER* header, int fps)
{
    Close();
    m_frameCount = 0;
    if (!m_initialised) {
        Fail("Video for Windows is missing or too old.");
        return AviBeginResult::Failed;
    }
    m_usable = true;
    m_lastError.clear();
    if (!header || fps < 1) {
        Fail("The movie's frame format is missing.");
        return AviBeginResult::Failed;
    }
    if (AVIFileOpenA(&m_file, m_path.c_str(), OF_WRITE | OF_CREATE, nullptr) != AVIERR_OK) {
        m_file = nullptr;
        Fail("Cannot create the AVI file.");
        return AviBeginResult::Failed;
    }
    std::memset(&m_streamInfo, 0, sizeof m_streamInfo);
    m_streamInfo.fccType = streamtypeVIDEO;
    m_streamInfo.fccHandler = 0;
    m_streamInfo.dwScale = 1;
    m_streamInfo.dwRate = static_cast<DWORD>(fps);
    m_streamInfo.dwSuggestedBufferSize = ImageBytes(*header);
    SetRect(&m_streamInfo.rcFrame, 0, 0, header->biWidth, std::abs(header->biHeight));
    if (AVIFileCreateStreamA(m_file, &m_stream, &m_streamInfo) != AVIERR_OK) {
        m_stream = nullptr;
        Fail("Cannot create the AVI stream.");
        return AviBeginResult::Failed;
    }
    std::memset(&m_options, 0, sizeof m_options);
    if (!m_choice(owner, m_stream, &m_options)) {
        m_usable = false;
        m_lastError = "No compressor was chosen.";
        return AviBeginResult::Cancelled;
    }
    m_optionsPointer = &m_options;
    if (AVIMakeCompressedStream(&m_compressed, m_stream, &m_options, nullptr) != AVIERR_OK) {
        m_compressed = nullptr;
        Fail("The chosen compressor cannot compress this movie.");
        return AviBeginResult::Failed;
    }
    if (AVIStreamSetFormat(m_compressed, 0, const_cast<BITMAPINFOHEADER*>(header),
                           static_cast<LONG>(header->biSize + PaletteBytes(*header))) != AVIERR_OK) {
        Fail("The chosen compressor does not take the movie's frames.");
        return AviBeginResult::Failed;
    }
    return AviBeginResult::Ok;
}

bool CAviMovieWriter::AddFrame(const void* packedDib)
{
    if (!m_usable || !m_compressed || !packedDib)
        return false;
    BITMAPINFOHEADER header;
    std::memcpy(&header, packedDib, sizeof header);
    if ((m_width != -1 && header.biWidth != m_width) || (m_height != -1 && header.biHeight != m_height)) {
        m_lastError = "The frame's size differs from the movie's.";
        return false;
    }
    m_width = header.biWidth;
    m_height = header.biHeight;
    const BYTE* bits = static_cast<const BYTE*>(packedDib) + header.biSize + PaletteBytes(header);
    if (AVIStreamWrite(m_compressed, m_frameCount, 1, const_cast<BYTE*>(bits), static_cast<LONG>(ImageBytes(header)),
                       AVIIF_KEYFRAME, nullptr, nullptr) != AVIERR_OK)
        return Fail("Cannot write to the AVI file.");
    ++m_frameCount;
    return true;
}
