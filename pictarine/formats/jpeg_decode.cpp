// TJpegPicture's decode: set-up of the library from the picture's settings,
// progressive display, quantized and ink output, and the rows into the own
// bitmap and, for a fitted decode, through the target row sink.
#include "formats/jpeg.h"

#include "jpeg_context.h"
#include "jpeg_device.h"
#include "jpeg_ink.h"
#include "jpeg_progress.h"
#include "formats/target_row_sink.h"

#include "decodebounds/jpeg_fill.h"

#include <vector>

using jpeg_glue::Decompressor;

namespace {

constexpr int kQuantizedColors = 236;

bool IsInkColorSpace(J_COLOR_SPACE Space)
{
    return Space == JCS_CMYK || Space == JCS_YCCK;
}

void IndexRowToBGR(const uint8_t* Index, int32_t Width, const std::vector<RGBQUAD>& Colors, uint8_t* Bgr)
{
    for (int32_t x = 0; x < Width; ++x, Bgr += 3) {
        const RGBQUAD c = Index[x] < Colors.size() ? Colors[Index[x]] : RGBQUAD{0, 0, 0, 0};
        Bgr[0] = c.rgbBlue;
        Bgr[1] = c.rgbGreen;
        Bgr[2] = c.rgbRed;
    }
}

// The library's colour map as a colour table: three rows of red, green and
// blue, or one row of grey.
std::vector<RGBQUAD> ColorMapTable(const jpeg_decompress_struct& D)
{
    std::vector<RGBQUAD> table;
    if (!D.colormap)
        return table;
    const bool grey = D.out_color_components == 1;
    for (int i = 0; i < D.actual_number_of_colors && i < 256; ++i) {
        const uint8_t r = D.colormap[0][i];
        const uint8_t g = grey ? r : D.colormap[1][i];
        const uint8_t b = grey ? r : D.colormap[2][i];
        table.push_back(RGBQUAD{b, g, r, 0});
    }
    return table;
}

// For a fitted decode: the library's smallest scale of whole eighths, no
// larger than the one asked for, whose output still covers the fitted size,
// so that a large picture never exists at full size when only its fitted view
// is wanted. The scaled inverse transforms make each smaller block from the
// whole of its block, and the sink averages the rest of the way.
void ReduceToCover(jpeg_decompress_struct& D, int32_t FitWidth, int32_t FitHeight)
{
    const unsigned asked = 8 * D.scale_num / D.scale_denom; // 8, 4, 2 or 1 eighths
    const unsigned askedNum = D.scale_num, askedDenom = D.scale_denom;
    for (unsigned eighths = 1; eighths < asked; ++eighths) {
        D.scale_num = eighths;
        D.scale_denom = 8;
        jpeg_calc_output_dimensions(&D);
        if (int64_t(D.output_width) >= FitWidth && int64_t(D.output_height) >= FitHeight)
            return;
    }
    D.scale_num = askedNum;
    D.scale_denom = askedDenom;
    jpeg_calc_output_dimensions(&D);
}

} // namespace

// Everything one decode holds; the library context is released with it.
struct TJpegPicture::DecodeState {
    Decompressor Dec;
    jpeg_glue::ProgressMonitor Monitor;
    bool Quantized = false;
    bool Ink = false;
    bool Buffered = false;
    bool GeneratePalette = true;
    J_DCT_METHOD FinalDct = JDCT_ISLOW;
    boolean FinalTwoPass = FALSE;
    J_DITHER_MODE FinalDither = JDITHER_FS;
    std::unique_ptr<TTargetRowSink> Sink;
    std::vector<uint8_t> Scratch; // ink rows from the library, before conversion
    std::vector<uint8_t> InkColour; // an ink row as colour, before it becomes indices
    std::vector<RGBQUAD> InkCallerPalette; // the caller's palette for 8-bit ink output; empty for none
    std::unique_ptr<jpeg_ink::TInkQuantizer> InkIndices; // ink rows into 8 bits; null for 24 bits
    bool Stalled = false;
    TJpegRunningProgress Running; // the form library's running-stage reports
    int32_t StepPercent = -1;     // last percentage given to OnDecodeStep
};

// ---- decoding

