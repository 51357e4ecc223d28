// Resource and control identifiers of Warpwright's dialogs (plain macros:
// the resource compiler reads this file too).
#pragma once

// ---- new project: "Please Choose two Images"
#define IDD_NEW_PROJECT 165
#define IDB_SAMPLE_IMAGES 166
#define IDC_NEWPROJ_SOURCE_PATH 1005
#define IDC_NEWPROJ_TARGET_PATH 1006
#define IDC_NEWPROJ_SOURCE_WIDTH 1007
#define IDC_NEWPROJ_SOURCE_HEIGHT 1008
#define IDC_NEWPROJ_TARGET_WIDTH 1009
#define IDC_NEWPROJ_TARGET_HEIGHT 1010
#define IDC_NEWPROJ_SELECT_SOURCE 1068
#define IDC_NEWPROJ_SELECT_TARGET 1069
#define IDC_NEWPROJ_SOURCE_PREVIEW 1070
#define IDC_NEWPROJ_TARGET_PREVIEW 1071

// ---- canvas and size of the rendered image
#define IDD_CANVAS_SIZE 159
#define IDC_CANVAS_MARGIN_TOP 1047
#define IDC_CANVAS_MARGIN_LEFT 1048
#define IDC_CANVAS_MARGIN_BOTTOM 1049
#define IDC_CANVAS_SPIN_TOP 1050
#define IDC_CANVAS_SPIN_LEFT 1051
#define IDC_CANVAS_SPIN_BOTTOM 1052
#define IDC_CANVAS_MARGIN_RIGHT 1053
#define IDC_CANVAS_SPIN_RIGHT 1054
#define IDC_CANVAS_WIDTH 1074
#define IDC_CANVAS_HEIGHT 1075
#define IDC_CANVAS_ENABLE_RESIZE 1077
#define IDC_CANVAS_PREVIEW 5001

// ---- "Preference"
#define IDD_PREFERENCE 191
#define IDC_PREF_MORPH_POINT_MOVING 1101   // hidden, without effect
#define IDC_PREF_AUTO_PREVIEW 1102
#define IDC_PREF_POINT_CROSS 1103          // first of the point style group
#define IDC_PREF_POINT_CIRCLE 1104
#define IDC_PREF_POINT_RECTANGLE 1105

// ---- the preview pane that the image-open dialog adds to the file dialog
#define IDD_PREVIEW_FILE 133
#define IDC_PREVIEWFILE_PATH 1011
#define IDC_PREVIEWFILE_WIDTH 1012
#define IDC_PREVIEWFILE_HEIGHT 1013
#define IDC_PREVIEWFILE_PREVIEW 5001
#define IDC_PREVIEWFILE_PREVIEW2 5002      // hidden
#define IDC_PREVIEWFILE_PREVIEW4 5004      // hidden

// ---- "Morph Movie Options"
#define IDD_MOVIE_OPTIONS 138
#define IDC_MOVIE_FRAMES 1011
#define IDC_MOVIE_NAME 1012
#define IDC_MOVIE_BROWSE 1016
#define IDC_MOVIE_FPS 1017
#define IDC_MOVIE_FORMAT 1057
#define IDC_MOVIE_ADJUST_SIZE 1058       // hidden, without effect

// ---- "Movie Generating..."
#define IDD_MOVIE_PROGRESS 161
#define IDC_MOVIE_TOTAL 1003
#define IDC_MOVIE_CURRENT 1008
#define IDC_MOVIE_PROGRESS_BAR 1013
