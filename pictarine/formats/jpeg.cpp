// TJpegPicture: loading, decoding (plain, scaled, quantized, progressive
// display, fitted into a target), encoding, sharing, and its registration.
#include "jpeg.h"

#include "jpeg_device.h"
#include "jpeg_glue.h"
#include "jpeg_progress.h"
#include "jpeg_texts.h"
#include "target_row_sink.h"

#include "forms/picture.h"

#include <cstring>
#include <vector>

using jpeg_glue::Guard;

TJPEGDefaults JPEGDefaults;

namespace {

constexpr int kQuantizedColors = 236;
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

bool IsInkColorSpace(J_COLOR_SPACE Space)
{
    return Space == JCS_CMYK || Space == JCS_YCCK;
}

// Adobe files store inverted inks: each colour is ink times black.
void InkRowToBGR(const JSAMPLE* Cmyk, int32_t Width, uint8_t* Bgr)
{
    for (int32_t x = 0; x < Width; ++x, Cmyk += 4, Bgr += 3) {
        const unsigned k = Cmyk[3];
        Bgr[0] = static_cast<uint8_t>((Cmyk[2] * k + 127) / 255);
        Bgr[1] = static_cast<uint8_t>((Cmyk[1] * k + 127) / 255);
        Bgr[2] = static_cast<uint8_t>((Cmyk[0] * k + 127) / 255);
    }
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
    std::vector<uint8_t> Scratch; // ink rows from the library, or 24-bit rows for the sink
    bool Stalled = false;
    TJpegRunningProgress Running; // the form library's running-stage reports
};

TJpegPicture::TJpegPicture()
    : Smoothing(JPEGDefaults.Smoothing), Grayscale(JPEGDefaults.Grayscale), PixelFormat(JPEGDefaults.PixelFormat),
      CompressionQuality(JPEGDefaults.CompressionQuality), ProgressiveDisplay(JPEGDefaults.ProgressiveDisplay),
      ProgressiveEncoding(JPEGDefaults.ProgressiveEncoding), Performance(JPEGDefaults.Performance),
      FScale(JPEGDefaults.Scale)
{
    FImage = new TJpegData();
    FImage->Reference();
}

TJpegPicture::~TJpegPicture()
{
    jpeg_device::DeletePalette(FTempPalette);
    FBitmap.reset();
    FImage->Release();
}

void TJpegPicture::NewImage()
{
    TJpegData* fresh = new TJpegData();
    fresh->Reference();
    FImage->Release();
    FImage = fresh;
    FNeedRecalc = true;
}

void TJpegPicture::FreeBitmap()
{
    FBitmap.reset();
}

// ---- sharing and copying

void TJpegPicture::Assign(const TPersistent* Source)
{
    if (Source == this)
        return;
    if (const auto* jpeg = dynamic_cast<const TJpegPicture*>(Source)) {
        jpeg->FImage->Reference();
        FImage->Release();
        FImage = jpeg->FImage;
        FNeedRecalc = true;
        FreeBitmap();
        if (jpeg->FBitmap) {
            FBitmap = std::make_unique<TBitmap>();
            FBitmap->Assign(jpeg->FBitmap.get());
        }
        Changed(this);
        return;
    }
    if (const auto* bitmap = dynamic_cast<const TBitmap*>(Source)) {
        NewImage();
        auto copy = std::make_unique<TBitmap>();
        copy->Assign(bitmap);
        FBitmap = std::move(copy);
        Changed(this);
        return;
    }
    TGraphic::Assign(Source);
}

void TJpegPicture::AssignTo(TPersistent* Dest) const
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        bitmap->Assign(&const_cast<TJpegPicture*>(this)->Bitmap());
        return;
    }
    TGraphic::AssignTo(Dest);
}

bool TJpegPicture::Equals(TGraphic* Graphic)
{
    auto* other = dynamic_cast<TJpegPicture*>(Graphic);
    if (!other)
        return false;
    if (FImage->Data && other->FImage->Data)
        return TGraphic::Equals(Graphic);
    return FImage == other->FImage;
}

// ---- size and emptiness

bool TJpegPicture::GetEmpty() const
{
    if (FImage->Data)
        return false;
    return !FBitmap || FBitmap->Empty();
}

int32_t TJpegPicture::GetWidth() const
{
    if (FBitmap)
        return FBitmap->Width();
    if (FScale == TJPEGScale::jsFullSize || !FImage->Data)
        return FImage->Width;
    CalcScaledSize();
    return FScaledWidth;
}

