// A skinned control as far as a theme file sees it: it counts how often it
// reads its look and follows its theme's removal like the real controls.
#pragma once

#include "skin/zeb_file_theme.h"
#include "skin/zeb_skinned.h"

#include "forms/component.h"

class TTestSkinned : public TComponent, public IzebSkinned {
public:
    TTestSkinned(TComponent* AOwner, const char* Class) : TComponent(AOwner), FClass(Class) {}
    const char* ClassName() const override { return FClass; }
    TzebUIStyle UIStyle() const override { return FStyle; }
    void SetUIStyle(TzebUIStyle Value) override
    {
        FStyle = Value;
        ++LookReads;
    }
    TzebFileTheme* FileTheme() const override { return FTheme; }
    void SetFileTheme(TzebFileTheme* Value) override
    {
        if (FTheme)
            RemoveFreeNotification(FTheme);
        FTheme = Value;
        if (Value)
            FreeNotification(Value);
        SetUIStyle(FStyle);
    }
    int LookReads = 0;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override
    {
        TComponent::Notification(AComponent, Operation);
        DropRemovedFileTheme(*this, AComponent, Operation);
    }

private:
    const char* FClass;
    TzebUIStyle FStyle = TzebUIStyle::FromThemeFile;
    TzebFileTheme* FTheme = nullptr; // not owned
};
