// CRecentFileList: the recent files in the profile and in the File menu.
#include "mfc_private_win.h"
#include "mfc/win_app_win.h"

#include <cstring>
#include <string>

#include "utf8names/utf8_names.h"

// Keeps a fixed number of recent paths, newest first, and moves them between the profile, memory
// and a menu. Add and Remove shift the array so that no gap opens, because UpdateMenu stops at the
// first empty entry. ReadList and WriteList map the entries to profile values numbered from 1, and
// a change reaches the profile only through WriteList. Menu texts come from GetDisplayName, which
// drops the current folder or shortens long paths with AfxAbbreviatePath.
CString AfxAbbreviatePath(const char* pszPath, int nMaxLength, BOOL bAtLeastName) noexcept
{
    const int nFull = (int)std::strlen(pszPath);
    const char* pszName = std::strrchr(pszPath, '\\');
    pszName = pszName != nullptr ? pszName + 1 : pszPath;
    const int nName = (int)std::strlen(pszName);
    if (nFull <= nMaxLength)
        return CString(pszPath);
    // The full path is already known to be too long here, so a bare name without a folder cannot
    // be shortened either. Without bAtLeastName the result is then empty.
    if (nName > nMaxLength || pszName == pszPath)
        return bAtLeastName ? CString(pszName) : CString();

    // The kept head: "C:\dir" (drive and first folder), or "\\server\share".
    const char* p = pszPath;
    if (p[0] == '\\' && p[1] == '\\') {
        p += 2;
        p = std::strchr(p, '\\');   // end of the server name
    } else {
        p = std::strchr(p, '\\');   // after "C:"
    }
    if (p != nullptr && p + 1 < pszName - 1) {
        const char* next = std::strchr(p + 1, '\\');
        if (next != nullptr && next < pszName)
            p = next;
    }
    if (p == nullptr)
        return CString(pszName);
    const int nHead = (int)(p - pszPath);
    static const char kEllipsis[] = "\\...";
    const int nEllipsis = (int)sizeof kEllipsis - 1;
    // The 1 is the backslash before the name. Passing this test means that the shortest possible
    // tail, "\name", fits, so the loop below finds a tail.
    if (nHead + nEllipsis + 1 + nName > nMaxLength)
        return CString(pszName);
    // The shortest tail starting at a backslash that fits after the head.
    const char* tail = p;
    // Folders are dropped from the left until the rest fits, so the longest fitting tail is kept.
    // "C:\dir\one\two\file.txt" with a limit of 20 has a head of 6 and an ellipsis of 4; the tails
    // of 17 and 13 characters are too long, the one of 9 fits, and the result is
    // "C:\dir\...\file.txt".
    while (nHead + nEllipsis + (int)std::strlen(tail) > nMaxLength) {
        tail = std::strchr(tail + 1, '\\');
        if (tail == nullptr)
            return CString(pszName);
    }
    CString result(pszPath, nHead);
    result += kEllipsis;
    result += tail;
    return result;
}

CRecentFileList::CRecentFileList(UINT nStart, LPCTSTR lpszSection, LPCTSTR lpszEntryFormat, int nSize,
                                 int nMaxDispLen) noexcept
    : m_nStart(nStart),
      m_strSectionName(lpszSection),
      m_strEntryFormat(lpszEntryFormat),
      m_nSize(nSize),
      m_arrNames(new (std::nothrow) CString[nSize > 0 ? nSize : 1]),
      m_nMaxDisplayLength(nMaxDispLen)
{
    // After a failed allocation the list has size 0, so the loops and index checks of the other
    // methods never touch the null array.
    if (m_arrNames == nullptr)
        m_nSize = 0;
}

CRecentFileList::~CRecentFileList() noexcept
{
    delete[] m_arrNames;
}

void CRecentFileList::Add(LPCTSTR lpszPathName) noexcept
{
    if (m_nSize == 0 || lpszPathName == nullptr || *lpszPathName == '\0')
        return;
    CString path = AfxFullPathName(lpszPathName);
    int i;
    // The last slot needs no comparison: with or without a match there, i ends on it and the shift
    // overwrites it. In a list A, B, C, D, adding C stops at 2 and gives C, A, B, D; adding E runs
    // to 3 and gives E, A, B, C.
    for (i = 0; i < m_nSize - 1; ++i) {
        if (m_arrNames[i].CompareNoCase(path) == 0)
            break;
    }
    for (; i > 0; --i)
        m_arrNames[i] = m_arrNames[i - 1];
    m_arrNames[0] = path;
}

void CRecentFileList::Remove(int nIndex) noexcept
{
    if (nIndex < 0 || nIndex >= m_nSize)
        return;
    for (int i = nIndex; i < m_nSize - 1; ++i)
        m_arrNames[i] = m_arrNames[i + 1];
    m_arrNames[m_nSize - 1].Empty();
}

