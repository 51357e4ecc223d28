// The idle-time clean-up of every temporary drawing wrapper of the thread.
#include "mfc/dc.h"
#include "mfc/gdi.h"
#include "mfc/image_list.h"
#include "mfc/menu.h"

void MfcDeleteTempDrawingMaps() noexcept
{
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
    CImageList::DeleteTempMap();
    CMenu::DeleteTempMap();
}
