// TBitmap without a device: no GDI objects, no canvas, no clipboard.
#include "forms/bitmap.h"

#include "forms/exceptions.h"

// Satisfies TBitmap's device half with empty bodies and fixed answers. The upkeep hooks do
// nothing, so the code that calls them needs no test for the platform, while whatever would have
// to use or hand out a real handle or canvas throws EInvalidGraphicOperation before touching its
// arguments.
void TBitmap::DeviceCreate() {}
void TBitmap::DeviceFree() {}
void TBitmap::DeviceDestroy() {}
void TBitmap::DeviceFillChanged() {}
bool TBitmap::HandleAllocated() const { return false; }
void TBitmap::DeviceFlush() const {}
void TBitmap::DeviceColorsChanged() {}
void TBitmap::ReleaseHandle() {}

// Null is an ordinary answer here, meaning no palette; SetPalette, in contrast, throws even when
// it is given null.
HPALETTE TBitmap::GetPalette()
{
    return nullptr;
}

void TBitmap::SetPalette(HPALETTE)
{
    throw EInvalidGraphicOperation("Palettes need the Windows device side");
}

void TBitmap::Draw(TCanvas&, const TRect&)
{
    throw EInvalidGraphicOperation("Drawing needs the Windows device side");
}

TCanvas* TBitmap::Canvas()
{
    throw EInvalidGraphicOperation("A canvas needs the Windows device side");
}

HBITMAP TBitmap::Handle()
{
    throw EInvalidGraphicOperation("A bitmap handle needs the Windows device side");
}

HBITMAP TBitmap::MaskHandle()
{
    throw EInvalidGraphicOperation("A mask handle needs the Windows device side");
}

void TBitmap::LoadFromClipboardFormat(uint16_t, HANDLE, HPALETTE)
{
    throw EInvalidGraphicOperation("The clipboard needs the Windows device side");
}

void TBitmap::SaveToClipboardFormat(uint16_t&, HANDLE&, HPALETTE&)
{
    throw EInvalidGraphicOperation("The clipboard needs the Windows device side");
}
