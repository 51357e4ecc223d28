// The framework's windows are Unicode windows, and its texts are UTF-8: the
// messages whose parameters carry texts are converted where they cross, and
// a window's text is read and set through the wide calls.
#include "mfc_private_win.h"
#include "utf8names/utf8_names.h"

#include <climits>
#include <cstring>
#include <string>

namespace {

// Bytes of a UTF-8 text that fit in nRoom bytes with a NUL, cut between
// characters.
size_t FittingBytes(const std::string& text, size_t nRoom) noexcept
{
    if (nRoom == 0)
        return 0;
    size_t n = text.size() < nRoom - 1 ? text.size() : nRoom - 1;
    if (n < text.size()) {
        while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
            --n;
    }
    return n;
}

// Code units of a UTF-16 text that fit in nRoom units with a NUL, never
// splitting a surrogate pair.
size_t FittingUnits(const std::wstring& text, size_t nRoom) noexcept
{
    if (nRoom == 0)
        return 0;
    size_t n = text.size() < nRoom - 1 ? text.size() : nRoom - 1;
    if (n < text.size() && n > 0 && text[n - 1] >= 0xD800 && text[n - 1] <= 0xDBFF)
        --n;
    return n;
}

// The text of a string parameter, which may be null.
struct Utf8Param {
    std::string text;
    bool present;
    explicit Utf8Param(LPARAM lParam) : present(lParam != 0)
    {
        if (present)
            text = WideToUtf8(reinterpret_cast<const wchar_t*>(lParam));
    }
    LPARAM Get() const noexcept { return present ? reinterpret_cast<LPARAM>(text.c_str()) : 0; }
};

struct WideParam {
    std::wstring text;
    bool present;
    explicit WideParam(LPARAM lParam) : present(lParam != 0)
    {
        if (present)
            text = Utf8ToWide(reinterpret_cast<const char*>(lParam));
    }
    LPARAM Get() const noexcept { return present ? reinterpret_cast<LPARAM>(text.c_str()) : 0; }
};

// A class name, which may be an atom.
template <class Out, class In, class Convert>
const Out* NameOrAtom(const In* name, std::basic_string<Out>& storage, Convert convert)
{
    if (name == nullptr || IS_INTRESOURCE(name))
        return reinterpret_cast<const Out*>(name);
    storage = convert(name);
    return storage.c_str();
}

std::string ToUtf8(const wchar_t* s) { return WideToUtf8(s); }
std::wstring ToWide(const char* s) { return Utf8ToWide(s); }

// The creation data in the other form: the texts converted, and an MDI
// child's MDICREATESTRUCT with them.
template <class CsOut, class McsOut, class CsIn, class McsIn, class Ch, class Convert>
struct CreateParams {
    CsOut cs;
    McsOut mcs;
    std::basic_string<Ch> name, cls, mdiTitle, mdiClass;

    CreateParams(const CsIn* in, Convert convert)
    {
        std::memcpy(&cs, in, sizeof cs);
        cs.lpszName = NameOrAtom(in->lpszName, name, convert);
        cs.lpszClass = NameOrAtom(in->lpszClass, cls, convert);
        if ((in->dwExStyle & WS_EX_MDICHILD) && in->lpCreateParams != nullptr) {
            const McsIn* min = static_cast<const McsIn*>(in->lpCreateParams);
            std::memcpy(&mcs, min, sizeof mcs);
            mcs.szTitle = NameOrAtom(min->szTitle, mdiTitle, convert);
            mcs.szClass = NameOrAtom(min->szClass, mdiClass, convert);
            cs.lpCreateParams = &mcs;
        }
    }
};

} // namespace

BOOL AfxCarriesText(UINT nMsg) noexcept
{
    switch (nMsg) {
    case WM_SETTEXT:
    case WM_GETTEXT:
    case WM_NCCREATE:
    case WM_CREATE:
    case WM_SETTINGCHANGE:
    case WM_DEVMODECHANGE:
        return TRUE;
    default:
        return FALSE;
    }
}

