// The DIB writer's pixel memory on Windows: a movable global block, locked
// while the writer holds it.
#include "dib_access.h"

#include <windows.h>

void* TDIBMemory::Allocate(uint64_t Bytes, void*& Handle)
{
    Handle = nullptr;
    if (Bytes > SIZE_MAX)
        return nullptr;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T(Bytes ? Bytes : 1));
    if (!h)
        return nullptr;
    void* p = GlobalLock(h);
    if (!p) {
        GlobalFree(h);
        return nullptr;
    }
    Handle = h;
    return p;
}

void TDIBMemory::Free(void* Handle)
{
    if (!Handle)
        return;
    GlobalUnlock(static_cast<HGLOBAL>(Handle));
    GlobalFree(static_cast<HGLOBAL>(Handle));
}
