// Byte sources over a file handle and a WinInet URL handle. Both only move
// forward: Wine's InternetSetFilePointer is a stub, and the reader keeps the
// APP1 segment in memory, so no seeking back is ever needed.
#include "tagloom/exif_source.h"

#include "tagloom/source_path.h"
#include "utf8names/utf8_names.h"

#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstring>

namespace tagloom_com {

namespace {

// Reads the file in blocks: the segments before the EXIF data and the EXIF
// data itself usually lie in the first block, so one read serves them all
// (each read of a file is a system call, and under Wine more than one).
class FileSource : public tagloom::ByteSource {
public:
    explicit FileSource(HANDLE file) : file_(file) {}
    size_t read(void* buffer, size_t sizeBytes) override
    {
        if (pos_ == end_ && !fill())
            return 0;
        const size_t n = std::min(sizeBytes, end_ - pos_);
        std::memcpy(buffer, block_ + pos_, n);
        pos_ += n;
        return n;
    }
    bool skip(uint32_t distanceBytes) override
    {
        if (distanceBytes <= end_ - pos_) {
            pos_ += distanceBytes;
            return true;
        }
        LARGE_INTEGER distance;
        distance.QuadPart = distanceBytes - static_cast<LONGLONG>(end_ - pos_);
        pos_ = end_ = 0;
        return SetFilePointerEx(file_, distance, nullptr, FILE_CURRENT) != 0;
    }

private:
    bool fill()
    {
        DWORD got = 0;
        if (!ReadFile(file_, block_, sizeof block_, &got, nullptr) || got == 0)
            return false;
        pos_ = 0;
        end_ = got;
        return true;
    }

    HANDLE file_; // borrowed
    uint8_t block_[16384];
    size_t pos_ = 0, end_ = 0;
};

class InternetSource : public tagloom::ByteSource {
public:
    InternetSource(HINTERNET url, const InternetCalls& calls) : url_(url), calls_(calls) {}
    // InternetReadFile may return fewer bytes than asked; ReadFully loops.
    size_t read(void* buffer, size_t sizeBytes) override
    {
        DWORD got = 0;
        if (!calls_.read(url_, buffer, static_cast<DWORD>(sizeBytes), &got))
            return 0;
        return got;
    }

private:
    HINTERNET url_;              // borrowed
    const InternetCalls& calls_; // borrowed
};

// Owns one WinInet handle. A handle made on another must be declared after
// it, so that it is closed first: closing a parent invalidates its children.
class InternetHandle {
public:
    explicit InternetHandle(const InternetCalls& calls) : calls_(calls) {}
    ~InternetHandle() { reset(nullptr); }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;

    void reset(HINTERNET handle)
    {
        if (handle_)
            calls_.close(handle_);
        handle_ = handle;
    }
    HINTERNET get() const { return handle_; }

private:
    const InternetCalls& calls_; // borrowed
    HINTERNET handle_ = nullptr; // owned
};

} // namespace

int ReadInternetExif(const std::string& url, const tagloom::StringTable& strings, tagloom::ExifData& data,
                     const InternetCalls& calls)
{
    data = tagloom::ExifData();
    std::string agent;
    if (!strings.find(100, agent))
        agent = "Tagloom";
    // First from the cache, then from the server.
    InternetHandle session(calls);
    InternetHandle resource(calls); // made on the session: closed before it
    session.reset(calls.open(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr,
                             INTERNET_FLAG_FROM_CACHE));
    if (!session.get())
        return tagloom::kStatusNoInternet;
    resource.reset(calls.openUrl(session.get(), url.c_str(), nullptr, 0, 0, 0));
    if (!resource.get()) {
        // The cache session holds no child now; a fresh one replaces it.
        session.reset(calls.open(agent.c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
        if (!session.get())
            return tagloom::kStatusNoInternet;
        resource.reset(calls.openUrl(session.get(), url.c_str(), nullptr, 0, INTERNET_FLAG_RELOAD, 0));
        if (!resource.get())
            return tagloom::kStatusCannotOpen;
    }
    InternetSource source(resource.get(), calls);
    return tagloom::ReadExif(source, strings, data);
}

int OpenAndReadExif(const std::string& path, const tagloom::StringTable& strings, tagloom::ExifData& data)
{
    data = tagloom::ExifData();
    const tagloom::SourcePath where = tagloom::ClassifySourcePath(path);
    switch (where.kind) {
    case tagloom::SourceKind::TooShort:
        return tagloom::kStatusCannotOpen;
    case tagloom::SourceKind::Internet:
        return ReadInternetExif(where.path, strings, data);
    case tagloom::SourceKind::LocalFile:
        break;
    }
    HANDLE file = CreateFileW(Utf8ToWide(where.path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return tagloom::kStatusCannotOpen;
    FileSource source(file);
    const int status = tagloom::ReadExif(source, strings, data);
    CloseHandle(file);
    return status;
}

} // namespace tagloom_com
