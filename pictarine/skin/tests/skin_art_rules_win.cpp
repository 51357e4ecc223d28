/*
 * Builds the list of skin bitmaps that the tests walk, joining each picture's name and size from
 * the style table with the masking and stretching rules kept here. Table elements find their rule
 * by element number in kRules, and the bitmaps outside the table find theirs by name in ExtraMask.
 */
#include "skin_art_rules_win.h"

#include "skin/zeb_style_table.h"

namespace {

struct Rule {
    int Element;
    SkinMask Mask;
    SkinStretch Stretch;
};

// How the controls draw each bitmap element; those not named are drawn
// opaque and whole.
const Rule kRules[] = {
    {zeButtonImage, SkinMask::Button, SkinStretch::NinePart},
    {zeRadioButtonImage, SkinMask::Anywhere, SkinStretch::None},
    {zeTitleBarButtonImage, SkinMask::TitleButton, SkinStretch::None},
    {zeTrackBarBarImage, SkinMask::BarEnds, SkinStretch::ThreePart},
    {zeTrackBarSliderImage, SkinMask::Anywhere, SkinStretch::None},
    {zeScrollBarButtonImage, SkinMask::TopLeftKey, SkinStretch::None},
    {zeScrollBarSliderImage, SkinMask::None, SkinStretch::ThreePart},
    {zeTabControlTabImage, SkinMask::TabEnds, SkinStretch::TabThreePart},
};

// The comparison is exact, case included; a name not listed counts as drawn opaque.
SkinMask ExtraMask(const std::string& Name)
{
    if (Name == "MENU_CHECKED")
        return SkinMask::WhiteKey;
    if (Name == "SIDECHANNEL_BTN" || Name == "STATUSBAR_HANDLE")
        return SkinMask::Anywhere;
    return SkinMask::None;
}

} // namespace

std::vector<SkinArt> AllSkinArt()
{
    std::vector<SkinArt> all;
    // Element numbers start at 1, and rows of other kinds are skipped without renumbering, so
    // index stays the number kRules is matched against.
    for (int index = 1; index <= kzebElementCount; ++index) {
        const TzebElementRow* row = BuiltInElement(index);
        if (row->Kind != zkBitmap)
            continue;
        SkinMask mask = SkinMask::None;
        SkinStretch stretch = SkinStretch::None;
        for (const Rule& r : kRules)
            if (r.Element == index)
                mask = r.Mask, stretch = r.Stretch;
        // Looks is zero-based while look numbers start at 1: look 5 reads Looks[4]. All five
        // entries share the element's frame count and rule.
        for (int look = 1; look <= 5; ++look) {
            const TzebBitmapName& b = row->Looks[look - 1].Bitmap;
            all.push_back({b.Name, look, index, b.Width, b.Height, row->Frames, mask, stretch});
        }
    }
    // Look and Element 0 mark these as outside the table, which lets tests pass over them where a
    // table element is needed.
    for (const TzebExtraBitmap& e : kzebExtraBitmaps)
        all.push_back({e.Bitmap.Name, 0, 0, e.Bitmap.Width, e.Bitmap.Height, 1, ExtraMask(e.Bitmap.Name),
                       SkinStretch::None});
    return all;
}
