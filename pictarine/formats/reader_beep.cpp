// No system beep without Windows.
#include "formats/pcx_reader.h"

void ReaderBeep() {}
