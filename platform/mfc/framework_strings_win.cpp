// The framework's own texts, string loading and formatting, and the message
// box every AfxMessageBox goes through.
#include "mfc_private_win.h"
#include "mfc/win_app_win.h"
#include "utf8names/utf8_names.h"

#include <cstring>

namespace {

// Finds, formats and shows texts by ID. AfxLoadString asks the program's string table first and
// falls back on the built-in table, so the framework's messages work without resources. The
// AfxFormatString functions fill placeholders in a loaded text, and AfxExtractSubString cuts one
// part out of a list. Both AfxMessageBox forms end in the application's DoMessageBox, or in
// AfxShowMessageBox when there is no application.
struct FrameworkText {
    UINT nID;
    const char* text;
};

// A program's string table may replace any of these.
const FrameworkText kFrameworkTexts[] = {
    { AFX_IDS_IDLEMESSAGE, "Ready" },
    { AFX_IDS_UNTITLED, "Untitled" },
    { ID_INDICATOR_CAPS, "CAP" },
    { ID_INDICATOR_NUM, "NUM" },
    { ID_INDICATOR_SCRL, "SCRL" },
    { AFX_IDS_SAVEFILE, "Save As" },
    { AFX_IDS_SAVEFILECOPY, "Save Copy As" },
    { AFX_IDS_OPENFILE, "Open" },
    { AFX_IDS_ALLFILTER, "All Files (*.*)" },
    { AFX_IDS_RECENT_FILE, "Recent File" },
    { AFX_IDP_ASK_TO_SAVE, "Save changes to %1?" },
    { AFX_IDP_FAILED_TO_OPEN_DOC, "Failed to open document." },
    { AFX_IDP_FAILED_TO_SAVE_DOC, "Failed to save document." },
    { AFX_IDP_FAILED_TO_CREATE_DOC, "Failed to create empty document." },
    { AFX_IDP_PARSE_INT, "Please enter an integer." },
    { AFX_IDP_PARSE_INT_RANGE, "Please enter an integer between %1 and %2." },
    { AFX_IDP_PARSE_STRING_SIZE, "Please enter no more than %1 characters." },
};

} // namespace

// The result points to a constant text that lives as long as the program and must not be freed; an
// unknown ID gives null.
const char* AfxFrameworkText(UINT nID) noexcept
{
    for (const FrameworkText& t : kFrameworkTexts) {
        if (t.nID == nID)
            return t.text;
    }
    return nullptr;
}

BOOL AfxLoadString(UINT nID, CString& rString) noexcept
{
    char buffer[1024];
    // At most 1023 characters fit, and longer strings are cut. The count leaves out the
    // terminator; 0 means no such string, which leads to the built-in table.
    int n = ::LoadStringA(AfxGetResourceHandle(), nID, buffer, (int)sizeof buffer);
    if (n > 0) {
        rString = CString(buffer, n);
        return TRUE;
    }
    if (const char* text = AfxFrameworkText(nID)) {
        rString = text;
        return TRUE;
    }
    rString.Empty();
    return FALSE;
}

// Replaces %1..%9 by the given texts.
static void FormatPlaceholders(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    // Built apart from rString, so that a format or argument pointing into rString stays readable
    // until the end.
    CString result;
    for (const char* p = lpszFormat; *p != '\0'; ++p) {
        // Only one digit counts: "%12" is argument 1 followed by "2". A "%" before anything else
        // is copied as it is.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            int i = p[1] - '1';
            // A placeholder without an argument, such as %3 with two given, vanishes from the
            // text.
            if (i < nString && rglpsz[i] != nullptr)
                result += rglpsz[i];
            ++p;
        } else {
            result += *p;
        }
    }
    rString = result;
}

void AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1) noexcept
{
    CString format;
    // An unknown ID leaves the format empty, and so the result too.
    AfxLoadString(nIDS, format);
    LPCTSTR args[] = { lpsz1 };
    FormatPlaceholders(rString, format, args, 1);
}

void AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2) noexcept
{
    CString format;
    AfxLoadString(nIDS, format);
    LPCTSTR args[] = { lpsz1, lpsz2 };
    FormatPlaceholders(rString, format, args, 2);
}

// Part 1 of "One;Two;Three" with ';' is found by stepping past the first ';' and copying up to the
// next: "Two". Part 3 gives FALSE and an empty string, while an empty part between two separators
// gives TRUE. lpszFullString must not point into rString, which is emptied first.
BOOL AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, char chSep) noexcept
{
    rString.Empty();
    if (lpszFullString == nullptr)
        return FALSE;
    const char* p = lpszFullString;
    while (iSubString-- > 0) {
        p = std::strchr(p, chSep);
        if (p == nullptr)
            return FALSE;
        ++p;
    }
    const char* end = std::strchr(p, chSep);
    rString = CString(p, end != nullptr ? (int)(end - p) : (int)std::strlen(p));
    return TRUE;
}

int AfxMessageBox(LPCTSTR lpszText, UINT nType, UINT nIDHelp) noexcept
{
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr)
        return pApp->DoMessageBox(lpszText, nType, nIDHelp);
    return AfxShowMessageBox(::GetActiveWindow(), lpszText, nullptr, nType);
}

int AfxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) noexcept
{
    const std::wstring text = Utf8OrCodePageToWide(lpszText);
    const std::wstring caption = Utf8OrCodePageToWide(lpszCaption);
    // A null caption is passed as null, not as an empty string, so that Windows shows its default
    // title.
    return ::MessageBoxW(hWndOwner, text.c_str(), lpszCaption != nullptr ? caption.c_str() : nullptr, nType);
}

int AfxMessageBox(UINT nIDPrompt, UINT nType, UINT nIDHelp) noexcept
{
    CString text;
    AfxLoadString(nIDPrompt, text);
    // Without a help ID of its own, the prompt's ID serves as help context.
    if (nIDHelp == (UINT)-1)
        nIDHelp = nIDPrompt;
    return AfxMessageBox(text, nType, nIDHelp);
}
