// Looks passed from forms and containers to the controls in them, through
// the one interface the skinned controls share.
#include "skin/zeb_style_win.h"

#include "skin/zeb_controls_win.h"
#include "skin/zeb_skinned.h"

// Takes the style for new controls from their form and pushes a look onto a container's children.
// GetFormUIStyle uses the first TzebForm directly on the form, and DeepBlue when there is none or
// the owner is no form. ApplyStyleToChildren reaches direct children alone and passes over those
// without IzebSkinned.
TzebUIStyle GetFormUIStyle(const TComponent* Owner)
{
    if (const auto* form = dynamic_cast<const TForm*>(Owner)) {
        for (int i = 0; i < form->ControlCount(); ++i)
            if (const auto* zeb = dynamic_cast<const TzebForm*>(form->Controls(i)))
                return zeb->Look.UIStyle;
    }
    return TzebUIStyle::DeepBlue;
}

void ApplyStyleToChildren(const TControl* Container, TzebUIStyle UIStyle, TzebFileTheme* FileTheme)
{
    if (!Container)
        return;
    for (int i = 0; i < Container->ControlCount(); ++i) {
        if (auto* skinned = dynamic_cast<IzebSkinned*>(Container->Controls(i))) {
            skinned->SetFileTheme(FileTheme);
            skinned->SetUIStyle(UIStyle);
        }
    }
}

bool IsPublishedProp(const TObject* Object, const std::string& Name)
{
    return (Name == "FileTheme" || Name == "UIStyle") && dynamic_cast<const IzebSkinned*>(Object) != nullptr;
}
