// TGifPicture: the graphic that owns a GIF object tree (header, frames),
// loads and saves it with progress, reports the tree's warnings, and keeps
// the options that drawing and reduction use.
#pragma once

#include "gif/gif_frame_view.h"
#include "gif/gif_image.h"

#include "forms/bitmap.h"
#include "forms/graphic.h"
#include "forms/lists.h"

#include <cstdint>
#include <functional>
#include <memory>

// Paint options (bits of PaintOptions).
enum TGifPaintOption : uint16_t {
    goAsync = 0x0001,            // PaintInThread
    goTransparent = 0x0002,      // PaintTransparent
    goAnimate = 0x0004,          // PaintAnimated
    goLoop = 0x0008,             // PaintLooped
    goLoopContinously = 0x0010,  // PaintLoopForever
    goValidateCanvas = 0x0020,   // PaintCheckCanvas
    goDirectDraw = 0x0040,       // PaintDirect
    goClearOnLoop = 0x0080,      // PaintClearOnLoop
    goTile = 0x0100,             // PaintTiled
    goDither = 0x0200,           // PaintDithered
    goAutoDither = 0x0400,       // PaintDitherOnPaletteDisplay
};
constexpr uint16_t kGifDefaultPaintOptions = 0x060F;

// Optimisation options (bits of Optimize's Options).
enum TGifOptimizeOption : uint8_t {
    ooCrop = 0x01,        // cut transparent edges; drop frames left empty
    ooMerge = 0x02,       // make pixels that repeat the previous frame transparent
    ooCleanup = 0x04,     // drop unused transparency, disposals, comments and needless blocks
    ooColorMap = 0x08,    // sort colour tables by use
    ooReduceColors = 0x10 // (refuses the custom palette without ooCleanup)
};

enum TColorReduction : uint8_t {
    ReduceNone, ReduceWindows20, ReduceHalftone, ReduceGray4, ReduceMonochrome,
    ReduceGray256, ReduceCube216, ReduceQuantize, ReduceQuantizeWindows, ReducePalette
};
enum TDitherMode : uint8_t {
    DitherNearest, DitherFloydSteinberg, DitherStucki, DitherSierra, DitherJaJuNi, DitherSteveArche, DitherBurkes
};

class TGifPainter;

using TGifWarningEvent = std::function<void(TObject* Sender, int Severity, const std::string& Message)>;

// Process-wide settings of the module.
struct TGifModuleSettings {
    bool PaletteDisplay = false;    // the screen has at most 8 bits per pixel
    bool AutoDitherAllowed = false;
    bool OptimizeOnWrite = false;
    bool RenderWhenLoaded = false;
};
TGifModuleSettings& GifSettings();

class TGifPicture : public TGraphic {
public:
    TGifPicture();
    ~TGifPicture() override;
    TGifPicture(const TGifPicture&) = delete;
    TGifPicture& operator=(const TGifPicture&) = delete;
    static const char* StaticClassName() { return "TGifPicture"; }
    const char* ClassName() const override { return "TGifPicture"; }

