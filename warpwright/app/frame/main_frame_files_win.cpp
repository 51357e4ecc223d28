// The main frame's movies.
#include "main_frame_win.h"

void CMainFrame::OnProduceAnimation() {}