void TJpegPicture::DIBNeeded()
{
    Decode();
}

TBitmap& TJpegPicture::Bitmap()
{
    Decode();
    return *FBitmap;
}

void TJpegPicture::Decode()
{
    FAborted = false;
    FLastPercent = 0;
    FLastRow = 0;
    if (FBitmap)
        return;
    if (!FImage->Data) {
        // Nothing to decode: an empty picture.
        FBitmap = std::make_unique<TBitmap>();
        return;
    }
    auto state = std::make_unique<DecodeState>();
    FBitmap = std::make_unique<TBitmap>();
    try {
        DecodeRows(*state);
    } catch (const EAbort&) {
        // A quiet stop: keep what was decoded.
        state.reset();
        Progress(this, psEnding, 0, false, TRect{}, std::string());
        if (PaletteModified())
            Changed(this);
        return;
    } catch (...) {
        // A failed decode leaves no bitmap, so that asking again fails again.
        state.reset();
        FBitmap.reset();
        Progress(this, psEnding, 0, false, TRect{}, std::string());
        if (PaletteModified())
            Changed(this);
        throw;
    }
    state.reset();
    Progress(this, psEnding, 100, false, TRect{}, std::string());
    if (PaletteModified())
        Changed(this);
}

void TJpegPicture::ReportRunning(DecodeState& S, const jpeg_progress_mgr& P)
{
    const jpeg_decompress_struct& d = S.Dec.Info;
    if (OnDecodeStep && P.pass_limit > 0 && P.total_passes > 0) {
        const double done = (P.completed_passes + double(P.pass_counter) / double(P.pass_limit)) / P.total_passes;
        const int32_t percent = static_cast<int32_t>(100.0 * done);
        if (percent != S.StepPercent) {
            S.StepPercent = percent;
            if (!OnDecodeStep(percent)) {
                // Back out of the library through its error exit; Decode
                // keeps the rows so far.
                FAborted = true;
                throw EAbort();
            }
        }
    }
    TJpegRunningProgress::Report report;
    if (S.Running.Step(jpeg_device::TickCountMs(), P.completed_passes, P.pass_counter, P.pass_limit, P.total_passes,
                       static_cast<int32_t>(d.output_scanline), static_cast<int32_t>(d.output_width),
                       static_cast<int32_t>(d.output_height), report))
        Progress(this, psRunning, report.Percent, report.RedrawNow, report.R, std::string());
}

