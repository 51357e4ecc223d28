// The JPEG class's bindings to libjpeg.
#include "jpeg_glue.h"

#include "formats/jpeg.h"
#include "jpeg_texts.h"

#include "forms/streams.h"

#include <cstdio>

namespace jpeg_glue {

namespace {

// Connects libjpeg's C callbacks to C++ streams, reports and exceptions. A library failure jumps
// straight to Guard's jump point; a C++ exception is first caught inside the callback and parked
// in Pending, and Raise rethrows it once the library's frames are gone. The Use functions only
// store pointers, so the structs and streams given to them must live as long as the library uses
// them.
void ErrorExit(j_common_ptr Info)
{
    auto* err = reinterpret_cast<ErrorManager*>(Info->err);
    std::longjmp(err->Jump, 1);
}

// The library's default version of this hook is what counts warnings, so with this one
// num_warnings stays 0.
void EmitMessage(j_common_ptr, int) {}
void OutputMessage(j_common_ptr) {}

void ResetErrorManager(j_common_ptr Info)
{
    Info->err->msg_code = 0;
    Info->err->num_warnings = 0;
}

// ---- source

void InitSource(j_decompress_ptr) {}

const JOCTET kFakeEndOfImage[2] = {0xFF, JPEG_EOI};

// Called when the real bytes have run out. Returning TRUE with two made-up bytes lets decoding go
// on to an end instead of suspending, and each further call offers the same two again.
boolean FillInputBuffer(j_decompress_ptr Info)
{
    WARNMS(Info, JWRN_JPEG_EOF);
    Info->src->next_input_byte = kFakeEndOfImage;
    Info->src->bytes_in_buffer = sizeof kFakeEndOfImage;
    return TRUE;
}

void SkipInputData(j_decompress_ptr Info, long Count)
{
    // A negative Count would become a huge number in the unsigned comparison below.
    if (Count <= 0)
        return;
    jpeg_source_mgr* src = Info->src;
    // A skip past the end eats made-up markers: with 5 bytes left and Count 8, 3 remain, then 1,
    // and one byte of the last marker is left over.
    while (static_cast<size_t>(Count) > src->bytes_in_buffer) {
        Count -= static_cast<long>(src->bytes_in_buffer);
        FillInputBuffer(Info);
    }
    src->next_input_byte += Count;
    src->bytes_in_buffer -= static_cast<size_t>(Count);
}

void TermSource(j_decompress_ptr) {}

// ---- destination

void InitDestination(j_compress_ptr Info)
{
    auto* dest = reinterpret_cast<StreamDestination*>(Info->dest);
    dest->Pub.next_output_byte = dest->Buffer;
    dest->Pub.free_in_buffer = StreamDestination::BufferBytes;
}

// Writes Count buffered bytes; a stream error goes back through the Guard.
void Flush(j_compress_ptr Info, size_t Count)
{
    auto* dest = reinterpret_cast<StreamDestination*>(Info->dest);
    bool failed = false;
    try {
        dest->Stream->WriteBuffer(dest->Buffer, static_cast<int64_t>(Count));
    } catch (...) {
        reinterpret_cast<ErrorManager*>(Info->err)->Pending = std::current_exception();
        failed = true;
    }
    // The jump waits until the handler has closed, since jumping out of a catch block would skip
    // the release of the caught exception.
    if (failed)
        JumpBack(reinterpret_cast<j_common_ptr>(Info));
}

boolean EmptyOutputBuffer(j_compress_ptr Info)
{
    // The library calls this with the buffer full and does not promise up-to-date counters, so the
    // whole buffer is written.
    Flush(Info, StreamDestination::BufferBytes);
    InitDestination(Info);
    return TRUE;
}

void TermDestination(j_compress_ptr Info)
{
    auto* dest = reinterpret_cast<StreamDestination*>(Info->dest);
    // Only the used part goes out: with 65000 bytes free, 536 are written.
    Flush(Info, StreamDestination::BufferBytes - dest->Pub.free_in_buffer);
}

// ---- progress

void ProgressHook(j_common_ptr Info)
{
    auto* monitor = reinterpret_cast<ProgressMonitor*>(Info->progress);
    bool failed = false;
    try {
        if (monitor->Report)
            monitor->Report(monitor->Pub);
    } catch (...) {
        reinterpret_cast<ErrorManager*>(Info->err)->Pending = std::current_exception();
        failed = true;
    }
    if (failed)
        JumpBack(Info);
}

} // namespace

void InitErrorManager(ErrorManager& Err)
{
    // This fills the whole table, so the overrides must follow it.
    jpeg_std_error(&Err.Pub);
    Err.Pub.error_exit = ErrorExit;
    Err.Pub.emit_message = EmitMessage;
    Err.Pub.output_message = OutputMessage;
    Err.Pub.reset_error_mgr = ResetErrorManager;
    Err.Pending = nullptr;
}

void Raise(ErrorManager& Err)
{
    // A parked exception wins over the message code, and is cleared first so that a later library
    // failure is not reported as this one.
    if (Err.Pending) {
        std::exception_ptr pending = Err.Pending;
        Err.Pending = nullptr;
        std::rethrow_exception(pending);
    }
    RaiseCode(Err.Pub.msg_code);
}

void RaiseCode(int Code)
{
    char text[64];
    std::snprintf(text, sizeof text, sJPEGError.Text, Code);
    throw EJPEG(text, Code);
}

void JumpBack(j_common_ptr Info)
{
    std::longjmp(reinterpret_cast<ErrorManager*>(Info->err)->Jump, 1);
}

void UseMemorySource(j_decompress_ptr Info, MemorySource& Src, const void* Data, size_t Size)
{
    Src.Data = static_cast<const JOCTET*>(Data);
    Src.Size = Size;
    Src.Pub.init_source = InitSource;
    Src.Pub.fill_input_buffer = FillInputBuffer;
    Src.Pub.skip_input_data = SkipInputData;
    Src.Pub.resync_to_restart = jpeg_resync_to_restart;
    Src.Pub.term_source = TermSource;
    Src.Pub.next_input_byte = Src.Data;
    // Null data counts as empty whatever Size says, so the first read goes to FillInputBuffer.
    Src.Pub.bytes_in_buffer = Src.Data ? Size : 0;
    Info->src = &Src.Pub;
}

void UseStreamDestination(j_compress_ptr Info, StreamDestination& Dest, TStream& Stream)
{
    Dest.Stream = &Stream;
    Dest.Pub.init_destination = InitDestination;
    Dest.Pub.empty_output_buffer = EmptyOutputBuffer;
    Dest.Pub.term_destination = TermDestination;
    Info->dest = &Dest.Pub;
}

void UseProgressMonitor(j_common_ptr Info, ProgressMonitor& Monitor)
{
    Monitor.Pub.progress_monitor = ProgressHook;
    Info->progress = &Monitor.Pub;
}

} // namespace jpeg_glue
