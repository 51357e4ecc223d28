// The MFC stand-in: everything Warpwright and its libraries use of the
// framework, in one header.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "mfc/mfc_api.h"
#include "mfc/app_globals.h"
#include "mfc/object.h"
#include "mfc/cmd_target.h"
#include "mfc/msg_map.h"
#include "mfc/wnd.h"

#include "mfc/str.h"
#include "mfc/geometry.h"
#include "mfc/collections.h"
#include "mfc/file.h"
#include "mfc/gdi.h"
#include "mfc/dc.h"
#include "mfc/image_list.h"
#include "mfc/menu.h"
#include "mfc/controls.h"
#include "mfc/common_controls.h"

#include "mfc/framework_ids.h"
#include "mfc/win_thread.h"
#include "mfc/win_app.h"
#include "mfc/doc_view.h"
#include "mfc/frame_wnd.h"
#include "mfc/control_bars.h"
#include "mfc/dialog.h"
#include "mfc/common_dialogs.h"
