// The idle-time clean-up of every temporary drawing wrapper of the thread.
#include "mfc/dc.h"
#include "mfc/gdi.h"
#include "mfc/image_list.h"
#include "mfc/menu.h"
#include "mfc/win_thread.h"

#include "drawing_maps.h"

void MfcDeleteTempDrawingMaps() noexcept
{
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
    CMenu::DeleteTempMap();
}

void RegisterDrawingMapsCleanup() noexcept
{
    static const bool registered = [] {
        AfxAddIdleCleanup(&MfcDeleteTempDrawingMaps);
        return true;
    }();
    (void)registered;
}
