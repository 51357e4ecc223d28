// TJpegPicture's encode: the bitmap, through a 24-bit copy, into new JPEG data.
#include "formats/jpeg.h"

#include "jpeg_context.h"

#include <vector>

using jpeg_glue::Compressor;

// Encodes the bitmap into a new memory stream held by FImage. The library context and destination
// are set up first, then the picture is copied to 24 bits, and its rows are fed to the library
// until the last is written. An abort ends in NewImage and a normal return; other exceptions pass
// on after the ending report.
void TJpegPicture::Compress()
{
    auto state = std::make_unique<Compressor>();
    Compressor& c = *state;
    jpeg_compress_struct& info = c.Info;
    c.Created = true;
    c.Call([&] { jpeg_create_compress(&info); });
    jpeg_glue::UseProgressMonitor(reinterpret_cast<j_common_ptr>(&info), c.Monitor);

    if (FImage->Data)
        NewImage();
    FImage->Data = std::make_unique<TMemoryStream>();
    TMemoryStream& data = *FImage->Data;
    jpeg_glue::UseStreamDestination(&info, c.Dest, data);
    // Without pixels the method ends here: Data is an empty stream and Progress has not been
    // called.
    if (!FBitmap || FBitmap->Width() == 0 || FBitmap->Height() == 0)
        return;

    const int32_t width = FBitmap->Width();
    const int32_t height = FBitmap->Height();
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    FImage->Width = width;
    FImage->Height = height;
    info.input_components = 3;
    info.in_color_space = JCS_EXT_BGR;

    TBitmap pixels;
    pixels.Assign(FBitmap.get());
    pixels.SetPixelFormat(pf24bit);
    // These pointers lead into pixels, which must therefore outlive the write loop.
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = static_cast<JSAMPROW>(pixels.ScanLine(y));

    const int quality = CompressionQuality;
    const bool grey = Grayscale;
    const bool progressive = ProgressiveEncoding;
    c.Call([&] {
        // Defaults come first: they depend on in_color_space and would overwrite the quality,
        // colour space and scan script chosen below.
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, quality, TRUE);
        if (grey)
            jpeg_set_colorspace(&info, JCS_GRAYSCALE);
        if (progressive)
            jpeg_simple_progression(&info);
    });
    FImage->Grayscale = grey;

    try {
        Progress(this, psStarting, 0, false, TRect{}, std::string());
        c.Call([&] { jpeg_start_compress(&info, TRUE); });
        // The library may take fewer rows than offered, so next_scanline tells where to resume;
        // the break on 0 keeps a stalled call from looping forever.
        while (info.next_scanline < info.image_height) {
            JSAMPARRAY next = rows.data() + info.next_scanline;
            const JDIMENSION left = info.image_height - info.next_scanline;
            JDIMENSION wrote = 0;
            c.Call([&] { wrote = jpeg_write_scanlines(&info, next, left); });
            if (wrote == 0)
                break;
        }
        c.Call([&] { jpeg_finish_compress(&info); });
    } catch (const EAbort&) {
        Progress(this, psEnding, 0, false, TRect{}, std::string());
        NewImage();
        return;
    } catch (...) {
        Progress(this, psEnding, 0, false, TRect{}, std::string());
        throw;
    }
    Progress(this, psEnding, 100, false, TRect{}, std::string());
}

