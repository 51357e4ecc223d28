// Resource and command identifiers of Warpwright's documents and views
// (plain macros: the resource compiler reads this file too).
#pragma once

// The views' "Edit Point" pop-up menu.
#define IDR_EDIT_POINT_MENU 196

// Commands the views handle.
#define ID_VIEW_CENTER 32860         // "Center View"
#define ID_VIEW_CONTROL_POINT 32781  // "Control Point": show or hide the points
#define ID_VIEW_POINT_FLAG 32823     // "Point Flag": show or hide their numbers

// Commands of the main frame that the views send or post.
#define ID_RENDER_FRAME 32774        // render the current frame
#define ID_TOOL_ADD_POINT 32775
#define ID_TOOL_ADD_TWO_POINTS 32859
#define ID_TOOL_MOVE_POINT 32776
#define ID_TOOL_DELETE_POINT 32777

// ---- the main frame's commands
#define ID_PROJECT_NEW 32782           // "&New Project"
#define ID_PROJECT_OPEN 32783          // "&Open Project"
#define ID_PROJECT_SAVE 32784          // "&Save Project"
#define ID_PROJECT_SAVE_AS 32785       // "S&ave as Project"
#define ID_IMAGE_SAVE 32870            // "File &Save\tCtrl+S": save of the morph view
#define ID_IMAGE_SAVE_AS 32871         // "File Save &As...": save-as of the morph view
#define ID_TOOL_NORMAL 32858           // "Back to Normal"
#define ID_TOOL_ZOOM_IN 32779          // "&Increase Magnification"
#define ID_TOOL_ZOOM_OUT 32780         // "&Decrease Magnification"
#define ID_CROP_RESIZE 32825           // "&Crop-Resize Image"
#define ID_PRODUCE_ANIMATION 32778     // "&Produce Animation"
#define ID_PREFERENCE 32846            // "&Preference"
#define ID_VIEW_ADVANCE_BAR 32857      // "&Advance Control Bar"
#define ID_SHOW_CONTROL_POINTS 32862   // "Display or hide control point"
#define ID_SHOW_POINT_FLAGS 32863      // "Display or hide Point Flag"
#define ID_ARRANGE_1 32789             // "&Default Arrangement1"
#define ID_ARRANGE_2 32830             // "Default &Arrangement2"
#define ID_HELP_CONTENTS 32833         // "&Contents\tF1"
#define ID_TUTORIAL_MOVIE 32872        // "Tutorial Movie"
#define ID_START_PROJECT 32790         // start a project once its three documents exist

// ---- the dialog bar (template 102, bar id 103)
#define IDD_MORPH_DIALOG_BAR 102
#define IDW_MORPH_DIALOG_BAR 103
#define IDC_FRAME_SLIDER 1004
#define IDC_DEGREE_EDIT 1008
#define IDC_MORPH_TYPE 1009
#define IDC_SAVE_HIDDEN 1059
#define IDC_PREVIEW 1060

// ---- the view bar that hosts the advance control bar
#define IDW_ADVANCE_VIEW_BAR 0xE821
#define IDD_ADVANCE_CONTROL_BAR 180
