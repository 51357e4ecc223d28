// State shared by the stand-in's own files: the per-thread state (handle maps,
// the window being created, the current message). Not for users.
#pragma once

#include "mfc/mfc_win.h"

#include <unordered_map>
#include <vector>

class CWinThread;

struct AfxThreadState {
    // Permanent objects are owned by their creators; temporary ones by this
    // map, until the next idle time.
    std::unordered_map<HWND, CWnd*> permanentWnds;
    std::unordered_map<HWND, CWnd*> temporaryWnds;

    CWnd* pWndInit = nullptr;     // borrowed: the object of the window being created
    HHOOK hHookCbt = nullptr;     // creation hook while pWndInit is set
    MSG lastSentMsg{};            // the message being handled, for Default()
    MSG msgCur{};                 // the message last taken from the queue
    CWinThread* pThread = nullptr;  // borrowed: the thread object running here
    HWND hLockoutNotifyWindow = nullptr;  // ignores control notifications during UpdateData
    std::vector<CWnd*> frameWnds;   // borrowed: every frame window of the thread
    int nWaitCursorCount = 0;
    HCURSOR hcurWaitCursorRestore = nullptr;
};

AfxThreadState& AfxGetThreadState() noexcept;

// The built-in text of one of the framework's string ids ("Ready", the
// validation messages...), or null for an id it does not know.
const char* AfxFrameworkText(UINT nID) noexcept;

// Makes AfxWndProc the window's procedure, the window a Unicode window, and
// returns its own procedure before (null when that was AfxWndProc already,
// as for a class registered with it).
WNDPROC AfxInstallWndProc(HWND hWnd) noexcept;

// Calls the creation hook around CreateWindowEx and friends.
void AfxHookWindowCreate(CWnd* pWnd) noexcept;
BOOL AfxUnhookWindowCreate() noexcept;

// The window property that keeps a subclassed window's original procedure, so
// its messages still reach it after the object let go.
extern const char kSuperProcProperty[];

// What the thread does when one of its windows is about to go: a destroyed
// main window ends the thread's message loop.
void AfxOnWndNcDestroy(CWnd* pWnd) noexcept;

// A menu loop owned by the window starts or ends: the top-level frame above
// it keeps its tooltips hidden meanwhile.
void AfxMenuLoopOfWindow(HWND hWndOwner, BOOL bMenuStarts) noexcept;

// A copy of the text on the heap (delete[]), or null for null.
char* AfxDuplicateText(const char* text) noexcept;

// The dialog procedure of every window made from a dialog template.
INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// The dialog template resource (and the module that holds it), or null.
HGLOBAL AfxLoadDialogTemplate(LPCTSTR lpszTemplateName, HINSTANCE* phInst) noexcept;
// Creates the window of a dialog template with pWnd attached from the first message.
BOOL AfxCreateDlgIndirect(CWnd* pWnd, LPCDLGTEMPLATE lpTemplate, HWND hWndParent, HINSTANCE hInst) noexcept;

// The full path of a UTF-8 file name, as UTF-8 (the name itself when it has
// none within MAX_PATH characters).
CString AfxFullPathName(LPCTSTR lpszFileName) noexcept;

// A message box of a program's texts, UTF-8 (or else in the code page), shown
// through the wide call so that a name in any script reads whole; a null
// caption is the system's.
int AfxShowMessageBox(HWND hWndOwner, LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nType) noexcept;

// ---- texts at the windows' boundary (window_texts_win.cpp) ----
// The framework's windows are Unicode windows and its texts UTF-8. A call
// that takes the message's parameters in the other form, borrowed for the
// length of one conversion.
class AfxTextCall {
public:
    template <class F>
    AfxTextCall(const F& f) noexcept
        : m_pObject(&f), m_pfn([](const void* o, WPARAM w, LPARAM l) { return (*static_cast<const F*>(o))(w, l); })
    {
    }
    LRESULT operator()(WPARAM wParam, LPARAM lParam) const { return m_pfn(m_pObject, wParam, lParam); }

private:
    const void* m_pObject;
    LRESULT (*m_pfn)(const void*, WPARAM, LPARAM);
};
// The messages whose parameters carry texts (WM_SETTEXT, WM_GETTEXT, the
// creation data, the setting changes); every other message crosses as it is.
BOOL AfxCarriesText(UINT nMsg) noexcept;
// A message as a Unicode window gets it, handed on with UTF-8 texts (a text
// asked for comes back in UTF-16); and the other way.
LRESULT AfxTextsToUtf8(UINT nMsg, WPARAM wParam, LPARAM lParam, const AfxTextCall& call) noexcept;
LRESULT AfxTextsToWide(UINT nMsg, WPARAM wParam, LPARAM lParam, const AfxTextCall& call) noexcept;
// A message of the framework's form to a window's own procedure, or to
// DefWindowProcW when pfnSuper is null; and sent to a window, where the
// standard controls' own texts (a combo or list box's items, an edit's
// replaced selection) are converted too, their lengths counting UTF-8 bytes.
LRESULT AfxCallWideProc(WNDPROC pfnSuper, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT AfxSendWide(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) noexcept;
// The list view's, tab control's and tooltip's narrow item messages sent in
// their wide form (control_item_texts_win.cpp); false when nMsg is none of
// them for hWnd's class.
bool AfxSendItemText(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam, LRESULT& result);
// A window's text as UTF-8 (whole, or cut between characters to fit
// nMaxCount bytes with the NUL), and set from UTF-8, through the wide calls.
CString AfxGetWindowText(HWND hWnd) noexcept;
int AfxGetWindowText(HWND hWnd, LPTSTR lpszStringBuf, int nMaxCount) noexcept;
BOOL AfxSetWindowText(HWND hWnd, LPCTSTR lpszString) noexcept;
// A default procedure of the wide API called with the framework's form of a
// message: call(wParam, lParam) gets it in UTF-16.
template <class F>
LRESULT AfxCallWide(UINT nMsg, WPARAM wParam, LPARAM lParam, const F& call) noexcept
{
    return AfxCarriesText(nMsg) ? AfxTextsToWide(nMsg, wParam, lParam, call) : call(wParam, lParam);
}
