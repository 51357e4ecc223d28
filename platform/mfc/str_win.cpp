// CString::LoadString: a string-table entry of the program's resources.
#include "mfc/str.h"

#include "mfc/app_globals_win.h"

BOOL CString::LoadString(UINT id)
{
    // String tables are stored in blocks of 16, block n holding ids 16(n-1) to 16n-1.
    HINSTANCE module = AfxFindResourceHandle(MAKEINTRESOURCEA((id >> 4) + 1), RT_STRING);
    // An entry holds at most 4097 characters; grow until the copy no longer fills the buffer.
    for (int room = 256; room <= 8192; room *= 2) {
        const int copied = ::LoadStringA(module, id, GetBuffer(room), room + 1);
        ReleaseBuffer(copied > 0 ? copied : 0);
        if (copied <= 0) {
            Empty();
            return FALSE;
        }
        if (copied < room)
            break;
    }
    return TRUE;
}
