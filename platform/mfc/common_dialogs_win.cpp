// CFileDialog and CColorDialog over the system's common dialogs.
#include "mfc_private_win.h"
#include "mfc/common_dialogs_win.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

// The hook of the Explorer-style file dialog: the object takes over the
// hook's child dialog, whose parent is the file dialog itself.
static UINT_PTR CALLBACK FileDialogHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        OPENFILENAMEA* pOfn = (OPENFILENAMEA*)lParam;
        CFileDialog* pDlg = pOfn != nullptr ? (CFileDialog*)pOfn->lCustData : nullptr;
        if (pDlg != nullptr && pDlg->m_hWnd == nullptr)
            pDlg->SubclassWindow(hWnd);
        return TRUE;
    }
    return 0;
}

CFileDialog::CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt, LPCTSTR lpszFileName, DWORD dwFlags,
                         LPCTSTR lpszFilter, CWnd* pParentWnd) noexcept
    : CCommonDialog(pParentWnd), m_bOpenFileDialog(bOpenFileDialog)
{
    m_ofn.lStructSize = sizeof m_ofn;
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = MAX_PATH;
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = (DWORD)sizeof m_szFileTitle;
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &FileDialogHook;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszFileName != nullptr)
        lstrcpynA(m_szFileName, lpszFileName, MAX_PATH);
    if (lpszFilter != nullptr) {
        m_strFilter = lpszFilter;
        char* p = m_strFilter.GetBuffer(m_strFilter.GetLength());
        for (char* q = p; *q != '\0'; ++q) {
            if (*q == '|')
                *q = '\0';
        }
        m_ofn.lpstrFilter = p;   // stays valid: the buffer is not touched again
    }
}

INT_PTR CFileDialog::DoModal() noexcept
{
    m_ofn.hwndOwner = PreModal();
    m_ofn.lCustData = (LPARAM)this;
    if (m_ofn.hInstance == nullptr)
        m_ofn.hInstance = AfxGetResourceHandle();
    BOOL bResult = m_bOpenFileDialog ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    if (m_hWnd != nullptr)
        UnsubclassWindow();
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const noexcept
{
    if ((m_ofn.Flags & OFN_EXPLORER) && m_hWnd != nullptr) {
        char path[MAX_PATH] = "";
        HWND hWndDialog = ::GetParent(m_hWnd);
        if (::SendMessageA(hWndDialog, CDM_GETFILEPATH, MAX_PATH, (LPARAM)path) > 0)
            return CString(path);
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const noexcept
{
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

CString CFileDialog::GetFileExt() const noexcept
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Mid(dot + 1) : CString();
}

CString CFileDialog::GetFileTitle() const noexcept
{
    CString name = GetFileName();
    int dot = name.ReverseFind('.');
    return dot >= 0 ? name.Left(dot) : name;
}

CString CFileDialog::GetFolderPath() const noexcept
{
    if (m_hWnd != nullptr) {
        char path[MAX_PATH] = "";
        if (::SendMessageA(::GetParent(m_hWnd), CDM_GETFOLDERPATH, MAX_PATH, (LPARAM)path) > 0)
            return CString(path);
    }
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

void CFileDialog::OnInitDone() noexcept {}
void CFileDialog::OnFileNameChange() noexcept {}
void CFileDialog::OnFolderChange() noexcept {}
void CFileDialog::OnTypeChange() noexcept {}
BOOL CFileDialog::OnFileNameOK() noexcept { return FALSE; }

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    OFNOTIFYA* pNotify = (OFNOTIFYA*)lParam;
    switch (pNotify->hdr.code) {
    case CDN_INITDONE:
        OnInitDone();
        return TRUE;
    case CDN_SELCHANGE:
        OnFileNameChange();
        return TRUE;
    case CDN_FOLDERCHANGE:
        OnFolderChange();
        return TRUE;
    case CDN_TYPECHANGE:
        OnTypeChange();
        return TRUE;
    case CDN_FILEOK: {
        // The dialog reads its answer from the hook dialog's message result.
        LRESULT refuse = OnFileNameOK() ? 1 : 0;
        ::SetWindowLongPtrA(m_hWnd, DWLP_MSGRESULT, refuse);
        *pResult = refuse;
        return TRUE;
    }
    default:
        return CCommonDialog::OnNotify(wParam, lParam, pResult);
    }
}

// ---- colour ----
CColorDialog::CColorDialog(COLORREF clrInit, DWORD dwFlags, CWnd* pParentWnd) noexcept
    : CCommonDialog(pParentWnd)
{
    for (COLORREF& c : m_customColors)
        c = RGB(255, 255, 255);
    m_cc.lStructSize = sizeof m_cc;
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
    m_cc.lpCustColors = m_customColors;
}

INT_PTR CColorDialog::DoModal() noexcept
{
    m_cc.hwndOwner = PreModal();
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
