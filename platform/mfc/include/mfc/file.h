// CFile, as far as the program uses it: removing a file by name.
#pragma once

#include "win_types.h"
#include "mfc/mfc_export.h"

class MFC_API CFile {
public:
    // TRUE when the file is gone. The framework raises an exception on
    // failure; no exception may leave this library, so failure is returned
    // (every caller ignores it).
    static BOOL Remove(const char* fileName);
};
