// What happens when a window goes (filled in with the thread classes).
#include "mfc_private.h"

void AfxOnWndNcDestroy(CWnd*) noexcept {}