int32_t TJpegPicture::GetHeight() const
{
    if (FBitmap)
        return FBitmap->Height();
    if (FScale == TJPEGScale::jsFullSize || !FImage->Data)
        return FImage->Height;
    CalcScaledSize();
    return FScaledHeight;
}

void TJpegPicture::CalcScaledSize() const
{
    if (!FNeedRecalc)
        return;
    Decompressor dec;
    dec.Open(*FImage->Data);
    dec.Info.scale_num = 1;
    dec.Info.scale_denom = 1u << static_cast<unsigned>(FScale);
    dec.Call([&] { jpeg_calc_output_dimensions(&dec.Info); });
    FScaledWidth = static_cast<int32_t>(dec.Info.output_width);
    FScaledHeight = static_cast<int32_t>(dec.Info.output_height);
    const_cast<TJpegPicture*>(this)->ProgressiveEncoding = jpeg_has_multiple_scans(&dec.Info);
    FNeedRecalc = false;
}

void TJpegPicture::SetWidth(int32_t)
{
    throw EInvalidGraphicOperation(sChangeJPGSize.Text);
}

void TJpegPicture::SetHeight(int32_t)
{
    throw EInvalidGraphicOperation(sChangeJPGSize.Text);
}

void TJpegPicture::SetScale(TJPEGScale Value)
{
    if (Value == FScale)
        return;
    FreeBitmap();
    FScale = Value;
    FNeedRecalc = true;
    Changed(this);
}

// ---- palettes

HPALETTE TJpegPicture::GetPalette()
{
    if (FBitmap)
        if (HPALETTE p = FBitmap->GetPalette())
            return p;
    if (FTempPalette)
        return FTempPalette;
    if (PixelFormat == TJPEGPixelFormat::jf24Bit && jpeg_device::ScreenBitsPerPixel() <= 8)
        FTempPalette = jpeg_device::CreateHalftonePalette();
    return FTempPalette;
}

void TJpegPicture::SetPalette(HPALETTE Value)
{
    if (Value == FTempPalette)
        return;
    const bool freeBitmap = FBitmap && Value != FBitmap->GetPalette();
    if (freeBitmap)
        FreeBitmap();
    jpeg_device::DeletePalette(FTempPalette);
    FTempPalette = Value;
    if (freeBitmap) {
        SetPaletteModified(true);
        Changed(this);
    }
}

// ---- loading and saving

void TJpegPicture::ReadStream(int64_t Size, TStream& Stream)
{
    NewImage();
    FreeBitmap();
    auto data = std::make_unique<TMemoryStream>();
    data->SetSize(Size);
    if (Size > 0)
        Stream.ReadBuffer(data->Memory(), Size);
    FImage->Data = std::move(data);
    if (Size > 0) {
        Decompressor dec;
        dec.Open(*FImage->Data);
        FImage->Width = static_cast<int32_t>(dec.Info.image_width);
        FImage->Height = static_cast<int32_t>(dec.Info.image_height);
        FImage->Grayscale = dec.Info.jpeg_color_space == JCS_GRAYSCALE;
        ProgressiveEncoding = jpeg_has_multiple_scans(&dec.Info);
    }
    SetPaletteModified(true);
    Changed(this);
}

void TJpegPicture::LoadFromStream(TStream& Stream)
{
    const int64_t size = Stream.Size() - Stream.Position();
    ReadStream(size > 0 ? size : 0, Stream);
}

void TJpegPicture::SaveToStream(TStream& Stream)
{
    if (!FImage->Data)
        Compress();
    TMemoryStream& data = *FImage->Data;
    if (data.Size() > 0)
        Stream.WriteBuffer(data.Memory(), data.Size());
}

void TJpegPicture::ReadData(TStream& Stream)
{
    uint8_t count[4];
    Stream.ReadBuffer(count, 4);
    const uint32_t size = uint32_t(count[0]) | uint32_t(count[1]) << 8 | uint32_t(count[2]) << 16 |
                          uint32_t(count[3]) << 24;
    ReadStream(size, Stream);
}

