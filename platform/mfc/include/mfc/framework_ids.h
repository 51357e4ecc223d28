// The framework's command ids, private messages, window ids and string ids.
#pragma once

// ---- commands ----
#define ID_FILE_NEW 0xE100          // 57600
#define ID_FILE_OPEN 0xE101
#define ID_FILE_CLOSE 0xE102
#define ID_FILE_SAVE 0xE103         // 57603
#define ID_FILE_SAVE_AS 0xE104      // 57604
#define ID_FILE_PRINT_SETUP 0xE106
#define ID_FILE_MRU_FILE1 0xE110    // 57616
#define ID_FILE_MRU_FILE16 0xE11F   // 57631
#define ID_EDIT_UNDO 0xE12B         // 57643
#define ID_EDIT_REDO 0xE12C         // 57644
#define ID_WINDOW_CASCADE 0xE132
#define ID_WINDOW_TILE_HORZ 0xE133
#define ID_WINDOW_TILE_VERT 0xE134
#define ID_WINDOW_ARRANGE 0xE131
#define ID_APP_ABOUT 0xE140         // 57664
#define ID_APP_EXIT 0xE141
#define ID_SEPARATOR 0
#define ID_INDICATOR_CAPS 0xE700
#define ID_INDICATOR_NUM 0xE701
#define ID_INDICATOR_SCRL 0xE702

// ---- private messages ----
#define WM_QUERYAFXWNDPROC 0x0360
#define WM_SIZEPARENT 0x0361        // lParam: AFX_SIZEPARENTPARAMS*
#define WM_SETMESSAGESTRING 0x0362  // wParam: string id, or lParam: text
#define WM_IDLEUPDATECMDUI 0x0363   // wParam: disable commands without handler
#define WM_INITIALUPDATE 0x0364
#define WM_COMMANDHELP 0x0365
#define WM_HELPHITTEST 0x0366
#define WM_EXITHELPMODE 0x0367
#define WM_RECALCPARENT 0x0368
#define WM_SIZECHILD 0x0369
#define WM_KICKIDLE 0x036A          // lParam: idle count; 0 returned stops idling
#define WM_QUERYCENTERWND 0x036B
#define WM_POPMESSAGESTRING 0x0375

// ---- window ids ----
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PREVIEW_BAR 0xE802
#define AFX_IDW_RESIZE_BAR 0xE803
#define AFX_IDW_DOCKBAR_TOP 0xE81B
#define AFX_IDW_DOCKBAR_LEFT 0xE81C
#define AFX_IDW_DOCKBAR_RIGHT 0xE81D
#define AFX_IDW_DOCKBAR_BOTTOM 0xE81E
#define AFX_IDW_DOCKBAR_FLOAT 0xE81F
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_PANE_FIRST 0xE900
#define AFX_IDW_PANE_LAST 0xE9FF
#define AFX_IDM_FIRST_MDICHILD 0xFF00

// ---- frame styles ----
#define FWS_ADDTOTITLE 0x00008000L
#define FWS_PREFIXTITLE 0x00004000L
#define FWS_SNAPTOBARS 0x00002000L

// ---- string ids (texts built in, a program's string table may replace them) ----
#define AFX_IDS_APP_TITLE 0xE000
#define AFX_IDS_IDLEMESSAGE 0xE001      // "Ready"
#define AFX_IDS_UNTITLED 0xF000
#define AFX_IDS_SAVEFILE 0xF001
#define AFX_IDS_SAVEFILECOPY 0xF002
#define AFX_IDS_OPENFILE 0xF004
#define AFX_IDS_ALLFILTER 0xF005
#define AFX_IDS_RECENT_FILE 0xF006
#define AFX_IDP_ASK_TO_SAVE 0xF10D
#define AFX_IDP_FAILED_TO_OPEN_DOC 0xF104
#define AFX_IDP_FAILED_TO_SAVE_DOC 0xF105
#define AFX_IDP_FAILED_TO_CREATE_DOC 0xF107
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_INT_RANGE 0xF112
#define AFX_IDP_PARSE_STRING_SIZE 0xF115

// Longest display name of a recent file in the menu.
#define AFX_ABBREV_FILENAME_LEN 30
