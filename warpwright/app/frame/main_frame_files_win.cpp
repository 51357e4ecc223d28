// The main frame's project files and movies.
#include "main_frame_win.h"

void CMainFrame::OnOpenProject() {}

void CMainFrame::OnSaveProject() { WriteProject(); }

void CMainFrame::OnSaveProjectAs() {}

void CMainFrame::OnProduceAnimation() {}

BOOL CMainFrame::ReadProject(LPCTSTR) { return FALSE; }

BOOL CMainFrame::WriteProject() { return FALSE; }
