// The GIF picture on the clipboard: a bitmap of its screen and the whole
// file as "GIF Image"; read back from either.
#include "gif/gif_picture.h"
#include "gif/gif_unit.h"

#include "forms/bitmap.h"

#include <windows.h>

#include <cstring>

void TGifPicture::SaveToClipboardFormat(uint16_t& AFormat, HANDLE& AData, HPALETTE& APalette)
{
    AFormat = 0;
    AData = nullptr;
    APalette = nullptr;
    if (GetEmpty())
        return;
    FrameBitmap()->SaveToClipboardFormat(AFormat, AData, APalette);
    // The clipboard is open around this call: the file goes there at once.
    TMemoryStream file;
    SaveToStream(file);
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, SIZE_T(file.Size()));
    void* mem = data ? GlobalLock(data) : nullptr;
    if (!mem) {
        if (data)
            GlobalFree(data);
        GifError("Failed to store GIF on clipboard");
    }
    std::memcpy(mem, file.Memory(), size_t(file.Size()));
    GlobalUnlock(data);
    if (!GIFClipboardFormat() || !SetClipboardData(GIFClipboardFormat(), data)) {
        GlobalFree(data);
        GifError("Failed to store GIF on clipboard");
    }
}

void TGifPicture::LoadFromClipboardFormat(uint16_t AFormat, HANDLE AData, HPALETTE APalette)
{
    if (!AData && AFormat)
        AData = GetClipboardData(AFormat);
    if (AData && AFormat && AFormat == GIFClipboardFormat()) {
        const SIZE_T size = GlobalSize(AData);
        const void* mem = GlobalLock(AData);
        if (!mem)
            GifError("Unsupported clipboard format");
        TMemoryStream file;
        file.WriteBuffer(mem, int64_t(size));
        GlobalUnlock(AData);
        file.SetPosition(0);
        LoadFromStream(file);
        return;
    }
    if (AData && AFormat == CF_BITMAP) {
        TBitmap bitmap;
        bitmap.LoadFromClipboardFormat(AFormat, AData, APalette);
        Assign(&bitmap);
        return;
    }
    GifError("Unsupported clipboard format");
}
