// The standard controls as thin wrappers of the native windows: label,
// button, check box, radio button, group box, edit and memo; and the panel,
// paint box and the base of self-drawn controls on the library's own class.
#pragma once

#include "forms/control_win.h"

#include <string>
#include <vector>

// A control that draws itself: subclasses override Paint.
class TCustomControl : public TControl {
public:
    explicit TCustomControl(TComponent* AOwner);
    const char* ClassName() const override { return "TCustomControl"; }
};

enum class TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };
enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
enum class TBorderStyle { bsNone, bsSingle };

// A container with bevels and a caption on one line, vertically centred and
// placed by Alignment. BorderStyle bsSingle frames the window with a line
// and BorderWidth insets the client area by a band of the panel's colour,
// both outside the client rectangle; subclasses narrow the area of their
// aligned children further through AdjustClientRect.
class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    const char* ClassName() const override { return "TPanel"; }
    TPanelBevel BevelInner = TPanelBevel::bvNone;
    TPanelBevel BevelOuter = TPanelBevel::bvRaised;
    TBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value); // negative counts as 0
    TAlignment Alignment() const { return FAlignment; }
    void SetAlignment(TAlignment Value);
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    void Paint() override;

private:
    // The window's frame changed: its client area is measured again.
    void FrameChanged();
    void PaintBorderBand();
    TBorderStyle FBorderStyle = TBorderStyle::bsNone;
    int FBorderWidth = 0;
    TAlignment FAlignment = TAlignment::taCenter;
};

class TPaintBox : public TCustomControl {
public:
    explicit TPaintBox(TComponent* AOwner);
    const char* ClassName() const override { return "TPaintBox"; }
    TNotifyEvent OnPaint; // draws on Canvas
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void Paint() override;
};

class TLabel : public TControl {
public:
    explicit TLabel(TComponent* AOwner);
    const char* ClassName() const override { return "TLabel"; }
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    bool Transparent = false; // the parent's background under the text

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* AOwner);
    const char* ClassName() const override { return "TButton"; }
    bool Default = false;
    bool Cancel = false;
    int ModalResult = 0; // set on the form when clicked
    void Click() override;
    unsigned ButtonRole() const override;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
};

// Check box and radio button: Checked lives in the native window.
class TButtonControl : public TControl {
public:
    explicit TButtonControl(TComponent* AOwner);
    bool Checked();
    void SetChecked(bool Value);
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    bool FInitialChecked = false; // until the window exists
};

class TCheckBox : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const override { return "TCheckBox"; }

protected:
    void CreateParams(TCreateParams& Params) override;
};

class TRadioButton : public TButtonControl {
public:
    using TButtonControl::TButtonControl;
    const char* ClassName() const override { return "TRadioButton"; }

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    // Whether checking this button clears Other, a radio button of the same
    // parent; every one of them by default.
    virtual bool InGroupWith(const TRadioButton& Other) const;

private:
    friend class TButtonControl; // SetChecked clears the group
    void TurnSiblingsOff();
};

class TGroupBox : public TControl {
public:
    explicit TGroupBox(TComponent* AOwner);
    const char* ClassName() const override { return "TGroupBox"; }

protected:
    void CreateParams(TCreateParams& Params) override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
};

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* AOwner);
    const char* ClassName() const override { return "TEdit"; }
    bool ReadOnly();
    void SetReadOnly(bool Value);
    void SetMaxLength(int Value);
    void SelectAll();
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    bool FReadOnly = false;
    bool FMultiLine = false;
};

class TMemo : public TEdit {
public:
    explicit TMemo(TComponent* AOwner);
    const char* ClassName() const override { return "TMemo"; }
    // The lines, split at CR LF; setting joins them with CR LF.
    std::vector<std::string> Lines();
    void SetLines(const std::vector<std::string>& Value);
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

// Registers every control class of the library with the layout reader.
void RegisterStandardControls();
