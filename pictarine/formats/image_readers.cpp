// The readers' common base, converters and registration.
#include "image_readers.h"

#include "fit_box.h"
#include "tiff_reader.h"
#include "targa_reader.h"
#include "pcx_reader.h"
#include "psd_reader.h"
#include "ppm_reader.h"
#include "sgi_reader.h"
#include "gif_reader.h"
#include "pcd_reader.h"
#include "rla_reader.h"
#include "autodesk_reader.h"
#include "cut_reader.h"

#include "forms/exceptions.h"
#include "forms/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- base

void TReaderGraphic::BeginLoad()
{
    SetSize(0, 0);
    LastPercent = 0;
    LastRow = 0;
    Aborted = false;
}

bool TReaderGraphic::ReportProgress(int32_t Percent, int32_t Bottom, int32_t NextLastRow)
{
    if (!OnProgress || Percent == LastPercent)
        return true;
    LastPercent = Percent;
    const TRect r{0, LastRow, Width(), Bottom};
    if (!OnProgress(this, Percent, r)) {
        Aborted = true;
        return false;
    }
    LastRow = NextLastRow;
    return true;
}

std::unique_ptr<TTargetRowSink> TTargetFields::SetupTarget(int32_t Width, int32_t Height, int Direction) const
{
    if (!TargetBitmap)
        return nullptr;
    if (SourceWidth)
        *SourceWidth = Width;
    if (SourceHeight)
        *SourceHeight = Height;
    int32_t w = Width;
    int32_t h = Height;
    if (!ActualSize) {
        // The readers' fit, but a side never shrinks to nothing: a very long
        // thin image keeps one pixel across, as the browser's own fit does.
        ScaleToFit(Width, Height, MaxWidth, MaxHeight, w, h);
        if (w == 0 || h == 0)
            FitSizeInBox(Width, Height, MaxWidth, MaxHeight, w, h);
    }
    return std::make_unique<TTargetRowSink>(*TargetBitmap, BackgroundColor, Width, Height, w, h, ActualSize,
                                            Direction);
}

void CheckImageSize(int32_t Width, int32_t Height) { TBitmap::ImageBytes(Width, Height, pf24bit); }

void BitmapRowToBgr(const TBitmap& Bitmap, int32_t Row, uint8_t* Bgr)
{
    const auto* src = static_cast<const uint8_t*>(Bitmap.ScanLine(Row));
    const int32_t w = Bitmap.Width();
    const auto& colors = Bitmap.ColorTable();
    auto fromTable = [&](uint32_t index, uint8_t* out) {
        if (index < colors.size()) {
            out[0] = colors[index].rgbBlue;
            out[1] = colors[index].rgbGreen;
            out[2] = colors[index].rgbRed;
        } else {
            out[0] = out[1] = out[2] = 0;
        }
    };
    switch (Bitmap.PixelFormat()) {
    case pf1bit:
        for (int32_t x = 0; x < w; ++x)
            fromTable((src[x >> 3] >> (7 - (x & 7))) & 1, Bgr + 3 * x);
        break;
    case pf4bit:
        for (int32_t x = 0; x < w; ++x)
            fromTable((x & 1) ? (src[x >> 1] & 0x0F) : (src[x >> 1] >> 4), Bgr + 3 * x);
        break;
    case pf8bit:
        for (int32_t x = 0; x < w; ++x)
            fromTable(src[x], Bgr + 3 * x);
        break;
    case pf32bit:
        for (int32_t x = 0; x < w; ++x)
            std::memcpy(Bgr + 3 * x, src + 4 * x, 3);
        break;
    case pf24bit:
        std::memcpy(Bgr, src, static_cast<size_t>(w) * 3);
        break;
    default: {
        // 15- and 16-bit words: through a converted copy of the row.
        TBitmap one;
        one.SetPixelFormat(Bitmap.PixelFormat());
        one.SetSize(w, 1);
        std::memcpy(one.ScanLine(0), src, static_cast<size_t>(Bitmap.StrideBytes()));
        one.SetPixelFormat(pf24bit);
        std::memcpy(Bgr, one.ScanLine(0), static_cast<size_t>(w) * 3);
        break;
    }
    }
}

// ---------------------------------------------------------------- converters

