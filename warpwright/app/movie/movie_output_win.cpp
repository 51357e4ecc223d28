// Writes and finishes movies.
#include "movie_output_win.h"

#include <shellapi.h>

#include <cstdio>

#include "filereplace/file_replace.h"
#include "movie_frame_image.h"
#include "movie_frames.h"
#include "pellow_export.h"
#include "raster_image.h"
#include "rookwell.h"
#include "rookwell_arguments.h"

namespace {

// A movie file while it is written, beside its name.
const char kTempSuffix[] = ".saving";

bool FileIsThere(const std::string& path)
{
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder of its own under the system's temporary folder, so that no frame
// file ever meets a file of the user's.
bool MakePrivateFolder(std::string& folder)
{
    char base[MAX_PATH + 1];
    const DWORD n = GetTempPathA(sizeof base, base);
    if (n == 0 || n > MAX_PATH)
        return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "Warpwright-movie-%lu-%lu-%u", GetCurrentProcessId(), GetTickCount(),
                      attempt);
        const std::string candidate = std::string(base) + name;
        if (CreateDirectoryA(candidate.c_str(), nullptr)) {
            folder = candidate;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

} // namespace

bool OpenWithShell(const std::string& path)
{
    const HINSTANCE result = ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

CMovieOutput::CMovieOutput(MovieRequest request, MovieServices services)
    : m_request(std::move(request)), m_services(std::move(services))
{
    if (!m_services.openResult)
        m_services.openResult = OpenWithShell;
}

CMovieOutput::~CMovieOutput()
{
    Stop();
}

bool CMovieOutput::Fail(const std::string& text)
{
    m_lastError = text;
    return false;
}

MovieStart CMovieOutput::Begin(HWND owner)
{
    m_lastError.clear();
    if (m_request.frames < kMinMovieFrames || m_request.frames > kMaxMovieFrames || m_request.fps < kMinMovieFps ||
        m_request.fps > kMaxMovieFps || m_request.width <= 0 || m_request.height <= 0 || m_request.name.empty()) {
        Fail("The movie's options are out of range.");
        return MovieStart::Failed;
    }
    switch (m_request.format) {
    case MOVIE_AVI: {
        // Written beside its name and put in place when complete, so a file
        // of that name survives an abandoned movie.
        const SaveTarget<char> target = ResolveSaveTarget(m_request.name.c_str());
        m_aviTarget = target.path;
        m_aviTemp = target.inPlace ? target.path : target.path + kTempSuffix;
        m_avi.reset(new CAviMovieWriter(m_aviTemp, m_request.width, m_request.height,
                                        m_services.chooseCompressor));
        const BITMAPINFOHEADER header = MovieDibHeader(m_request.width, m_request.height);
        const AviBeginResult result = m_avi->Begin(owner, &header, m_request.fps);
        if (result != AviBeginResult::Ok) {
            Fail(m_avi->LastError());
            m_avi.reset();
            if (m_aviTemp != m_aviTarget)
                DeleteFileA(m_aviTemp.c_str());
            return result == AviBeginResult::Cancelled ? MovieStart::Cancelled : MovieStart::Failed;
        }
        break;
    }
    case MOVIE_GIF:
    case MOVIE_SWF:
        if (!MakePrivateFolder(m_tempFolder)) {
            Fail("Cannot create a temporary folder for the frames.");
            return MovieStart::Failed;
        }
        break;
    case MOVIE_BMP_SEQUENCE:
    case MOVIE_JPEG_SEQUENCE:
    case MOVIE_GIF_SEQUENCE:
        if (!CreateDirectoryA(m_request.name.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
            Fail("Cannot create the folder " + m_request.name + ".");
            return MovieStart::Failed;
        }
        break;
    default:
        Fail("Unknown movie format.");
        return MovieStart::Failed;
    }
    m_started = true;
    return MovieStart::Ok;
}

bool CMovieOutput::SaveFrame(CRasterImage& image, const std::string& path, DWORD format)
{
    if (!image.Save(path.c_str(), format)) {
        const std::string reason = image.GetLastError();
        return Fail("Cannot write the frame " + path + (reason.empty() ? "." : ": " + reason));
    }
    return true;
}

bool CMovieOutput::WriteFrame(int number, CRasterImage& frame)
{
    if (!m_started)
        return Fail("The movie was not started.");
    if (number < 1 || number > m_request.frames)
        return Fail("Frame number out of range.");
    if (!frame.IsValid() || static_cast<long>(frame.GetWidth()) != m_request.width ||
        static_cast<long>(frame.GetHeight()) != m_request.height)
        return Fail("The frame's size differs from the movie's.");
    const std::string extension = MovieFrameExtension(m_request.format);
    switch (m_request.format) {
    case MOVIE_AVI: {
        const std::vector<uint8_t> dib = BuildPackedDib(frame);
        if (!m_avi || !m_avi->AddFrame(dib.data()))
            return Fail(m_avi ? m_avi->LastError() : "The AVI file is closed.");
        return true;
    }
    case MOVIE_GIF:
    case MOVIE_GIF_SEQUENCE: {
        CRasterImage indexed;
        if (!MakeGifFrame(frame, indexed))
            return Fail("Cannot reduce the frame to 256 colours.");
        if (m_request.format == MOVIE_GIF_SEQUENCE)
            return SaveFrame(indexed, SequenceFramePath(m_request.name, number, extension.c_str()), RASTER_FORMAT_GIF);
        const std::string path = m_tempFolder + "\\" + TemporaryFrameName(number, extension.c_str());
        if (!SaveFrame(indexed, path, RASTER_FORMAT_GIF))
            return false;
        m_tempFrames.push_back(path);
        return true;
    }
    case MOVIE_SWF: {
        const std::string path = m_tempFolder + "\\" + TemporaryFrameName(number, extension.c_str());
        if (!SaveFrame(frame, path, RASTER_FORMAT_JPEG))
            return false;
        m_tempFrames.push_back(path);
        return true;
    }
    case MOVIE_BMP_SEQUENCE:
        return SaveFrame(frame, SequenceFramePath(m_request.name, number, extension.c_str()), RASTER_FORMAT_BMP);
    case MOVIE_JPEG_SEQUENCE:
        return SaveFrame(frame, SequenceFramePath(m_request.name, number, extension.c_str()), RASTER_FORMAT_JPEG);
    }
    return Fail("Unknown movie format.");
}

bool CMovieOutput::FinishGif()
{
    std::vector<std::string> args = RookwellArguments(m_request.name, m_request.fps, m_tempFrames);
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    const int result = RookwellMain(static_cast<int>(argv.size()), argv.data());
    if (result != ROOKWELL_OK || !FileIsThere(m_request.name))
        return Fail("Cannot make the GIF movie " + m_request.name + " (rookwell failed with " + std::to_string(result) +
                    ").");
    return true;
}

bool CMovieOutput::FinishSwf()
{
    std::vector<char*> names;
    for (std::string& frame : m_tempFrames)
        names.push_back(&frame[0]);
    // pellow writes where it is told and always answers 1, so it writes
    // beside the movie's name and what it left decides; a file of that name
    // is replaced only by a finished movie.
    const SaveTarget<char> target = ResolveSaveTarget(m_request.name.c_str());
    const std::string written = target.inPlace ? target.path : target.path + kTempSuffix;
    DeleteFileA(written.c_str());
    const int result = Pellow(written.c_str(), static_cast<int>(names.size()), m_request.fps,
                              static_cast<int>(m_request.width), static_cast<int>(m_request.height), names.data());
    bool ok = result == 1 && FileIsThere(written);
    if (ok && !target.inPlace)
        ok = ReplaceWithFinished(written.c_str(), target.path.c_str());
    if (!ok) {
        if (!target.inPlace)
            DeleteFileA(written.c_str());
        return Fail("Cannot make the SWF movie " + m_request.name + ".");
    }
    return true;
}

MovieFinish CMovieOutput::Finish()
{
    if (!m_started) {
        Fail("The movie was not started.");
        return MovieFinish::Failed;
    }
    bool complete = true;
    switch (m_request.format) {
    case MOVIE_AVI:
        // The file's headers and index are written when it is released: the
        // movie is complete only then, and only then may anything open it.
        complete = m_avi && m_avi->FrameCount() == m_request.frames;
        if (!complete)
            Fail("The AVI movie lacks frames.");
        m_avi.reset();
        if (complete && m_aviTemp != m_aviTarget && !ReplaceWithFinished(m_aviTemp.c_str(), m_aviTarget.c_str()))
            complete = Fail("Cannot put the AVI movie in place as " + m_aviTarget + ".");
        if (!complete && m_aviTemp != m_aviTarget)
            DeleteFileA(m_aviTemp.c_str());
        break;
    case MOVIE_GIF:
    case MOVIE_SWF:
        if (static_cast<int>(m_tempFrames.size()) != m_request.frames)
            complete = Fail("The movie lacks frames.");
        else
            complete = m_request.format == MOVIE_GIF ? FinishGif() : FinishSwf();
        break;
    default:
        break;
    }
    RemoveTemporaries();
    m_started = false;
    if (!complete)
        return MovieFinish::Failed;
    if (!m_services.openResult(m_request.name)) {
        Fail("The movie " + m_request.name + " was written, but the shell cannot open it.");
        return MovieFinish::NotOpened;
    }
    return MovieFinish::Opened;
}

void CMovieOutput::Stop()
{
    if (m_avi) {
        // The frames written so far stay in the file.
        const bool any = m_avi->FrameCount() > 0;
        m_avi.reset();
        if (m_aviTemp != m_aviTarget) {
            if (!any || !ReplaceWithFinished(m_aviTemp.c_str(), m_aviTarget.c_str()))
                DeleteFileA(m_aviTemp.c_str());
        }
    }
    RemoveTemporaries();
    m_started = false;
}

void CMovieOutput::RemoveTemporaries()
{
    for (const std::string& frame : m_tempFrames)
        DeleteFileA(frame.c_str());
    m_tempFrames.clear();
    if (!m_tempFolder.empty()) {
        RemoveDirectoryA(m_tempFolder.c_str());
        m_tempFolder.clear();
    }
}