BOOL CRecentFileList::GetDisplayName(CString& strName, int nIndex, LPCTSTR lpszCurDir, int nCurDir,
                                     BOOL bAtLeastName) const noexcept
{
    if (nIndex < 0 || nIndex >= m_nSize || m_arrNames[nIndex].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[nIndex];
    const char* pszName = std::strrchr(path, '\\');
    // nDir counts the trailing backslash, so lpszCurDir must end in one and nCurDir must include
    // it. For "C:\work\a.txt" nDir is 8, which matches "C:\work\" and shows "a.txt".
    int nDir = pszName != nullptr ? (int)(pszName + 1 - (const char*)path) : 0;
    if (lpszCurDir != nullptr && nDir == nCurDir && path.Left(nDir).CompareNoCase(lpszCurDir) == 0)
        strName = path.Mid(nDir);   // a file in the current folder shows its bare name
    else if (m_nMaxDisplayLength > 0)
        strName = AfxAbbreviatePath(path, m_nMaxDisplayLength, bAtLeastName);
    else
        strName = path;
    return TRUE;
}

void CRecentFileList::UpdateMenu(CCmdUI* pCmdUI) noexcept
{
    HMENU hMenu = pCmdUI->m_hMenu;
    // The placeholder's text must be saved before the first deletion below, since afterwards the
    // same ID belongs to a file name.
    if (m_strOriginal.IsEmpty() && hMenu != nullptr) {
        wchar_t text[256] = L"";
        ::GetMenuStringW(hMenu, pCmdUI->m_nID, text, 256, MF_BYCOMMAND);
        m_strOriginal = WideToUtf8(text).c_str();
    }
    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // Nothing recent: the placeholder shows its own text, disabled.
        if (!m_strOriginal.IsEmpty())
            pCmdUI->SetText(m_strOriginal);
        pCmdUI->Enable(FALSE);
        return;
    }
    if (hMenu == nullptr)
        return;
    // The items of the last update go first, or each call would add the names again. The first ID
    // is the placeholder's own.
    for (int i = 0; i < m_nSize; ++i)
        ::DeleteMenu(hMenu, pCmdUI->m_nID + (UINT)i, MF_BYCOMMAND);

    // The names are UTF-8, as the current folder is taken here.
    wchar_t wideDir[MAX_PATH + 1];
    const DWORD nWide = ::GetCurrentDirectoryW(MAX_PATH - 1, wideDir);
    // If the folder can't be read or is too long for the buffer, curDir stays empty and the names
    // keep their paths.
    std::string curDir = nWide == 0 || nWide >= MAX_PATH - 1 ? std::string() : WideToUtf8(wideDir);
    if (!curDir.empty() && curDir.back() != '\\')
        curDir += '\\';
    const DWORD nCurDir = (DWORD)curDir.size();

    UINT nID = pCmdUI->m_nID;
    UINT nIndex = pCmdUI->m_nIndex;
    for (int i = 0; i < m_nSize; ++i) {
        CString name;
        if (!GetDisplayName(name, i, curDir.c_str(), (int)nCurDir))
            break;
        // Ampersands in the name are doubled so that they show instead of underlining.
        CString item;
        // The access key is one digit: with m_nStart at 0 the ninth item gets 9, the tenth 0 and
        // the eleventh 1 again.
        item.Format("&%d ", (i + 1 + (int)m_nStart) % 10);
        for (const char* p = name; *p != '\0'; ++p) {
            if (*p == '&')
                item += '&';
            item += *p;
        }
        ::InsertMenuW(hMenu, nIndex++, MF_STRING | MF_BYPOSITION, nID++, Utf8ToWide((const char*)item).c_str());
    }
    pCmdUI->m_nIndex = nIndex - 1;   // the last item added
    // Items were deleted and inserted, so the old count no longer fits the menu that the caller is
    // walking through.
    pCmdUI->m_nIndexMax = (UINT)::GetMenuItemCount(hMenu);
    pCmdUI->m_bEnableChanged = TRUE;
}

void CRecentFileList::ReadList() noexcept
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    for (int i = 0; i < m_nSize; ++i) {
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        m_arrNames[i] = pApp->GetProfileString(m_strSectionName, entry);
    }
}

void CRecentFileList::WriteList() noexcept
{
    CWinApp* pApp = AfxGetApp();
    if (pApp == nullptr)
        return;
    // The section is written afresh so that entries beyond the list go.
    pApp->WriteProfileString(m_strSectionName, nullptr, nullptr);
    for (int i = 0; i < m_nSize; ++i) {
        if (m_arrNames[i].IsEmpty())
            continue;
        CString entry;
        entry.Format(m_strEntryFormat, i + 1);
        pApp->WriteProfileString(m_strSectionName, entry, m_arrNames[i]);
    }
}