    // ---- graphic overridables
    // From another GIF picture: see the copy rules in gif_picture_assign.cpp;
    // from nothing: Clear; from any other graphic: one frame made from it.
    void Assign(const TPersistent* Source) override;
    void Draw(TCanvas& ACanvas, const TRect& R) override;
    bool Equals(TGraphic* Graphic) override { return Graphic == this; }
    bool GetEmpty() const override { return FImages->Count() == 0; }
    int32_t GetHeight() const override { return FHeader->Height; }
    int32_t GetWidth() const override { return FHeader->Width; }
    // Raises "Image width too small for contained frames" (height alike)
    // when a frame would no longer fit, and keeps the old value.
    void SetHeight(int32_t Value) override;
    void SetWidth(int32_t Value) override;
    HPALETTE GetPalette() override;
    void SetPalette(HPALETTE Value) override;
    // With the module's OptimizeOnWrite set, optimises with every option first.
    void WriteData(TStream& Stream) override;
    void LoadFromStream(TStream& Stream) override;
    void SaveToStream(TStream& Stream) override;
    void LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette) override;
    void SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette) override;

    // ---- the tree
    TGifImageList* Images() const { return FImages.get(); }
    TGifHeader* Header() const { return FHeader.get(); }
    TGifGlobalColorMap* GlobalColorMap() const { return FHeader->ColorMap(); }
    void Clear();
    // A frame (taken as it is) or a graphic made into one; returns its index.
    // Anything else raises "Object type not supported for operation".
    int32_t Add(TPersistent* Source);
    // The whole logical screen with frame 0 on it, made on first use and kept;
    // none for an empty picture. Outside a smaller frame 0 it shows the global
    // background colour (white without a global table).
    TBitmap* FrameBitmap();
    // Ends the painter of the latest Draw, waiting for a threaded one while
    // serving its synchronous calls, and drops the cached screen picture.
    void StopDrawPainter();
    // Ends every painter of the picture and waits until none touches it.
    void StopPainters();
    // A painter of this picture on Canvas in Rect: none for an empty picture
    // or rectangle; a threaded one is returned unstarted; one without its own
    // thread plays the whole animation inside this call and none is returned
    // (an error it met is raised here after its clean-up). Windows only.
    TGifPainter* CreatePainter(TGifPainter** PainterRef, TCanvas& Canvas, uint16_t Options, const TRect& Rect);
    TThreadList* Painters() { return &FPainters; }
    TGifPainter* DrawPainter = nullptr; // the painter of the latest Draw
    // The colour a painter fills with: PaintBackground when set, the window
    // colour without a global table, else the global background colour.
    TColor ResolvedPaintBackground();
    // Highest version any frame needs (1 = 87a, 2 = 89a), 0 without frames.
    int Version() const;
    int32_t ColorResolution() const;
    int32_t MaxBitsPerPixel() const;
    TColor BackgroundColor() { return FHeader->BackgroundColor(); }
    bool Dithering() const;

    // Optimises frames and tables by the option bits, in the order: colour
    // tables, clean-up (first half), merge, crop, clean-up (second half).
    void Optimize(uint8_t Options, uint8_t AReductionMethod, uint8_t ADitherMethod = 0, int32_t AQuantizeBits = 8);

    // ---- warnings and progress
    virtual void Warning(TObject* Sender, int Severity, const std::string& Message);
    TGifWarningEvent OnWarning;
    void ReportProgress(TProgressStage Stage, uint8_t Percent, bool Redraw, const std::string& Msg)
    {
        Progress(this, Stage, Percent, Redraw, TRect{}, Msg);
    }

    // ---- change notifications from the tree
    void GlobalColorMapChanged();
    void FreeBitmap() { FBitmap.reset(); }

    // ---- options
    uint16_t PaintOptions = kGifDefaultPaintOptions;
    uint8_t ReductionMethod = ReduceCube216;
    int32_t QuantizeBits = 8;
    uint8_t DitherMethod = DitherNearest;
    TGifEncoding Encoding = EncodeLZW;
    int32_t SpeedPercent = 100;
    TColor PaintBackground = clNone;
    int PainterPriority = 0; // normal
    TNotifyEvent OnPaintStart, OnPaintFrame, OnPaintFrameDone, OnPaintLoop, OnPaintEnd;

private:
    void CheckFramesFit(int32_t NewWidth, int32_t NewHeight) const;
    void AssignTo(TPersistent* Dest) const override;

    std::unique_ptr<TGifImageList> FImages;  // owned
    std::unique_ptr<TGifHeader> FHeader;     // owned
    std::unique_ptr<TBitmap> FBitmap;        // cached picture of the whole image, owned
    HPALETTE FGlobalPalette = nullptr;       // owned
    bool FGettingPalette = false;
    bool FDrawing = false;
    TThreadList FPainters; // TGifPainter*, not owned: each removes itself
};
