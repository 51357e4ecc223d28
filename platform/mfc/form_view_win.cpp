// CFormView: a view whose window is made from a dialog template, as a child.
#include "mfc_private_win.h"
#include "mfc/frame_wnd_win.h"

#include <cstring>
#include <vector>

// Builds a scrolling view from a dialog template. Create edits a copy of the template, makes the
// window from it and hands the create context to OnCreate through m_pCreateContext. The template's
// size becomes the scroll size, the caller's rectangle the window's. OnInitialUpdate then fills
// the controls.
IMPLEMENT_DYNAMIC(CFormView, CScrollView)

BEGIN_MESSAGE_MAP(CFormView, CScrollView)
    ON_WM_CREATE()
END_MESSAGE_MAP()

CFormView::CFormView(UINT nIDTemplate) noexcept : m_lpszTemplateName(MAKEINTRESOURCEA(nIDTemplate)) {}
CFormView::CFormView(LPCTSTR lpszTemplateName) noexcept : m_lpszTemplateName(lpszTemplateName) {}

BOOL CFormView::Create(LPCTSTR, LPCTSTR, DWORD dwRequestedStyle, const RECT& rect, CWnd* pParentWnd,
                       UINT nID, CCreateContext* pContext) noexcept
{
    HINSTANCE hInst = nullptr;
    HGLOBAL hTemplate = AfxLoadDialogTemplate(m_lpszTemplateName, &hInst);
    if (hTemplate == nullptr) {
        // No window was made, so no WM_NCDESTROY will come to trigger this last step. The view may
        // be gone afterwards.
        PostNcDestroy();
        return FALSE;
    }
    // Resource memory is read-only, so the style is changed in a copy.
    const BYTE* bytes = (const BYTE*)::LockResource(hTemplate);
    DWORD size = ::SizeofResource(hInst, ::FindResourceA(hInst, m_lpszTemplateName, (LPCSTR)RT_DIALOG));
    // The template becomes a borderless child, whatever it says.
    std::vector<BYTE> copy(bytes, bytes + size);
    bool extended = size >= 4 && copy[2] == 0xFF && copy[3] == 0xFF;   // DLGTEMPLATEEX: version 1, 0xFFFF
    // The style comes first in a DLGTEMPLATE. In the extended form, version, signature, help ID
    // and extended style precede it: 2 + 2 + 4 + 4 = 12 bytes.
    DWORD* pStyle = (DWORD*)(copy.data() + (extended ? 12 : 0));
    *pStyle = (*pStyle & ~(WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE))
              | WS_CHILD;

    m_pCreateContext = pContext;   // WM_CREATE of a dialog cannot carry it
    BOOL ok = AfxCreateDlgIndirect(this, (LPCDLGTEMPLATE)copy.data(), pParentWnd->GetSafeHwnd(), hInst);
    m_pCreateContext = nullptr;
    if (!ok)
        return FALSE;
    SetDlgCtrlID((int)nID);
    RECT rcTemplate;
    ::GetWindowRect(m_hWnd, &rcTemplate);
    // Measured before the window takes the caller's rectangle, or the scroll range would match the
    // pane and not the form.
    SetScrollSizes(MM_TEXT, CSize(rcTemplate.right - rcTemplate.left, rcTemplate.bottom - rcTemplate.top));
    ::SetWindowPos(m_hWnd, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
    if (dwRequestedStyle & WS_VISIBLE)
        ShowWindow(SW_SHOWNORMAL);
    return TRUE;
}

int CFormView::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    // Changed in a copy, so the caller's structure stays as it was.
    CREATESTRUCTA cs = *lpCreateStruct;
    cs.lpCreateParams = m_pCreateContext;
    return CScrollView::OnCreate(&cs);
}

void CFormView::OnInitialUpdate() noexcept
{
    // FALSE copies from the members to the controls.
    UpdateData(FALSE);
    CScrollView::OnInitialUpdate();
}

void CFormView::OnDraw(CDC*) noexcept {}

BOOL CFormView::PreTranslateMessage(MSG* pMsg) noexcept
{
    if (CScrollView::PreTranslateMessage(pMsg))
        return TRUE;
    // The controls' keyboard interface (tab, arrows, default button).
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
        return ::IsDialogMessageW(m_hWnd, pMsg);
    return FALSE;
}
