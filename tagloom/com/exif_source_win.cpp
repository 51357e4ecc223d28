// Byte sources over a file handle and a WinInet URL handle. Both only move
// forward: Wine's InternetSetFilePointer is a stub, and the reader keeps the
// APP1 segment in memory, so no seeking back is ever needed.
#include "exif_source_win.h"

#include "source_path.h"

#include <windows.h>
#include <wininet.h>

namespace tagloom_com {

namespace {

// Feeds the EXIF reader from a local file or a URL through one forward-only byte source interface.
// OpenAndReadExif classifies the path, opens a handle of the matching kind, wraps it in a source
// and passes that to ReadExif, whose status it returns. The sources only borrow their handles, so
// a handle must stay open until ReadExif returns. Failures to open become status codes before the
// reader runs.
class FileSource : public tagloom::ByteSource {
public:
    explicit FileSource(HANDLE file) : file_(file) {}
    size_t read(void* buffer, size_t sizeBytes) override
    {
        DWORD got = 0;
        // A failed read and the end of the file both come back as 0 bytes.
        if (!ReadFile(file_, buffer, static_cast<DWORD>(sizeBytes), &got, nullptr))
            return 0;
        return got;
    }
    bool skip(uint32_t distanceBytes) override
    {
        LARGE_INTEGER distance;
        // The 64-bit distance keeps skips of 2 GB and more positive, where a signed 32-bit value
        // would turn negative.
        distance.QuadPart = distanceBytes;
        // Windows allows a position past the end of the file, so such a skip succeeds and the next
        // read returns 0.
        return SetFilePointerEx(file_, distance, nullptr, FILE_CURRENT) != 0;
    }

private:
    HANDLE file_; // borrowed
};

class InternetSource : public tagloom::ByteSource {
public:
    explicit InternetSource(HINTERNET url) : url_(url) {}
    // InternetReadFile may return fewer bytes than asked; ReadFully loops.
    size_t read(void* buffer, size_t sizeBytes) override
    {
        DWORD got = 0;
        if (!InternetReadFile(url_, buffer, static_cast<DWORD>(sizeBytes), &got))
            return 0;
        return got;
    }

private:
    HINTERNET url_; // borrowed
};

struct InternetHandle {
    HINTERNET handle = nullptr; // owned
    InternetHandle() = default;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle()
    {
        if (handle)
            InternetCloseHandle(handle);
    }
    // A copy would close the same handle a second time.
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

int ReadInternet(const std::string& url, const tagloom::StringTable& strings, tagloom::ExifData& data)
{
    std::string agent;
    if (!strings.find(100, agent))
        agent = "Tagloom";
    // First from the cache, then from the server; every handle is closed on
    // every path.
    InternetHandle cached(InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                                        INTERNET_FLAG_FROM_CACHE));
    if (!cached.handle)
        return tagloom::kStatusNoInternet;
    // This session answers from the cache only, so a null handle here leads to the second attempt
    // on the network.
    InternetHandle resource(InternetOpenUrlA(cached.handle, url.c_str(), nullptr, 0, 0, 0));
    InternetHandle direct;
    if (!resource.handle) {
        direct.handle = InternetOpenA(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
        if (!direct.handle)
            return tagloom::kStatusNoInternet;
        // INTERNET_FLAG_RELOAD fetches from the server rather than the cache. Failing here means
        // the URL did not open; a session that cannot be made is reported as kStatusNoInternet
        // instead.
        resource.handle = InternetOpenUrlA(direct.handle, url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0);
        if (!resource.handle)
            return tagloom::kStatusCannotOpen;
    }
    InternetSource source(resource.handle);
    return tagloom::ReadExif(source, strings, data);
}

} // namespace

int OpenAndReadExif(const std::string& ansiPath, const tagloom::StringTable& strings, tagloom::ExifData& data)
{
    // Cleared before anything can fail, so an early return leaves no texts of an earlier file.
    data = tagloom::ExifData();
    const tagloom::SourcePath where = tagloom::ClassifySourcePath(ansiPath);
    switch (where.kind) {
    case tagloom::SourceKind::TooShort:
        return tagloom::kStatusCannotOpen;
    case tagloom::SourceKind::Internet:
        return ReadInternet(where.path, strings, data);
    case tagloom::SourceKind::LocalFile:
        break;
    }
    // Sharing is for reading only, so the open fails while another program has the file open for
    // writing.
    HANDLE file = CreateFileA(where.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    // CreateFileA reports failure with INVALID_HANDLE_VALUE, which is not null.
    if (file == INVALID_HANDLE_VALUE)
        return tagloom::kStatusCannotOpen;
    FileSource source(file);
    const int status = tagloom::ReadExif(source, strings, data);
    CloseHandle(file);
    return status;
}

} // namespace tagloom_com
