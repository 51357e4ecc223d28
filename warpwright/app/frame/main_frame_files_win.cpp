// The main frame's movies. The movie dialogs are not part of the frame yet:
// until they are, the command does nothing. (The project files are in
// main_frame_project_file_win.cpp.)
#include "main_frame_win.h"

void CMainFrame::OnProduceAnimation() {}
