// The standard control wrappers CButton, CStatic, CEdit and CComboBox. Each
// method sends one message to the control and returns its answer unchanged;
// the control holds all state.
#pragma once

#include <windows.h>

#include "mfc/mfc_export.h"
#include "mfc/str.h"
#include "mfc/wnd_win.h"

// Gives typed access to four window classes built into Windows. A Create call names the system
// class and leaves the rest to CWnd::Create; later calls pack their arguments into WPARAM and
// LPARAM, send them to that window and cast the reply back. Nothing is cached, so a getter asks
// the window afresh and the window must exist first. CButton also works the other way, since its
// parent's drawing request comes back to it through OnChildNotify.
class MFC_API CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
    {
        return CWnd::Create("BUTTON", text, style, rect, parent, id);
    }

    UINT GetState() const noexcept { return UINT(SendMessage(BM_GETSTATE)); }
    // Changes only the pressed look; the check state stays as it was.
    void SetState(BOOL highlight) noexcept { SendMessage(BM_SETSTATE, highlight); }
    int GetCheck() const noexcept { return int(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) noexcept { SendMessage(BM_SETCHECK, WPARAM(check)); }
    // Read from the window style without a message. The low 16 bits hold the button's own style
    // and the high bits the general WS_ flags, so 0x50010003 gives 0x0003.
    UINT GetButtonStyle() const noexcept { return UINT(::GetWindowLongPtrA(m_hWnd, GWL_STYLE)) & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) noexcept { SendMessage(BM_SETSTYLE, style, redraw); }
    // Returns the bitmap shown before, null if none. The button does not take ownership: the
    // caller keeps the new bitmap alive while it is shown.
    HBITMAP SetBitmap(HBITMAP bitmap) noexcept
    {
        return reinterpret_cast<HBITMAP>(SendMessage(BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const noexcept { return reinterpret_cast<HBITMAP>(SendMessage(BM_GETIMAGE, IMAGE_BITMAP)); }
    HICON SetIcon(HICON icon) noexcept
    {
        return reinterpret_cast<HICON>(SendMessage(BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(icon)));
    }
    HICON GetIcon() const noexcept { return reinterpret_cast<HICON>(SendMessage(BM_GETIMAGE, IMAGE_ICON)); }

    // An owner-drawn button (BS_OWNERDRAW) draws itself here: the parent's
    // WM_DRAWITEM is reflected to the button.
    virtual void DrawItem(LPDRAWITEMSTRUCT drawItem) noexcept;

protected:
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) noexcept override;
};

class MFC_API CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    // The default id 0xFFFF is -1 in 16 bits, the customary id of labels that no code looks up.
    // Pass a distinct id for a static that must be found later.
    BOOL Create(LPCSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) noexcept
    {
        return CWnd::Create("STATIC", text, style, rect, parent, id);
    }

    HBITMAP SetBitmap(HBITMAP bitmap) noexcept
    {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const noexcept { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // STM_SETICON carries the handle in WPARAM with no image type, unlike STM_SETIMAGE above,
    // which has the type there and the handle in LPARAM.
    HICON SetIcon(HICON icon) noexcept { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, WPARAM(icon))); }
    HICON GetIcon() const noexcept { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

class MFC_API CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
    {
        return CWnd::Create("EDIT", nullptr, style, rect, parent, id);
    }

    // Zero means the control's largest limit, not an empty field. The limit holds for typed and
    // pasted input, not for text set by the program.
    void LimitText(int maxChars = 0) noexcept { SendMessage(EM_LIMITTEXT, WPARAM(maxChars)); }
    void SetLimitText(UINT maxChars) noexcept { SendMessage(EM_SETLIMITTEXT, maxChars); }
    UINT GetLimitText() const noexcept { return UINT(SendMessage(EM_GETLIMITTEXT)); }
    // SetSel(0, -1) selects everything; a start of -1 removes the selection.
    void SetSel(int start, int end, BOOL noScroll = FALSE) noexcept
    {
        SendMessage(EM_SETSEL, WPARAM(start), LPARAM(end));
        // EM_SETSEL moves the caret without scrolling to it, so this must come second to show the
        // new position.
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // A selection from 2 to 5 gives 0x00050002. Positions above 65535 do not fit; use the other
    // overload for long texts.
    DWORD GetSel() const noexcept { return DWORD(SendMessage(EM_GETSEL)); }   // start low, end high word
    void GetSel(int& start, int& end) const noexcept
    {
        // The control writes full 32-bit positions through both pointers. Equal values mean a bare
        // caret with nothing selected.
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = int(s);
        end = int(e);
    }
    // With no selection the text goes in at the caret. Unless canUndo is set, Undo cannot take the
    // change back.
    void ReplaceSel(LPCSTR text, BOOL canUndo = FALSE) noexcept
    {
        SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text));
    }
    BOOL SetReadOnly(BOOL readOnly = TRUE) noexcept { return BOOL(SendMessage(EM_SETREADONLY, readOnly)); }
    int GetLineCount() const noexcept { return int(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const noexcept { return BOOL(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) noexcept { SendMessage(EM_SETMODIFY, modified); }
    BOOL Undo() noexcept { return BOOL(SendMessage(EM_UNDO)); }
    // Deletes the selection only, not the whole text, and leaves the clipboard alone, unlike Cut.
    void Clear() noexcept { SendMessage(WM_CLEAR); }
    void Copy() noexcept { SendMessage(WM_COPY); }
    void Cut() noexcept { SendMessage(WM_CUT); }
    void Paste() noexcept { SendMessage(WM_PASTE); }
};

class MFC_API CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept
    {
        return CWnd::Create("COMBOBOX", nullptr, style, rect, parent, id);
    }

    // Indexes and counts as the control gives them; CB_ERR (-1) on failure.
    int GetCount() const noexcept { return int(SendMessage(CB_GETCOUNT)); }
    int GetCurSel() const noexcept { return int(SendMessage(CB_GETCURSEL)); }
    // An index of -1 clears the selection and also returns CB_ERR, so that result is no failure
    // there.
    int SetCurSel(int index) noexcept { return int(SendMessage(CB_SETCURSEL, WPARAM(index))); }
    // With CBS_SORT the item may land anywhere, so use the returned index for SetItemData.
    int AddString(LPCSTR text) noexcept { return int(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // An index of -1 appends. The list is not sorted, even with CBS_SORT.
    int InsertString(int index, LPCSTR text) noexcept
    {
        return int(SendMessage(CB_INSERTSTRING, WPARAM(index), reinterpret_cast<LPARAM>(text)));
    }
    // Returns the count left, and later items move down: deleting 1 of 0, 1, 2 returns 2 and old
    // item 2 becomes 1.
    int DeleteString(UINT index) noexcept { return int(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() noexcept { SendMessage(CB_RESETCONTENT); }
    int GetLBTextLen(int index) const noexcept { return int(SendMessage(CB_GETLBTEXTLEN, WPARAM(index))); }
    // The buffer must hold GetLBTextLen plus the NUL: a length of 5 needs 6 bytes.
    int GetLBText(int index, LPSTR text) const noexcept
    {
        return int(SendMessage(CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text)));
    }
    void GetLBText(int index, CString& text) const noexcept;   // empty for a bad index
    // Matches a prefix, ignoring case, from the item after startAfter and wrapping round; -1
    // searches from the top.
    int FindString(int startAfter, LPCSTR text) const noexcept
    {
        return int(SendMessage(CB_FINDSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int startAfter, LPCSTR text) const noexcept
    {
        return int(SendMessage(CB_FINDSTRINGEXACT, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    // Searches by prefix like FindString and selects the match; without one the selection stays.
    int SelectString(int startAfter, LPCSTR text) noexcept
    {
        return int(SendMessage(CB_SELECTSTRING, WPARAM(startAfter), reinterpret_cast<LPARAM>(text)));
    }
    // A failure looks the same as stored data of -1.
    DWORD_PTR GetItemData(int index) const noexcept { return DWORD_PTR(SendMessage(CB_GETITEMDATA, WPARAM(index))); }
    int SetItemData(int index, DWORD_PTR data) noexcept
    {
        return int(SendMessage(CB_SETITEMDATA, WPARAM(index), LPARAM(data)));
    }
    void ShowDropDown(BOOL show = TRUE) noexcept { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const noexcept { return BOOL(SendMessage(CB_GETDROPPEDSTATE)); }
    BOOL LimitText(int maxChars) noexcept { return BOOL(SendMessage(CB_LIMITTEXT, WPARAM(maxChars))); }
};
