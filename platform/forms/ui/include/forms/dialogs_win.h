// The common dialogs the windows use: colour, open and save, printer set-up.
// Execute shows the dialog modally and answers whether the user confirmed.
#pragma once

#include "forms/colors.h"
#include "forms/component.h"

#include <windows.h>

#include <string>

class TCommonDialog : public TComponent {
public:
    using TComponent::TComponent;
    virtual bool Execute() = 0;

protected:
    HWND OwnerWindow() const;
};

class TColorDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const char* ClassName() const override { return "TColorDialog"; }
    TColor Color = clBlack;
    bool FullOpen = true;
    bool Execute() override;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

private:
    COLORREF FCustomColors[16] = {}; // kept between uses, as the dialog shows them
};

class TOpenDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    const char* ClassName() const override { return "TOpenDialog"; }
    std::string FileName;
    // "Description|*.ext;*.ext2|Description|*.ext" pairs.
    std::string Filter;
    int FilterIndex = 1;
    std::string DefaultExt;
    std::string InitialDir;
    std::string Title;
    // Options the layout can set beyond the dialog's kind: a resizable
    // dialog, and one without the places bar on its left.
    bool EnableSizing = false;
    bool NoPlacesBar = false;
    bool Execute() override;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    bool Run(bool Save);
};

class TSaveDialog : public TOpenDialog {
public:
    using TOpenDialog::TOpenDialog;
    const char* ClassName() const override { return "TSaveDialog"; }
    bool OverwritePrompt = true;
    bool Execute() override { return Run(true); }
};

// The printer set-up dialog; the chosen printer's settings are kept as the
// dialog's global memory handles for the printer object to take.
class TPrinterSetupDialog : public TCommonDialog {
public:
    using TCommonDialog::TCommonDialog;
    ~TPrinterSetupDialog() override;
    const char* ClassName() const override { return "TPrinterSetupDialog"; }
    bool Execute() override;
    HGLOBAL DevMode() const { return FDevMode; }
    HGLOBAL DevNames() const { return FDevNames; }

private:
    HGLOBAL FDevMode = nullptr;  // owned
    HGLOBAL FDevNames = nullptr; // owned
};

void RegisterDialogs();
