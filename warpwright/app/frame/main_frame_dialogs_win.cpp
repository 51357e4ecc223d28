// The main frame's dialogs: a new project, the canvas of the rendered image
// and the preferences.
#include "main_frame_win.h"

void CMainFrame::RunNewProjectDialog() {}

void CMainFrame::OnCropResize() {}

void CMainFrame::OnPreference() {}
