// The idle-time clean-up of every temporary drawing wrapper of the thread.
#include "mfc/dc_win.h"
#include "mfc/gdi_win.h"
#include "mfc/image_list_win.h"
#include "mfc/menu_win.h"
#include "mfc/win_thread_win.h"

#include "drawing_maps_win.h"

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
