// Resource identifiers of Warpwright's program: menus, tool bars, dialogs,
// pictures, cursors and strings (plain macros: the resource compiler reads
// this file too).
#pragma once

#include "app/warpwright_ids.h"

// The main frame: menu, tool bar, icon and accelerators share the id.
#define IDR_MAINFRAME 128
// The document template: the menu while a project's window is active.
#define IDR_MORPHTYPE 129
#define IDR_EDIT_TOOLBAR 178

#define IDD_ABOUTBOX 100
#define IDC_SUPPORT_MAIL 1065
#define IDC_WEB_LINK 1067

#define IDD_TUTORIAL 198
#define IDC_TUTORIAL_NOT_AGAIN 1000

#define IDB_MDI_BACKGROUND 141
#define IDB_ABOUT 142
#define IDB_SPLASH 143

// The tool cursors.
#define IDC_CURSOR_ADD_TWO 192
#define IDC_CURSOR_MOVE 157
#define IDC_CURSOR_DELETE 158
#define IDC_CURSOR_ZOOM_IN 182
#define IDC_CURSOR_ZOOM_OUT 183
#define IDC_CURSOR_ADD_SOURCE 197
#define IDC_CURSOR_ADD_TARGET 198

// Shown when OLE cannot be started.
#define IDS_OLE_INIT_FAILED 100
