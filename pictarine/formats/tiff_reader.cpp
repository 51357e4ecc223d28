// The TIFF reader over libtiff: libtiff parses the directory and decodes the
// strips or tiles; the reader picks the bitmap form from the samples, converts
// each row, feeds the target sink and reports progress.
#include "formats/tiff_reader.h"

#include "forms/bitmap_rows.h"
#include "forms/byte_reader.h"
#include "forms/exceptions.h"
#include "forms/streams.h"

#include "decodebounds/tiff_fill.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace {

const char* const sInvalidTIFF = "Invalid TIFF file.";
const char* const sUnknownCompression = "TIFF: Unknown compression scheme";
const char* const sInvalidLZW = "TIF LZW: invalid opcode.";

// Decode buffers above this size are refused: no image that fits a bitmap
// needs them, and a hostile directory must not make us allocate at will.
constexpr uint64_t MaxBufferBytes = uint64_t(1) << 30;

// The stream as libtiff sees it: offsets count from the TIFF's first byte,
// and a few bytes may read differently from the file (Patches).
struct ClientStream {
    TStream* Stream;
    int64_t Base;
    std::vector<std::pair<int64_t, uint8_t>> Patches; // file offset, byte seen
};

tmsize_t ReadProc(thandle_t Handle, void* Buffer, tmsize_t Size)
{
    auto* c = static_cast<ClientStream*>(Handle);
    try {
        const int64_t at = c->Stream->Position() - c->Base;
        const int64_t n = c->Stream->Read(Buffer, Size);
        for (const auto& p : c->Patches)
            if (p.first >= at && p.first < at + n)
                static_cast<uint8_t*>(Buffer)[p.first - at] = p.second;
        return static_cast<tmsize_t>(n);
    } catch (...) {
        return -1;
    }
}

// What a first look at the directory finds before libtiff reads it.
struct DirectoryScan {
    // A directory that stores its image in one strip but gives a RowsPerStrip
    // smaller than the image would make libtiff drop the strip: the entry is
    // seen as "all rows in one strip" instead, through these bytes.
    std::vector<std::pair<int64_t, uint8_t>> Patches;
    bool HasPhotometric = true;
};

DirectoryScan ScanDirectory(TStream& Stream, int64_t Base, uint32_t IFDOffset, bool BigEndian)
{
    DirectoryScan scan;
    auto& patch = scan.Patches;
    // Fields in the file's byte order.
    auto u16 = [&](const TByteReader& r, size_t at) { return BigEndian ? r.u16be(at) : r.u16le(at); };
    auto u32 = [&](const TByteReader& r, size_t at) { return BigEndian ? r.u32be(at) : r.u32le(at); };
    try {
        Stream.SetPosition(Base + IFDOffset);
        uint8_t countBytes[2];
        if (Stream.Read(countBytes, 2) != 2)
            return scan;
        const uint16_t count = u16(TByteReader(countBytes), 0);
        std::vector<uint8_t> entries(size_t(count) * 12);
        if (Stream.Read(entries.data(), int64_t(entries.size())) != int64_t(entries.size()))
            return scan;
        int64_t rowsEntry = -1;
        bool oneStrip = false;
        scan.HasPhotometric = false;
        const TByteReader fields(entries);
        for (uint16_t i = 0; i < count; ++i) {
            const size_t e = size_t(i) * 12;
            const uint16_t tag = u16(fields, e);
            if (tag == TIFFTAG_PHOTOMETRIC)
                scan.HasPhotometric = true;
            if (tag == TIFFTAG_STRIPOFFSETS)
                oneStrip = u32(fields, e + 4) == 1;
            if (tag == TIFFTAG_ROWSPERSTRIP && u32(fields, e + 4) == 1)
                rowsEntry = int64_t(IFDOffset) + 2 + 12 * i;
        }
        if (!oneStrip || rowsEntry < 0)
            return scan;
        // Type LONG, count 1, value 2^32 - 1 (in any byte order).
        const uint8_t type[2] = {uint8_t(BigEndian ? 0 : 4), uint8_t(BigEndian ? 4 : 0)};
        patch.push_back({rowsEntry + 2, type[0]});
        patch.push_back({rowsEntry + 3, type[1]});
        for (int k = 4; k < 12; ++k)
            patch.push_back({rowsEntry + k, uint8_t(k < 8 ? (k == (BigEndian ? 7 : 4) ? 1 : 0) : 0xFF)});
    } catch (const EStreamError&) {
        scan = DirectoryScan();
    }
    return scan;
}

