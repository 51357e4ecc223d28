// The skinned controls as the stored layouts name them, standing on the
// standard controls until the skins land: each keeps its look properties
// without effect and otherwise behaves as its base. TzebForm fills its form,
// attaches or detaches the form's native menu and shows or hides the
// caption; TzebSideChannel is a panel docked left (or right) at its open
// width. The popup menu and the tool bar's buttons draw themselves already
// (skin/zeb_menus_win.h, skin/zeb_tool_bar_win.h).
#pragma once

#include "skin/zeb_look.h"
#include "skin/zeb_menus_win.h"
#include "skin/zeb_tool_bar_win.h"

#include "forms/com_controls_win.h"
#include "forms/ext_controls_win.h"
#include "forms/form_win.h"
#include "forms/menus_win.h"
#include "forms/std_controls_win.h"

#include <string>
#include <vector>

class TzebForm : public TPanel {
public:
    static constexpr int kDefaultMenuBarHeight = 22;

    explicit TzebForm(TComponent* AOwner);
    const char* ClassName() const override { return "TzebForm"; }

    TMainMenu* Menu() const { return FMenu; }
    // Attaches the menu to the form (nil takes it off).
    void SetMenu(TMainMenu* Value);
    bool TitleBarVisible() const { return FTitleBarVisible; }
    void SetTitleBarVisible(bool Value);
    TzebLook Look;

    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void InitWnd() override;

private:
    TForm* Form() const { return dynamic_cast<TForm*>(Parent()); }
    void ApplyTitleBar();
    TMainMenu* FMenu = nullptr; // not owned
    bool FTitleBarVisible = true;
    int FStoredWidth = 0, FStoredHeight = 0; // the layout's panel size
};

class TzebMainMenu : public TMainMenu {
public:
    using TMainMenu::TMainMenu;
    const char* ClassName() const override { return "TzebMainMenu"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};


class TzebTabSheet : public TTabSheet {
public:
    using TTabSheet::TTabSheet;
    const char* ClassName() const override { return "TzebTabSheet"; }
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebPageControl : public TPageControl {
public:
    using TPageControl::TPageControl;
    const char* ClassName() const override { return "TzebPageControl"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

private:
    std::vector<std::string> FStoredPages; // the page names in tab order, as stored
};

class TzebEdit : public TEdit {
public:
    using TEdit::TEdit;
    const char* ClassName() const override { return "TzebEdit"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebMemo : public TMemo {
public:
    using TMemo::TMemo;
    const char* ClassName() const override { return "TzebMemo"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebComboBox : public TComboBox {
public:
    using TComboBox::TComboBox;
    const char* ClassName() const override { return "TzebComboBox"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebButton : public TButton {
public:
    using TButton::TButton;
    const char* ClassName() const override { return "TzebButton"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebCheckBox : public TCheckBox {
public:
    using TCheckBox::TCheckBox;
    const char* ClassName() const override { return "TzebCheckBox"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

// Checking one clears only the skinned radio buttons of its parent that
// share its GroupIndex, so one box can hold several groups.
class TzebRadioButton : public TRadioButton {
public:
    using TRadioButton::TRadioButton;
    const char* ClassName() const override { return "TzebRadioButton"; }
    TzebLook Look;
    int GroupIndex = 0;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    bool InGroupWith(const TRadioButton& Other) const override;
};

class TzebGroupBox : public TGroupBox {
public:
    using TGroupBox::TGroupBox;
    const char* ClassName() const override { return "TzebGroupBox"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebRadioGroup : public TRadioGroup {
public:
    using TRadioGroup::TRadioGroup;
    const char* ClassName() const override { return "TzebRadioGroup"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

// Min 0 and Max 10 at creation; Orientation is zebHorizontal or zebVertical.
class TzebTrackBar : public TTrackBar {
public:
    using TTrackBar::TTrackBar;
    const char* ClassName() const override { return "TzebTrackBar"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void InitWnd() override;
};

class TzebStatusBar : public TStatusBar {
public:
    using TStatusBar::TStatusBar;
    const char* ClassName() const override { return "TzebStatusBar"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebListView : public TListView {
public:
    using TListView::TListView;
    const char* ClassName() const override { return "TzebListView"; }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TzebSideChannel : public TPanel {
public:
    explicit TzebSideChannel(TComponent* AOwner);
    const char* ClassName() const override { return "TzebSideChannel"; }
    // The width it has when open; it is always open here.
    int OpenWidth() const { return Width(); }
    TzebLook Look;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

// Registers the skinned classes with the layout reader.
void RegisterSkinControls();
