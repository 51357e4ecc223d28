// The message-map macros: DECLARE_MESSAGE_MAP in a class, BEGIN_MESSAGE_MAP ...
// END_MESSAGE_MAP around its entries. Each entry's thunk is a lambda compiled
// inside the class's own member function, so handlers may be protected, and
// it unpacks wParam and lParam in this one place.
#pragma once

#include "mfc/cmd_target_win.h"

// The static function names the map of one class, so a derived map can point at it; the virtual
// one gives the map of the object's real class. The macro leaves the access at protected, so what
// follows it in the class is protected too.
#define DECLARE_MESSAGE_MAP() \
protected: \
    static const AFX_MSGMAP* GetThisMessageMap(); \
    const AFX_MSGMAP* GetMessageMap() const noexcept override;

// Opens a function body and an array that only END_MESSAGE_MAP closes, so nothing but entry macros
// may stand between the two. The thunks rely on the ThisClass typedef, and END_MESSAGE_MAP on
// TheBaseClass. Being a static local, the table is filled once, on the first call.
#define BEGIN_MESSAGE_MAP(theClass, baseClass) \
    const AFX_MSGMAP* theClass::GetMessageMap() const noexcept { return GetThisMessageMap(); } \
    const AFX_MSGMAP* theClass::GetThisMessageMap() \
    { \
        typedef theClass ThisClass; \
        typedef baseClass TheBaseClass; \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// The zero entry with a null thunk marks the end of the table and keeps the array from being empty
// when a class has no entries. The map stores the address of the base's function, not its result,
// so the base's table is not built until someone follows the link.
#define END_MESSAGE_MAP() \
            { 0, 0, 0, 0, nullptr } \
        }; \
        static const AFX_MSGMAP messageMap = { &TheBaseClass::GetThisMessageMap, &_messageEntries[0] }; \
        return &messageMap; \
    }

// The body runs with `self` (ThisClass*) and `call` (AFX_MSGCALL&) and returns
// whether the message was handled.
#define AFX_MSG_THUNK(...) \
    [](CCmdTarget* pTarget_, AFX_MSGCALL& call) noexcept -> BOOL { \
        ThisClass* self = static_cast<ThisClass*>(pTarget_); \
        (void)self; (void)call; \
        return ::AfxCallGuarded([&]() -> BOOL { __VA_ARGS__ }); \
    }

// Each half goes through short to keep its sign, as coordinates can be negative on a screen left
// of or above the primary one. For 0xFFF6000A the low word gives 10, and the high word 0xFFF6
// gives -10 instead of 65526.
#define AFX_POINT_LPARAM(l) CPoint((int)(short)LOWORD(l), (int)(short)HIWORD(l))

// ---- commands and their user interface ----
#define ON_COMMAND(id, memberFxn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), AFX_MSG_THUNK(self->memberFxn(); return TRUE;) },
// The handler gets the command id from wParam, so one function can tell the commands of the range
// apart.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), \
      AFX_MSG_THUNK(self->memberFxn((UINT)call.wParam); return TRUE;) },
// The handler's own result becomes the thunk's: FALSE reports the command as not handled, where
// ON_COMMAND reports TRUE regardless.
#define ON_COMMAND_EX(id, memberFxn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(id), \
      AFX_MSG_THUNK(return self->memberFxn((UINT)call.wParam);) },
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    { WM_COMMAND, CN_COMMAND, (UINT)(id), (UINT)(idLast), \
      AFX_MSG_THUNK(return self->memberFxn((UINT)call.wParam);) },
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(id), \
      AFX_MSG_THUNK(self->memberFxn(static_cast<CCmdUI*>(call.pExtra)); return TRUE;) },
// Unlike ON_COMMAND_RANGE this passes no id; the handler has only the CCmdUI to learn which
// command is being updated. The cast from pExtra is unchecked, so the sender must have put a
// CCmdUI there.
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    { WM_COMMAND, CN_UPDATE_COMMAND_UI, (UINT)(id), (UINT)(idLast), \
      AFX_MSG_THUNK(self->memberFxn(static_cast<CCmdUI*>(call.pExtra)); return TRUE;) },

