// The MDI client's background.
#include "mdi_client_win.h"

#include <vector>

// Paints the backdrop of the MDI client area. SetBitmap turns a DIB resource into a device bitmap
// and, when it has a colour table, a palette; OnEraseBkgnd then draws from these members on each
// erase, the colour first and the picture over it. OnSize asks for a full repaint, since a centred
// picture moves with the window's size.
BEGIN_MESSAGE_MAP(CMdiClient, CWnd)
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
END_MESSAGE_MAP()

int CMdiClient::SetBitmap(UINT resourceId) noexcept
{
    HINSTANCE module = AfxGetResourceHandle();
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(resourceId), MAKEINTRESOURCEA(2) /* RT_BITMAP */);
    HGLOBAL loaded = found ? ::LoadResource(module, found) : nullptr;
    const auto* header = loaded ? static_cast<const BITMAPINFOHEADER*>(::LockResource(loaded)) : nullptr;
    const DWORD size = found ? ::SizeofResource(module, found) : 0;
    if (!header || size < sizeof(BITMAPINFOHEADER) || header->biSize < sizeof(BITMAPINFOHEADER)) {
        return 0;
    }
    const int colours = MdiBitmapPaletteSize(header->biBitCount, header->biClrUsed);
    const size_t tableBytes = static_cast<size_t>(colours) * sizeof(RGBQUAD);
    // The colour table and then the pixels follow the header: with a 40-byte header and 256
    // colours the pixels begin at byte 1064.
    if (header->biSize + tableBytes > size) {
        return 0;
    }
    palette.DeleteObject();
    bitmap.DeleteObject();
    if (colours > 0) {
        std::vector<BYTE> block(sizeof(LOGPALETTE) + static_cast<size_t>(colours) * sizeof(PALETTEENTRY));
        auto* logPalette = reinterpret_cast<LOGPALETTE*>(block.data());
        logPalette->palVersion = 0x300;
        logPalette->palNumEntries = static_cast<WORD>(colours);
        const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
        for (int i = 0; i < colours; ++i) {
            // RGBQUAD stores blue first and PALETTEENTRY red first, so the fields are moved one by
            // one, not copied as a block.
            logPalette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
        }
        palette.CreatePalette(logPalette);
    }
    const BYTE* bits = reinterpret_cast<const BYTE*>(header) + header->biSize + tableBytes;
    HDC screen = ::GetDC(nullptr);
    // The palette must be selected and realised before CreateDIBitmap, which matches colours
    // against this DC while it converts the pixels.
    HPALETTE old = palette.m_hObject ? ::SelectPalette(screen, static_cast<HPALETTE>(palette.m_hObject), FALSE) : nullptr;
    if (old) {
        ::RealizePalette(screen);
    }
    HBITMAP made = ::CreateDIBitmap(screen, header, CBM_INIT, bits, reinterpret_cast<const BITMAPINFO*>(header),
                                    DIB_RGB_COLORS);
    if (old) {
        ::SelectPalette(screen, old, FALSE);
    }
    ::ReleaseDC(nullptr, screen);
    if (!made) {
        return 0;
    }
    bitmap.Attach(made);
    bitmapWidth = header->biWidth;
    // A negative height marks a top-down DIB: -200 is kept as 200.
    bitmapHeight = header->biHeight < 0 ? -header->biHeight : header->biHeight;
    if (m_hWnd) {
        Invalidate();
    }
    return 1;
}

BOOL CMdiClient::OnEraseBkgnd(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    if (backgroundColour == static_cast<COLORREF>(-1)) {
        Default();
    } else {
        pDC->FillSolidRect(&client, backgroundColour);
    }
    // With a width or height of zero the tiling loops below would never advance.
    if (!bitmap.m_hObject || bitmapWidth <= 0 || bitmapHeight <= 0) {
        return TRUE;
    }
    HDC dc = pDC->GetSafeHdc();
    HDC memory = ::CreateCompatibleDC(dc);
    HGDIOBJ oldBitmap = ::SelectObject(memory, bitmap.m_hObject);
    HPALETTE oldPalette = nullptr;
    if (palette.m_hObject) {
        oldPalette = ::SelectPalette(dc, static_cast<HPALETTE>(palette.m_hObject), FALSE);
        ::RealizePalette(dc);
    }
    if (tile) {
        // A bitmap 100 pixels wide in a client of 250 is drawn at 0, 100 and 200, the last copy
        // clipped by the window.
        for (int y = 0; y < client.bottom; y += bitmapHeight) {
            for (int x = 0; x < client.right; x += bitmapWidth) {
                ::BitBlt(dc, x, y, bitmapWidth, bitmapHeight, memory, 0, 0, SRCCOPY);
            }
        }
    } else {
        ::BitBlt(dc, (client.Width() - bitmapWidth) / 2, (client.Height() - bitmapHeight) / 2, bitmapWidth,
                 bitmapHeight, memory, 0, 0, SRCCOPY);
    }
    if (oldPalette) {
        ::SelectPalette(dc, oldPalette, FALSE);
    }
    ::SelectObject(memory, oldBitmap);
    ::DeleteDC(memory);
    return TRUE;
}

void CMdiClient::OnSize(UINT nType, int cx, int cy)
{
    // Default passes on the message being handled, parameters included, so the system's MDI client
    // still does its own layout.
    Default();
    (void)nType;
    (void)cx;
    (void)cy;
    if (bitmap.m_hObject) {
        Invalidate();
    }
}