LRESULT AfxTextsToUtf8(UINT nMsg, WPARAM wParam, LPARAM lParam, const AfxTextCall& call) noexcept
{
    try {
        switch (nMsg) {
        case WM_SETTEXT:
        case WM_SETTINGCHANGE:
        case WM_DEVMODECHANGE: {
            Utf8Param text(lParam);
            return call(wParam, text.Get());
        }
        case WM_GETTEXT: {
            wchar_t* out = reinterpret_cast<wchar_t*>(lParam);
            if (wParam == 0 || out == nullptr)
                return 0;
            // A UTF-16 unit is at most three bytes of UTF-8.
            const size_t room = wParam < INT_MAX / 3 ? wParam * 3 + 1 : INT_MAX;
            std::string buffer(room, '\0');
            call(room, reinterpret_cast<LPARAM>(&buffer[0]));
            buffer.resize(std::strlen(buffer.c_str()));
            const std::wstring text = Utf8ToWide(buffer);
            const size_t n = FittingUnits(text, wParam);
            text.copy(out, n);
            out[n] = L'\0';
            return static_cast<LRESULT>(n);
        }
        case WM_NCCREATE:
        case WM_CREATE: {
            if (lParam == 0)
                return call(wParam, lParam);
            CreateParams<CREATESTRUCTA, MDICREATESTRUCTA, CREATESTRUCTW, MDICREATESTRUCTW, char,
                         std::string (*)(const wchar_t*)>
                params(reinterpret_cast<const CREATESTRUCTW*>(lParam), &ToUtf8);
            return call(wParam, reinterpret_cast<LPARAM>(&params.cs));
        }
        default:
            return call(wParam, lParam);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LRESULT AfxTextsToWide(UINT nMsg, WPARAM wParam, LPARAM lParam, const AfxTextCall& call) noexcept
{
    try {
        switch (nMsg) {
        case WM_SETTEXT:
        case WM_SETTINGCHANGE:
        case WM_DEVMODECHANGE: {
            WideParam text(lParam);
            return call(wParam, text.Get());
        }
        case WM_GETTEXT: {
            char* out = reinterpret_cast<char*>(lParam);
            if (wParam == 0 || out == nullptr)
                return 0;
            // Every UTF-16 unit is at least one byte of UTF-8: what does not
            // fit in as many units would not fit in the bytes either.
            std::wstring buffer(wParam + 1, L'\0');
            call(wParam + 1, reinterpret_cast<LPARAM>(&buffer[0]));
            buffer.resize(std::wcslen(buffer.c_str()));
            const std::string text = WideToUtf8(buffer);
            const size_t n = FittingBytes(text, wParam);
            text.copy(out, n);
            out[n] = '\0';
            return static_cast<LRESULT>(n);
        }
        case WM_NCCREATE:
        case WM_CREATE: {
            if (lParam == 0)
                return call(wParam, lParam);
            CreateParams<CREATESTRUCTW, MDICREATESTRUCTW, CREATESTRUCTA, MDICREATESTRUCTA, wchar_t,
                         std::wstring (*)(const char*)>
                params(reinterpret_cast<const CREATESTRUCTA*>(lParam), &ToWide);
            return call(wParam, reinterpret_cast<LPARAM>(&params.cs));
        }
        default:
            return call(wParam, lParam);
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

LRESULT AfxCallWideProc(WNDPROC pfnSuper, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept
{
    if (!AfxCarriesText(nMsg)) {
        // The framework's handlers read the controls' notifications in
        // their ANSI form, as they did from windows of the ANSI defaults.
        if (pfnSuper == nullptr && nMsg == WM_NOTIFYFORMAT && lParam == NF_QUERY)
            return NFR_ANSI;
        return pfnSuper != nullptr ? ::CallWindowProcW(pfnSuper, hWnd, nMsg, wParam, lParam)
                                   : ::DefWindowProcW(hWnd, nMsg, wParam, lParam);
    }
    return AfxTextsToWide(nMsg, wParam, lParam, [&](WPARAM w, LPARAM l) {
        return pfnSuper != nullptr ? ::CallWindowProcW(pfnSuper, hWnd, nMsg, w, l)
                                   : ::DefWindowProcW(hWnd, nMsg, w, l);
    });
}

namespace {

enum class ListKind { none, combo, list };

// Whether the window is a combo or list box whose items are texts (an
// owner-drawn one without CBS_HASSTRINGS keeps its items' data in lParam).
ListKind ListOfTexts(HWND hWnd) noexcept
{
    wchar_t name[16] = L"";
    ::GetClassNameW(hWnd, name, 16);
    const LONG_PTR style = ::GetWindowLongPtrW(hWnd, GWL_STYLE);
    if (lstrcmpiW(name, L"ComboBox") == 0)
        return (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) == 0 || (style & CBS_HASSTRINGS) != 0
                   ? ListKind::combo
                   : ListKind::none;
    if (lstrcmpiW(name, L"ListBox") == 0 || lstrcmpiW(name, L"ComboLBox") == 0)
        return (style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE)) == 0 || (style & LBS_HASSTRINGS) != 0
                   ? ListKind::list
                   : ListKind::none;
    return ListKind::none;
}

// An item of a combo or list box as UTF-8; false for a bad index.
bool ItemText(HWND hWnd, ListKind kind, WPARAM index, std::string& text)
{
    const UINT lenMsg = kind == ListKind::combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN;
    const UINT getMsg = kind == ListKind::combo ? CB_GETLBTEXT : LB_GETTEXT;
    const LRESULT length = ::SendMessageW(hWnd, lenMsg, index, 0);
    if (length < 0)
        return false;
    std::wstring wide(static_cast<size_t>(length) + 1, L'\0');
    const LRESULT got = ::SendMessageW(hWnd, getMsg, index, reinterpret_cast<LPARAM>(&wide[0]));
    if (got < 0)
        return false;
    wide.resize(std::wcslen(wide.c_str()));
    text = WideToUtf8(wide);
    return true;
}

// The standard controls' own messages that carry texts, as the framework
// sends them (UTF-8) to a Unicode window; false when nMsg is none of them.
bool SendControlText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    switch (nMsg) {
    case EM_REPLACESEL: {
        WideParam text(lParam);
        result = ::SendMessageW(hWnd, nMsg, wParam, text.Get());
        return true;
    }
    case CB_ADDSTRING:
    case CB_INSERTSTRING:
    case CB_FINDSTRING:
    case CB_FINDSTRINGEXACT:
    case CB_SELECTSTRING:
    case CB_DIR:
    case LB_ADDSTRING:
    case LB_INSERTSTRING:
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
    case LB_SELECTSTRING:
    case LB_DIR:
    case LB_ADDFILE: {
        const ListKind kind = ListOfTexts(hWnd);
        const bool combo = nMsg >= CB_GETEDITSEL && nMsg < LB_ADDSTRING;
        if (kind == ListKind::none || (kind == ListKind::combo) != combo)
            return false;
        WideParam text(lParam);
        result = ::SendMessageW(hWnd, nMsg, wParam, text.Get());
        return true;
    }
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT:
    case LB_GETTEXTLEN:
    case LB_GETTEXT: {
        const ListKind kind = ListOfTexts(hWnd);
        const bool combo = nMsg == CB_GETLBTEXTLEN || nMsg == CB_GETLBTEXT;
        if (kind == ListKind::none || (kind == ListKind::combo) != combo)
            return false;
        // Lengths count the bytes of UTF-8, so that a buffer of the length
        // asked for holds the item.
        std::string text;
        if (!ItemText(hWnd, kind, wParam, text)) {
            result = combo ? CB_ERR : LB_ERR;
        } else if (nMsg == CB_GETLBTEXTLEN || nMsg == LB_GETTEXTLEN) {
            result = static_cast<LRESULT>(text.size());
        } else if (lParam == 0) {
            result = combo ? CB_ERR : LB_ERR;
        } else {
            std::memcpy(reinterpret_cast<char*>(lParam), text.c_str(), text.size() + 1);
            result = static_cast<LRESULT>(text.size());
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

LRESULT AfxSendWide(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept
{
    if (!AfxCarriesText(nMsg)) {
        try {
            LRESULT result = 0;
            if (SendControlText(hWnd, nMsg, wParam, lParam, result) ||
                AfxSendItemText(hWnd, nMsg, wParam, lParam, result))
                return result;
        } catch (const std::bad_alloc&) {
            return 0;
        }
        return ::SendMessageW(hWnd, nMsg, wParam, lParam);
    }
    return AfxTextsToWide(nMsg, wParam, lParam,
                          [&](WPARAM w, LPARAM l) { return ::SendMessageW(hWnd, nMsg, w, l); });
}

CString AfxGetWindowText(HWND hWnd) noexcept
{
    try {
        const int length = ::GetWindowTextLengthW(hWnd);
        if (length <= 0)
            return CString();
        std::wstring text(static_cast<size_t>(length) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(hWnd, &text[0], length + 1)));
        return CString(WideToUtf8(text).c_str());
    } catch (const std::bad_alloc&) {
        return CString();
    }
}

int AfxGetWindowText(HWND hWnd, LPTSTR lpszStringBuf, int nMaxCount) noexcept
{
    if (lpszStringBuf == nullptr || nMaxCount <= 0)
        return 0;
    const CString text = AfxGetWindowText(hWnd);
    const std::string bytes(static_cast<LPCTSTR>(text), static_cast<size_t>(text.GetLength()));
    const size_t n = FittingBytes(bytes, static_cast<size_t>(nMaxCount));
    bytes.copy(lpszStringBuf, n);
    lpszStringBuf[n] = '\0';
    return static_cast<int>(n);
}

BOOL AfxSetWindowText(HWND hWnd, LPCTSTR lpszString) noexcept
{
    try {
        return ::SetWindowTextW(hWnd, lpszString != nullptr ? Utf8ToWide(lpszString).c_str() : nullptr);
    } catch (const std::bad_alloc&) {
        return FALSE;
    }
}
