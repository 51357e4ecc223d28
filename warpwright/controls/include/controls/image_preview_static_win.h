// CImagePreviewStatic: a static control that shows one image, at its own size
// when it fits and scaled down with its aspect ratio kept when it does not,
// centred on a white ground.
#pragma once

#include "mfc/mfc_win.h"

#include "imagelib/raster_image.h"

class CImagePreviewStatic : public CStatic {
public:
    CImagePreviewStatic() noexcept = default;
    ~CImagePreviewStatic() noexcept override;
    CImagePreviewStatic(const CImagePreviewStatic&) = delete;
    CImagePreviewStatic& operator=(const CImagePreviewStatic&) = delete;

    // 1 when the file loaded into a non-empty image. 0 for an empty path, a
    // file that cannot be read or an image that does not decode; an unknown
    // extension also drops the shown image.
    int LoadPicture(LPCTSTR path);
    // Shows `image` (taken over; may be null) in place of the shown one.
    void SetPicture(CRasterImage* image);
    DWORD GetWidth() const noexcept { return picture ? picture->GetWidth() : 0; }
    DWORD GetHeight() const noexcept { return picture ? picture->GetHeight() : 0; }
    const CRasterImage* GetPicture() const noexcept { return picture; }

    // Clears the client area inside a 1-pixel edge to white and draws the
    // image there; `dc` draws in client coordinates.
    void Paint(CDC* dc);

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnQueryNewPalette();
    LRESULT OnPaletteChanged(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    void Redraw();
    void DropPicture() noexcept;

    CRasterImage* picture = nullptr;
};