tmsize_t WriteProc(thandle_t, void*, tmsize_t) { return 0; }

toff_t SeekProc(thandle_t Handle, toff_t Offset, int Whence)
{
    auto* c = static_cast<ClientStream*>(Handle);
    try {
        int64_t to;
        const auto off = static_cast<int64_t>(Offset);
        switch (Whence) {
        case SEEK_SET: to = c->Base + off; break;
        case SEEK_CUR: to = c->Stream->Position() + off; break;
        case SEEK_END: to = c->Stream->Size() + off; break;
        default: return static_cast<toff_t>(-1);
        }
        if (to < c->Base)
            return static_cast<toff_t>(-1);
        return static_cast<toff_t>(c->Stream->Seek(to, soBeginning) - c->Base);
    } catch (...) {
        return static_cast<toff_t>(-1);
    }
}

int CloseProc(thandle_t) { return 0; }

toff_t SizeProc(thandle_t Handle)
{
    auto* c = static_cast<ClientStream*>(Handle);
    try {
        return static_cast<toff_t>(std::max<int64_t>(c->Stream->Size() - c->Base, 0));
    } catch (...) {
        return 0;
    }
}

int MapProc(thandle_t, void**, toff_t*) { return 0; }
void UnmapProc(thandle_t, void*, toff_t) {}

// libtiff's messages are dropped: on Windows its default handlers would open
// message boxes on the loading thread.
int QuietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

void SilenceGlobalHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        TIFFSetErrorHandler(nullptr);
        TIFFSetWarningHandler(nullptr);
    });
}

