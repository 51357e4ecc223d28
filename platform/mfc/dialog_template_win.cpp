// Windows made from dialog templates (dialogs and form views): the dialog
// procedure and creation with the object attached.
#include "mfc_private_win.h"
#include "mfc/dialog_win.h"

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    // The dialog's handlers read its controls' notifications in their ANSI
    // form, though the dialog is a Unicode window.
    if (message == WM_NOTIFYFORMAT && lParam == NF_QUERY) {
        ::SetWindowLongPtrW(hWnd, DWLP_MSGRESULT, NFR_ANSI);
        return TRUE;
    }
    if (message == WM_INITDIALOG) {
        CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
        return pDlg != nullptr ? pDlg->OnInitDialog() : TRUE;
    }
    return FALSE;
}

HGLOBAL AfxLoadDialogTemplate(LPCTSTR lpszTemplateName, HINSTANCE* phInst) noexcept
{
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, (LPCSTR)RT_DIALOG);
    HRSRC hResource = ::FindResourceA(hInst, lpszTemplateName, (LPCSTR)RT_DIALOG);
    if (hResource == nullptr)
        return nullptr;
    if (phInst != nullptr)
        *phInst = hInst;
    return ::LoadResource(hInst, hResource);
}

BOOL AfxCreateDlgIndirect(CWnd* pWnd, LPCDLGTEMPLATE lpTemplate, HWND hWndParent, HINSTANCE hInst) noexcept
{
    AfxHookWindowCreate(pWnd);
    HWND hWnd = ::CreateDialogIndirectParamW(hInst, lpTemplate, hWndParent, &AfxDlgProc, 0);
    if (!AfxUnhookWindowCreate())
        pWnd->PostNcDestroy();
    return hWnd != nullptr;
}
