// What every skinned control does when its theme file goes away.
#include "skin/zeb_skinned.h"

#include "skin/zeb_file_theme.h"

bool DropRemovedFileTheme(IzebSkinned& Control, TComponent* AComponent, TOperation Operation)
{
    TzebFileTheme* theme = Control.FileTheme();
    if (Operation != TOperation::opRemove || !theme || AComponent != theme)
        return false;
    Control.SetFileTheme(nullptr);
    Control.SetUIStyle(TzebUIStyle::DeepBlue);
    return true;
}