struct TiffCloser {
    void operator()(TIFF* T) const { TIFFClose(T); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

struct OptionsFree {
    void operator()(TIFFOpenOptions* O) const { TIFFOpenOptionsFree(O); }
};

// How a stored row becomes a bitmap row.
enum class Layout {
    Copy,         // 1, 4 or 8 bits, one sample: the bytes as they are
    Grey16,       // 16-bit sample to its high byte
    Palette16,    // 16-bit index into the whole colour map, to 24 bits
    FirstSample8, // grey with extra samples: the first of each pixel
    FirstSample16,
    RGB,
    RGBA,
    Lab,
    CMYK,
    Rendered, // through libtiff's RGBA rendering
};

struct Shape {
    uint32_t Width = 0, Height = 0;
    uint16_t BitsPerSample = 1, SamplesPerPixel = 1, ExtraSamples = 0;
    uint16_t Photometric = 0, Compression = 1, Planar = PLANARCONFIG_CONTIG, SampleFormat = SAMPLEFORMAT_UINT;
};

Layout ChooseLayout(const Shape& S, TPixelFormat& Format)
{
    if (S.SampleFormat == SAMPLEFORMAT_IEEEFP || S.SamplesPerPixel < 1 || S.ExtraSamples > S.SamplesPerPixel)
        return Layout::Rendered;
    const bool planar = S.Planar == PLANARCONFIG_SEPARATE && S.SamplesPerPixel > 1;
    if (planar)
        return Layout::Rendered;
    const int colour = S.SamplesPerPixel - S.ExtraSamples;
    const int bps = S.BitsPerSample;
    const uint16_t pm = S.Photometric;
    if (colour == 1) {
        if (pm != PHOTOMETRIC_MINISWHITE && pm != PHOTOMETRIC_MINISBLACK && pm != PHOTOMETRIC_PALETTE)
            return Layout::Rendered;
        if (S.ExtraSamples == 0) {
            switch (bps) {
            case 1: Format = pf1bit; return Layout::Copy;
            case 4: Format = pf4bit; return Layout::Copy;
            case 8: Format = pf8bit; return Layout::Copy;
            case 16:
                if (pm == PHOTOMETRIC_PALETTE) {
                    Format = pf24bit; // more colours than a palette of 256 holds
                    return Layout::Palette16;
                }
                Format = pf8bit;
                return Layout::Grey16;
            default: return Layout::Rendered;
            }
        }
        if (pm == PHOTOMETRIC_PALETTE)
            return Layout::Rendered;
        Format = pf8bit;
        if (bps == 8)
            return Layout::FirstSample8;
        if (bps == 16)
            return Layout::FirstSample16;
        return Layout::Rendered;
    }
    if (bps != 8 && bps != 16)
        return Layout::Rendered;
    if (colour == 3) {
        if (pm == PHOTOMETRIC_RGB) {
            Format = S.ExtraSamples > 0 ? pf32bit : pf24bit;
            return S.ExtraSamples > 0 ? Layout::RGBA : Layout::RGB;
        }
        if (pm == PHOTOMETRIC_CIELAB && bps == 8) {
            Format = pf24bit;
            return Layout::Lab;
        }
        return Layout::Rendered; // YCbCr and the rest: converted by libtiff
    }
    if (colour == 4) {
        if (pm == PHOTOMETRIC_RGB) {
            Format = pf32bit;
            return Layout::RGBA;
        }
        if (pm == PHOTOMETRIC_SEPARATED) {
            Format = pf24bit;
            return Layout::CMYK;
        }
    }
    return Layout::Rendered;
}

// Whether the data of strip or tile Index run past the end of the file (a
// file cut short), rather than being damaged.
bool CutShort(TIFF* T, uint32_t Index, toff_t FileSize)
{
    int err = 0;
    const uint64_t offset = TIFFGetStrileOffsetWithErr(T, Index, &err);
    const uint64_t count = TIFFGetStrileByteCountWithErr(T, Index, &err);
    return err == 0 && (offset >= FileSize || count > FileSize - offset);
}

bool AnyCutShort(TIFF* T, toff_t FileSize)
{
    const uint32_t n = TIFFIsTiled(T) ? TIFFNumberOfTiles(T) : TIFFNumberOfStrips(T);
    for (uint32_t i = 0; i < n; ++i)
        if (CutShort(T, i, FileSize))
            return true;
    return false;
}

[[noreturn]] void RaiseDamaged(const Shape& S)
{
    throw Exception(S.Compression == COMPRESSION_LZW ? sInvalidLZW : sInvalidTIFF);
}

// Reads the stored rows band by band: a strip, or a row of tiles.
class BandReader {
public:
    BandReader(TIFF* T, const Shape& S, toff_t FileSize) : FTiff(T), FShape(S), FFileSize(FileSize)
    {
        FLineBytes = static_cast<uint64_t>(TIFFScanlineSize64(T));
        if (FLineBytes == 0)
            throw Exception(sInvalidTIFF);
        FTiled = TIFFIsTiled(T) != 0;
        if (FTiled) {
            uint32_t tw = 0, th = 0;
            TIFFGetField(T, TIFFTAG_TILEWIDTH, &tw);
            TIFFGetField(T, TIFFTAG_TILELENGTH, &th);
            const uint64_t bitsPerPixel = uint64_t(S.BitsPerSample) * S.SamplesPerPixel;
            FTileBytes = static_cast<uint64_t>(TIFFTileSize64(T));
            FTileRowBytes = static_cast<uint64_t>(TIFFTileRowSize64(T));
            if (tw == 0 || th == 0 || FTileBytes == 0 || FTileBytes > MaxBufferBytes || (tw * bitsPerPixel) % 8)
                throw Exception(sInvalidTIFF);
            FTileWidth = tw;
            FBandRows = std::min(th, S.Height);
            FTile.resize(FTileBytes);
        } else {
            uint32_t rps = S.Height;
            TIFFGetFieldDefaulted(T, TIFFTAG_ROWSPERSTRIP, &rps);
            FBandRows = std::clamp<uint32_t>(rps, 1, S.Height);
        }
        if (FLineBytes * FBandRows > MaxBufferBytes)
            throw Exception(sInvalidTIFF);
        FBand.resize(FLineBytes * FBandRows);
    }

    uint32_t BandRows() const { return FBandRows; }
    uint64_t LineBytes() const { return FLineBytes; }

    // Fills the band that starts at row Top; returns its rows. Rows whose
    // data the file does not hold stay zero.
    uint32_t Read(uint32_t Top)
    {
        const uint32_t rows = std::min(FBandRows, FShape.Height - Top);
        std::fill(FBand.begin(), FBand.end(), uint8_t(0));
        if (!FTiled) {
            const uint32_t strip = TIFFComputeStrip(FTiff, Top, 0);
            if (TIFFReadEncodedStrip(FTiff, strip, FBand.data(), static_cast<tmsize_t>(rows * FLineBytes)) < 0 &&
                !CutShort(FTiff, strip, FFileSize))
                RaiseDamaged(FShape);
            return rows;
        }
        const uint64_t bitsPerPixel = uint64_t(FShape.BitsPerSample) * FShape.SamplesPerPixel;
        for (uint32_t x = 0; x < FShape.Width; x += FTileWidth) {
            std::fill(FTile.begin(), FTile.end(), uint8_t(0));
            if (TIFFReadTile(FTiff, FTile.data(), x, Top, 0, 0) < 0) {
                if (!CutShort(FTiff, TIFFComputeTile(FTiff, x, Top, 0, 0), FFileSize))
                    RaiseDamaged(FShape);
                continue;
            }
            const uint64_t offset = x * bitsPerPixel / 8;
            const uint64_t bytes = std::min(FTileRowBytes, FLineBytes - offset);
            for (uint32_t r = 0; r < rows; ++r)
                std::memcpy(FBand.data() + r * FLineBytes + offset, FTile.data() + r * FTileRowBytes, bytes);
        }
        return rows;
    }

    const uint8_t* Row(uint32_t Index) const { return FBand.data() + Index * FLineBytes; }

private:
    TIFF* FTiff;
    const Shape& FShape;
    toff_t FFileSize;
    bool FTiled = false;
    uint32_t FBandRows = 0;
    uint32_t FTileWidth = 0;
    uint64_t FLineBytes = 0;
    uint64_t FTileBytes = 0;
    uint64_t FTileRowBytes = 0;
    std::vector<uint8_t> FBand;
    std::vector<uint8_t> FTile;
};

struct RGBAImageEnd {
    void operator()(TIFFRGBAImage* I) const { TIFFRGBAImageEnd(I); }
};

} // namespace

TTIFFGraphic::TTIFFGraphic() { SetPixelFormat(pf24bit); }

void TTIFFGraphic::LoadFromStream(TStream& Stream)
{
    BeginLoad();
    SilenceGlobalHandlers();
    BasePosition = Stream.Position();

    uint8_t head[8];
    Stream.ReadBuffer(head, sizeof head);
    std::memcpy(&Header.ByteOrder, head, 2);
    const bool bigEndian = head[0] == 'M' && head[1] == 'M';
    const bool littleEndian = head[0] == 'I' && head[1] == 'I';
    if (bigEndian) {
        Header.Version = static_cast<uint16_t>(head[2] << 8 | head[3]);
        Header.FirstIFDOffset = uint32_t(head[4]) << 24 | uint32_t(head[5]) << 16 | uint32_t(head[6]) << 8 | head[7];
    } else {
        Header.Version = static_cast<uint16_t>(head[3] << 8 | head[2]);
        Header.FirstIFDOffset = uint32_t(head[7]) << 24 | uint32_t(head[6]) << 16 | uint32_t(head[5]) << 8 | head[4];
    }
    if (Header.Version != 42)
        throw Exception(sInvalidTIFF);

    ClientStream client{&Stream, BasePosition, {}};
    const DirectoryScan scan = ScanDirectory(Stream, BasePosition, Header.FirstIFDOffset, bigEndian);
    client.Patches = scan.Patches;
    if (!bigEndian && !littleEndian) {
        client.Patches.push_back({0, 'I'}); // read as little-endian
        client.Patches.push_back({1, 'I'});
    }
    Stream.SetPosition(BasePosition); // libtiff reads the header itself
    std::unique_ptr<TIFFOpenOptions, OptionsFree> options(TIFFOpenOptionsAlloc());
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), QuietHandler, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), QuietHandler, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(MaxBufferBytes));
    TiffPtr tiff(TIFFClientOpenExt("TIFF", "rm", &client, ReadProc, WriteProc, SeekProc, CloseProc, SizeProc,
                                   MapProc, UnmapProc, options.get()));
    if (!tiff)
        throw Exception(sInvalidTIFF);
    TIFF* t = tiff.get();
    const toff_t fileSize = SizeProc(&client);

    Shape s;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &s.Width);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &s.Height);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &s.BitsPerSample);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &s.SamplesPerPixel);
    TIFFGetFieldDefaulted(t, TIFFTAG_COMPRESSION, &s.Compression);
    TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &s.Planar);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLEFORMAT, &s.SampleFormat);
    TIFFGetField(t, TIFFTAG_PHOTOMETRIC, &s.Photometric);
    uint16_t extraCount = 0;
    uint16_t* extraTypes = nullptr;
    if (TIFFGetField(t, TIFFTAG_EXTRASAMPLES, &extraCount, &extraTypes))
        s.ExtraSamples = extraCount;
    // Without the tag one sample per pixel counts white as zero; libtiff's
    // guess stands for the rest.
    if (!scan.HasPhotometric && s.SamplesPerPixel - s.ExtraSamples == 1)
        s.Photometric = PHOTOMETRIC_MINISWHITE;

    if (s.Width == 0 || s.Height == 0 || s.Width > 0x7FFFFFFF || s.Height > 0x7FFFFFFF)
        throw Exception(sInvalidTIFF);
    CheckImageSize(static_cast<int32_t>(s.Width), static_cast<int32_t>(s.Height));
    if (!TIFFIsCODECConfigured(s.Compression))
        throw Exception(sUnknownCompression);
    if (s.Compression == COMPRESSION_JPEG && s.Photometric == PHOTOMETRIC_YCBCR) {
        // libjpeg does the colour conversion and the upsampling.
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        s.Photometric = PHOTOMETRIC_RGB;
    }

    // Before anything of the picture's size is allocated: the strips or tiles
    // must be able to fill it from the bytes the file holds for them.
    if (!decode_bounds::TiffCanFill(t, fileSize))
        throw Exception(sInvalidTIFF);

    TPixelFormat format = pf24bit;
    const Layout layout = ChooseLayout(s, format);
    const auto width = static_cast<int32_t>(s.Width);
    const auto height = static_cast<int32_t>(s.Height);

    // The palette of the one-sample forms.
    std::vector<RGBQUAD> palette;
    if (layout == Layout::Copy || layout == Layout::Grey16 || layout == Layout::FirstSample8 ||
        layout == Layout::FirstSample16) {
        const int bits = layout == Layout::Copy ? s.BitsPerSample : 8;
        const int entries = 1 << bits;
        palette.resize(static_cast<size_t>(entries));
        if (s.Photometric == PHOTOMETRIC_PALETTE) {
            uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
            if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue))
                throw Exception(sInvalidTIFF);
            for (int i = 0; i < entries; ++i) {
                ColorMap[i] = red[i];
                ColorMap[entries + i] = green[i];
                ColorMap[2 * entries + i] = blue[i];
                palette[static_cast<size_t>(i)] = {static_cast<uint8_t>(blue[i] >> 8),
                                                   static_cast<uint8_t>(green[i] >> 8),
                                                   static_cast<uint8_t>(red[i] >> 8), 0};
            }
        } else {
            // 1 bit: black and white; 4 bits: steps of 16; 8 bits: every grey.
            const int step = bits == 1 ? 255 : bits == 4 ? 16 : 1;
            for (int i = 0; i < entries; ++i) {
                const int level = s.Photometric == PHOTOMETRIC_MINISWHITE ? entries - 1 - i : i;
                const auto g = static_cast<uint8_t>(level * step);
                palette[static_cast<size_t>(i)] = {g, g, g, 0};
            }
        }
    }

    // Sixteen-bit indices: every entry of the colour map, as a palette entry is made.
    std::vector<RGBQUAD> wideMap;
    if (layout == Layout::Palette16) {
        uint16_t *red = nullptr, *green = nullptr, *blue = nullptr;
        if (!TIFFGetField(t, TIFFTAG_COLORMAP, &red, &green, &blue))
            throw Exception(sInvalidTIFF);
        wideMap.resize(size_t(1) << 16);
        for (size_t i = 0; i < wideMap.size(); ++i)
            wideMap[i] = {static_cast<uint8_t>(blue[i] >> 8), static_cast<uint8_t>(green[i] >> 8),
                          static_cast<uint8_t>(red[i] >> 8), 0};
    }

    SetPixelFormat(format);
    if (!palette.empty())
        SetColorTable(palette);
    SetSize(width, height);

    std::unique_ptr<TTargetRowSink> sink = SetupTarget(width, height, +1);
    std::vector<uint8_t> bgr(sink ? static_cast<size_t>(width) * 3 : 0);

    // A finished bitmap row goes to the target and the progress report;
    // false ends the load.
    auto rowDone = [&](int32_t y) {
        if (sink) {
            BitmapRowToBgr(*this, y, bgr.data());
            sink->AddRow(bgr.data(), y);
        }
        if (!OnProgress)
            return true;
        const int32_t done = y + 1;
        return ReportProgress(static_cast<int32_t>(int64_t(done) * 100 / height), done, done - 1);
    };

    if (layout == Layout::Rendered) {
        // Colour is taken as stored, as the interleaved layouts take it:
        // libtiff would multiply it by an unassociated alpha, so it is told
        // the colour is stored multiplied already.
        if (extraCount > 0 && extraTypes[0] == EXTRASAMPLE_UNASSALPHA) {
            std::vector<uint16_t> types(extraTypes, extraTypes + extraCount);
            types[0] = EXTRASAMPLE_ASSOCALPHA;
            TIFFSetField(t, TIFFTAG_EXTRASAMPLES, extraCount, types.data());
        }
        char message[1024] = {};
        if (!TIFFRGBAImageOK(t, message))
            throw Exception(sInvalidTIFF);
        TIFFRGBAImage image{};
        if (!TIFFRGBAImageBegin(&image, t, 0, message))
            throw Exception(sInvalidTIFF);
        std::unique_ptr<TIFFRGBAImage, RGBAImageEnd> end(&image);
        // Rows in the order they are stored, as the other layouts give them:
        // the orientation tag is not applied. Asked for the file's own
        // orientation, libtiff turns nothing.
        image.req_orientation = image.orientation;
        const uint32_t bandRows = std::max<uint32_t>(1, std::min<uint32_t>(s.Height, uint32_t(4 << 20) / s.Width));
        if (uint64_t(bandRows) * s.Width * sizeof(uint32_t) > MaxBufferBytes)
            throw Exception(sInvalidTIFF);
        std::vector<uint32_t> raster(static_cast<size_t>(bandRows) * s.Width);
        for (uint32_t top = 0; top < s.Height; top += bandRows) {
            const uint32_t rows = std::min(bandRows, s.Height - top);
            std::fill(raster.begin(), raster.end(), 0u);
            image.row_offset = static_cast<int>(top);
            image.col_offset = 0;
            if (!TIFFRGBAImageGet(&image, raster.data(), s.Width, rows) && !AnyCutShort(t, fileSize))
                RaiseDamaged(s);
            for (uint32_t r = 0; r < rows; ++r) {
                const auto y = static_cast<int32_t>(top + r);
                auto* out = static_cast<uint8_t*>(ScanLine(y));
                const uint32_t* in = raster.data() + static_cast<size_t>(r) * s.Width;
                for (uint32_t x = 0; x < s.Width; ++x, out += 3) {
                    out[0] = static_cast<uint8_t>(TIFFGetB(in[x]));
                    out[1] = static_cast<uint8_t>(TIFFGetG(in[x]));
                    out[2] = static_cast<uint8_t>(TIFFGetR(in[x]));
                }
                if (!rowDone(y))
                    return;
            }
        }
        return;
    }

    BandReader bands(t, s, fileSize);
    const int stride = s.SamplesPerPixel;
    const int bps = s.BitsPerSample;
    for (uint32_t top = 0; top < s.Height; top += bands.BandRows()) {
        const uint32_t rows = bands.Read(top);
        for (uint32_t r = 0; r < rows; ++r) {
            const auto y = static_cast<int32_t>(top + r);
            const uint8_t* in = bands.Row(r);
            auto* out = static_cast<uint8_t*>(ScanLine(y));
            switch (layout) {
            case Layout::Copy:
                std::memcpy(out, in, std::min<uint64_t>(bands.LineBytes(), uint64_t(StrideBytes())));
                break;
            case Layout::Grey16: Convert16To8(in, out, width, 1); break;
            case Layout::Palette16: {
                const auto* index = reinterpret_cast<const uint16_t*>(in);
                for (int32_t x = 0; x < width; ++x, out += 3) {
                    const RGBQUAD& c = wideMap[index[x]];
                    out[0] = c.rgbBlue;
                    out[1] = c.rgbGreen;
                    out[2] = c.rgbRed;
                }
                break;
            }
            case Layout::FirstSample8: ConvertFirstSample8(in, out, width, stride); break;
            case Layout::FirstSample16: Convert16To8(in, out, width, stride); break;
            case Layout::RGB: ConvertRGB(in, out, width, bps, stride); break;
            case Layout::RGBA: ConvertRGBA(in, out, width, bps, stride); break;
            case Layout::Lab: ConvertLab(in, out, width, stride); break;
            case Layout::CMYK: ConvertCMYK(in, out, width, bps, stride); break;
            case Layout::Rendered: break;
            }
            if (!rowDone(y))
                return;
        }
    }
}
