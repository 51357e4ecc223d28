// The MFC stand-in: everything Warpwright and its libraries use of the
// framework, in one header.
#pragma once

#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>

#include "mfc/mfc_api.h"
#include "mfc/app_globals_win.h"
#include "mfc/object_win.h"
#include "mfc/cmd_target_win.h"
#include "mfc/msg_map_win.h"
#include "mfc/wnd_win.h"

#include "mfc/str.h"
#include "mfc/geometry.h"
#include "mfc/collections.h"
#include "mfc/file.h"
#include "mfc/gdi_win.h"
#include "mfc/dc_win.h"
#include "mfc/image_list_win.h"
#include "mfc/menu_win.h"
#include "mfc/controls_win.h"
#include "mfc/common_controls_win.h"

#include "mfc/framework_ids.h"
#include "mfc/win_thread_win.h"
#include "mfc/win_app_win.h"
#include "mfc/doc_view_win.h"
#include "mfc/frame_wnd_win.h"
#include "mfc/control_bars_win.h"
#include "mfc/dialog_win.h"
#include "mfc/common_dialogs_win.h"
