// CCmdTarget: message maps, command dispatch and the command user-interface
// updates (CCmdUI) that menus and bars ask for.
#pragma once

#include "mfc/object_win.h"

#include <exception>

class CCmdTarget;
class CCmdUI;
class CMenu;
class CWnd;

// Notification codes of WM_COMMAND as the map sees them.
#define CN_COMMAND 0
#define CN_UPDATE_COMMAND_UI ((UINT)(-1))

// Reflected messages arrive at the control as WM_REFLECT_BASE + message.
#define WM_REFLECT_BASE 0xBC00
// The window-message number of the colour request every WM_CTLCOLOR* maps to.
#ifndef WM_CTLCOLOR
#define WM_CTLCOLOR 0x0019
#endif

// One call through a map entry: the message as it came, the typed extra
// argument of commands and notifications, and the result to hand back.
struct AFX_MSGCALL {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    void* pExtra;
    LRESULT result;
};

// A map entry's thunk calls the handler with unpacked arguments and returns
// whether the message counts as handled.
typedef BOOL (*AFX_PMSGTHUNK)(CCmdTarget* pTarget, AFX_MSGCALL& call) noexcept;

struct AFX_MSGMAP_ENTRY {
    UINT nMessage;   // window message, or WM_COMMAND / WM_NOTIFY (plus WM_REFLECT_BASE)
    UINT nCode;      // notification code, CN_COMMAND or CN_UPDATE_COMMAND_UI
    UINT nID;        // first control or command id (0 for window messages)
    UINT nLastID;    // last id of a range
    AFX_PMSGTHUNK pfn;
};

struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// The extra argument of a WM_NOTIFY routed through OnCmdMsg.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// The extra argument of a reflected WM_CTLCOLOR*.
struct AFX_CTLCOLOR {
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// Where OnCmdMsg found a command handler, for the "is there one?" question.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    const AFX_MSGMAP_ENTRY* pEntry;
};

// Hands an exception caught at a handler boundary to the application's error
// report (a message box with its text).
MFC_API void AfxReportException(const char* what) noexcept;

// Runs a handler in the caller's own module and keeps any exception there:
// none may unwind through Win32 frames or across mfc.dll.
template <class F>
BOOL AfxCallGuarded(F&& f) noexcept
{
    try {
        return f();
    } catch (const std::exception& e) {
        AfxReportException(e.what());
    } catch (...) {
        AfxReportException(nullptr);
    }
    return TRUE;
}

class MFC_API CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() noexcept = default;
    ~CCmdTarget() noexcept override = default;

    // Finds and calls the handler of a command (nCode CN_COMMAND or a control
    // notification), an update (CN_UPDATE_COMMAND_UI with a CCmdUI in pExtra)
    // or a notification (MAKELONG(code, WM_NOTIFY) with an AFX_NOTIFY).
    // With pHandlerInfo it only reports whether a handler exists.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra,
                          AFX_CMDHANDLERINFO* pHandlerInfo) noexcept;

    void BeginWaitCursor() noexcept;
    void EndWaitCursor() noexcept;
    void RestoreWaitCursor() noexcept;

    // The first entry of the map chain that matches, or null.
    static const AFX_MSGMAP_ENTRY* FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg,
                                                    UINT nCode, UINT nID) noexcept;

protected:
    static const AFX_MSGMAP* GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const noexcept;
};

// The state of one command's user interface: a menu item, a bar button or
// pane. The update handler sets it; the owner applies the change.
class MFC_API CCmdUI {
public:
    CCmdUI() noexcept = default;
    virtual ~CCmdUI() noexcept = default;

    virtual void Enable(BOOL bOn = TRUE) noexcept;
    virtual void SetCheck(int nCheck = 1) noexcept;   // 0 off, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE) noexcept;
    virtual void SetText(LPCSTR lpszText) noexcept;

    // Asks the target's handlers; with bDisableIfNoHndler an item without any
    // command handler is disabled. Returns whether an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) noexcept;

    UINT m_nID = 0;
    UINT m_nIndex = 0;          // menu item position or bar button index
    CMenu* m_pMenu = nullptr;   // borrowed: the popup being updated, when one is
    HMENU m_hMenu = nullptr;    // the same menu's handle
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;   // borrowed: the bar being updated, when one is
    UINT m_nIndexMax = 0;       // menu item count while a popup is updated
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;

    void ContinueRouting() noexcept { m_bContinueRouting = TRUE; }
};

// Records what an update handler asked for without touching any window: used
// to find out whether a command is enabled before it is routed.
class MFC_API CTestCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn = TRUE) noexcept override;
    void SetCheck(int nCheck = 1) noexcept override;
    void SetRadio(BOOL bOn = TRUE) noexcept override;
    void SetText(LPCSTR lpszText) noexcept override;

    BOOL m_bEnabled = TRUE;
};

// Shows the wait cursor for the life of the object.
class MFC_API CWaitCursor {
public:
    CWaitCursor() noexcept;
    ~CWaitCursor() noexcept;
    void Restore() noexcept;
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
