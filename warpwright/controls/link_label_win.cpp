/*
 * Turns a static control into a clickable link that opens its address through the shell, or else
 * through the program registered for .htm files. Subclassing prepares the address, fonts, size,
 * cursor and tooltip in that order, since sizing measures with a font made just before. Mouse
 * movement starts the hover state and a timer polls for its end; the hover and visited flags pick
 * the text colour at painting. A click opens the link and either marks it visited or reports the
 * error.
 */
#include "controls/link_label_win.h"

#include <shellapi.h>
#include <windowsx.h>

#include <string>
#include <vector>

#include "utf8names/utf8_names.h"

BEGIN_MESSAGE_MAP(CLinkLabel, CStatic)
    ON_WM_CTLCOLOR_REFLECT()
    ON_WM_SETCURSOR()
    ON_WM_MOUSEMOVE()
    ON_WM_TIMER()
    ON_CONTROL_REFLECT(STN_CLICKED, OnClicked)
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

namespace {

// The default value of a key under HKEY_CLASSES_ROOT, as UTF-8 (a program
// path may lie outside the code page); false when unreadable.
bool ReadClassesValue(const std::string& key, std::string& value)
{
    const std::wstring wideKey = Utf8ToWide(key);
    LONG size = 0;
    if (::RegQueryValueW(HKEY_CLASSES_ROOT, wideKey.c_str(), nullptr, &size) != ERROR_SUCCESS || size <= 0)
        return false;
    // The size is in bytes, hence the division; the extra zeroed element keeps the text
    // terminated.
    std::vector<wchar_t> buffer(size_t(size) / sizeof(wchar_t) + 1, L'\0');
    if (::RegQueryValueW(HKEY_CLASSES_ROOT, wideKey.c_str(), buffer.data(), &size) != ERROR_SUCCESS)
        return false;
    value = WideToUtf8(buffer.data());
    return true;
}

// Runs a command line as WinExec does, through the wide call, and gives
// WinExec's result: above 31 when started, else its error number.
INT_PTR RunCommandLine(const std::string& line, int showCommand)
{
    // CreateProcessW may write into its command line, so it gets this local buffer and not a
    // constant string.
    std::wstring wide = Utf8ToWide(line);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = WORD(showCommand);
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, &wide[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_BAD_EXE_FORMAT
                   ? INT_PTR(error)
                   : 0;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    // Any value above 32 reads as success in OnClicked.
    return 33;
}

}  // namespace

CLinkLabel::~CLinkLabel() noexcept
{
    if (linkCursor)
        ::DestroyCursor(linkCursor);
}

void CLinkLabel::PreSubclassWindow() noexcept
{
    // Without SS_NOTIFY a static control sends no STN_CLICKED, and OnClicked would not run.
    ModifyStyle(0, SS_NOTIFY);
    // Address and caption stand in for each other: an unset address is taken from the window text,
    // and an empty text shows the address.
    if (url.IsEmpty())
        GetWindowText(url);
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        SetWindowText(url);

    HFONT font = reinterpret_cast<HFONT>(SendMessage(WM_GETFONT));
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (!font)
        font = static_cast<HFONT>(::GetStockObject(ANSI_VAR_FONT));
    LOGFONTA logFont{};
    ::GetObjectA(font, sizeof logFont, &logFont);
    normalFont.CreateFontIndirect(&logFont);
    // Both fonts are made whatever the mode, so that a later mode has its font.
    logFont.lfUnderline = TRUE;
    underlinedFont.CreateFontIndirect(&logFont);
    SetFont(underlineMode == 1 ? &underlinedFont : &normalFont, FALSE);

    // Needs underlinedFont from above, and must come before the tooltip, whose area is the client
    // rectangle as it is after fitting.
    FitToText();
    LoadLinkCursor();
    underlineMode = -1;

    if (toolTip.Create(this)) {
        CRect client;
        GetClientRect(&client);
        toolTip.AddTool(this, url, &client, 1);
    }
    CStatic::PreSubclassWindow();
}

void CLinkLabel::FitToText() noexcept
{
    if (!adjustToFit || !m_hWnd)
        return;
    CString text;
    GetWindowText(text);
    SIZE extent{};
    {
        // Measured in the underlined font whichever font is showing, so the size does not depend
        // on hovering.
        HDC dc = ::GetDC(m_hWnd);
        HGDIOBJ old = ::SelectObject(dc, underlinedFont.m_hObject);
        ::GetTextExtentPoint32A(dc, text, text.GetLength(), &extent);
        ::SelectObject(dc, old);
        ::ReleaseDC(m_hWnd, dc);
    }
    CRect window, client;
    GetWindowRect(&window);
    GetClientRect(&client);
    // SetWindowPos takes a child's position in its parent's client coordinates, while
    // GetWindowRect gives screen ones.
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&window);
    // The window's size less the client's is the border: text 80 wide in a window of 104 with a
    // client of 100 needs 84.
    const int width = extent.cx + window.Width() - client.Width();
    const int height = extent.cy + window.Height() - client.Height();
    const DWORD style = GetStyle();
    warpwright::LinkAlignment align;
    align.centreVertically = (style & SS_CENTERIMAGE) != 0;
    align.centre = (style & SS_TYPEMASK) == SS_CENTER;
    align.right = (style & SS_TYPEMASK) == SS_RIGHT;
    const warpwright::Box fitted =
        warpwright::FitLinkRect({window.left, window.top, window.right, window.bottom}, width, height, align);
    SetWindowPos(nullptr, fitted.left, fitted.top, fitted.Width(), fitted.Height(), SWP_NOZORDER | SWP_NOACTIVATE);
}

