// Resource and control identifiers of the advance control bar (plain macros:
// the resource compiler reads this file too).
#pragma once

#define IDD_ADVANCE_CONTROL_BAR 180
#define IDR_KEY_POINT_MENU 193      // "Key Point"
#define IDR_RESET_TYPE_MENU 194     // "Chartwell Reset Type"

#define IDB_MOVE_POINT 184
#define IDB_ADD_POINT 185           // also the insert-key-point button's
#define IDB_DELETE_POINT 186
#define IDB_INVERT 187
#define IDB_LOCK 188
#define IDB_ENABLE_TRANSPARENCE 189
#define IDB_ENABLE_BLEND 190
#define IDB_RESET 191

#define IDC_MAGNIFIER_ZOOM 1085
#define IDC_SOURCE_BACKGROUND 1086
#define IDC_TARGET_BACKGROUND 1087
#define IDC_ADD_POINT 1088
#define IDC_DELETE_POINT 1089
#define IDC_MOVE_POINT 1090
#define IDC_INVERT 1091
#define IDC_INSERT_KEY_POINT 1092
#define IDC_RESET_CURVE 1093
#define IDC_POINT_LIST 1094
#define IDC_MAGNIFIER 1095
#define IDC_CURVE_TABS 1096
#define IDC_GRAPH_FRAME 1097
#define IDC_LOCK 1101
#define IDC_ENABLE_TRANSPARENCE 1102
#define IDC_ENABLE_BLEND 1103
#define IDC_BLEND_TYPE 1107
#define IDC_SOFT_EDGE 1108
#define IDC_BLEND_TYPE_LABEL 1109
#define IDC_SOFT_EDGE_LABEL 1110

#define IDC_CHART 1001

// The items of the two pop-up menus.
#define ID_KEY_POINTS_5 32880
#define ID_KEY_POINTS_6 32881
#define ID_KEY_POINTS_11 32882
#define ID_RESET_LINE 32883
#define ID_RESET_LOOP 32884

#define IDT_ADVANCE_BAR 1000        // the 100 ms timer that waits for the main window
