// CCmdTarget: the message-map search and command dispatch; the wait cursor.
#include "mfc_private_win.h"

// Finds the handler for a command by searching the message maps from the object's own class
// towards its bases, then runs it or merely tells who would. OnCmdMsg unpacks the message and code
// and leaves the search to FindMessageEntry. The wait cursor is counted in the state that
// AfxGetThreadState returns, not in the object, which is why CWaitCursor can work through
// temporary CCmdTarget objects. Begin and End calls must pair up for the old cursor to return.
CRuntimeClass* CCmdTarget::GetThisClass() noexcept
{
    static CRuntimeClass rc = { "CCmdTarget", (int)sizeof(CCmdTarget), 0xFFFF, nullptr,
                                &CObject::GetThisClass };
    return &rc;
}

CRuntimeClass* CCmdTarget::GetRuntimeClass() const noexcept
{
    return CCmdTarget::GetThisClass();
}

const AFX_MSGMAP* CCmdTarget::GetThisMessageMap()
{
    // The end of the chain: one terminating entry, with a null pfn, and no base map.
    static const AFX_MSGMAP_ENTRY entries[] = { { 0, 0, 0, 0, nullptr } };
    static const AFX_MSGMAP map = { nullptr, &entries[0] };
    return &map;
}

const AFX_MSGMAP* CCmdTarget::GetMessageMap() const noexcept
{
    return GetThisMessageMap();
}

const AFX_MSGMAP_ENTRY* CCmdTarget::FindMessageEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode,
                                                     UINT nID) noexcept
{
    // The derived map comes first and the first match wins, so a derived class overrides its
    // bases. An entry covers the IDs from nID to nLastID inclusive.
    for (; pMap != nullptr; pMap = pMap->pfnGetBaseMap != nullptr ? pMap->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = pMap->lpEntries; e->pfn != nullptr; ++e) {
            if (e->nMessage == nMsg && e->nCode == nCode && nID >= e->nID && nID <= e->nLastID)
                return e;
        }
    }
    return nullptr;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) noexcept
{
    // nCode carries the message in its high word: 0 for WM_COMMAND, else
    // WM_NOTIFY or a reflected message.
    UINT nMsg = HIWORD((DWORD)nCode);
    // The cut loses the sign of notification codes: NM_CLICK, which is -2, is 0xFFFE here and is
    // widened to 0xFFFFFFFE below so that it equals the map's value.
    UINT nCodeLow = LOWORD((DWORD)nCode);
    if (nMsg == 0)
        nMsg = WM_COMMAND;
    // CN_UPDATE_COMMAND_UI is (UINT)-1, which loses its high word above.
    if ((UINT)nCode == CN_UPDATE_COMMAND_UI) {
        nMsg = WM_COMMAND;
        nCodeLow = CN_UPDATE_COMMAND_UI;
    } else if (nMsg == WM_NOTIFY || nMsg == WM_NOTIFY + WM_REFLECT_BASE) {
        // Notification codes are negative ints stored as UINT.
        nCodeLow = (UINT)(int)(short)nCodeLow;
    }

    const AFX_MSGMAP_ENTRY* e = FindMessageEntry(GetMessageMap(), nMsg, nCodeLow, nID);
    if (e == nullptr)
        return FALSE;
    // A query: the target and entry are filled in and the handler is not run. CCmdUI::DoUpdate
    // relies on this to learn whether a command has a handler.
    if (pHandlerInfo != nullptr) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pEntry = e;
        return TRUE;
    }
    AFX_MSGCALL call = { nMsg, (WPARAM)nID, 0, pExtra, 0 };
    // Cleared before the call, so that if it is set afterwards the handler itself asked for
    // routing to go on; FALSE is then returned as if nothing had been found.
    if (nCodeLow == CN_UPDATE_COMMAND_UI && pExtra != nullptr)
        static_cast<CCmdUI*>(pExtra)->m_bContinueRouting = FALSE;
    BOOL handled = e->pfn(this, call);
    if (nCodeLow == CN_UPDATE_COMMAND_UI && pExtra != nullptr
        && static_cast<CCmdUI*>(pExtra)->m_bContinueRouting)
        return FALSE;
    return handled;
}

void AfxReportException(const char* what) noexcept
{
    AfxShowMessageBox(nullptr, what != nullptr && *what != '\0' ? what : "An unexpected error occurred.", nullptr,
                      MB_OK | MB_ICONSTOP);
}

// ---- wait cursor ----
void CCmdTarget::BeginWaitCursor() noexcept
{
    AfxThreadState& st = AfxGetThreadState();
    // Just the outermost call saves the previous cursor. In a nested call that is normally the
    // wait cursor itself, and restoring it would leave the hourglass up.
    HCURSOR prev = ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
    if (st.nWaitCursorCount++ == 0)
        st.hcurWaitCursorRestore = prev;
}

void CCmdTarget::EndWaitCursor() noexcept
{
    AfxThreadState& st = AfxGetThreadState();
    // A surplus call is ignored, which keeps the count from dropping below zero.
    if (st.nWaitCursorCount == 0)
        return;
    if (--st.nWaitCursorCount == 0)
        ::SetCursor(st.hcurWaitCursorRestore);
}

// Shows the wait cursor again if something changed it during a wait. The count is untouched, so no
// End call is owed.
void CCmdTarget::RestoreWaitCursor() noexcept
{
    if (AfxGetThreadState().nWaitCursorCount > 0)
        ::SetCursor(::LoadCursorA(nullptr, (LPCSTR)IDC_WAIT));
}

CWaitCursor::CWaitCursor() noexcept { CCmdTarget().BeginWaitCursor(); }
CWaitCursor::~CWaitCursor() noexcept { CCmdTarget().EndWaitCursor(); }
void CWaitCursor::Restore() noexcept { CCmdTarget().RestoreWaitCursor(); }
