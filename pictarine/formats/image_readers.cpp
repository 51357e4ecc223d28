// The readers' common base and their registration.
#include "formats/image_readers.h"

#include "formats/fit_box.h"
#include "formats/tiff_reader.h"
#include "formats/targa_reader.h"
#include "formats/pcx_reader.h"
#include "formats/psd_reader.h"
#include "formats/ppm_reader.h"
#include "formats/sgi_reader.h"
#include "formats/gif_reader.h"
#include "formats/pcd_reader.h"
#include "formats/rla_reader.h"
#include "formats/autodesk_reader.h"
#include "formats/cut_reader.h"

#include "forms/exceptions.h"
#include "forms/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// ---------------------------------------------------------------- base

void TReaderGraphic::BeginLoad()
{
    // Emptying the bitmap first means a load that raises before it sets a new size leaves no
    // pixels of an earlier image behind.
    SetSize(0, 0);
    // Because the count starts at 0, a first report of 0 percent equals it and is not passed on;
    // the first call to OnProgress comes with another percentage.
    LastPercent = 0;
    LastRow = 0;
    Aborted = false;
}

// Percent is compared for equality only, so many rows can share one call. Skipped calls leave
// LastRow alone, and the next rectangle covers their rows too: after a report that set LastRow to
// 10, a skipped call with Bottom 15 and then a new percentage with Bottom 20 give rows 10 to 20.
bool TReaderGraphic::ReportProgress(int32_t Percent, int32_t Bottom, int32_t NextLastRow)
{
    if (!OnProgress || Percent == LastPercent)
        return true;
    // Stored before the event runs, so the percentage counts as reported even when the answer is
    // false.
    LastPercent = Percent;
    const TRect r{0, LastRow, Width(), Bottom};
    if (!OnProgress(this, Percent, r)) {
        Aborted = true;
        return false;
    }
    // NextLastRow is separate from Bottom, so a reader can choose where the next rectangle starts.
    // A false answer leaves LastRow at the start of the refused rectangle.
    LastRow = NextLastRow;
    return true;
}

std::unique_ptr<TTargetRowSink> TTargetFields::SetupTarget(int32_t Width, int32_t Height, int Direction) const
{
    if (!TargetBitmap)
        return nullptr;
    // Either size pointer may be null, and both are written only when a target is set. They
    // receive the size before fitting.
    if (SourceWidth)
        *SourceWidth = Width;
    if (SourceHeight)
        *SourceHeight = Height;
    // With ActualSize these values stand and the box is not read, so a box side of 0 does no harm
    // there.
    int32_t w = Width;
    int32_t h = Height;
    if (!ActualSize) {
        // The readers' fit, but a side never shrinks to nothing: a very long
        // thin image keeps one pixel across, as the browser's own fit does.
        ScaleToFit(Width, Height, MaxWidth, MaxHeight, w, h);
        // For example, 5000 x 20 into a box of 100 x 100 scales by 2 percent to 100 x 0;
        // FitSizeInBox then turns that into 100 x 1.
        if (w == 0 || h == 0)
            FitSizeInBox(Width, Height, MaxWidth, MaxHeight, w, h);
    }
    return std::make_unique<TTargetRowSink>(*TargetBitmap, BackgroundColor, Width, Height, w, h, ActualSize,
                                            Direction);
}

// The byte count is dropped; the call is made for the exception it raises on a size over the
// limit.
void CheckImageSize(int32_t Width, int32_t Height) { TBitmap::ImageBytes(Width, Height, pf24bit); }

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
    // The vector is a temporary that lives until the loop ends, while the extension and
    // description pointers refer to string literals, which stay valid afterwards.
    for (const auto& r : ReaderRegistrations())
        TPicture::RegisterFileFormat(r.Extension, r.Description, r.Class);
}

// Removal goes by class, not by extension, so a class newly added to ReaderRegistrations needs its
// own entry in this list as well.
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