void TJpegPicture::WriteData(TStream& Stream)
{
    const uint32_t size = FImage->Data ? static_cast<uint32_t>(FImage->Data->Size()) : 0;
    const uint8_t count[4] = {uint8_t(size), uint8_t(size >> 8), uint8_t(size >> 16), uint8_t(size >> 24)};
    Stream.WriteBuffer(count, 4);
    if (size > 0)
        Stream.WriteBuffer(FImage->Data->Memory(), size);
}

void TJpegPicture::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette)
{
    // Like an assignment from the clipboard's bitmap; encoded by Compress.
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->LoadFromClipboardFormat(AFormat, AData, APalette);
    NewImage();
    FBitmap = std::move(bitmap);
    Changed(this);
}

void TJpegPicture::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    Bitmap().SaveToClipboardFormat(AFormat, AData, APalette);
}

void TJpegPicture::Draw(TCanvas& ACanvas, const TRect& R)
{
    Bitmap().Draw(ACanvas, R);
}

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
    S.Ink = IsInkColorSpace(d.jpeg_color_space);
    if (S.Ink) {
        d.out_color_space = JCS_CMYK;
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
        if (S.Quantized && !entries.empty()) {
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
    // claims a huge image is refused first.
    dec.Call([&] { jpeg_calc_output_dimensions(&d); });
    const int32_t width = static_cast<int32_t>(d.output_width);
    const int32_t height = static_cast<int32_t>(d.output_height);
    FBitmap->SetSize(width, height);
    dec.Call([&] { jpeg_start_decompress(&d); });

    if (TargetBitmap) {
        int32_t fitWidth = 0, fitHeight = 0;
        FitSizeInBox(width, height, MaxWidth, MaxHeight, fitWidth, fitHeight);
        S.Sink = std::make_unique<TTargetRowSink>(*TargetBitmap, static_cast<TColor>(BackgroundColor & 0xFFFFFF),
                                                  width, height, fitWidth, fitHeight, false, 1);
    }
    if (S.Ink || (S.Quantized && S.Sink))
        S.Scratch.resize(static_cast<size_t>(width) * 4);

    // ---- progressive display: one interim pass per scan, into the bitmap only
    if (S.Buffered) {
        bool first = true;
        while (!jpeg_input_complete(&d)) {
            dec.Call([&] { jpeg_start_output(&d, d.input_scan_number); });
            if (first && S.Quantized && S.GeneratePalette)
                FBitmap->SetColorTable(ColorMapTable(d));
            first = false;
            while (d.output_scanline < d.output_height) {
                JSAMPROW row = S.Ink ? S.Scratch.data() : static_cast<JSAMPROW>(FBitmap->ScanLine(d.output_scanline));
                const JDIMENSION at = d.output_scanline;
                JDIMENSION got = 0;
                dec.Call([&] { got = jpeg_read_scanlines(&d, &row, 1); });
                if (got == 0)
                    break;
                if (S.Ink)
                    InkRowToBGR(S.Scratch.data(), width, static_cast<uint8_t*>(FBitmap->ScanLine(at)));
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
            InkRowToBGR(S.Scratch.data(), width, bitmapRow);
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

// ---- encoding

namespace {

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

} // namespace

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
    std::vector<JSAMPROW> rows(static_cast<size_t>(height));
    for (int32_t y = 0; y < height; ++y)
        rows[static_cast<size_t>(y)] = static_cast<JSAMPROW>(pixels.ScanLine(y));

    const int quality = CompressionQuality;
    const bool grey = Grayscale;
    const bool progressive = ProgressiveEncoding;
    c.Call([&] {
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

// ---- registration

void RegisterJpegFormats()
{
    TPicture::RegisterFileFormat("jpeg", sJPEGImageFile.Text, GraphicClassOf<TJpegPicture>());
    TPicture::RegisterFileFormat("jpg", sJPEGImageFile.Text, GraphicClassOf<TJpegPicture>());
}

void UnregisterJpegFormats()
{
    TPicture::UnregisterGraphicClass(GraphicClassOf<TJpegPicture>());
}

namespace {

// The unit's start and end: defaults from the screen, then the registry.
struct JpegUnit {
    JpegUnit()
    {
        JPEGDefaults.PixelFormat =
            jpeg_device::ScreenBitsPerPixel() <= 8 ? TJPEGPixelFormat::jf8Bit : TJPEGPixelFormat::jf24Bit;
        RegisterJpegFormats();
    }
    ~JpegUnit() { UnregisterJpegFormats(); }
} TheJpegUnit;

} // namespace
