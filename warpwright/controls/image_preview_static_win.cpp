/*
 * Shows a picture inside a static control, fitted to the client area on a white ground. The
 * control owns at most one picture, which is replaced by loading a file or by handing over an
 * image. Both ways redraw at once, and the reflected colour message paints the same picture
 * whenever the control draws itself.
 */
#include "controls/image_preview_static_win.h"

#include "filetypes/image_file_types.h"
#include "preview_fit.h"
#include "utf8names/utf8_names.h"

#include <cstdio>
#include <string>

BEGIN_MESSAGE_MAP(CImagePreviewStatic, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_QUERYNEWPALETTE()
    ON_MESSAGE(WM_PALETTECHANGED, OnPaletteChanged)
END_MESSAGE_MAP()

CImagePreviewStatic::~CImagePreviewStatic() noexcept
{
    DropPicture();
}

void CImagePreviewStatic::DropPicture() noexcept
{
    delete picture;
    picture = nullptr;
}

// Returns 1 only if a usable picture is shown. A file that cannot be opened leaves the old picture
// in place, while an unknown extension or failed load clears it.
int CImagePreviewStatic::LoadPicture(LPCTSTR path)
{
    if (path == nullptr || *path == '\0')
        return 0;
    // The name is UTF-8: opened through its UTF-16 form.
    const std::wstring wide = Utf8ToWide(path);
    FILE* probe = _wfopen(wide.c_str(), L"rb");
    if (probe == nullptr)
        return 0;
    std::fclose(probe);

    const int format = ImageFormatFromExtension(FileExtensionOf(path), true);
    DropPicture();
    if (format < 0) {
        Redraw();
        return 0;
    }
    picture = new CRasterImage(static_cast<DWORD>(format));
    picture->Load(wide.c_str(), static_cast<DWORD>(format));
    if (picture->IsValid() && picture->GetWidth() != 0 && picture->GetHeight() != 0) {
        Redraw();
        return 1;
    }
    // Nothing usable came of the file: show the empty ground and keep nothing.
    DropPicture();
    Redraw();
    return 0;
}

// Takes ownership, so the image must come from new; null clears the preview. Passing the current
// picture again must not delete it.
void CImagePreviewStatic::SetPicture(CRasterImage* image)
{
    if (image != picture)
        DropPicture();
    picture = image;
    Redraw();
}

void CImagePreviewStatic::Redraw()
{
    // Allows a picture to be set before the window exists.
    if (m_hWnd == nullptr)
        return;
    CClientDC dc(this);
    Paint(&dc);
}

void CImagePreviewStatic::Paint(CDC* dc)
{
    if (m_hWnd == nullptr || dc == nullptr)
        return;
    CRect box;
    GetClientRect(&box);
    // Leaves a border of one pixel unpainted.
    box.DeflateRect(1, 1);
    if (box.Width() <= 0 || box.Height() <= 0)
        return;
    ::FillRect(dc->GetSafeHdc(), &box, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    if (picture == nullptr || !picture->IsValid())
        return;
    const PreviewPlacement place = FitPreview(box.Width(), box.Height(), static_cast<int>(picture->GetWidth()),
                                              static_cast<int>(picture->GetHeight()));
    if (place.width <= 0 || place.height <= 0)
        return;
    const long x = box.left + place.x, y = box.top + place.y;
    if (place.stretched)
        picture->Stretch(dc->GetSafeHdc(), x, y, place.width, place.height);
    else
        picture->Draw(dc->GetSafeHdc(), x, y);
}

HBRUSH CImagePreviewStatic::CtlColor(CDC* dc, UINT)
{
    Paint(dc);
    // The empty brush keeps the control from erasing the picture just painted.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CImagePreviewStatic::OnQueryNewPalette()
{
    return FALSE;
}

LRESULT CImagePreviewStatic::OnPaletteChanged(WPARAM, LPARAM)
{
    return 1;
}
