// The system's default beep.
#include "formats/pcx_reader.h"

#include <windows.h>

void ReaderBeep() { MessageBeep(0); }
