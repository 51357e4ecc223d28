// Private: the JPEG class's bindings to libjpeg (release 6 interface): an
// error manager that jumps back instead of unwinding through the library's C
// frames, a source that never suspends, a destination into a stream, and a
// progress monitor that hands library progress to a C++ callback.
#pragma once

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <cstdio> // jpeglib.h needs FILE and size_t first
#include <exception>
#include <functional>

#include <jpeglib.h>
#include <jerror.h>

class TStream;

namespace jpeg_glue {

struct ErrorManager {
    jpeg_error_mgr Pub; // first: the library sees only this
    std::jmp_buf Jump;
    std::exception_ptr Pending; // a C++ exception raised inside a callback
};

// Error exit: remember the message code and jump back; warnings and traces
// are dropped.
void InitErrorManager(ErrorManager& Err);

// Runs Call, which must hold only library calls and plain data, with the
// error manager's jump point set. Returns false when the library failed or a
// callback raised; the caller then releases the context and calls Raise.
// No C++ object with a destructor lives between here and the library.
template <class F>
bool Guard(ErrorManager& Err, F&& Call)
{
    if (setjmp(Err.Jump))
        return false;
    Call();
    return true;
}

// Rethrows the callback's exception, or raises EJPEG with the message code.
[[noreturn]] void Raise(ErrorManager& Err);
// Raises EJPEG with a message code of the library.
[[noreturn]] void RaiseCode(int Code);

// Called from inside a library callback after it caught Err.Pending: back
// to the Guard.
[[noreturn]] void JumpBack(j_common_ptr Info);

// A source over Size bytes at Data. At the end it supplies an end-of-image
// marker (with the library's premature-end warning), so a short or empty file
// never makes the library wait for more.
struct MemorySource {
    jpeg_source_mgr Pub;
    const JOCTET* Data;
    size_t Size;
};
void UseMemorySource(j_decompress_ptr Info, MemorySource& Src, const void* Data, size_t Size);

// A destination writing into Stream through a buffer.
struct StreamDestination {
    static constexpr size_t BufferBytes = 65536;
    jpeg_destination_mgr Pub;
    TStream* Stream;
    JOCTET Buffer[BufferBytes];
};
void UseStreamDestination(j_compress_ptr Info, StreamDestination& Dest, TStream& Stream);

// The library's progress hook, forwarded to Report; an exception raised by
// Report goes back through the Guard.
struct ProgressMonitor {
    jpeg_progress_mgr Pub;
    std::function<void(const jpeg_progress_mgr&)> Report;
};
void UseProgressMonitor(j_common_ptr Info, ProgressMonitor& Monitor);

} // namespace jpeg_glue
