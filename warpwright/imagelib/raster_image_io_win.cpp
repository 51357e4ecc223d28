// The Windows side of loading and saving: wide file names and module resources.
#include <cstdio>

#include "imagelib_private.h"
#include "save_replacing.h"
#include "imagelib/raster_image.h"

bool CRasterImage::Load(const wchar_t* filename, DWORD imagetype)
{
    info.lastError[0] = 0;
    CFileStream stream;
    if (!filename || !stream.Open(filename, L"rb")) {
        return Fail("Can't open file");
    }
    return Decode(&stream, imagetype);
}

bool CRasterImage::Save(const wchar_t* filename, DWORD imagetype)
{
    return SaveReplacing(*this, filename, L"wb", imagetype);
}

bool CRasterImage::LoadResource(HRSRC resource, DWORD imagetype, HINSTANCE module)
{
    info.lastError[0] = 0;
    // The member name hides the Windows function: call that one by its global name.
    const DWORD size = ::SizeofResource(module, resource);
    HGLOBAL data = ::LoadResource(module, resource);
    if (!data) {
        return Fail("Unable to load resource!");
    }
    void* bytes = ::LockResource(data);
    if (!bytes) {
        return Fail("Unable to lock resource");
    }
    CMemoryStream stream(static_cast<BYTE*>(bytes), size);
    return Decode(&stream, imagetype);
}
