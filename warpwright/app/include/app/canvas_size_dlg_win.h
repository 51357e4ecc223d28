// CCanvasSizeDlg: "Adjust Morph Image(Render Image) Canvas and Size", where
// the crop margins of the rendered image and its output size are set, with
// a preview that shows the cut-away part in magenta.
#pragma once

#include "mfc/mfc_win.h"

#include "app/canvas_preview.h"
#include "controls/image_preview_static_win.h"

class CCanvasSizeDlg : public CDialog {
public:
    // `pixels` is the engine buffer being shown (width x height, engine
    // format); it is borrowed and must outlive the dialog.
    CCanvasSizeDlg(CWnd* parentWnd, int left, int right, int top, int bottom, const BYTE* pixels, int width,
                   int height) noexcept;

    // ---- controls
    CEdit widthEdit;
    CEdit heightEdit;
    CImagePreviewStatic preview;   // owns the preview image
    CSpinButtonCtrl spinTop;
    CSpinButtonCtrl spinRight;
    CSpinButtonCtrl spinLeft;
    CSpinButtonCtrl spinBottom;

    // ---- attributes: the main frame may set the output size and the resize
    // choice before showing the dialog, and reads all of them after OK. While
    // resizing is off the output size is the cropped size.
    int marginBottom;
    int marginLeft;
    int marginRight;
    int marginTop;
    int outputHeight;
    int outputWidth;
    int resizeEnabled = 0;

    // ---- overridables
    BOOL OnInitDialog() noexcept override;
    // Validates every field (the margins must leave an image); the dialog
    // stays open on the first bad one.
    void OnOK() noexcept override;

protected:
    void DoDataExchange(CDataExchange* pDX) noexcept override;

    // ---- message handlers
    void OnTimer(UINT_PTR eventId);
    void OnEnableResize();
    DECLARE_MESSAGE_MAP()

private:
    CanvasMargins Margins() const noexcept;
    // Takes the fields that hold a valid value, without any message: the
    // user may be halfway through typing one.
    void ReadFieldsQuietly() noexcept;
    void ShowPreview() noexcept;
    void ShowCroppedSize() noexcept;

    const BYTE* pixels;   // borrowed: the engine buffer
    int bufferWidth;
    int bufferHeight;
    CanvasMargins shownMargins;   // what the preview shows now
};
