// The main frame's project files and movies. The project file's reader and
// writer and the movie dialogs are not part of the frame yet: until they
// are, the commands do nothing, and the writer reports that nothing was
// saved, so a "Yes" to the close question keeps the project open.
#include "main_frame_win.h"

void CMainFrame::OnOpenProject() {}

void CMainFrame::OnSaveProject() { WriteProject(); }

void CMainFrame::OnSaveProjectAs() {}

void CMainFrame::OnProduceAnimation() {}

BOOL CMainFrame::ReadProject(LPCTSTR) { return FALSE; }

BOOL CMainFrame::WriteProject() { return FALSE; }
