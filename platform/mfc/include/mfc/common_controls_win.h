// The common control wrappers CListCtrl, CTabCtrl, CSliderCtrl,
// CSpinButtonCtrl, CProgressCtrl and CToolTipCtrl. Each method sends one
// message to the control and returns its answer unchanged.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "mfc/mfc_export.h"
#include "mfc/str.h"
#include "mfc/wnd_win.h"

// Gives typed methods to six common controls by casting arguments into WPARAM and LPARAM and the
// control's answer back. The classes declare no fields: items, ranges and positions live in the
// control's window, and each getter asks for them again. A wrapper therefore needs a live window
// before its other methods mean anything. Text and item structures are the ANSI forms, paired with
// the messages ending in A.
class CImageList;

class MFC_API CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept;

    // ---- styles
    DWORD GetExtendedStyle() const noexcept { return DWORD(SendMessage(LVM_GETEXTENDEDLISTVIEWSTYLE)); }
    DWORD SetExtendedStyle(DWORD exStyle) noexcept
    {
        // The zero WPARAM is an empty mask, which makes the control replace the whole set of
        // extended styles. To add one style, combine it with GetExtendedStyle first, or the others
        // are switched off. The answer is the previous set.
        return DWORD(SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LPARAM(exStyle)));
    }
    CImageList* SetImageList(CImageList* images, int kind) noexcept;   // the previous one, temporary

    // ---- columns
    int InsertColumn(int column, const LVCOLUMNA* info) noexcept
    {
        return int(SendMessage(LVM_INSERTCOLUMNA, WPARAM(column), reinterpret_cast<LPARAM>(info)));
    }
    int InsertColumn(int column, LPCSTR heading, int format = LVCFMT_LEFT, int width = -1, int subItem = -1) noexcept;
    BOOL DeleteColumn(int column) noexcept { return BOOL(SendMessage(LVM_DELETECOLUMN, WPARAM(column))); }
    int GetColumnWidth(int column) const noexcept { return int(SendMessage(LVM_GETCOLUMNWIDTH, WPARAM(column))); }
    BOOL SetColumnWidth(int column, int width) noexcept
    {
        // Only the low 16 bits of width travel, so LVSCW_AUTOSIZE (-1) goes out as 0x0000FFFF.
        return BOOL(SendMessage(LVM_SETCOLUMNWIDTH, WPARAM(column), MAKELPARAM(width, 0)));
    }

    // ---- items; indexes as the control gives them, -1 on failure
    int GetItemCount() const noexcept { return int(SendMessage(LVM_GETITEMCOUNT)); }
    int InsertItem(const LVITEMA* item) noexcept
    {
        // The position comes from the item's iItem, and iSubItem must be 0. A sorted list may
        // place the item elsewhere, so use the returned index for later calls.
        return int(SendMessage(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(item)));
    }
    int InsertItem(int index, LPCSTR text) noexcept;
    // An index is a position, not an identity: after DeleteItem(2) the former item 3 answers to 2.
    // A loop that deletes several items should run from the highest index down.
    BOOL DeleteItem(int index) noexcept { return BOOL(SendMessage(LVM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() noexcept { return BOOL(SendMessage(LVM_DELETEALLITEMS)); }
    // The caller fills in mask, iItem and iSubItem first, and for text also pszText and
    // cchTextMax. The control may point pszText at its own text instead of filling the buffer, so
    // read the result through the structure.
    BOOL GetItem(LVITEMA* item) const noexcept { return BOOL(SendMessage(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(const LVITEMA* item) noexcept
    {
        return BOOL(SendMessage(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItemText(int index, int subItem, LPCSTR text) noexcept;
    CString GetItemText(int index, int subItem) const noexcept;
    int GetItemText(int index, int subItem, LPSTR text, int maxChars) const noexcept;
    BOOL SetItemData(int index, DWORD_PTR data) noexcept;
    DWORD_PTR GetItemData(int index) const noexcept;
    BOOL SetItemState(int index, UINT state, UINT mask) noexcept;
    UINT GetItemState(int index, UINT mask) const noexcept
    {
        // Bits outside mask come back as zero, so they say nothing about the item's state.
        return UINT(SendMessage(LVM_GETITEMSTATE, WPARAM(index), LPARAM(mask)));
    }
    // The search leaves out start itself. To walk the selection, begin with -1 and LVNI_SELECTED,
    // then pass each result back as start until -1 is returned.
    int GetNextItem(int start, int flags) const noexcept
    {
        return int(SendMessage(LVM_GETNEXTITEM, WPARAM(start), MAKELPARAM(flags, 0)));
    }
    int GetSelectionMark() const noexcept { return int(SendMessage(LVM_GETSELECTIONMARK)); }
    int SetSelectionMark(int index) noexcept { return int(SendMessage(LVM_SETSELECTIONMARK, 0, LPARAM(index))); }
    BOOL EnsureVisible(int index, BOOL partialOk) noexcept
    {
        // With partialOk TRUE the list does not scroll when part of the item already shows.
        return BOOL(SendMessage(LVM_ENSUREVISIBLE, WPARAM(index), LPARAM(partialOk)));
    }
};

class MFC_API CTabCtrl : public CWnd {
    DECLARE_DYNAMIC(CTabCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept;

    int GetItemCount() const noexcept { return int(SendMessage(TCM_GETITEMCOUNT)); }
    LONG InsertItem(int index, const TCITEMA* item) noexcept
    {
        return LONG(SendMessage(TCM_INSERTITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
    }
    LONG InsertItem(int index, LPCSTR text) noexcept;
    BOOL GetItem(int index, TCITEMA* item) const noexcept
    {
        // The caller sets the mask first, and for text also supplies a buffer and its size in
        // pszText and cchTextMax.
        return BOOL(SendMessage(TCM_GETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL SetItem(int index, const TCITEMA* item) noexcept
    {
        return BOOL(SendMessage(TCM_SETITEMA, WPARAM(index), reinterpret_cast<LPARAM>(item)));
    }
    BOOL DeleteItem(int index) noexcept { return BOOL(SendMessage(TCM_DELETEITEM, WPARAM(index))); }
    BOOL DeleteAllItems() noexcept { return BOOL(SendMessage(TCM_DELETEALLITEMS)); }
    int GetCurSel() const noexcept { return int(SendMessage(TCM_GETCURSEL)); }
    // Returns the previously selected tab, or -1. The control sends no TCN_SELCHANGE for this
    // message, so code that switches pages on that notification must switch them itself here.
    int SetCurSel(int index) noexcept { return int(SendMessage(TCM_SETCURSEL, WPARAM(index))); }
    BOOL GetItemRect(int index, LPRECT rect) const noexcept
    {
        return BOOL(SendMessage(TCM_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(rect)));
    }
    // larger TRUE: the window rectangle for a display area; FALSE: the reverse.
    void AdjustRect(BOOL larger, LPRECT rect) noexcept
    {
        SendMessage(TCM_ADJUSTRECT, larger, reinterpret_cast<LPARAM>(rect));
    }
};

class MFC_API CSliderCtrl : public CWnd {
    DECLARE_DYNAMIC(CSliderCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept;

    int GetPos() const noexcept { return int(SendMessage(TBM_GETPOS)); }
    // TRUE makes the control redraw the thumb at the new position.
    void SetPos(int pos) noexcept { SendMessage(TBM_SETPOS, TRUE, LPARAM(pos)); }
    int GetRangeMin() const noexcept { return int(SendMessage(TBM_GETRANGEMIN)); }
    int GetRangeMax() const noexcept { return int(SendMessage(TBM_GETRANGEMAX)); }
    void GetRange(int& min, int& max) const noexcept
    {
        min = GetRangeMin();
        max = GetRangeMax();
    }
    void SetRangeMin(int min, BOOL redraw = FALSE) noexcept { SendMessage(TBM_SETRANGEMIN, redraw, LPARAM(min)); }
    void SetRangeMax(int max, BOOL redraw = FALSE) noexcept { SendMessage(TBM_SETRANGEMAX, redraw, LPARAM(max)); }
    // Two messages, as the control has no 32-bit "set both": each end keeps its full range.
    void SetRange(int min, int max, BOOL redraw = FALSE) noexcept
    {
        // The first message suppresses its redraw, so only the second can repaint and the
        // half-changed range is not drawn on its account. A position left outside the new range is
        // moved to its nearest end: at 5, a range of 10 to 20 puts it at 10.
        SetRangeMin(min, FALSE);
        SetRangeMax(max, redraw);
    }
    int GetPageSize() const noexcept { return int(SendMessage(TBM_GETPAGESIZE)); }
    // Returns the previous page size, as SetLineSize does for the line size.
    int SetPageSize(int size) noexcept { return int(SendMessage(TBM_SETPAGESIZE, 0, LPARAM(size))); }
    int GetLineSize() const noexcept { return int(SendMessage(TBM_GETLINESIZE)); }
    int SetLineSize(int size) noexcept { return int(SendMessage(TBM_SETLINESIZE, 0, LPARAM(size))); }
    // Takes effect only on a slider created with TBS_AUTOTICKS.
    void SetTicFreq(int frequency) noexcept { SendMessage(TBM_SETTICFREQ, WPARAM(frequency)); }
};

class MFC_API CSpinButtonCtrl : public CWnd {
    DECLARE_DYNAMIC(CSpinButtonCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept;

    // The 32-bit messages: the 16-bit UDM_GETPOS packs an error flag into
    // the high word, which would read as a huge position.
    void SetRange(int lower, int upper) noexcept { SendMessage(UDM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    void GetRange(int& lower, int& upper) const noexcept
    {
        // The control writes both limits through these pointers, one in each parameter, instead of
        // packing them into its answer.
        SendMessage(UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower), reinterpret_cast<LPARAM>(&upper));
    }
    // Returns the previous position. A value outside the range is set to the nearest limit.
    int SetPos(int pos) noexcept { return int(SendMessage(UDM_SETPOS32, 0, LPARAM(pos))); }
    int GetPos() const noexcept { return int(SendMessage(UDM_GETPOS32)); }
    // The base is 10 or 16. The answer is the previous base, or 0 when the new one is invalid.
    int SetBase(int base) noexcept { return int(SendMessage(UDM_SETBASE, WPARAM(base))); }
    UINT GetBase() const noexcept { return UINT(SendMessage(UDM_GETBASE)); }
    CWnd* SetBuddy(CWnd* buddy) noexcept;
    CWnd* GetBuddy() const noexcept;
};

class MFC_API CProgressCtrl : public CWnd {
    DECLARE_DYNAMIC(CProgressCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) noexcept;

    // Both limits share one LPARAM, lower in the low word and upper in the high word: 0 and 100 go
    // out as 0x00640000. Limits beyond 16 bits need SetRange32.
    void SetRange(short lower, short upper) noexcept { SendMessage(PBM_SETRANGE, 0, MAKELPARAM(lower, upper)); }
    void SetRange32(int lower, int upper) noexcept { SendMessage(PBM_SETRANGE32, WPARAM(lower), LPARAM(upper)); }
    int GetPos() const noexcept { return int(SendMessage(PBM_GETPOS)); }
    // Returns the position before the change, as OffsetPos and StepIt do.
    int SetPos(int pos) noexcept { return int(SendMessage(PBM_SETPOS, WPARAM(pos))); }
    int OffsetPos(int delta) noexcept { return int(SendMessage(PBM_DELTAPOS, WPARAM(delta))); }
    int SetStep(int step) noexcept { return int(SendMessage(PBM_SETSTEP, WPARAM(step))); }
    // Advances by the amount given to SetStep. Passing the maximum starts the bar over from the
    // beginning: with a range of 0 to 100 and a step of 30, the fourth step from 0 does so.
    int StepIt() noexcept { return int(SendMessage(PBM_STEPIT)); }
};

class MFC_API CToolTipCtrl : public CWnd {
    DECLARE_DYNAMIC(CToolTipCtrl)
public:
    // A pop-up tooltip window owned by the parent.
    BOOL Create(CWnd* parent, DWORD style = 0) noexcept;

    // FALSE keeps tips from showing but leaves the registered tools in place.
    void Activate(BOOL activate) noexcept { SendMessage(TTM_ACTIVATE, activate); }
    // Setting a width also lets the tip break its text into several lines; -1 allows any width.
    // Returns the previous maximum.
    int SetMaxTipWidth(int width) noexcept { return int(SendMessage(TTM_SETMAXTIPWIDTH, 0, LPARAM(width))); }
    // Only the low 16 bits of delayMs travel: 70000 would go out as 4464.
    void SetDelayTime(UINT which, int delayMs) noexcept { SendMessage(TTM_SETDELAYTIME, which, MAKELPARAM(delayMs, 0)); }
    // The tool is the rectangle `rect` of window `wnd` (the whole window when
    // null rect and id 0), named by `id`.
    BOOL AddTool(CWnd* wnd, LPCSTR text, LPCRECT rect = nullptr, UINT_PTR id = 0) noexcept;
    // The control knows a tool by window and id together, so pass the same pair that AddTool was
    // given.
    void DelTool(CWnd* wnd, UINT_PTR id = 0) noexcept;
    void UpdateTipText(LPCSTR text, CWnd* wnd, UINT_PTR id = 0) noexcept;
    void SetToolRect(CWnd* wnd, UINT_PTR id, LPCRECT rect) noexcept;
    int GetToolCount() const noexcept { return int(SendMessage(TTM_GETTOOLCOUNT)); }
    BOOL GetToolInfo(TTTOOLINFOA* info, CWnd* wnd, UINT_PTR id = 0) const noexcept;
    // Hands a mouse message of a tool window to the tooltip, which shows and
    // hides itself from them.
    void RelayEvent(LPMSG msg) noexcept { SendMessage(TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(msg)); }
    void Pop() noexcept { SendMessage(TTM_POP); }

private:
    void FillToolInfo(TTTOOLINFOA& info, CWnd* wnd, UINT_PTR id) const noexcept;
};