namespace {

inline uint8_t High(const uint8_t* Sample16) { return Sample16[1]; }

inline uint8_t Sample(const uint8_t* Pixel, int Index, int BitsPerSample)
{
    return BitsPerSample == 16 ? High(Pixel + 2 * Index) : Pixel[Index];
}

inline uint8_t ClampToByte(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

uint8_t InkToChannel(uint32_t Ink, uint32_t K, int BitsPerSample)
{
    int32_t value;
    if (BitsPerSample == 16)
        value = (static_cast<int32_t>(Ink) - MulDivRound(static_cast<int32_t>(Ink), static_cast<int32_t>(K), 65535) +
                 static_cast<int32_t>(K)) >> 8;
    else
        value = static_cast<int32_t>(Ink) - MulDivRound(static_cast<int32_t>(Ink), static_cast<int32_t>(K), 255) +
                static_cast<int32_t>(K);
    return ClampToByte(255 - value);
}

inline uint32_t Ink(const uint8_t* P, int Index, int BitsPerSample)
{
    return BitsPerSample == 16 ? static_cast<uint32_t>(P[2 * Index] | (P[2 * Index + 1] << 8)) : P[Index];
}

} // namespace

int32_t MulDivRound(int32_t a, int32_t b, int32_t c)
{
    if (c == 0)
        return -1;
    const int64_t num = static_cast<int64_t>(a) * b;
    const int64_t den = c;
    const bool negative = (num < 0) != (den < 0);
    const uint64_t n = static_cast<uint64_t>(num < 0 ? -num : num);
    const uint64_t d = static_cast<uint64_t>(den < 0 ? -den : den);
    const uint64_t q = (n + d / 2) / d; // halves away from zero
    return static_cast<int32_t>(negative ? -static_cast<int64_t>(q) : static_cast<int64_t>(q));
}

void Convert16To8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    for (int32_t x = 0; x < Pixels; ++x)
        Dest[x] = High(Source + 2 * static_cast<size_t>(x) * Stride);
}

void ConvertFirstSample8(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    for (int32_t x = 0; x < Pixels; ++x)
        Dest[x] = Source[static_cast<size_t>(x) * Stride];
}

void ConvertCMYK(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 3) {
        const uint32_t k = Ink(Source, 3, BitsPerSample);
        Dest[2] = InkToChannel(Ink(Source, 0, BitsPerSample), k, BitsPerSample);
        Dest[1] = InkToChannel(Ink(Source, 1, BitsPerSample), k, BitsPerSample);
        Dest[0] = InkToChannel(Ink(Source, 2, BitsPerSample), k, BitsPerSample);
    }
}

void ConvertCMYKPlanar(const uint8_t* C, const uint8_t* M, const uint8_t* Y, const uint8_t* K, uint8_t* Dest,
                       int32_t Pixels, int BitsPerSample)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3) {
        const uint32_t k = Ink(K, x, BitsPerSample);
        Dest[2] = InkToChannel(Ink(C, x, BitsPerSample), k, BitsPerSample);
        Dest[1] = InkToChannel(Ink(M, x, BitsPerSample), k, BitsPerSample);
        Dest[0] = InkToChannel(Ink(Y, x, BitsPerSample), k, BitsPerSample);
    }
}

void LabToBgr(uint8_t Lbyte, int8_t A, int8_t B, uint8_t Bgr[3])
{
    const double L = Lbyte / 2.55;
    const double a = A;
    const double b = B;
    const double fy = (L + 16.0) / 116.0;
    double X, Y, Z;
    if (L >= 7.9996) {
        X = std::pow(a / 500.0 + fy, 3);
        Y = fy * fy * fy;
        Z = std::pow(fy - b / 200.0, 3);
    } else {
        Y = L / 903.3;
        X = a / 3893.5 + Y;
        Z = Y - b / 1557.4;
    }
    auto channel = [](double v) {
        const double r = std::nearbyint(255.0 * v); // halves to even
        return static_cast<uint8_t>(std::clamp(r, 0.0, 255.0));
    };
    Bgr[2] = channel(2.998 * X - 1.458 * Y - 0.541 * Z);
    Bgr[1] = channel(-0.952 * X + 1.893 * Y + 0.059 * Z);
    Bgr[0] = channel(0.099 * X - 0.198 * Y + 1.099 * Z);
}

void ConvertLab(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int Stride)
{
    for (int32_t x = 0; x < Pixels; ++x, Source += Stride, Dest += 3)
        LabToBgr(Source[0], static_cast<int8_t>(Source[1]), static_cast<int8_t>(Source[2]), Dest);
}

void ConvertLabPlanar(const uint8_t* L, const uint8_t* A, const uint8_t* B, uint8_t* Dest, int32_t Pixels)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3)
        LabToBgr(L[x], static_cast<int8_t>(A[x]), static_cast<int8_t>(B[x]), Dest);
}

void ConvertRGB(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 3) {
        Dest[0] = Sample(Source, 2, BitsPerSample);
        Dest[1] = Sample(Source, 1, BitsPerSample);
        Dest[2] = Sample(Source, 0, BitsPerSample);
    }
}

void ConvertRGBPlanar(const uint8_t* R, const uint8_t* G, const uint8_t* B, uint8_t* Dest, int32_t Pixels,
                      int BitsPerSample)
{
    for (int32_t x = 0; x < Pixels; ++x, Dest += 3) {
        Dest[0] = Sample(B, x, BitsPerSample);
        Dest[1] = Sample(G, x, BitsPerSample);
        Dest[2] = Sample(R, x, BitsPerSample);
    }
}