// ---- control notifications ----
#define ON_CONTROL(code, id, memberFxn) \
    { WM_COMMAND, (UINT)(code), (UINT)(id), (UINT)(id), AFX_MSG_THUNK(self->memberFxn(); return TRUE;) },
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// The cast to UINT matters because common-control codes are negative: NM_CLICK, -2, is stored as
// 0xFFFFFFFE. The handler answers through pResult; call.result is not touched here.
#define ON_NOTIFY(code, id, memberFxn) \
    { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(id), \
      AFX_MSG_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra); \
                    self->memberFxn(n->pNMHDR, n->pResult); return TRUE;) },
// Takes the control's id from wParam, ahead of the two arguments ON_NOTIFY passes.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    { WM_NOTIFY, (UINT)(code), (UINT)(id), (UINT)(idLast), \
      AFX_MSG_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra); \
                    self->memberFxn((UINT)call.wParam, n->pNMHDR, n->pResult); return TRUE;) },

// ---- reflected to the control itself ----
// ON_CONTROL_REFLECT consumes the notification; with _EX the handler's
// result decides, and FALSE lets the parent have it as well.
#define ON_CONTROL_REFLECT(code, memberFxn) \
    { WM_COMMAND + WM_REFLECT_BASE, (UINT)(code), 0, 0, AFX_MSG_THUNK(self->memberFxn(); return TRUE;) },
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    { WM_COMMAND + WM_REFLECT_BASE, (UINT)(code), 0, 0, AFX_MSG_THUNK(return self->memberFxn();) },
// Adding WM_REFLECT_BASE keeps a control's own notification apart from the same code sent by one
// of its children. The ids are 0 because the receiver is the control itself. The thunk returns
// TRUE whatever the handler does.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    { WM_NOTIFY + WM_REFLECT_BASE, (UINT)(code), 0, 0, \
      AFX_MSG_THUNK(AFX_NOTIFY* n = static_cast<AFX_NOTIFY*>(call.pExtra); \
                    self->memberFxn(n->pNMHDR, n->pResult); return TRUE;) },
// HBRUSH CtlColor(CDC*, UINT): a null brush leaves the colours to the parent.
#define ON_WM_CTLCOLOR_REFLECT() \
    { WM_CTLCOLOR + WM_REFLECT_BASE, 0, 0, 0, \
      AFX_MSG_THUNK(AFX_CTLCOLOR* c = static_cast<AFX_CTLCOLOR*>(call.pExtra); \
                    HBRUSH br = self->CtlColor(CDC::FromHandle(c->hDC), c->nCtlType); \
                    call.result = (LRESULT)br; return br != nullptr;) },
// void DrawItem(LPDRAWITEMSTRUCT)
#define ON_WM_DRAWITEM_REFLECT() \
    { WM_DRAWITEM + WM_REFLECT_BASE, 0, 0, 0, \
      AFX_MSG_THUNK(self->DrawItem((LPDRAWITEMSTRUCT)call.lParam); call.result = TRUE; return TRUE;) },

// ---- any message ----
// LRESULT memberFxn(WPARAM, LPARAM)
#define ON_MESSAGE(message, memberFxn) \
    { (UINT)(message), 0, 0, 0, \
      AFX_MSG_THUNK(call.result = self->memberFxn(call.wParam, call.lParam); return TRUE;) },
// The variable is read when the table is filled, on the first call of GetThisMessageMap, and its
// value is kept from then on. It must therefore hold the registered number before that call; a
// later change has no effect on the entry.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) ON_MESSAGE(nMessageVariable, memberFxn)

// ---- window messages, with MFC's handler names and arguments ----
#define AFX_ON_VOID(msg, ...) { msg, 0, 0, 0, AFX_MSG_THUNK(__VA_ARGS__; return TRUE;) },

