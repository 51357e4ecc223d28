// The creation calls of the GDI objects that take more than one API call:
// point-size fonts, resource bitmaps, and objects made for a DC.
#include "mfc/dc_win.h"
#include "mfc/gdi_win.h"

#include <cstdlib>
#include <cstring>

#include "mfc/app_globals_win.h"

BOOL CBrush::CreatePatternBrush(CBitmap* bitmap) noexcept
{
    return bitmap && Attach(::CreatePatternBrush(static_cast<HBITMAP>(bitmap->m_hObject)));
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                       BYTE underline, BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision,
                       BYTE quality, BYTE pitchAndFamily, LPCSTR faceName) noexcept
{
    return Attach(::CreateFontA(height, width, escapement, orientation, weight, italic, underline, strikeOut, charSet,
                                outPrecision, clipPrecision, quality, pitchAndFamily, faceName));
}

BOOL CFont::CreatePointFont(int pointSizeTenths, LPCSTR faceName, CDC* dc) noexcept
{
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = pointSizeTenths;
    if (faceName)
        lstrcpynA(logFont.lfFaceName, faceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, dc);
}

// lfHeight comes in tenths of a point; GDI wants the character height in
// logical units of the DC, negative to mean the character (not cell) height.
BOOL CFont::CreatePointFontIndirect(const LOGFONTA* logFont, CDC* dc) noexcept
{
    if (!logFont)
        return FALSE;
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    if (!hdc)
        return FALSE;
    POINT size[2] = {{0, 0}, {0, ::MulDiv(logFont->lfHeight, ::GetDeviceCaps(hdc, LOGPIXELSY), 720)}};
    ::DPtoLP(hdc, size, 2);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    LOGFONTA scaled = *logFont;
    scaled.lfHeight = -std::abs(size[1].y - size[0].y);
    return CreateFontIndirect(&scaled);
}

BOOL CBitmap::LoadBitmap(UINT resourceId) noexcept { return LoadBitmap(MAKEINTRESOURCEA(resourceId)); }

BOOL CBitmap::LoadBitmap(LPCSTR resourceName) noexcept
{
    return Attach(::LoadBitmapA(AfxFindResourceHandle(resourceName, RT_BITMAP), resourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) noexcept
{
    return dc && Attach(::CreateCompatibleBitmap(dc->m_hDC, width, height));
}

BOOL CPalette::CreateHalftonePalette(CDC* dc) noexcept
{
    return dc && Attach(::CreateHalftonePalette(dc->m_hDC));
}

int CPalette::GetEntryCount() const noexcept
{
    WORD count = 0;
    return GetObject(sizeof count, &count) ? count : 0;
}