void CLinkLabel::LoadLinkCursor() noexcept
{
    if (linkCursor)
        return;
    // The help program carries a pointing hand (Wine's copy has none).
    char folder[MAX_PATH] = "";
    const UINT length = ::GetWindowsDirectoryA(folder, MAX_PATH);
    // A result of MAX_PATH or more is the size needed, and means the folder was not filled in.
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::string path = std::string(folder) + "\\winhlp32.exe";
    HMODULE module = ::LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module)
        return;
    // The cursor belongs to the module, which is freed next, so the label keeps its own copy until
    // the destructor.
    if (HCURSOR hand = ::LoadCursorA(module, MAKEINTRESOURCEA(106)))
        linkCursor = CopyCursor(hand);
    ::FreeLibrary(module);
}

// Mode 1 keeps the underline on, -1 shows it only while the pointer is over the link, and other
// values leave it off.
void CLinkLabel::SetUnderlineMode(int mode) noexcept
{
    if (mode == underlineMode)
        return;
    underlineMode = mode;
    if (m_hWnd) {
        SetFont(mode == 1 ? &underlinedFont : &normalFont, FALSE);
        Invalidate();
    }
}

BOOL CLinkLabel::PreTranslateMessage(MSG* msg) noexcept
{
    if (toolTip.m_hWnd)
        toolTip.RelayEvent(msg);
    return CStatic::PreTranslateMessage(msg);
}

BOOL CLinkLabel::DestroyWindow() noexcept
{
    if (m_hWnd)
        KillTimer(hoverTimerId);
    return CStatic::DestroyWindow();
}

HBRUSH CLinkLabel::CtlColor(CDC* dc, UINT)
{
    dc->SetTextColor(COLORREF(warpwright::LinkTextColour(colours, overLink, visited)));
    dc->SetBkMode(TRANSPARENT);
    // A non-null brush tells MFC that the message was handled here; this one paints nothing,
    // because OnEraseBkgnd fills the background.
    return static_cast<HBRUSH>(::GetStockObject(NULL_BRUSH));
}

BOOL CLinkLabel::OnSetCursor(CWnd*, UINT, UINT)
{
    if (linkCursor) {
        ::SetCursor(linkCursor);
        return TRUE;
    }
    return BOOL(Default());
}

void CLinkLabel::OnMouseMove(UINT flags, CPoint point)
{
    CStatic::OnMouseMove(flags, point);
    // Only the first move onto the link changes the font and starts the timer; OnTimer clears the
    // flag once the pointer has left.
    if (overLink)
        return;
    overLink = true;
    if (underlineMode == -1)
        SetFont(&underlinedFont, FALSE);
    Invalidate();
    SetTimer(hoverTimerId, 100);
}

void CLinkLabel::OnTimer(UINT_PTR id)
{
    if (id != hoverTimerId) {
        CStatic::OnTimer(id);
        return;
    }
    // The message's pointer position is in screen coordinates.
    const DWORD pos = ::GetMessagePos();
    // These macros keep the sign, which positions left of or above the primary monitor need.
    CPoint point(GET_X_LPARAM(pos), GET_Y_LPARAM(pos));
    ScreenToClient(&point);
    CRect client;
    GetClientRect(&client);
    if (client.PtInRect(point))
        return;
    overLink = false;
    KillTimer(hoverTimerId);
    if (underlineMode != 1)
        SetFont(&normalFont, FALSE);
    client.bottom += 10;
    InvalidateRect(&client);
}

BOOL CLinkLabel::OnEraseBkgnd(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, ::GetSysColor(COLOR_BTNFACE));
    return TRUE;
}

INT_PTR CLinkLabel::OpenLink(LPCTSTR link, int showCommand) noexcept
{
    // The link is UTF-8: a page or file named in any script is handed on whole.
    INT_PTR result = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", Utf8ToWide(link).c_str(), nullptr, nullptr, showCommand));
    // ShellExecuteW reports success by a value above 32. After a failure the fallback is tried,
    // and if the registry has no usable entry the first error is returned.
    if (result > 32)
        return result;
    // No handler for the link itself: ask the program that opens web pages.
    std::string fileType, command;
    // Two lookups: the .htm key names a file type, and the open command is stored under that type.
    if (!ReadClassesValue(".htm", fileType) || !ReadClassesValue(fileType + "\\shell\\open\\command", command))
        return result;
    const std::string line = warpwright::LinkOpenCommand(command, link);
    return RunCommandLine(line, showCommand);
}

void CLinkLabel::ReportOpenFailure(INT_PTR code) noexcept
{
    ::MessageBeep(MB_ICONEXCLAMATION);
    const std::string text = "Unable to open hyperlink:\n\n" + warpwright::LinkErrorText(long(code));
    MessageBox(text.c_str(), nullptr, MB_ICONEXCLAMATION);
}

void CLinkLabel::OnClicked()
{
    // Hovering outranks visited in LinkTextColour, so the flag is dropped for the repaint after a
    // successful click to show the visited colour.
    overLink = false;
    const INT_PTR result = OpenLink(url, SW_SHOW);
    if (result > 32) {
        visited = true;
        Invalidate();
    } else {
        ReportOpenFailure(result);
    }
}
