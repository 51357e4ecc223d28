// Skin bitmaps from the program's resources, each resource and frame read
// once and kept: controls ask again on every look change and paint.
#include "skin/zeb_builtin_bitmap_win.h"

#include "skin/zeb_frames.h"

#include "forms/ext_controls_win.h"

#include <map>
#include <memory>
#include <tuple>

namespace {

// By resource name, frame count and frame index (0, 0 for the whole
// bitmap). The user-interface thread alone draws skins, so no lock is
// needed; the bitmaps hold pixels only, never GDI objects.
std::map<std::tuple<std::string, int, int>, std::unique_ptr<TBitmap>>& Cache()
{
    static std::map<std::tuple<std::string, int, int>, std::unique_ptr<TBitmap>> cache;
    return cache;
}

const TBitmap& Cached(const std::string& Name, int FrameIndex, int FrameCount)
{
    if (FrameCount <= 0)
        FrameIndex = FrameCount = 0;
    auto& slot = Cache()[std::make_tuple(Name, FrameCount, FrameIndex)];
    if (!slot) {
        auto made = std::make_unique<TBitmap>();
        if (FrameCount == 0) {
            LoadBitmapResource(Name, *made);
        } else {
            ExtractFrame(Cached(Name, 0, 0), *made, FrameCount, FrameIndex);
        }
        slot = std::move(made);
    }
    return *slot;
}

} // namespace

void LoadBuiltInBitmap(TzebUIStyle Style, int Index, TBitmap* Bitmap)
{
    GetBuiltInBitmap(Style, Index, Bitmap, 0, 0);
}

void GetBuiltInBitmap(TzebUIStyle Style, int Index, TBitmap* Bitmap, int FrameIndex, int FrameCount)
{
    const TzebBitmapName name = GetBuiltInBitmapName(Style, Index);
    if (!Bitmap || !*name.Name)
        return;
    GetSkinBitmap(name.Name, *Bitmap, FrameIndex, FrameCount);
}

void GetSkinBitmap(const std::string& Name, TBitmap& Bitmap, int FrameIndex, int FrameCount)
{
    Bitmap.Assign(&Cached(Name, FrameIndex, FrameCount));
}
