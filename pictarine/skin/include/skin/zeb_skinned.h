// The one interface of every skinned control that carries both a look and a
// theme file (all but the image button): containers pass their look on
// through it, and a theme file reloads its users through it.
#pragma once

#include "skin/zeb_style_table.h"

#include "forms/component.h"

class TzebFileTheme;

class IzebSkinned {
public:
    virtual TzebUIStyle UIStyle() const = 0;
    // Stores the look, resolves it (UsingFileTheme), reads the elements the
    // control uses and repaints.
    virtual void SetUIStyle(TzebUIStyle Value) = 0;
    virtual TzebFileTheme* FileTheme() const = 0;
    // Stores the reference (not owned; the control asks to be told when it
    // goes) and sets UIStyle again with its current value.
    virtual void SetFileTheme(TzebFileTheme* Value) = 0;

protected:
    ~IzebSkinned() = default;
};

// For a control's Notification: when the component going away is its theme
// file, the control drops it and takes DeepBlue; true when it was.
bool DropRemovedFileTheme(IzebSkinned& Control, TComponent* AComponent, TOperation Operation);
