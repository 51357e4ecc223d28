// JPEG decoding and encoding through libjpeg, with source and destination
// managers over a byte stream and an error exit that jumps back here.
#include "jpeg_codec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "imagelib_private.h"

#include "decodebounds/jpeg_fill.h"

#include <jerror.h>
#include <jpeglib.h>

namespace {

const size_t kBufferBytes = 4096;
const char kNoMemory[] = "Can't allocate memory";
const char kOnlyRgbOrGrey[] = "JPEG can save only RGB or GreyScale images";

// The standard error manager with its exit replaced: the message goes to the
// image and control jumps back to the operation, which releases the library.
struct ErrorManager {
    jpeg_error_mgr pub;
    jmp_buf back;
    CRasterImage* image;
};

void ErrorExit(j_common_ptr cinfo)
{
    ErrorManager* err = reinterpret_cast<ErrorManager*>(cinfo->err);
    char text[JMSG_LENGTH_MAX];
    (*cinfo->err->format_message)(cinfo, text);
    RasterCodecAccess::Fail(*err->image, text);
    longjmp(err->back, 1);
}

// Warnings (a premature end among them) are not reported.
void OutputMessage(j_common_ptr) {}

// The library's standard messages, with failures jumping back to the caller's
// setjmp point and leaving their text in the image.
jpeg_error_mgr* AttachErrors(ErrorManager& err, CRasterImage* image)
{
    jpeg_error_mgr* pub = jpeg_std_error(&err.pub);
    err.pub.error_exit = ErrorExit;
    err.pub.output_message = OutputMessage;
    err.image = image;
    return pub;
}

struct SourceManager {
    jpeg_source_mgr pub;
    CByteStream* stream;
    JOCTET* buffer;
    bool startOfFile;
};

void InitSource(j_decompress_ptr cinfo)
{
    reinterpret_cast<SourceManager*>(cinfo->src)->startOfFile = true;
}

boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    SourceManager* src = reinterpret_cast<SourceManager*>(cinfo->src);
    size_t n = src->stream->Read(src->buffer, 1, kBufferBytes);
    if (n == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        // A truncated file ends as if its end-of-image marker were there.
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        n = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = n;
    src->startOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    SourceManager* src = reinterpret_cast<SourceManager*>(cinfo->src);
    if (count <= 0)
        return;
    while (count > static_cast<long>(src->pub.bytes_in_buffer)) {
        count -= static_cast<long>(src->pub.bytes_in_buffer);
        FillInputBuffer(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= static_cast<size_t>(count);
}

void TermSource(j_decompress_ptr) {}

struct DestinationManager {
    jpeg_destination_mgr pub;
    CByteStream* stream;
    JOCTET* buffer;
};

void InitDestination(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferBytes;
}

boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    if (dest->stream->Write(dest->buffer, 1, kBufferBytes) != kBufferBytes)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kBufferBytes;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    DestinationManager* dest = reinterpret_cast<DestinationManager*>(cinfo->dest);
    const size_t n = kBufferBytes - dest->pub.free_in_buffer;
    if (n > 0 && dest->stream->Write(dest->buffer, 1, n) != n)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    if (!dest->stream->Flush() || dest->stream->Error() != 0)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

} // namespace

bool JpegCodec::Decode(CByteStream* file)
{
    if (!file)
        return false;
    // Nothing with a destructor lives between setjmp and the library calls.
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    SourceManager src;
    JOCTET* volatile buffer = static_cast<JOCTET*>(malloc(kBufferBytes));
    if (!buffer) {
        return Fail(kNoMemory);
    }
    cinfo.err = AttachErrors(err, this);
    if (setjmp(err.back)) {
        jpeg_destroy_decompress(&cinfo);
        free(buffer);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    src.pub.init_source = InitSource;
    src.pub.fill_input_buffer = FillInputBuffer;
    src.pub.skip_input_data = SkipInputData;
    src.pub.resync_to_restart = jpeg_resync_to_restart;
    src.pub.term_source = TermSource;
    src.pub.bytes_in_buffer = 0;
    src.pub.next_input_byte = nullptr;
    src.stream = file;
    src.buffer = buffer;
    cinfo.src = &src.pub;
    jpeg_read_header(&cinfo, TRUE);
    const bool ok = DecodeRows(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    free(buffer);
    return ok;
}

bool JpegCodec::DecodeRows(void* decompressor)
{
    jpeg_decompress_struct& cinfo = *static_cast<jpeg_decompress_struct*>(decompressor);
    // Before the library or this codec allocates anything of the picture's
    // size: the size limit, then whether what is left of the file can fill it.
    if (!SizeAllowed(cinfo.image_width, cinfo.image_height, cinfo.num_components == 1 ? 8 : 24)) {
        return Fail(kNoMemory);
    }
    const SourceManager* src = reinterpret_cast<const SourceManager*>(cinfo.src);
    const unsigned long long left = BytesLeft(src->stream);
    if (left != ULLONG_MAX && decode_bounds::JpegFewestBytes(cinfo) > left + src->pub.bytes_in_buffer) {
        char text[JMSG_LENGTH_MAX];
        cinfo.err->msg_code = JWRN_JPEG_EOF;
        (*cinfo.err->format_message)(reinterpret_cast<j_common_ptr>(&cinfo), text);
        return Fail(text);
    }
    // Colour comes out in the image's blue, green, red order directly.
    if (cinfo.out_color_space == JCS_RGB)
        cinfo.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&cinfo);
    const int components = cinfo.output_components;
    if (components != 1 && components != 3 && components != 4) {
        return Fail("JPEG colour layout not supported");
    }
    if (!Create(cinfo.output_width, cinfo.output_height, components == 1 ? 8 : 24, RASTER_FORMAT_JPEG)) {
        return Fail(kNoMemory);
    }
    if (cinfo.density_unit == 2) {
        SetXDPI(cinfo.X_density * 254 / 100);
        SetYDPI(cinfo.Y_density * 254 / 100);
    } else if (cinfo.density_unit == 1) {
        SetXDPI(cinfo.X_density);
        SetYDPI(cinfo.Y_density);
    } // unit 0 is an aspect ratio only: the default resolution stays
    if (components == 1)
        SetGrayPalette();

    const size_t width = cinfo.output_width;
    const long height = static_cast<long>(cinfo.output_height);
    if (components != 4) {
        // Grey and colour rows land in the image's own rows, several at a time.
        const int kBatch = 16;
        JSAMPROW rows[kBatch];
        while (cinfo.output_scanline < cinfo.output_height) {
            if (EscapeRequested())
                return false; // stopped: the text stays as it was
            const long first = static_cast<long>(cinfo.output_scanline);
            int n = 0;
            for (; n < kBatch && first + n < height; ++n)
                rows[n] = RowOf(height - 1 - (first + n));
            jpeg_read_scanlines(&cinfo, rows, static_cast<JDIMENSION>(n));
        }
    } else {
        JSAMPARRAY row = (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE,
                                                    static_cast<JDIMENSION>(width * components), 1);
        for (long y = height - 1; cinfo.output_scanline < cinfo.output_height; --y) {
            if (EscapeRequested())
                return false;
            jpeg_read_scanlines(&cinfo, row, 1);
            // Adobe applications store CMYK inverted: each byte is 255 - ink.
            const BYTE* s = row[0];
            BYTE* dst = RowOf(y);
            for (size_t x = 0; x < width; ++x, s += 4, dst += 3) {
                const unsigned k = s[3];
                dst[0] = static_cast<BYTE>(s[2] * k / 255);
                dst[1] = static_cast<BYTE>(s[1] * k / 255);
                dst[2] = static_cast<BYTE>(s[0] * k / 255);
            }
        }
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

bool JpegCodec::Encode(CByteStream* file)
{
    if (!file)
        return false;
    const bool grey = GetBpp() == 8 && IsGrayScale();
    if (!IsValid() || (GetBpp() != 24 && !grey)) {
        return Fail(kOnlyRgbOrGrey);
    }
    jpeg_compress_struct cinfo;
    ErrorManager err;
    DestinationManager dest;
    JOCTET* volatile buffer = static_cast<JOCTET*>(malloc(kBufferBytes));
    if (!buffer) {
        return Fail(kNoMemory);
    }
    cinfo.err = AttachErrors(err, this);
    if (setjmp(err.back)) {
        jpeg_destroy_compress(&cinfo);
        free(buffer);
        return false;
    }
    jpeg_create_compress(&cinfo);
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyOutputBuffer;
    dest.pub.term_destination = TermDestination;
    dest.stream = file;
    dest.buffer = buffer;
    cinfo.dest = &dest.pub;
    cinfo.image_width = GetWidth();
    cinfo.image_height = GetHeight();
    cinfo.input_components = grey ? 1 : 3;
    cinfo.in_color_space = grey ? JCS_GRAYSCALE : JCS_EXT_BGR;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, info.jpegQuality, TRUE);
    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(info.xDpi);
    cinfo.Y_density = static_cast<UINT16>(info.yDpi);
    jpeg_start_compress(&cinfo, TRUE);
    for (long y = static_cast<long>(GetHeight()) - 1; y >= 0; --y) {
        JSAMPROW row = RowOf(y); // read only by the library
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    free(buffer);
    return true;
}
