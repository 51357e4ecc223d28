// The skinned popup menu: owner-drawn, its items measured and drawn in the
// colours of its look, with the MacOS strips and the shared check mark.
#pragma once

#include "skin/zeb_menu_look.h"

#include "forms/menus_win.h"

#include <string>

class TzebPopupMenu : public TPopupMenu {
public:
    // Owner-drawn, in the look of its form.
    explicit TzebPopupMenu(TComponent* AOwner);
    const char* ClassName() const override { return "TzebPopupMenu"; }

    TzebUIStyle UIStyle() const { return FLook.UIStyle(); }
    void SetUIStyle(TzebUIStyle Value);
    // The menu's fields after UIStyle (colours, heights, font).
    TzebMenuLook& Look() { return FLook; }
    const TzebMenuLook& Look() const { return FLook; }
    // Always True: the skinned menus draw their items.
    bool OwnerDraw() const { return true; }

    // Every item and sub-item measures and draws in the look. Done when a
    // stored layout ends; items added later keep the standard drawing until
    // this runs again.
    void InstallItemHandlers();
    void MeasureItem(TObject* Sender, TCanvas* Canvas, int& Width, int& Height);
    void DrawItem(TObject* Sender, TCanvas* Canvas, const TRect& R, bool Selected);

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

private:
    TzebMenuLook FLook;
    TColor FFormBackground = clWhite; // "FormBackgroundColor" of the resolved look
};

// Reads the layout properties the skinned menus share into Look; false
// for any other name.
bool ReadMenuLook(TzebMenuLook& Look, const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader);
