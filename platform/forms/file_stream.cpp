// TFileStream over the C runtime's buffered files, with 64-bit positions and,
// on Windows, the share modes of the open mode.
#include "forms/streams.h"

#include "forms/exceptions.h"
#include "utf8names/utf8_names.h"

#include <cerrno>
#include <cstring>
#include <limits>

#ifdef _WIN32
#include <io.h>
#include <share.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
std::FILE* OpenFile(const std::string& name, const char* mode, uint16_t share)
{
    int shflag = _SH_DENYNO;
    // Only the share bits count here; a value matching none of the three cases lets others read
    // and write.
    switch (share & 0x00F0) {
    case fmShareExclusive: shflag = _SH_DENYRW; break;
    case fmShareDenyWrite: shflag = _SH_DENYWR; break;
    case fmShareDenyRead: shflag = _SH_DENYRD; break;
    default: shflag = _SH_DENYNO; break;
    }
    const std::wstring wmode(mode, mode + std::strlen(mode));
    return _wfsopen(Utf8ToWide(name).c_str(), wmode.c_str(), shflag);
}

int SeekFile(std::FILE* f, int64_t offset, int whence) { return _fseeki64(f, offset, whence); }
int64_t TellFile(std::FILE* f) { return _ftelli64(f); }
bool TruncateFile(std::FILE* f, int64_t size) { return _chsize_s(_fileno(f), size) == 0; }
#else
// The share mode is ignored here, so a deny mode does not keep other processes out.
std::FILE* OpenFile(const std::string& name, const char* mode, uint16_t)
{
    return std::fopen(name.c_str(), mode);
}

int SeekFile(std::FILE* f, int64_t offset, int whence) { return fseeko(f, static_cast<off_t>(offset), whence); }
int64_t TellFile(std::FILE* f) { return static_cast<int64_t>(ftello(f)); }
bool TruncateFile(std::FILE* f, int64_t size) { return ftruncate(fileno(f), static_cast<off_t>(size)) == 0; }
#endif

} // namespace

// Either opens the file or throws, so the other methods use FFile without testing it.
TFileStream::TFileStream(const std::string& FileName, uint16_t Mode) : FFileName(FileName)
{
    // Matches fmCreate alone or with share bits added below its high byte. Mode "w+b" empties a
    // file that already exists and allows reading back.
    if (Mode == fmCreate || (Mode & 0xFF00) == fmCreate) {
        FFile = OpenFile(FileName, "w+b", static_cast<uint16_t>(Mode & 0x00F0));
        if (!FFile)
            throw EFCreateError("Cannot create file \"" + FileName + "\". " + std::strerror(errno));
        return;
    }
    const char* mode = "rb";
    switch (Mode & 0x0003) {
    // Write-only access also opens as "r+b": it needs an existing file and keeps its content,
    // where "wb" would empty it.
    case fmOpenWrite:
    case fmOpenReadWrite: mode = "r+b"; break;
    default: mode = "rb"; break;
    }
    FFile = OpenFile(FileName, mode, static_cast<uint16_t>(Mode & 0x00F0));
    if (!FFile)
        throw EFOpenError("Cannot open file \"" + FileName + "\". " + std::strerror(errno));
}

TFileStream::~TFileStream()
{
    if (FFile)
        std::fclose(FFile);
}

int64_t TFileStream::Read(void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    // The C runtime requires a reposition or flush between writing and reading the same stream.
    // Seeking by 0 from the current place meets that without moving; Write does the same in the
    // other direction.
    if (FLastWasWrite)
        SeekFile(FFile, 0, SEEK_CUR);
    FLastWasWrite = false;
    FLastWasRead = true;
    // Matters where size_t has 32 bits: the request is cut down and the caller gets a short count.
    if (static_cast<uint64_t>(Count) > std::numeric_limits<size_t>::max())
        Count = static_cast<int64_t>(std::numeric_limits<size_t>::max());
    // A count below the request means end of file or a read error; neither throws here.
    return static_cast<int64_t>(std::fread(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Write(const void* Buffer, int64_t Count)
{
    if (Count <= 0)
        return 0;
    if (FLastWasRead)
        SeekFile(FFile, 0, SEEK_CUR);
    FLastWasRead = false;
    FLastWasWrite = true;
    if (static_cast<uint64_t>(Count) > std::numeric_limits<size_t>::max())
        return 0;
    return static_cast<int64_t>(std::fwrite(Buffer, 1, static_cast<size_t>(Count), FFile));
}

int64_t TFileStream::Seek(int64_t Offset, TSeekOrigin Origin)
{
    const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
    // A plain position query skips the seek, which could discard the read buffer. The flags stay
    // as they are, so a Write after it still repositions first.
    if (Origin == soCurrent && Offset == 0 && !FLastWasWrite)
        return TellFile(FFile);
    if (SeekFile(FFile, Offset, whence) != 0)
        throw EStreamError("Invalid stream position");
    // A successful seek already allows either direction next, so the following Read or Write needs
    // no extra one.
    FLastWasRead = FLastWasWrite = false;
    return TellFile(FFile);
}

void TFileStream::SetSize(int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError("Invalid stream size");
    // Truncation works on the descriptor beneath the buffer. Pending writes must reach the file
    // first, or they could land after the cut and lengthen it again.
    std::fflush(FFile);
    const int64_t pos = TellFile(FFile);
    if (!TruncateFile(FFile, NewSize))
        throw EWriteError();
    // Keeps the position unless it lies beyond the new end: at 80, a new size of 50 moves it to
    // 50, while 200 leaves it at 80.
    SeekFile(FFile, pos > NewSize ? NewSize : pos, SEEK_SET);
    FLastWasRead = FLastWasWrite = false;
}

void TFileStream::FlushBuffers()
{
    // The error flag of a stream persists, so this also reports an earlier write that failed even
    // when the flush itself succeeds.
    if (std::fflush(FFile) != 0 || std::ferror(FFile))
        throw EWriteError();
}
