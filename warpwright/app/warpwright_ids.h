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