void ConvertRGBA(const uint8_t* Source, uint8_t* Dest, int32_t Pixels, int BitsPerSample, int Stride)
{
    const size_t step = static_cast<size_t>(Stride) * (BitsPerSample == 16 ? 2 : 1);
    for (int32_t x = 0; x < Pixels; ++x, Source += step, Dest += 4) {
        Dest[0] = Sample(Source, 2, BitsPerSample);
        Dest[1] = Sample(Source, 1, BitsPerSample);
        Dest[2] = Sample(Source, 0, BitsPerSample);
        Dest[3] = Sample(Source, 3, BitsPerSample);
    }
}

void SwapShort(uint16_t* Values, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        Values[i] = static_cast<uint16_t>((Values[i] >> 8) | (Values[i] << 8));
}

void SwapLong(uint32_t* Values, int32_t Count)
{
    for (int32_t i = 0; i < Count; ++i)
        Values[i] = SwapLong(Values[i]);
}

uint32_t SwapLong(uint32_t Value)
{
    return (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

void ApplyHorizontalPredictor(uint8_t* Row, int32_t Count, int SamplesPerPixel)
{
    const int32_t n = SamplesPerPixel;
    for (int32_t i = 0; i < n * Count; ++i)
        Row[i + n] = static_cast<uint8_t>(Row[i + n] + Row[i]);
}

// ---------------------------------------------------------------- registration

std::vector<TReaderRegistration> ReaderRegistrations()
{
    const TGraphicClass bitmap = GraphicClassOf<TBitmap>();
    const TGraphicClass tiff = GraphicClassOf<TTIFFGraphic>();
    const TGraphicClass targa = GraphicClassOf<TTargaGraphic>();
    const TGraphicClass pcx = GraphicClassOf<TPCXGraphic>();
    const TGraphicClass psd = GraphicClassOf<TPSDGraphic>();
    const TGraphicClass gif = GraphicClassOf<TGifGraphic>();
    const TGraphicClass ppm = GraphicClassOf<TPPMGraphic>();
    const TGraphicClass pcd = GraphicClassOf<TPCDGraphic>();
    const TGraphicClass sgi = GraphicClassOf<TSGIGraphic>();
    const TGraphicClass autodesk = GraphicClassOf<TAutodeskGraphic>();
    const TGraphicClass rla = GraphicClassOf<TRLAGraphic>();
    const TGraphicClass cut = GraphicClassOf<TCUTGraphic>();
    return {
        {"dib", "Windows bitmap", bitmap},
        {"rle", "Windows bitmap", bitmap},
        {"win", "Truevision images", targa},
        {"vst", "Truevision images", targa},
        {"vda", "Truevision images", targa},
        {"icb", "Truevision images", targa},
        {"tga", "Truevision images", targa},
        {"tiff", "TIFF images", tiff},
        {"tif", "TIFF images", tiff},
        {"scr", "Word 5.x screen capture images", pcx},
        {"pcx", "ZSoft PCX images", pcx},
        {"pcc", "ZSoft PCC images", pcx},
        {"psd", "Photoshop images", psd},
        {"pdd", "Photoshop images", psd},
        {"gif", "CompuServe images", gif},
        {"ppm", "Portable pixel map images", ppm},
        {"pgm", "Portable grayscale images", ppm},
        {"pbm", "Portable b&w images", ppm},
        {"pcd", "Kodak Photo-CD images", pcd},
        {"sgi", "SGI true color images", sgi},
        {"bw", "SGI black/white images", sgi},
        {"rgba", "SGI true color images", sgi},
        {"rgb", "SGI true color images", sgi},
        {"pic", "Autodesk images", autodesk},
        {"cel", "Autodesk images", autodesk},
        {"rpf", "SGI Wavefront images", rla},
        {"rla", "SGI Wavefront images", rla},
        {"cut", "Dr. Halo images", cut},
    };
}

void RegisterReaderFormats()
{
    for (const auto& r : ReaderRegistrations())
        TPicture::RegisterFileFormat(r.Extension, r.Description, r.Class);
}

void UnregisterReaderFormats()
{
    // The reader classes in their order of removal; TBitmap's rows stay.
    const TGraphicClass order[] = {
        GraphicClassOf<TTargaGraphic>(), GraphicClassOf<TTIFFGraphic>(), GraphicClassOf<TSGIGraphic>(), GraphicClassOf<TPCXGraphic>(),
        GraphicClassOf<TAutodeskGraphic>(), GraphicClassOf<TPCDGraphic>(), GraphicClassOf<TPPMGraphic>(), GraphicClassOf<TCUTGraphic>(),
        GraphicClassOf<TGifGraphic>(), GraphicClassOf<TRLAGraphic>(), GraphicClassOf<TPSDGraphic>(),
    };
    for (TGraphicClass c : order)
        TPicture::UnregisterGraphicClass(c);
}
