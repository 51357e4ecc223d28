// CResizableBarCF: the caption band.
#include "controls/resizable_bar_cf_win.h"

using namespace warpwright::bars;

IMPLEMENT_DYNAMIC(CResizableBarCF, CResizableBarG)

namespace {

int CALLBACK NoteFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found)
{
    *(bool*)found = true;
    // Being called at all means a font matched, so returning 0 ends the enumeration at the first
    // one.
    return 0;
}

bool FontFamilyInstalled(const char* face)
{
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr)
        return false;
    LOGFONTA wanted{};
    // With this character set and a face name, the family is found whichever character sets it
    // supports.
    wanted.lfCharSet = DEFAULT_CHARSET;
    lstrcpynA(wanted.lfFaceName, face, LF_FACESIZE);
    bool found = false;
    ::EnumFontFamiliesExA(screen, &wanted, NoteFamily, (LPARAM)&found, 0);
    ::ReleaseDC(nullptr, screen);
    return found;
}

COLORREF ToColorRef(uint32_t colour)
{
    return (COLORREF)colour;
}

} // namespace

CResizableBarCF::CResizableBarCF() noexcept
{
    // A string assignment can throw, which a noexcept constructor must not let out; captionFont
    // then stays as it was.
    try {
        captionFont = FontFamilyInstalled("Tahoma") ? "Tahoma" : "Arial";
    } catch (...) {
    }
}

// Draws the caption in place of the base class's grip lines, so the close button has to be painted
// here as well. In a top or bottom dock the band stands upright, hence the vertical flag.
void CResizableBarCF::PaintNonClient(CDC* dc, CRect client) noexcept
{
    if (!HasGripper())
        return;
    UINT dock = CurrentDockBarId();
    BarRect band = CaptionBand(ToBarRect(client), ToBarRect(CloseBox()), dock);
    if (!band.IsEmpty())
        PaintCaption(dc, ToCRect(band), warpwright::bars::IsHorzDocked(dock));
    PaintCloseButton(dc);
}

void CResizableBarCF::PaintCaption(CDC* dc, CRect band, bool vertical) noexcept
{
    COLORREF colour = ::GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    // Stays FALSE if the system call fails, which leads to the plain fill.
    BOOL gradient = FALSE;
    ::SystemParametersInfoA(SPI_GETGRADIENTCAPTIONS, 0, &gradient, 0);
    if (gradient) {
        COLORREF to = ::GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
        for (const GradientBand& step : GradientBands(ToBarRect(band), vertical, colour, to)) {
            CRect r = ToCRect(step.rect);
            dc->FillSolidRect(&r, ToColorRef(step.colour));
        }
    } else {
        dc->FillSolidRect(&band, colour);
    }

    CString title;
    GetWindowText(title);
    if (title.GetLength() == 0)
        return;
    HDC screen = ::GetDC(nullptr);
    int ppi = ::GetDeviceCaps(screen, LOGPIXELSY);
    ::ReleaseDC(nullptr, screen);
    LOGFONTA logFont{};
    // 8.5 points in tenths, scaled so that the title keeps its pixel height at any resolution.
    logFont.lfHeight = ScaledPointSize(85, ppi);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Up the band, reading from its bottom.
    logFont.lfEscapement = logFont.lfOrientation = vertical ? 900 : 0;
    lstrcpynA(logFont.lfFaceName, captionFont, LF_FACESIZE);
    CFont font;
    if (!font.CreatePointFontIndirect(&logFont, dc))
        return;
    // The saved state brings back the old clipping after the title, which is clipped so that a
    // long one stays inside the band.
    int saved = dc->SaveDC();
    dc->IntersectClipRect(&band);
    CFont* old = dc->SelectObject(&font);
    dc->SetTextColor(::GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    dc->SetBkMode(TRANSPARENT);
    TEXTMETRICA metrics{};
    dc->GetTextMetrics(&metrics);
    // Centres the text across the band's thin side: 16 pixels thick with text 12 high gives (16 -
    // 12) / 2 = 2, and text taller than the band starts at 0.
    int indent = (band.Width() < band.Height() ? band.Width() : band.Height()) - metrics.tmHeight;
    indent = indent > 0 ? indent / 2 : 0;
    if (vertical)
        dc->TextOut(band.left + indent, band.bottom - 2, title);
    else
        dc->TextOut(band.left + 2, band.top + indent, title);
    dc->SelectObject(old);
    dc->RestoreDC(saved);
}

void CResizableBarCF::OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) noexcept
{
    CResizableBarG::OnUpdateCmdUI(target, disableIfNoHandler);
    if (m_hWnd == nullptr)
        return;
    HWND focus = ::GetFocus();
    // IsChild is true for windows inside the bar but not for the bar itself. A repaint follows
    // only when the answer changes, so repeated updates cost little.
    bool nowActive = focus != nullptr && ::IsChild(m_hWnd, focus);
    if (nowActive != active) {
        active = nowActive;
        RepaintNonClient();
    }
}
