// How a new control finds its look, and how containers pass theirs on to the
// skinned controls in them.
#pragma once

#include "skin/zeb_style_table.h"

#include "forms/control_win.h"

#include <string>

class TzebFileTheme;

// The look a new control takes: when Owner is a form, that of the first
// TzebForm among the form's direct child controls; DeepBlue otherwise.
TzebUIStyle GetFormUIStyle(const TComponent* Owner);
// Gives each direct child control of Container that carries a look and a
// theme file (IzebSkinned) FileTheme, then UIStyle.
void ApplyStyleToChildren(const TControl* Container, TzebUIStyle UIStyle, TzebFileTheme* FileTheme);
// Whether Object publishes a property Name that the skin sets by name:
// "FileTheme" and "UIStyle", which the skinned controls carry.
bool IsPublishedProp(const TObject* Object, const std::string& Name);