// The result goes back to Windows: 0 lets creation go on, -1 makes it fail and destroys the
// window.
#define ON_WM_CREATE() \
    AFX_ON_VOID(WM_CREATE, call.result = self->OnCreate((LPCREATESTRUCT)call.lParam))
#define ON_WM_DESTROY() AFX_ON_VOID(WM_DESTROY, self->OnDestroy())
// Comes after WM_DESTROY, when the child windows are already gone, and is the last message a
// window normally gets.
#define ON_WM_NCDESTROY() AFX_ON_VOID(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() AFX_ON_VOID(WM_CLOSE, self->OnClose())
#define ON_WM_PAINT() AFX_ON_VOID(WM_PAINT, self->OnPaint())
#define ON_WM_NCPAINT() AFX_ON_VOID(WM_NCPAINT, self->OnNcPaint())
#define ON_WM_ERASEBKGND() \
    AFX_ON_VOID(WM_ERASEBKGND, call.result = self->OnEraseBkgnd(CDC::FromHandle((HDC)call.wParam)))
// Width and height of the client area, packed in lParam: 0x02580320 gives 800 by 600.
#define ON_WM_SIZE() \
    AFX_ON_VOID(WM_SIZE, self->OnSize((UINT)call.wParam, (int)(short)LOWORD(call.lParam), \
                                      (int)(short)HIWORD(call.lParam)))
#define ON_WM_MOVE() \
    AFX_ON_VOID(WM_MOVE, self->OnMove((int)(short)LOWORD(call.lParam), (int)(short)HIWORD(call.lParam)))
#define ON_WM_TIMER() AFX_ON_VOID(WM_TIMER, self->OnTimer((UINT_PTR)call.wParam))
#define ON_WM_SHOWWINDOW() \
    AFX_ON_VOID(WM_SHOWWINDOW, self->OnShowWindow((BOOL)call.wParam, (UINT)call.lParam))

// Pastes the handler's name after self-> and serves client and non-client messages alike, but the
// arguments differ in meaning. Client messages carry key flags and a point in client coordinates;
// the WM_NC ones carry a hit-test code and a point in screen coordinates.
#define AFX_ON_MOUSE(msg, fn) AFX_ON_VOID(msg, self->fn((UINT)call.wParam, AFX_POINT_LPARAM(call.lParam)))
#define ON_WM_MOUSEMOVE() AFX_ON_MOUSE(WM_MOUSEMOVE, OnMouseMove)
#define ON_WM_LBUTTONDOWN() AFX_ON_MOUSE(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_ON_MOUSE(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_ON_MOUSE(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_ON_MOUSE(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_ON_MOUSE(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MBUTTONDOWN() AFX_ON_MOUSE(WM_MBUTTONDOWN, OnMButtonDown)
#define ON_WM_NCLBUTTONDOWN() AFX_ON_MOUSE(WM_NCLBUTTONDOWN, OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() AFX_ON_MOUSE(WM_NCLBUTTONUP, OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() AFX_ON_MOUSE(WM_NCLBUTTONDBLCLK, OnNcLButtonDblClk)
#define ON_WM_NCMOUSEMOVE() AFX_ON_MOUSE(WM_NCMOUSEMOVE, OnNcMouseMove)
// The point is in screen coordinates, and the handler's HT code decides how Windows treats the
// mouse there.
#define ON_WM_NCHITTEST() \
    AFX_ON_VOID(WM_NCHITTEST, call.result = self->OnNcHitTest(AFX_POINT_LPARAM(call.lParam)))
// lParam is cast the same way in both cases, but when wParam is FALSE it points to a single RECT,
// so the handler may then use only rgrc[0].
#define ON_WM_NCCALCSIZE() \
    AFX_ON_VOID(WM_NCCALCSIZE, self->OnNcCalcSize((BOOL)call.wParam, (NCCALCSIZE_PARAMS*)call.lParam))
