// CFile::Remove over the C library, the same call in every flavour.
#include "mfc/file.h"

#include <cstdio>

BOOL CFile::Remove(const char* fileName)
{
    return fileName && std::remove(fileName) == 0;
}
