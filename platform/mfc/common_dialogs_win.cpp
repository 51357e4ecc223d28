// CFileDialog and CColorDialog over the system's common dialogs.
#include "mfc_private_win.h"
#include "mfc/common_dialogs_win.h"

#include "utf8names/utf8_names.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

// Runs the system's open, save and colour dialogs. The file dialog object keeps a narrow structure
// that points at its own buffers; running it builds a wide twin, shows the wide dialog and writes
// the answer back as UTF-8. While the dialog is open, the hook attaches the object to the hook's
// child window, so a non-null m_hWnd means the getters can ask the live dialog; otherwise they
// read the stored path. The colour dialog hands its structure straight to the system.
IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)

namespace {

// "a\0b\0\0" lists, converted one entry at a time.
std::wstring FilterToWide(const char* filter)
{
    std::wstring wide;
    // Each step jumps over one entry and its NUL, and an empty entry ends the list. A null filter
    // gives no entries.
    for (const char* p = filter; p != nullptr && *p != '\0'; p += std::strlen(p) + 1) {
        wide += Utf8OrCodePageToWide(p);
        wide += L'\0';
    }
    // This second NUL in a row is what ends the list for the dialog.
    wide += L'\0';
    return wide;
}

// Copies a UTF-8 text into a buffer of Size bytes, cut at a whole character.
void CopyUtf8(const std::string& text, char* buffer, size_t size)
{
    if (buffer == nullptr || size == 0)
        return;
    // Take a text of three letters and a two-byte character, 5 bytes, and a buffer of 5: n starts
    // at 4, where the byte is a continuation, so it drops to 3 and the whole character is left
    // out. A text that fits is not shortened, since n then equals its size.
    size_t n = text.size() < size ? text.size() : size - 1;
    while (n > 0 && n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

} // namespace

BOOL RunFileDialogUtf8(OPENFILENAMEA* Ofn, BOOL Open) noexcept
{
    // The wide structure only points at these strings, so they have to stay alive until the dialog
    // returns.
    const std::wstring filter = FilterToWide(Ofn->lpstrFilter);
    const std::wstring defExt = Utf8OrCodePageToWide(Ofn->lpstrDefExt);
    const std::wstring title = Utf8OrCodePageToWide(Ofn->lpstrTitle);
    const std::wstring initialDir = Utf8OrCodePageToWide(Ofn->lpstrInitialDir);
    // A template name can be a resource number stored in the pointer; that must not be read as a
    // string and is passed on unchanged below.
    const bool namedTemplate = Ofn->lpTemplateName != nullptr && !IS_INTRESOURCE(Ofn->lpTemplateName);
    const std::wstring templateName = namedTemplate ? Utf8OrCodePageToWide(Ofn->lpTemplateName) : std::wstring();
    std::vector<wchar_t> file(MAX_PATH, L'\0');
    if (Ofn->lpstrFile != nullptr) {
        const std::wstring initial = Utf8OrCodePageToWide(Ofn->lpstrFile);
        // Keeps at least one zero after the initial name: a name of 260 units makes the buffer
        // 261.
        if (initial.size() >= file.size())
            file.resize(initial.size() + 1, L'\0');
        std::copy(initial.begin(), initial.end(), file.begin());
    }
    std::vector<wchar_t> fileTitle(MAX_PATH, L'\0');

    OPENFILENAMEW ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Ofn->hwndOwner;
    ofn.hInstance = Ofn->hInstance;
    // Null pointers stay null instead of becoming empty strings, because the dialog gives null its
    // own meaning, such as the default caption for a null title.
    ofn.lpstrFilter = Ofn->lpstrFilter != nullptr ? filter.c_str() : nullptr;
    ofn.nFilterIndex = Ofn->nFilterIndex;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.lpstrFileTitle = Ofn->lpstrFileTitle != nullptr ? fileTitle.data() : nullptr;
    ofn.nMaxFileTitle = static_cast<DWORD>(fileTitle.size());
    ofn.lpstrInitialDir = Ofn->lpstrInitialDir != nullptr ? initialDir.c_str() : nullptr;
    ofn.lpstrTitle = Ofn->lpstrTitle != nullptr ? title.c_str() : nullptr;
    ofn.Flags = Ofn->Flags;
    ofn.lpstrDefExt = Ofn->lpstrDefExt != nullptr ? defExt.c_str() : nullptr;
    // The hook finds its CFileDialog through this value.
    ofn.lCustData = Ofn->lCustData;
    ofn.lpfnHook = Ofn->lpfnHook;
    ofn.lpTemplateName = namedTemplate ? templateName.c_str() : reinterpret_cast<LPCWSTR>(Ofn->lpTemplateName);

    const BOOL chosen = Open ? ::GetOpenFileNameW(&ofn) : ::GetSaveFileNameW(&ofn);
    // The filter index goes back even when the user cancels; the other results change just on
    // success.
    Ofn->nFilterIndex = ofn.nFilterIndex;
    if (!chosen)
        return FALSE;
    const std::string path = WideToUtf8(file.data());
    CopyUtf8(path, Ofn->lpstrFile, Ofn->nMaxFile);
    const size_t slash = path.find_last_of('\\');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = path.find_last_of('.');
    // Both offsets are worked out again because they count bytes of the UTF-8 path, while the wide
    // dialog counts units. In "C:\a.txt" the name starts at 3 and the extension at 5. In
    // "C:\dir.x\name" the last dot lies before the name, so the extension offset is the path's
    // length, 13.
    Ofn->nFileOffset = static_cast<WORD>(nameStart);
    Ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= nameStart ? dot + 1 : path.size());
    if (Ofn->lpstrFileTitle != nullptr)
        CopyUtf8(WideToUtf8(fileTitle.data()), Ofn->lpstrFileTitle, Ofn->nMaxFileTitle);
    return TRUE;
}

// The hook of the Explorer-style file dialog: the object takes over the
// hook's child dialog, whose parent is the file dialog itself.
static UINT_PTR CALLBACK FileDialogHook(HWND hWnd, UINT message, WPARAM, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // lParam is the structure the dialog was started with, which is the wide one built in
        // RunFileDialogUtf8.
        OPENFILENAMEW* pOfn = (OPENFILENAMEW*)lParam;
        CFileDialog* pDlg = pOfn != nullptr ? (CFileDialog*)pOfn->lCustData : nullptr;
        // An object that already has a window is not attached a second time.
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
    // The structure points into the object itself, so these buffers live exactly as long as the
    // object does.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = (DWORD)sizeof m_szFileName;
    // Just the pointer is kept, so the caller's extension string must still exist when DoModal
    // runs.
    m_ofn.lpstrDefExt = lpszDefExt;
    m_ofn.lpstrFileTitle = m_szFileTitle;
    m_ofn.nMaxFileTitle = (DWORD)sizeof m_szFileTitle;
    // The hook and the Explorer style are forced on whatever the caller asks, as the hook and the
    // CDM_ messages need them.
    m_ofn.Flags = dwFlags | OFN_ENABLEHOOK | OFN_EXPLORER;
    m_ofn.lpfnHook = &FileDialogHook;
    m_ofn.hInstance = AfxGetResourceHandle();
    if (lpszFileName != nullptr)
        lstrcpynA(m_szFileName, lpszFileName, (int)sizeof m_szFileName);
    if (lpszFilter != nullptr) {
        m_strFilter = lpszFilter;
        char* p = m_strFilter.GetBuffer(m_strFilter.GetLength());
        // "Text|*.txt||" becomes "Text", NUL, "*.txt", NUL, NUL, the form that FilterToWide walks.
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
    BOOL bResult = RunFileDialogUtf8(&m_ofn, m_bOpenFileDialog);
    // An object left attached would send the getters to the old window and keep the hook from
    // attaching on the next run.
    if (m_hWnd != nullptr)
        UnsubclassWindow();
    return bResult ? IDOK : IDCANCEL;
}

CString CFileDialog::GetPathName() const noexcept
{
    if ((m_ofn.Flags & OFN_EXPLORER) && m_hWnd != nullptr) {
        wchar_t path[MAX_PATH] = L"";
        // The object sits on the hook's child window; the file dialog that answers CDM_ messages
        // is its parent. If it gives no path, the stored one is used.
        HWND hWndDialog = ::GetParent(m_hWnd);
        if (::SendMessageW(hWndDialog, CDM_GETFILEPATH, MAX_PATH, (LPARAM)path) > 0)
            return CString(WideToUtf8(path).c_str());
    }
    return CString(m_ofn.lpstrFile);
}

CString CFileDialog::GetFileName() const noexcept
{
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Mid(slash + 1) : path;
}

// Splits at the last dot, as GetFileTitle does: "a.tar.gz" gives "gz" here and "a.tar" there. A
// name without a dot has an empty extension and is its own title.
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
        wchar_t path[MAX_PATH] = L"";
        if (::SendMessageW(::GetParent(m_hWnd), CDM_GETFOLDERPATH, MAX_PATH, (LPARAM)path) > 0)
            return CString(WideToUtf8(path).c_str());
    }
    // With no live answer, the folder is the path up to its last backslash, which is dropped.
    CString path = GetPathName();
    int slash = path.ReverseFind('\\');
    return slash >= 0 ? path.Left(slash) : CString();
}

void CFileDialog::OnInitDone() noexcept {}
void CFileDialog::OnFileNameChange() noexcept {}
void CFileDialog::OnFolderChange() noexcept {}
void CFileDialog::OnTypeChange() noexcept {}
// FALSE accepts the choice; an override that returns TRUE keeps the dialog open.
BOOL CFileDialog::OnFileNameOK() noexcept { return FALSE; }

BOOL CFileDialog::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) noexcept
{
    // Just the header is read, and it is laid out alike in the narrow and wide forms, so the cast
    // also suits the wide dialog.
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
    // The dialog edits this array in place, so the user's custom colours last from one run to the
    // next of the same object.
    for (COLORREF& c : m_customColors)
        c = RGB(255, 255, 255);
    m_cc.lStructSize = sizeof m_cc;
    m_cc.Flags = dwFlags;
    m_cc.rgbResult = clrInit;
    // Black needs no flag: without CC_RGBINIT the dialog starts at black.
    if (clrInit != 0)
        m_cc.Flags |= CC_RGBINIT;
    m_cc.lpCustColors = m_customColors;
}

INT_PTR CColorDialog::DoModal() noexcept
{
    m_cc.hwndOwner = PreModal();
    // The chosen colour is left in m_cc.rgbResult.
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}