// The handler may change the WINDOWPOS in place, and Windows uses the changed values; in
// WM_WINDOWPOSCHANGED the move is already done.
#define ON_WM_WINDOWPOSCHANGING() \
    AFX_ON_VOID(WM_WINDOWPOSCHANGING, self->OnWindowPosChanging((WINDOWPOS*)call.lParam))
#define ON_WM_WINDOWPOSCHANGED() \
    AFX_ON_VOID(WM_WINDOWPOSCHANGED, self->OnWindowPosChanged((WINDOWPOS*)call.lParam))
#define ON_WM_CAPTURECHANGED() \
    AFX_ON_VOID(WM_CAPTURECHANGED, self->OnCaptureChanged(CWnd::FromHandle((HWND)call.lParam)))
#define ON_WM_SETTINGCHANGE() \
    AFX_ON_VOID(WM_SETTINGCHANGE, self->OnSettingChange((UINT)call.wParam, (LPCTSTR)call.lParam))
#define ON_WM_KILLFOCUS() \
    AFX_ON_VOID(WM_KILLFOCUS, self->OnKillFocus(CWnd::FromHandle((HWND)call.wParam)))
#define ON_WM_SETFOCUS() \
    AFX_ON_VOID(WM_SETFOCUS, self->OnSetFocus(CWnd::FromHandle((HWND)call.wParam)))
#define ON_WM_ENABLE() AFX_ON_VOID(WM_ENABLE, self->OnEnable((BOOL)call.wParam))
#define ON_WM_ACTIVATE() \
    AFX_ON_VOID(WM_ACTIVATE, self->OnActivate((UINT)LOWORD(call.wParam), \
                                              CWnd::FromHandle((HWND)call.lParam), \
                                              (BOOL)HIWORD(call.wParam)))
#define ON_WM_MOUSEACTIVATE() \
    AFX_ON_VOID(WM_MOUSEACTIVATE, call.result = self->OnMouseActivate( \
        CWnd::FromHandle((HWND)call.wParam), (UINT)LOWORD(call.lParam), (UINT)HIWORD(call.lParam)))
#define ON_WM_CANCELMODE() AFX_ON_VOID(WM_CANCELMODE, self->OnCancelMode())
#define ON_WM_SYSCOLORCHANGE() AFX_ON_VOID(WM_SYSCOLORCHANGE, self->OnSysColorChange())
#define ON_WM_GETDLGCODE() AFX_ON_VOID(WM_GETDLGCODE, call.result = self->OnGetDlgCode())
#define ON_WM_SETCURSOR() \
    AFX_ON_VOID(WM_SETCURSOR, call.result = self->OnSetCursor(CWnd::FromHandle((HWND)call.wParam), \
                                                              (UINT)LOWORD(call.lParam), \
                                                              (UINT)HIWORD(call.lParam)))
// The position has 16 bits only and is meaningful just for the thumb codes. lParam is null when
// the message comes from the window's own scroll bar rather than a control.
#define ON_WM_HSCROLL() \
    AFX_ON_VOID(WM_HSCROLL, self->OnHScroll((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam), \
                                            (CScrollBar*)CWnd::FromHandle((HWND)call.lParam)))
#define ON_WM_VSCROLL() \
    AFX_ON_VOID(WM_VSCROLL, self->OnVScroll((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam), \
                                            (CScrollBar*)CWnd::FromHandle((HWND)call.lParam)))
// Splits lParam into repeat count and flags: 0x001E0001 gives a count of 1 and flags 0x1E, whose
// low byte is the scan code.
#define ON_WM_KEYDOWN() \
    AFX_ON_VOID(WM_KEYDOWN, self->OnKeyDown((UINT)call.wParam, (UINT)LOWORD(call.lParam), \
                                            (UINT)HIWORD(call.lParam)))
#define ON_WM_SYSKEYDOWN() \
    AFX_ON_VOID(WM_SYSKEYDOWN, self->OnSysKeyDown((UINT)call.wParam, (UINT)LOWORD(call.lParam), \
                                                  (UINT)HIWORD(call.lParam)))
