// Private: the library contexts of the JPEG class, each released with its
// holder however the caller leaves, with library calls made under the error
// manager's jump point.
#pragma once

#include "jpeg_glue.h"

#include "forms/streams.h"

#include <cstring>

namespace jpeg_glue {

// The library may use this much memory for one image (whole-image buffers of
// progressive files); a larger claim fails as a library error.
constexpr long kMaxLibraryMemory = 1L << 30;

// One decompressor over a JPEG's bytes, released however the caller leaves.
struct Decompressor {
    jpeg_decompress_struct Info;
    jpeg_glue::ErrorManager Err;
    jpeg_glue::MemorySource Src;
    bool Created = false;

    Decompressor()
    {
        std::memset(&Info, 0, sizeof Info);
        jpeg_glue::InitErrorManager(Err);
        Info.err = &Err.Pub;
    }
    ~Decompressor()
    {
        if (Created)
            jpeg_destroy_decompress(&Info);
    }
    Decompressor(const Decompressor&) = delete;
    Decompressor& operator=(const Decompressor&) = delete;

    // Creates the context and reads the header from Data's start.
    void Open(TMemoryStream& Data)
    {
        Created = true;
        if (!Guard(Err, [&] { jpeg_create_decompress(&Info); }))
            jpeg_glue::Raise(Err);
        Info.mem->max_memory_to_use = kMaxLibraryMemory;
        jpeg_glue::UseMemorySource(&Info, Src, Data.Memory(), static_cast<size_t>(Data.Size()));
        if (!Guard(Err, [&] { jpeg_read_header(&Info, TRUE); }))
            jpeg_glue::Raise(Err);
    }

    template <class F>
    void Call(F&& Call)
    {
        if (!Guard(Err, Call))
            jpeg_glue::Raise(Err);
    }
};

// One compressor, for an encode.
struct Compressor {
    jpeg_compress_struct Info;
    jpeg_glue::ErrorManager Err;
    jpeg_glue::StreamDestination Dest;
    jpeg_glue::ProgressMonitor Monitor;
    bool Created = false;

    Compressor()
    {
        std::memset(&Info, 0, sizeof Info);
        jpeg_glue::InitErrorManager(Err);
        Info.err = &Err.Pub;
    }
    ~Compressor()
    {
        if (Created)
            jpeg_destroy_compress(&Info);
    }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    template <class F>
    void Call(F&& Call)
    {
        if (!Guard(Err, Call))
            jpeg_glue::Raise(Err);
    }
};


} // namespace jpeg_glue
