// CFile::Remove over the C library, the same call in every flavour; the name
// is UTF-8, as the framework's file names are.
#include "mfc/file.h"

#include "utf8names/utf8_names.h"

BOOL CFile::Remove(const char* fileName)
{
    return fileName && RemoveUtf8File(fileName);
}
