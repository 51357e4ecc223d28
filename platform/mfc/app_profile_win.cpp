// The application's profile: under HKEY_CURRENT_USER "Software", then the
// registry key, the application's name and the section, once SetRegistryKey
// was called; else the profile file.
#include "mfc_private_win.h"
#include "mfc/win_app_win.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "utf8names/utf8_names.h"

// Reads and writes the application's settings and looks after its recent-file list. The profile
// calls test m_pszRegistryKey each time to choose between registry and file, so SetRegistryKey
// must come before any access meant for the registry. In registry mode GetSectionKey opens a
// section through GetAppRegistryKey, and the calling method closes it again before it returns. The
// functions are noexcept, so failures show as defaults, null or FALSE.
void CWinApp::SetRegistryKey(LPCTSTR lpszRegistryKey) noexcept
{
    delete[] m_pszRegistryKey;
    m_pszRegistryKey = AfxDuplicateText(lpszRegistryKey);
    // From here on m_pszProfileName is a part of the registry path and no longer names a file.
    // Both texts are released with delete[], so they must be separate array allocations.
    delete[] m_pszProfileName;
    m_pszProfileName = AfxDuplicateText(m_pszAppName);
}

void CWinApp::SetRegistryKey(UINT nIDRegistryKey) noexcept
{
    CString key;
    AfxLoadString(nIDRegistryKey, key);
    SetRegistryKey((LPCTSTR)key);
}

// Opens the key, creating it if need be; the caller must close it. A registry key of "Vendor" and
// a profile name of "Editor" give "Software\Vendor\Editor". Null means no registry key is set or
// the key could not be opened.
HKEY CWinApp::GetAppRegistryKey() noexcept
{
    if (m_pszRegistryKey == nullptr || m_pszProfileName == nullptr)
        return nullptr;
    CString path("Software\\");
    path += m_pszRegistryKey;
    path += "\\";
    path += m_pszProfileName;
    HKEY hKey = nullptr;
    DWORD dw;
    if (::RegCreateKeyExA(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &hKey, &dw) != ERROR_SUCCESS)
        return nullptr;
    return hKey;
}

HKEY CWinApp::GetSectionKey(LPCTSTR lpszSection) noexcept
{
    // The section's handle stays good after the application key is closed, so the caller has just
    // the one returned here to close. A section that does not exist is created, even when the call
    // is for reading.
    HKEY hAppKey = GetAppRegistryKey();
    if (hAppKey == nullptr)
        return nullptr;
    HKEY hSectionKey = nullptr;
    DWORD dw;
    if (::RegCreateKeyExA(hAppKey, lpszSection, 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_READ | KEY_WRITE, nullptr, &hSectionKey, &dw) != ERROR_SUCCESS)
        hSectionKey = nullptr;
    ::RegCloseKey(hAppKey);
    return hSectionKey;
}

UINT CWinApp::GetProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nDefault) noexcept
{
    if (m_pszRegistryKey == nullptr)
        return ::GetPrivateProfileIntA(lpszSection, lpszEntry, nDefault, m_pszProfileName);
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return (UINT)nDefault;
    DWORD dwValue = 0, dwType = 0, dwCount = sizeof(DWORD);
    LONG lResult = ::RegQueryValueExA(hSecKey, lpszEntry, nullptr, &dwType, (LPBYTE)&dwValue, &dwCount);
    ::RegCloseKey(hSecKey);
    // A value of another type or size counts as absent. A text stored under the same name
    // therefore gives the default, not its raw bytes.
    if (lResult == ERROR_SUCCESS && dwType == REG_DWORD && dwCount == sizeof(DWORD))
        return (UINT)dwValue;
    return (UINT)nDefault;
}

// Profile texts are UTF-8, kept through the wide calls: a recent file's name
// in any script comes back whole. Texts stored by the narrow calls were
// kept as UTF-16 all the same (or, in a profile file, are read in the code
// page they were written in), so they read as before.
static std::wstring Wide(LPCTSTR text)
{
    // Null becomes an empty text. Where null has a meaning of its own, as for an entry or a value
    // to delete, callers must test for it before calling this.
    return Utf8ToWide(text != nullptr ? text : "");
}

