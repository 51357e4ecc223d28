// Pictarine's entry.
#include "browser/start.h"

#include "forms/application_win.h"
#include "forms/guard.h"

#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int)
{
    try {
        StartPictarine();
        Application->Run();
    } catch (...) {
        ReportCurrentException();
    }
    // Reached after a caught exception as well, so a start that failed midway still runs the
    // finalisation.
    StopPictarine();
    return 0;
}
