// TJpegPicture: a JPEG picture that keeps the file's bytes (shared between
// copies), decodes them on demand through libjpeg, optionally straight into a
// caller's bitmap fitted into a box, and encodes a bitmap with a quality.
//
// The fitted decode, as the browser's full-image loader drives it:
//
//     TJpegPicture jpeg;
//     jpeg.TargetBitmap = &view;            // the caller's bitmap
//     jpeg.MaxWidth = 1024; jpeg.MaxHeight = 768;
//     jpeg.BackgroundColor = clWhite;
//     jpeg.OnProgress = [](TObject*, int32_t percent, const TRect&) { return true; };
//     jpeg.LoadFromFile("photo.jpg");
//     jpeg.DIBNeeded();                     // view now holds the fitted image
#pragma once

#include "formats/reader_progress.h"

#include "forms/bitmap.h"
#include "forms/exceptions.h"
#include "forms/graphic.h"
#include "forms/streams.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// A libjpeg failure: "JPEG error #%d" with the library's message code.
class EJPEG : public EInvalidGraphic {
public:
    EJPEG(const std::string& Message, int Code) : EInvalidGraphic(Message), FCode(Code) {}
    int Code() const { return FCode; }

private:
    int FCode;
};

enum class TJPEGPixelFormat : uint8_t { jf24Bit, jf8Bit };
enum class TJPEGPerformance : uint8_t { jpBestQuality, jpBestSpeed };
enum class TJPEGScale : uint8_t { jsFullSize, jsHalf, jsQuarter, jsEighth };

// The bytes of one JPEG file and what its header says, shared by copies.
class TJpegData : public TSharedImage {
public:
    TJpegData() = default;
    std::unique_ptr<TMemoryStream> Data; // the whole file; null while empty
    int32_t Height = 0;
    int32_t Width = 0;
    bool Grayscale = false;

protected:
    ~TJpegData() override = default;
};

// The options every new image starts with; PixelFormat follows the screen.
struct TJPEGDefaults {
    uint8_t CompressionQuality = 90;
    bool Grayscale = false;
    TJPEGPerformance Performance = TJPEGPerformance::jpBestQuality;
    TJPEGPixelFormat PixelFormat = TJPEGPixelFormat::jf24Bit;
    bool ProgressiveDisplay = false;
    bool ProgressiveEncoding = false;
    TJPEGScale Scale = TJPEGScale::jsFullSize;
    bool Smoothing = true;
};
extern TJPEGDefaults JPEGDefaults;

class TJpegPicture : public TGraphic {
public:
    TJpegPicture();
    ~TJpegPicture() override;
    TJpegPicture(const TJpegPicture&) = delete;
    TJpegPicture& operator=(const TJpegPicture&) = delete;
    static const char* StaticClassName() { return "TJpegPicture"; }
    const char* ClassName() const override { return "TJpegPicture"; }

    // ---- graphic overridables
    // From a TJpegPicture: share its data and copy its decoded bitmap; from a
    // bitmap: empty data and a copy of it, encoded later by Compress.
    void Assign(const TPersistent* Source) override;
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    bool Equals(TGraphic* Graphic) override;
    bool GetEmpty() const override;
    // The decoded bitmap's size; else the header size at full scale, or the
    // library's output size at a reduced scale.
    int32_t GetHeight() const override;
    int32_t GetWidth() const override;
    HPALETTE GetPalette() override;
    void SetPalette(HPALETTE Value) override;
    // Raise EInvalidGraphicOperation: a JPEG keeps its size.
    void SetHeight(int32_t Value) override;
    void SetWidth(int32_t Value) override;
    // A 4-byte little-endian byte count, then the JPEG bytes.
    void ReadData(TStream& Stream) override;
    void WriteData(TStream& Stream) override;
    // Takes everything from the stream's position to its end as one file and
    // reads its header; decoding waits until pixels are needed.
    void LoadFromStream(TStream& Stream) override;
    // Encodes first when there are no JPEG bytes yet.
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) override;

    // ---- operations
    // Encodes the bitmap into new JPEG data.
    void Compress();
    // Decodes now unless a decoded bitmap exists.
    void DIBNeeded();
    // The decoded bitmap, decoding first when needed.
    TBitmap& Bitmap();

    TJPEGScale Scale() const { return FScale; }
    // A new scale frees the decoded bitmap.
    void SetScale(TJPEGScale Value);
    // Set when OnProgress answered false during the last decode.
    bool Aborted() const { return FAborted; }
    bool HasDecodedBitmap() const { return FBitmap != nullptr; }
    const TJpegData& Data() const { return *FImage; }

    // ---- options, written directly by callers
    bool Smoothing;
    bool Grayscale;
    TJPEGPixelFormat PixelFormat;
    uint8_t CompressionQuality; // 1 to 100
    bool ProgressiveDisplay;
    // Write a progressive file; after a load, set when the file has several scans.
    bool ProgressiveEncoding;
    TJPEGPerformance Performance;

    // ---- the fitted decode
    // The caller's; null for an ordinary decode. With a target the library
    // decodes at the smallest scale of whole eighths (at most Scale) that
    // still covers the fitted size, and the own bitmap holds that decode.
    TBitmap* TargetBitmap = nullptr;
    int32_t MaxWidth = 0;
    int32_t MaxHeight = 0;
    uint32_t BackgroundColor = 0; // red in the low byte
    // Rows decoded into TargetBitmap (not called without one). The form
    // library's own progress event stays TGraphic::OnProgress.
    TReaderProgressEvent OnProgress;
    // Asked from the library's own progress during every decode, plain or
    // fitted, each time the percentage of its passes changes; false stops the
    // decode there like a false OnProgress (Aborted set, the rows so far
    // kept). It lets a caller end a reduced-scale decode it no longer needs.
    std::function<bool(int32_t Percent)> OnDecodeStep;

protected:
    void AssignTo(TPersistent* Dest) const override;

private:
    struct DecodeState;
    void Decode();
    void DecodeRows(DecodeState& S);
    void NewImage();
    void FreeBitmap();
    void ReadStream(int64_t Size, TStream& Stream);
    void ReportRunning(DecodeState& S, const struct jpeg_progress_mgr& P);
    void CalcScaledSize() const;

    uint8_t FLastPercent = 0;
    int32_t FLastRow = 0;
    bool FAborted = false;
    std::unique_ptr<TBitmap> FBitmap; // owned decoded bitmap
    TJpegData* FImage = nullptr;      // one reference held
    mutable int32_t FScaledWidth = 0;
    mutable int32_t FScaledHeight = 0;
    HPALETTE FTempPalette = nullptr; // owned
    TJPEGScale FScale;
    mutable bool FNeedRecalc = true;
};

// The unit's start, which the program runs before its first window: the
// defaults' pixel format follows the screen (8 bits on a screen of 8 bits
// per pixel or fewer), then "jpeg" and "jpg" join the picture-format
// registry. Its end removes them.
void StartJpegUnit();
void StopJpegUnit();
// The registration alone.
void RegisterJpegFormats();
void UnregisterJpegFormats();