CString CWinApp::GetProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszDefault) noexcept
{
    // The temporaries made by Wide last until the whole statement ends, so their c_str() pointers
    // hold during the call. The buffer takes 4095 characters and a terminator; longer texts are
    // cut.
    if (m_pszRegistryKey == nullptr) {
        wchar_t buffer[4096];
        ::GetPrivateProfileStringW(Wide(lpszSection).c_str(), lpszEntry != nullptr ? Wide(lpszEntry).c_str() : nullptr,
                                   Wide(lpszDefault).c_str(), buffer, (DWORD)(sizeof buffer / sizeof buffer[0]),
                                   Wide(m_pszProfileName).c_str());
        return CString(WideToUtf8(buffer).c_str());
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return CString(lpszDefault);
    // The default stays in place unless both queries below succeed and the type is REG_SZ.
    CString value(lpszDefault);
    const std::wstring entry = Wide(lpszEntry);
    // The first query has no buffer and fetches just the type and the size, which is in bytes, not
    // characters.
    DWORD dwType = 0, dwCount = 0;
    if (::RegQueryValueExW(hSecKey, entry.c_str(), nullptr, &dwType, nullptr, &dwCount) == ERROR_SUCCESS
        && dwType == REG_SZ) {
        // The stored text need not end in a terminator: read into a buffer
        // one larger and cut at the first one.
        std::wstring stored(dwCount / sizeof(wchar_t) + 1, L'\0');
        // A copy, because the second query overwrites its count and dwCount is still needed as the
        // limit.
        DWORD dwRead = dwCount;
        if (::RegQueryValueExW(hSecKey, entry.c_str(), nullptr, &dwType, (LPBYTE)&stored[0], &dwRead) == ERROR_SUCCESS) {
            // The value may have changed between the two queries, hence the smaller count. "ab"
            // stored with its terminator is 6 bytes: the buffer has 4 characters, is cut to 3, and
            // c_str() then ends the text at the first null.
            stored.resize(std::min<size_t>(dwRead, dwCount) / sizeof(wchar_t));
            value = CString(WideToUtf8(stored.c_str()).c_str());
        }
    }
    ::RegCloseKey(hSecKey);
    return value;
}

BOOL CWinApp::WriteProfileInt(LPCTSTR lpszSection, LPCTSTR lpszEntry, int nValue) noexcept
{
    if (m_pszRegistryKey == nullptr) {
        // The longest text, "-2147483648", needs 12 characters with its terminator.
        char text[16];
        wsprintfA(text, "%d", nValue);
        return ::WritePrivateProfileStringA(lpszSection, lpszEntry, text, m_pszProfileName);
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    // The bits are kept: -1 is stored as 0xFFFFFFFF, and GetProfileInt's result cast back to int
    // is -1 again.
    DWORD dwValue = (DWORD)nValue;
    LONG lResult = ::RegSetValueExA(hSecKey, lpszEntry, 0, REG_DWORD, (const BYTE*)&dwValue, sizeof dwValue);
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

BOOL CWinApp::WriteProfileString(LPCTSTR lpszSection, LPCTSTR lpszEntry, LPCTSTR lpszValue) noexcept
{
    // Nulls are passed on as nulls, since Windows takes a null entry as an order to delete the
    // section and a null value as one to delete the entry.
    if (m_pszRegistryKey == nullptr)
        return ::WritePrivateProfileStringW(Wide(lpszSection).c_str(),
                                            lpszEntry != nullptr ? Wide(lpszEntry).c_str() : nullptr,
                                            lpszValue != nullptr ? Wide(lpszValue).c_str() : nullptr,
                                            Wide(m_pszProfileName).c_str());
    LONG lResult;
    // The registry branch follows the same convention as the profile file: no entry means the
    // whole section goes.
    if (lpszEntry == nullptr) {
        HKEY hAppKey = GetAppRegistryKey();
        if (hAppKey == nullptr)
            return FALSE;
        lResult = ::RegDeleteKeyA(hAppKey, lpszSection);
        ::RegCloseKey(hAppKey);
        // A section that was not there is as good as deleted. Deleting a missing value further
        // down, by contrast, returns FALSE.
        return lResult == ERROR_SUCCESS || lResult == ERROR_FILE_NOT_FOUND;
    }
    HKEY hSecKey = GetSectionKey(lpszSection);
    if (hSecKey == nullptr)
        return FALSE;
    if (lpszValue == nullptr) {
        lResult = ::RegDeleteValueA(hSecKey, lpszEntry);
    } else {
        const std::wstring value = Wide(lpszValue);
        // The size is in bytes and counts the terminator: "ab" gives (2 + 1) * 2 = 6.
        lResult = ::RegSetValueExW(hSecKey, Wide(lpszEntry).c_str(), 0, REG_SZ, (const BYTE*)value.c_str(),
                                   (DWORD)((value.size() + 1) * sizeof(wchar_t)));
    }
    ::RegCloseKey(hSecKey);
    return lResult == ERROR_SUCCESS;
}

void CWinApp::LoadStdProfileSettings(UINT nMaxMRU) noexcept
{
    // A second call changes nothing, so the first limit stands.
    if (nMaxMRU == 0 || m_pRecentFileList != nullptr)
        return;
    if (nMaxMRU > 16)
        nMaxMRU = 16;   // ID_FILE_MRU_FILE1 .. ID_FILE_MRU_FILE16
    // If memory runs out the pointer stays null, and saving and adding then do nothing.
    m_pRecentFileList = new (std::nothrow) CRecentFileList(0, "Recent File List", "File%d", (int)nMaxMRU);
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->ReadList();
}

void CWinApp::SaveStdProfileSettings() noexcept
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->WriteList();
}

void CWinApp::AddToRecentFileList(LPCTSTR lpszPathName) noexcept
{
    if (m_pRecentFileList != nullptr)
        m_pRecentFileList->Add(lpszPathName);
}