void TJpegPicture::DecodeRows(DecodeState& S)
{
    Decompressor& dec = S.Dec;
    jpeg_decompress_struct& d = dec.Info;

    // ---- set-up
    S.Monitor.Report = [this, &S](const jpeg_progress_mgr& P) { ReportRunning(S, P); };
    dec.Open(*FImage->Data);
    jpeg_glue::UseProgressMonitor(reinterpret_cast<j_common_ptr>(&d), S.Monitor);
    d.scale_num = 1;
    d.scale_denom = 1u << static_cast<unsigned>(FScale);
    d.do_block_smoothing = Smoothing;
    // Ink files (CMYK, YCCK) come out as inks and are converted here; the
    // library's default for them would put 4 bytes per pixel into 3-byte rows.
    // The library can neither turn inks grey nor quantize them: grey and
    // 8-bit output are made here for them, as the library makes them for
    // other files.
    S.Ink = IsInkColorSpace(d.jpeg_color_space);
    if (S.Ink) {
        d.out_color_space = JCS_CMYK;
        S.Quantized = PixelFormat == TJPEGPixelFormat::jf8Bit || Grayscale;
    } else {
        if (Grayscale)
            d.out_color_space = JCS_GRAYSCALE;
        S.Quantized = PixelFormat == TJPEGPixelFormat::jf8Bit || d.out_color_space == JCS_GRAYSCALE;
        if (S.Quantized) {
            d.quantize_colors = TRUE;
            d.desired_number_of_colors = kQuantizedColors;
            if (d.out_color_space != JCS_GRAYSCALE)
                d.out_color_space = JCS_RGB; // the colour map's row order
        } else {
            d.out_color_space = JCS_EXT_BGR;
        }
    }
    if (Performance == TJPEGPerformance::jpBestSpeed) {
        d.dct_method = JDCT_IFAST;
        d.two_pass_quantize = FALSE;
        d.dither_mode = JDITHER_ORDERED;
    }
    S.FinalDct = d.dct_method;
    S.FinalTwoPass = d.two_pass_quantize;
    S.FinalDither = d.dither_mode;
    if (ProgressiveDisplay && jpeg_has_multiple_scans(&d)) {
        d.enable_2pass_quant = d.two_pass_quantize;
        d.dct_method = JDCT_IFAST;
        d.two_pass_quantize = FALSE;
        d.dither_mode = JDITHER_ORDERED;
        d.buffered_image = TRUE;
        S.Buffered = true;
    }

    // ---- the bitmap
    FBitmap->SetPixelFormat(S.Quantized ? pf8bit : pf24bit);
    Progress(this, psStarting, 0, false, TRect{}, std::string());
    if (FTempPalette) {
        const std::vector<RGBTRIPLE> entries = jpeg_device::PaletteEntries(FTempPalette);
        if (S.Ink && S.Quantized) {
            // Ink colours are dithered into the caller's palette; grey ink
            // output keeps to its own ramp.
            if (!Grayscale && !entries.empty()) {
                for (const RGBTRIPLE& e : entries)
                    S.InkCallerPalette.push_back(RGBQUAD{e.rgbtBlue, e.rgbtGreen, e.rgbtRed, 0});
                FBitmap->SetColorTable(S.InkCallerPalette);
                S.GeneratePalette = false;
            }
        } else if (S.Quantized && !entries.empty()) {
            const int count = static_cast<int>(entries.size());
            dec.Call([&] {
                d.colormap = (*d.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&d), JPOOL_IMAGE,
                                                     static_cast<JDIMENSION>(count), 3);
            });
            std::vector<RGBQUAD> table;
            for (int i = 0; i < count; ++i) {
                d.colormap[0][i] = entries[i].rgbtRed;
                d.colormap[1][i] = entries[i].rgbtGreen;
                d.colormap[2][i] = entries[i].rgbtBlue;
                table.push_back(RGBQUAD{entries[i].rgbtBlue, entries[i].rgbtGreen, entries[i].rgbtRed, 0});
            }
            d.actual_number_of_colors = count;
            FBitmap->SetColorTable(table);
            S.GeneratePalette = false;
        } else if (!S.Quantized) {
            jpeg_device::DeletePalette(FTempPalette);
            FTempPalette = nullptr;
        }
    }
    // Sized before the library allocates its buffers, so that a header that
    // claims a huge image is refused first; and refused too when what is left
    // of the file cannot fill the picture (the file ends before its image).
    dec.Call([&] { jpeg_calc_output_dimensions(&d); });
    int32_t fitWidth = 0, fitHeight = 0;
    if (TargetBitmap) {
        FitSizeInBox(static_cast<int32_t>(d.output_width), static_cast<int32_t>(d.output_height), MaxWidth,
                     MaxHeight, fitWidth, fitHeight);
        dec.Call([&] { ReduceToCover(d, fitWidth, fitHeight); });
    }
    const int32_t width = static_cast<int32_t>(d.output_width);
    const int32_t height = static_cast<int32_t>(d.output_height);
    TBitmap::ImageBytes(width, height, FBitmap->PixelFormat());
    if (decode_bounds::JpegFewestBytes(d) > d.src->bytes_in_buffer)
        jpeg_glue::RaiseCode(JWRN_JPEG_EOF);
    FBitmap->SetSize(width, height);
    dec.Call([&] { jpeg_start_decompress(&d); });

    if (TargetBitmap) {
        S.Sink = std::make_unique<TTargetRowSink>(*TargetBitmap, static_cast<TColor>(BackgroundColor & 0xFFFFFF),
                                                  width, height, fitWidth, fitHeight, false, 1);
    }
    if (S.Ink) {
        S.Scratch.resize(static_cast<size_t>(width) * 4);
        if (S.Quantized) {
            S.InkColour.resize(static_cast<size_t>(width) * 3);
            if (!S.InkCallerPalette.empty())
                S.InkIndices = std::make_unique<jpeg_ink::TInkQuantizer>(S.InkCallerPalette, width);
            else
                S.InkIndices = std::make_unique<jpeg_ink::TInkQuantizer>(Grayscale, kQuantizedColors, width);
            if (S.GeneratePalette) {
                FBitmap->SetColorTable(S.InkIndices->Palette());
                SetPaletteModified(true);
            }
        }
    }
    // An ink row from the library into bitmap row At.
    auto inkRow = [&](int32_t At) {
        auto* out = static_cast<uint8_t*>(FBitmap->ScanLine(At));
        if (!S.InkIndices) {
            jpeg_ink::InkRowToBGR(S.Scratch.data(), width, out);
            return;
        }
        jpeg_ink::InkRowToBGR(S.Scratch.data(), width, S.InkColour.data());
        S.InkIndices->Row(S.InkColour.data(), out);
    };

    // ---- progressive display: one interim pass per scan, into the bitmap only
    if (S.Buffered) {
        bool first = true;
        while (!jpeg_input_complete(&d)) {
            dec.Call([&] { jpeg_start_output(&d, d.input_scan_number); });
            if (first && S.Quantized && S.GeneratePalette && !S.Ink)
                FBitmap->SetColorTable(ColorMapTable(d));
            if (S.InkIndices)
                S.InkIndices->Restart();
            first = false;
            while (d.output_scanline < d.output_height) {
                JSAMPROW row = S.Ink ? S.Scratch.data() : static_cast<JSAMPROW>(FBitmap->ScanLine(d.output_scanline));
                const JDIMENSION at = d.output_scanline;
                JDIMENSION got = 0;
                dec.Call([&] { got = jpeg_read_scanlines(&d, &row, 1); });
                if (got == 0)
                    break;
                if (S.Ink)
                    inkRow(static_cast<int32_t>(at));
            }
            dec.Call([&] { jpeg_finish_output(&d); });
        }
        d.dct_method = S.FinalDct;
        d.dither_mode = S.FinalDither;
        if (S.FinalTwoPass) {
            d.two_pass_quantize = TRUE;
            d.colormap = nullptr;
        }
        dec.Call([&] { jpeg_start_output(&d, d.input_scan_number); });
        if (S.InkIndices)
            S.InkIndices->Restart();
    }
    if ((!S.Buffered || S.FinalTwoPass) && d.colormap && S.GeneratePalette && S.Quantized) {
        FBitmap->SetColorTable(ColorMapTable(d));
        SetPaletteModified(true);
    }

    // ---- the final pass, row by row
    std::vector<uint8_t> bgr(S.Sink && S.Quantized ? static_cast<size_t>(width) * 3 : 0);
    while (d.output_scanline < d.output_height) {
        const int32_t at = static_cast<int32_t>(d.output_scanline);
        auto* bitmapRow = static_cast<uint8_t*>(FBitmap->ScanLine(at));
        JSAMPROW row = S.Ink ? S.Scratch.data() : bitmapRow;
        JDIMENSION got = 0;
        dec.Call([&] { got = jpeg_read_scanlines(&d, &row, 1); });
        if (got == 0) {
            // Cannot happen with a source that never suspends; stop rather than spin.
            S.Stalled = true;
            break;
        }
        if (S.Ink)
            inkRow(at);
        if (!S.Sink)
            continue;
        const int32_t done = static_cast<int32_t>(d.output_scanline);
        if (S.Quantized) {
            IndexRowToBGR(bitmapRow, width, FBitmap->ColorTable(), bgr.data());
            S.Sink->AddRow(bgr.data(), done - 1);
        } else {
            S.Sink->AddRow(bitmapRow, done - 1);
        }
        if (OnProgress) {
            const uint8_t percent = static_cast<uint8_t>(uint32_t(done) * 100u / uint32_t(height));
            if (percent != FLastPercent) {
                FLastPercent = percent;
                if (!OnProgress(FBitmap.get(), percent, Rect(0, FLastRow, width, done - 1))) {
                    FAborted = true;
                    break;
                }
                FLastRow = done - 1;
            }
        }
    }
    if (FAborted || S.Stalled)
        return;
    if (S.Buffered)
        dec.Call([&] { jpeg_finish_output(&d); });
    dec.Call([&] { jpeg_finish_decompress(&d); });
}

