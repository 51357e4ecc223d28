// TViewer: the image view of the main window's preview and of the viewer
// window. It shows one image fitted into its area (never enlarged) or at
// actual size with panning by mouse drag; a loader thread decodes the file
// while the rows appear on screen, and an animation plays on that thread
// until another file is shown. It also hands out the shown image at full size,
// copies it to the clipboard and makes it the desktop wallpaper, optionally
// with a month calendar blended in.
//
//     TViewer* view = new TViewer(Form);
//     view->SetParent(Form);
//     view->SetAlign(TAlign::alClient);
//     view->OnLoaded = [](TObject*) { ... };  // the view is idle again
//     view->LoadFile("C:\\photos\\a.jpg");
#pragma once

#include "viewer/make_preview_win.h"
#include "imageview/view_geometry.h"

#include "wallpaper/calendar_dates.h"
#include "wallpaper/month_calendar.h"

#include "forms/bitmap.h"
#include "forms/std_controls_win.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

using TViewerProgressEvent = std::function<void(TObject* Sender, int32_t Percent)>;
using TViewerDblClickEvent = std::function<void(TObject* Sender, const std::string& FileName)>;

class TViewer : public TPanel {
public:
    // The view's own colour, which also backs pictures fitted on it.
    static constexpr TColor kBackColor = 0xD8ECEC;

    explicit TViewer(TComponent* AOwner);
    // Ends a running load or animation and waits for its thread.
    ~TViewer() override;
    const char* ClassName() const override { return "TViewer"; }

    // ---- operations
    // Shows a file: fitted to the area, or at actual size. While a load runs
    // the newest request waits for its end; the requests in between are
    // dropped.
    void LoadFile(const std::string& FileName);
    // Loads the file asked for last again, as after the editor overwrote it.
    void Reload();
    // Fits the shown file to the area again after the area changed size.
    void Refresh();
    // Shows nothing. OnLoaded fires at once when no load runs; a running load
    // is ended and then reports nothing.
    void Clear();
    // Ends a running load or animation, empties the picture and fires
    // OnLoaded once the thread has ended; with no load running OnLoaded
    // fires at once.
    void Stop();
    // Fit mode, or actual size; the shown file is loaded again in the new
    // mode unless the area has exactly the image's own size.
    void SetActualSize(bool Fit);
    bool ActualSize() const { return FActualSize; }
    // Dest receives the shown image at its full size (empty when nothing is
    // shown), FileName the shown file.
    void GetImage(TBitmap& Dest, std::string& FileName);
    // Puts the picture GetImage gives on the clipboard as a bitmap; nothing
    // when no file is shown.
    void CopyToClipboard();

    // ---- wallpaper (viewer_wallpaper_win.cpp)
    // Both write the wallpaper bitmap into the Windows folder and do nothing
    // when no file is shown; a shown file whose picture could not be loaded
    // raises Exception and writes and registers nothing.
    // The picture GetImage gives, registered tiled (Mode 0), centred (1) or
    // stretched (2); any other mode only saves it.
    void SetAsWallpaper(int32_t Mode);
    // The picture laid over the screen by Mode (0 tiled, 1 centred on the
    // desktop colour, any other stretched) with today's month calendar
    // blended in at Position and Size, registered centred.
    void SetCalendarWallpaper(int32_t Mode, int32_t Position, int32_t Size, const TCalendarColors& Colors,
                              int32_t TitleLevel, int32_t DayLevel);

    // ---- state
    const std::string& CurrentFile() const { return FCurrentFile; }
    const std::string& RequestedFile() const { return FRequestedFile; }
    bool Loading() const { return FThread != nullptr; }
    // An animation is playing (the thread stays until it is ended).
    bool Playing() const { return FThread && FThread->Playing(); }
    // The loaded picture (fitted, or at actual size); read it only while no
    // load runs or while an animation plays.
    TBitmap& Image() { return FImage; }
    int32_t ImageWidth() const { return FImageWidth; }
    int32_t ImageHeight() const { return FImageHeight; }
    const TViewRect& View() const { return FView; }
    TPaintBox* PaintBox() const { return FPaintBox; }

    // ---- events
    TViewerProgressEvent OnProgress;
    TNotifyEvent OnLoaded;
    TViewerDblClickEvent OnDblClick;

    // Replaces the loader (LoadPreviewImage), for tests that need a slow or
    // failing one.
    void SetLoader(TPreviewLoader Loader) { FLoader = std::move(Loader); }
    // Replaces the system's date for the calendar wallpaper, for tests.
    void SetToday(std::function<TCalendarDate()> Today) { FToday = std::move(Today); }

protected:
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Resize() override;

private:
    // ---- loading
    void StartLoad(const std::string& FileName);
    void LoadEnded(TMakePreviewThread& Thread);
    void Loaded();
    // The same file needs no second load at this box: the last load ran at
    // it, or the picture already has the size fitted to it.
    bool ShownAtThisBox() const;
    void ForgetShownBox();
    // The file that a re-fit or a change of mode shows: the one asked for
    // while a load runs or waits, else the one shown.
    const std::string& FileToShow() const;
    bool HasArea() const { return FPaintBox->Width() > 0 && FPaintBox->Height() > 0; }
    // Whether Image may be read: the worker writes it while a load runs,
    // except while it waits in a report and while an animation plays.
    bool ImageReadable() const { return !FThread || FThread->Playing() || FInReport; }
    // The file loaded again at its own size.
    bool LoadFullSize(TBitmap& Dest);
    // The picture the wallpaper is made of, GetImage's; false when no file
    // is shown. Raises when the shown file's picture is empty.
    bool WallpaperPicture(TBitmap& Picture);

    // ---- drawing (viewer_paint_win.cpp)
    void Progress(int32_t Percent);
    void NewFrame();
    void PaintView(TObject* Sender);
    void UpdateCursor();
    void Layout(bool Reset);
    // Draws the box rectangle Area of the actual-size view from Image,
    // the background where the image does not reach.
    void DrawViewArea(HDC DC, const TRect& Area);
    void BoxMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void BoxMouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void BoxMouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);

    TPaintBox* FPaintBox = nullptr;    // owned as a component
    TBitmap FImage;                    // shared with the loader thread while it runs
    TBitmap FBand;                     // scratch rows for progressive drawing
    TMakePreviewThread* FThread = nullptr; // the running loader; it frees itself
    HANDLE FThreadHandle = nullptr;    // owned: a copy of its handle, to join it
    TPreviewLoader FLoader;
    std::function<TCalendarDate()> FToday; // empty: the system's date

    std::string FCurrentFile;
    std::string FRequestedFile;
    int32_t FImageWidth = 0;
    int32_t FImageHeight = 0;
    // The box of the last load that ran to its end at the box it started
    // with; 0 x 0 while none did.
    int32_t FShownBoxWidth = 0;
    int32_t FShownBoxHeight = 0;
    // The paint box's size as Resize last saw it.
    int32_t FBoxWidth = 0;
    int32_t FBoxHeight = 0;
    // A fit-mode request that waits for the paint box to get an area.
    bool FLoadDeferred = false;
    bool FFullRepaint = true;
    bool FStopRequested = false;
    bool FActualSize = false;
    bool FDestroying = false;
    bool FInReport = false;
    TViewRect FView;
    bool FDragging = false;
    TPoint FDragPoint;
    // Rows of Image drawn during the running load; a paint while the worker
    // writes draws them again at the next report.
    TBandRows FShown;
    bool FRedrawShown = false;
};
