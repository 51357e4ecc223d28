// Warpwright's program: the application object; the framework's WinMain runs it.
#include "frame/warpwright_app_win.h"

CWarpwrightApp theApp;
