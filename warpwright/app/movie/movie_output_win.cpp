// Writes and finishes movies. Names are UTF-8 and go to Windows in their
// UTF-16 form, so a movie may be named in any script.
#include "movie/movie_output_win.h"

#include <shellapi.h>

#include <cstdio>

#include "current_folder_win.h"
#include "filereplace/file_replace.h"
#include "movie_frame_image.h"
#include "movie/movie_frames.h"
#include "pellow/pellow_export.h"
#include "imagelib/raster_image.h"
#include "rookwell/rookwell.h"
#include "rookwell_arguments.h"
#include "utf8names/utf8_names.h"

namespace {

// A movie file while it is written, beside its name.
const char kTempSuffix[] = ".saving";
// What rookwell and pellow write in the private folder: names they take
// whatever the code page, as they open their files through the C runtime's
// narrow calls.
const char kGifWritten[] = "movie.gif";
const char kSwfWritten[] = "movie.swf";

DWORD AttributesOf(const std::string& path)
{
    return GetFileAttributesW(Utf8ToWide(path).c_str());
}

bool FileIsThere(const std::string& path)
{
    const DWORD attributes = AttributesOf(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void DeleteNamed(const std::string& path)
{
    DeleteFileW(Utf8ToWide(path).c_str());
}

// A folder of its own under the system's temporary folder, so that no frame
// file ever meets a file of the user's.
bool MakePrivateFolder(std::string& folder)
{
    wchar_t base[MAX_PATH + 1];
    const DWORD n = GetTempPathW(MAX_PATH + 1, base);
    if (n == 0 || n > MAX_PATH)
        return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "Warpwright-movie-%lu-%lu-%u", GetCurrentProcessId(), GetTickCount(),
                      attempt);
        const std::string candidate = WideToUtf8(base) + name;
        if (CreateDirectoryW(Utf8ToWide(candidate).c_str(), nullptr)) {
            folder = candidate;
            return true;
        }
        if (GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
    }
    return false;
}

// The file part of a path.
std::string NameOf(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Why rookwell made no movie, in words.
std::string RookwellFailureText(int result)
{
    switch (result) {
    case ROOKWELL_BAD_INPUT:
        return "a frame could not be read back.";
    case ROOKWELL_WRITE_FAILED:
        return "the file could not be written.";
    case ROOKWELL_BAD_ARGUMENTS:
        return "the frames were not handed over in order.";
    default:
        return "the animation could not be made.";
    }
}

} // namespace

bool OpenWithShell(const std::string& path)
{
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", Utf8ToWide(path).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

CMovieOutput::CMovieOutput(MovieRequest movieRequest, MovieServices movieServices)
    : request(std::move(movieRequest)), services(std::move(movieServices))
{
    if (!services.openResult)
        services.openResult = OpenWithShell;
}

CMovieOutput::~CMovieOutput()
{
    Abandon();
}

bool CMovieOutput::Fail(const std::string& text)
{
    lastError = text;
    return false;
}

MovieStart CMovieOutput::Begin(HWND owner)
{
    lastError.clear();
    if (request.frames < kMinMovieFrames || request.frames > kMaxMovieFrames || request.fps < kMinMovieFps ||
        request.fps > kMaxMovieFps || request.width <= 0 || request.height <= 0 || request.name.empty()) {
        Fail("The movie's options are out of range.");
        return MovieStart::Failed;
    }
    switch (request.format) {
    case MOVIE_AVI: {
        // Written beside its name and put in place when complete, so a file
        // of that name survives an abandoned movie.
        const SaveTarget<char> target = ResolveSaveTarget(request.name.c_str());
        aviTarget = target.path;
        aviTemp = target.inPlace ? target.path : AviWritingName(target.path);
        avi.reset(new CAviMovieWriter(aviTemp, request.width, request.height,
                                        services.chooseCompressor));
        const BITMAPINFOHEADER header = MovieDibHeader(request.width, request.height);
        const AviBeginResult result = avi->Begin(owner, &header, request.fps);
        if (result != AviBeginResult::Ok) {
            Fail(avi->LastError());
            avi.reset();
            if (aviTemp != aviTarget)
                DeleteNamed(aviTemp);
            return result == AviBeginResult::Cancelled ? MovieStart::Cancelled : MovieStart::Failed;
        }
        break;
    }
    case MOVIE_GIF:
    case MOVIE_SWF:
        // Checked before any frame is rendered, as the AVI file and the
        // sequence's folder are.
        if (!CheckMovieCanBeWritten())
            return MovieStart::Failed;
        if (!MakePrivateFolder(tempFolder)) {
            Fail("Cannot create a temporary folder for the frames.");
            return MovieStart::Failed;
        }
        break;
    case MOVIE_BMP_SEQUENCE:
    case MOVIE_JPEG_SEQUENCE:
    case MOVIE_GIF_SEQUENCE:
        madeFolder = CreateDirectoryW(Utf8ToWide(request.name).c_str(), nullptr) != 0;
        if (!madeFolder) {
            // An earlier sequence's folder is written again; a file of that
            // name is in the way.
            const DWORD attributes = AttributesOf(request.name);
            if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
                Fail("Cannot create the folder " + request.name +
                     (attributes == INVALID_FILE_ATTRIBUTES ? "." : ": a file of that name is in the way."));
                return MovieStart::Failed;
            }
        }
        break;
    default:
        Fail("Unknown movie format.");
        return MovieStart::Failed;
    }
    started = true;
    return MovieStart::Ok;
}

bool CMovieOutput::CheckMovieCanBeWritten()
{
    const std::string what =
        std::string("Cannot make the ") + (request.format == MOVIE_GIF ? "GIF" : "SWF") + " movie " + request.name;
    const DWORD attributes = AttributesOf(request.name);
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Fail(what + ": a folder of that name is in the way.");
    // A file made beside the movie's name and gone again at once shows that
    // its folder is there and takes new files.
    const SaveTarget<char> target = ResolveSaveTarget(request.name.c_str());
    if (target.inPlace)
        return true;
    const std::string probe = target.path + kTempSuffix;
    HANDLE file = CreateFileW(Utf8ToWide(probe).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return true;
    }
    switch (GetLastError()) {
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return true; // a leftover of an earlier movie, replaced when this one is done
    case ERROR_PATH_NOT_FOUND:
    case ERROR_FILE_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_PATHNAME:
        return Fail(what + ": its folder does not exist.");
    default:
        return Fail(what + ": its folder cannot be written.");
    }
}

bool CMovieOutput::SaveFrame(CRasterImage& image, const std::string& path, DWORD format)
{
    if (!image.Save(Utf8ToWide(path).c_str(), format)) {
        const std::string reason = image.GetLastError();
        return Fail("Cannot write the frame " + path + (reason.empty() ? "." : ": " + reason));
    }
    return true;
}

bool CMovieOutput::WriteFrame(int number, CRasterImage& frame)
{
    if (!started)
        return Fail("The movie was not started.");
    if (number < 1 || number > request.frames)
        return Fail("Frame number out of range.");
    if (!frame.IsValid() || static_cast<long>(frame.GetWidth()) != request.width ||
        static_cast<long>(frame.GetHeight()) != request.height)
        return Fail("The frame's size differs from the movie's.");
    const std::string extension = MovieFrameExtension(request.format);
    switch (request.format) {
    case MOVIE_AVI: {
        const std::vector<uint8_t> dib = BuildPackedDib(frame);
        if (!avi || !avi->AddFrame(dib.data()))
            return Fail(avi ? avi->LastError() : "The AVI file is closed.");
        return true;
    }
    case MOVIE_GIF:
    case MOVIE_GIF_SEQUENCE: {
        CRasterImage indexed;
        if (!MakeGifFrame(frame, indexed))
            return Fail("Cannot reduce the frame to 256 colours.");
        if (request.format == MOVIE_GIF_SEQUENCE) {
            const std::string path = SequenceFramePath(request.name, number, extension.c_str());
            sequenceFrames.push_back(path);
            return SaveFrame(indexed, path, RASTER_FORMAT_GIF);
        }
        const std::string path = tempFolder + "\\" + TemporaryFrameName(number, extension.c_str());
        if (!SaveFrame(indexed, path, RASTER_FORMAT_GIF))
            return false;
        tempFrames.push_back(path);
        return true;
    }
    case MOVIE_SWF: {
        const std::string path = tempFolder + "\\" + TemporaryFrameName(number, extension.c_str());
        if (!SaveFrame(frame, path, RASTER_FORMAT_JPEG))
            return false;
        tempFrames.push_back(path);
        return true;
    }
    case MOVIE_BMP_SEQUENCE:
    case MOVIE_JPEG_SEQUENCE: {
        const std::string path = SequenceFramePath(request.name, number, extension.c_str());
        sequenceFrames.push_back(path);
        return SaveFrame(frame, path, request.format == MOVIE_BMP_SEQUENCE ? RASTER_FORMAT_BMP : RASTER_FORMAT_JPEG);
    }
    }
    return Fail("Unknown movie format.");
}

// The frames' names as rookwell and pellow are handed them: relative to the
// private folder, where they run.
std::vector<std::string> CMovieOutput::FrameNamesInFolder() const
{
    std::vector<std::string> names;
    for (const std::string& frame : tempFrames)
        names.push_back(NameOf(frame));
    return names;
}

bool CMovieOutput::PutInPlace(const std::string& written, const char* kind)
{
    const std::string what = std::string("Cannot put the ") + kind + " movie in place as " + request.name;
    const SaveTarget<char> target = ResolveSaveTarget(request.name.c_str());
    if (target.inPlace) {
        if (!CopyFileW(Utf8ToWide(written).c_str(), Utf8ToWide(target.path).c_str(), FALSE))
            return Fail(what + ".");
        return true;
    }
    // Copied beside its name first, since the private folder may lie on
    // another drive; a file of that name is replaced only by the whole movie.
    const std::string beside = target.path + kTempSuffix;
    if (!CopyFileW(Utf8ToWide(written).c_str(), Utf8ToWide(beside).c_str(), FALSE)) {
        DeleteNamed(beside);
        return Fail(what + ": its folder cannot be written.");
    }
    if (!ReplaceWithFinished(beside.c_str(), target.path.c_str())) {
        DeleteNamed(beside);
        return Fail(what + ".");
    }
    return true;
}

bool CMovieOutput::FinishGif()
{
    const std::string what = "Cannot make the GIF movie " + request.name + ": ";
    std::vector<std::string> args = RookwellArguments(kGifWritten, request.fps, FrameNamesInFolder());
    std::vector<char*> argv;
    for (std::string& arg : args)
        argv.push_back(&arg[0]);
    int result = ROOKWELL_OK;
    {
        CCurrentFolder inFolder(tempFolder);
        if (!inFolder.Entered())
            return Fail(what + "the temporary folder of its frames cannot be entered.");
        result = RookwellMain(static_cast<int>(argv.size()), argv.data());
    }
    const std::string written = tempFolder + "\\" + kGifWritten;
    tempFrames.push_back(written); // removed with the frames
    if (result != ROOKWELL_OK || !FileIsThere(written))
        return Fail(what + RookwellFailureText(result));
    return PutInPlace(written, "GIF");
}

bool CMovieOutput::FinishSwf()
{
    std::vector<std::string> frames = FrameNamesInFolder();
    std::vector<char*> names;
    for (std::string& frame : frames)
        names.push_back(&frame[0]);
    // pellow writes where it is told and always answers 1: what it left
    // decides.
    int result = 0;
    {
        CCurrentFolder inFolder(tempFolder);
        if (!inFolder.Entered())
            return Fail("Cannot make the SWF movie " + request.name + ": the temporary folder of its frames cannot be entered.");
        result = Pellow(kSwfWritten, static_cast<int>(names.size()), request.fps, static_cast<int>(request.width),
                        static_cast<int>(request.height), names.data());
    }
    const std::string written = tempFolder + "\\" + kSwfWritten;
    tempFrames.push_back(written); // removed with the frames
    if (result != 1 || !FileIsThere(written))
        return Fail("Cannot make the SWF movie " + request.name + ": the movie could not be written.");
    return PutInPlace(written, "SWF");
}

MovieFinish CMovieOutput::Finish()
{
    if (!started) {
        Fail("The movie was not started.");
        return MovieFinish::Failed;
    }
    bool complete = true;
    switch (request.format) {
    case MOVIE_AVI:
        // The file's headers and index are written when it is released: the
        // movie is complete only then, and only then may anything open it.
        complete = avi && avi->FrameCount() == request.frames;
        if (!complete)
            Fail("The AVI movie lacks frames.");
        avi.reset();
        if (complete && aviTemp != aviTarget && !ReplaceWithFinished(aviTemp.c_str(), aviTarget.c_str()))
            complete = Fail("Cannot put the AVI movie in place as " + aviTarget + ".");
        if (!complete && aviTemp != aviTarget)
            DeleteNamed(aviTemp);
        break;
    case MOVIE_GIF:
    case MOVIE_SWF:
        if (static_cast<int>(tempFrames.size()) != request.frames)
            complete = Fail("The movie lacks frames.");
        else
            complete = request.format == MOVIE_GIF ? FinishGif() : FinishSwf();
        break;
    default:
        break;
    }
    RemoveTemporaries();
    sequenceFrames.clear();
    started = false;
    if (!complete)
        return MovieFinish::Failed;
    if (!services.openResult(request.name)) {
        Fail("The movie " + request.name + " was written, but the shell cannot open it.");
        return MovieFinish::NotOpened;
    }
    return MovieFinish::Opened;
}

void CMovieOutput::Stop()
{
    if (avi) {
        // The frames written so far stay in the file.
        const bool any = avi->FrameCount() > 0;
        avi.reset();
        if (aviTemp != aviTarget) {
            if (!any || !ReplaceWithFinished(aviTemp.c_str(), aviTarget.c_str()))
                DeleteNamed(aviTemp);
        }
    }
    RemoveTemporaries();
    sequenceFrames.clear();
    started = false;
}

void CMovieOutput::Abandon()
{
    if (avi) {
        avi.reset();
        if (aviTemp != aviTarget)
            DeleteNamed(aviTemp);
    }
    if (started) {
        for (const std::string& frame : sequenceFrames)
            DeleteNamed(frame);
        // Only a folder this movie made, and only when nothing else came into it.
        if (madeFolder)
            RemoveDirectoryW(Utf8ToWide(request.name).c_str());
    }
    sequenceFrames.clear();
    RemoveTemporaries();
    started = false;
}

void CMovieOutput::RemoveTemporaries()
{
    for (const std::string& frame : tempFrames)
        DeleteNamed(frame);
    tempFrames.clear();
    if (!tempFolder.empty()) {
        RemoveDirectoryW(Utf8ToWide(tempFolder).c_str());
        tempFolder.clear();
    }
}
