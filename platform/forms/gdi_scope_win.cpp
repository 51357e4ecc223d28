// The live count of device contexts, GDI objects and image lists that the
// scoped holders own.
#include "forms/gdi_scope_win.h"

#include <atomic>

namespace {

// One counter per kind, indexed by the enum's value and starting at zero; being atomic, they can
// be changed from several threads without a lock.
std::atomic<long> gLive[kGdiKindCount];

} // namespace

TGdiCounts GdiLiveCounts()
{
    // Each counter is read separately, so the result is not a single moment's snapshot while other
    // threads make or free objects.
    TGdiCounts counts{};
    for (int i = 0; i < kGdiKindCount; ++i)
        counts[static_cast<size_t>(i)] = gLive[i].load();
    return counts;
}

void GdiCountMade(TGdiKind Kind)
{
    ++gLive[static_cast<int>(Kind)];
}

void GdiCountGone(TGdiKind Kind)
{
    --gLive[static_cast<int>(Kind)];
}

// Kind is written only when the result is true. Memory contexts count as gkDC and extended pens as
// gkPen; other types and invalid handles give false.
bool GdiKindOf(HGDIOBJ Object, TGdiKind& Kind)
{
    switch (GetObjectType(Object)) {
    case OBJ_DC:
    case OBJ_MEMDC:
        Kind = TGdiKind::gkDC;
        return true;
    case OBJ_BITMAP:
        Kind = TGdiKind::gkBitmap;
        return true;
    case OBJ_BRUSH:
        Kind = TGdiKind::gkBrush;
        return true;
    case OBJ_PEN:
    case OBJ_EXTPEN:
        Kind = TGdiKind::gkPen;
        return true;
    case OBJ_FONT:
        Kind = TGdiKind::gkFont;
        return true;
    case OBJ_REGION:
        Kind = TGdiKind::gkRegion;
        return true;
    case OBJ_PAL:
        Kind = TGdiKind::gkPalette;
        return true;
    default:
        return false;
    }
}