// Windows uses the low four bits of wParam itself, so a handler must mask it with 0xFFF0 before
// comparing it with an SC_ value.
#define ON_WM_SYSCOMMAND() \
    AFX_ON_VOID(WM_SYSCOMMAND, self->OnSysCommand((UINT)call.wParam, call.lParam))
// HBRUSH OnCtlColor(CDC*, CWnd*, UINT) for every WM_CTLCOLOR* message.
#define ON_WM_CTLCOLOR() \
    AFX_ON_VOID(WM_CTLCOLOR, \
        AFX_CTLCOLOR* c = static_cast<AFX_CTLCOLOR*>(call.pExtra); \
        call.result = (LRESULT)self->OnCtlColor(CDC::FromHandle(c->hDC), CWnd::FromHandle(c->hWnd), \
                                                c->nCtlType))
// The result is set after the handler returns, so it is TRUE whatever the handler drew. The
// control id is 0 when the item belongs to a menu.
#define ON_WM_DRAWITEM() \
    AFX_ON_VOID(WM_DRAWITEM, self->OnDrawItem((int)call.wParam, (LPDRAWITEMSTRUCT)call.lParam); \
                call.result = TRUE)
#define ON_WM_MEASUREITEM() \
    AFX_ON_VOID(WM_MEASUREITEM, self->OnMeasureItem((int)call.wParam, (LPMEASUREITEMSTRUCT)call.lParam); \
                call.result = TRUE)
#define ON_WM_MENUCHAR() \
    AFX_ON_VOID(WM_MENUCHAR, call.result = self->OnMenuChar((UINT)LOWORD(call.wParam), \
                                                            (UINT)HIWORD(call.wParam), \
                                                            CMenu::FromHandle((HMENU)call.lParam)))
// FromHandle may give a temporary wrapper, so the handler must not keep the pointer past the
// message.
#define ON_WM_INITMENUPOPUP() \
    AFX_ON_VOID(WM_INITMENUPOPUP, self->OnInitMenuPopup(CMenu::FromHandle((HMENU)call.wParam), \
                                                        (UINT)LOWORD(call.lParam), \
                                                        (BOOL)HIWORD(call.lParam)))
// The menu stays a raw handle here; flags of 0xFFFF with a null menu mean that the menu was
// closed.
#define ON_WM_MENUSELECT() \
    AFX_ON_VOID(WM_MENUSELECT, self->OnMenuSelect((UINT)LOWORD(call.wParam), (UINT)HIWORD(call.wParam), \
                                                  (HMENU)call.lParam))
#define ON_WM_ENTERIDLE() \
    AFX_ON_VOID(WM_ENTERIDLE, self->OnEnterIdle((UINT)call.wParam, CWnd::FromHandle((HWND)call.lParam)))
#define ON_WM_QUERYNEWPALETTE() \
    AFX_ON_VOID(WM_QUERYNEWPALETTE, call.result = self->OnQueryNewPalette())
// wParam names the window that changed the palette; a handler has to compare it with its own
// window, or realizing its palette again could loop.
#define ON_WM_PALETTECHANGED() \
    AFX_ON_VOID(WM_PALETTECHANGED, self->OnPaletteChanged(CWnd::FromHandle((HWND)call.wParam)))
// lParam is the child being activated and wParam the one losing activation, and both children get
// the message. Comparing lParam with the window's own handle gives TRUE in the first and FALSE in
// the second.
#define ON_WM_MDIACTIVATE() \
    AFX_ON_VOID(WM_MDIACTIVATE, self->OnMDIActivate((HWND)call.lParam == self->m_hWnd, \
                                                    CWnd::FromHandle((HWND)call.lParam), \
                                                    CWnd::FromHandle((HWND)call.wParam)))
// The result counts when wParam is FALSE: returning FALSE then prevents the deactivation.
#define ON_WM_NCACTIVATE() \
    AFX_ON_VOID(WM_NCACTIVATE, call.result = self->OnNcActivate((BOOL)call.wParam))
