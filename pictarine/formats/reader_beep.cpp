// No system beep without Windows.
#include "pcx_reader.h"

void ReaderBeep() {}
