// The remaining controls of the browser's windows: image list, splitter,
// image, speed button, radio group, cool bar, and the tool bar with its
// buttons. Pictures in layouts name RCDATA resources holding BMP files.
#pragma once

#include "forms/bitmap.h"
#include "forms/control_win.h"
#include "forms/picture.h"
#include "forms/std_controls_win.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

class TPopupMenu;
class TMenuItem;

// Loads the BMP file stored as the RCDATA resource Name into Bitmap; raises
// EResNotFound when the program has no such resource.
void LoadBitmapResource(const std::string& Name, TBitmap& Bitmap);
class EResNotFound : public Exception { using Exception::Exception; };

class TImageList : public TComponent {
public:
    explicit TImageList(TComponent* AOwner);
    ~TImageList() override;
    const char* ClassName() const override { return "TImageList"; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    // Changing the size empties the list.
    void SetSize(int AWidth, int AHeight);
    int Count() const;
    // Adds the images of a strip as wide as a multiple of Width; with a
    // mask colour, pixels of that colour are transparent. Returns the index
    // of the first image.
    int Add(TBitmap* Image, TColor MaskColor = clNone);
    void Clear();
    // Copies image Index into Image, sized Width x Height.
    void GetBitmap(int Index, TBitmap* Image);
    // Image Index at (X, Y), its masked pixels left out; disabled, its
    // other pixels in grey, lightened halfway to white.
    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    HIMAGELIST Handle();
    TColor MaskColor = clNone;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

private:
    void Recreate();
    TScopedImageList FHandle;
    int FWidth = 16, FHeight = 16;
};

class TSplitter : public TCustomControl {
public:
    explicit TSplitter(TComponent* AOwner);
    const char* ClassName() const override { return "TSplitter"; }
    int MinSize = 30;
    TNotifyEvent OnMoved;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;

private:
    TControl* FindControl();
    TControl* FControl = nullptr; // the neighbour being resized, not owned
    int FDownPos = 0;
    int FStartSize = 0;
};

class TImage : public TCustomControl {
public:
    explicit TImage(TComponent* AOwner);
    const char* ClassName() const override { return "TImage"; }
    TPicture* Picture() { return &FPicture; }
    bool Stretch = false;
    bool Center = false;
    // The picture draws with its transparent colour left out, over the
    // parent's background.
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void Paint() override;
    bool ShowsParentBackground() const override { return FTransparent; }

private:
    void PassTransparency();
    TPicture FPicture;
    bool FTransparent = false;
};

class TSpeedButton : public TCustomControl {
public:
    explicit TSpeedButton(TComponent* AOwner);
    const char* ClassName() const override { return "TSpeedButton"; }
    TBitmap* Glyph() { return &FGlyph; }
    bool Flat = false;
    bool Transparent = false; // the parent's background under the face
    int GroupIndex = 0;   // > 0: buttons of one group stay down one at a time
    bool AllowAllUp = false;
    bool Down() const { return FDown; }
    void SetDown(bool Value);
    void Click() override;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void Paint() override;
    LRESULT WndProc(UINT Msg, WPARAM WParam, LPARAM LParam) override;
    bool ShowsParentBackground() const override { return Transparent; }

private:
    TBitmap FGlyph;
    bool FDown = false;
    bool FPressed = false;
    bool FHot = false;
};

// A group box of radio buttons made from Items; OnClick follows the user's
// choice and ItemIndex changes, but not while the form is loading.
class TRadioGroup : public TGroupBox {
public:
    explicit TRadioGroup(TComponent* AOwner);
    const char* ClassName() const override { return "TRadioGroup"; }
    void SetItems(const std::vector<std::string>& Items);
    int ItemCount() const { return static_cast<int>(FButtons.size()); }
    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int Value);
    int Columns = 1;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

protected:
    void Resize() override;

private:
    void ArrangeButtons();
    std::vector<TRadioButton*> FButtons; // owned through this component
    int FItemIndex = -1;
};

// A plain container for tool bars.
class TCoolBar : public TCustomControl {
public:
    explicit TCoolBar(TComponent* AOwner);
    const char* ClassName() const override { return "TCoolBar"; }
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
};

class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };

class TToolButton : public TComponent {
public:
    explicit TToolButton(TComponent* AOwner);
    ~TToolButton() override;
    const char* ClassName() const override { return "TToolButton"; }
    TToolBar* ToolBar() const { return FToolBar; }
    const std::string& Caption() const { return FCaption; }
    void SetCaption(const std::string& Value);
    std::string Hint;
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Value);
    TToolButtonStyle Style = TToolButtonStyle::tbsButton;
    bool Grouped = false;
    bool AllowAllUp = false;
    bool Down();
    void SetDown(bool Value);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool Visible() const { return FVisible; }
    void SetVisible(bool Value);
    int Width = 0; // separators
    TPopupMenu* DropdownMenu = nullptr; // not owned
    TMenuItem* MenuItem = nullptr;      // not owned: clicking the button clicks it
    TNotifyEvent OnClick;
    int Command() const { return FCommand; }
    virtual void Click();
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    bool SetParentComponent(TComponent* Parent) override;

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TToolBar;
    TToolBar* FToolBar = nullptr; // not owned
    std::string FCaption;
    int FImageIndex = -1;
    bool FEnabled = true, FVisible = true, FDown = false;
    int FCommand;
};

// Custom draw of one button: State holds CDIS_* bits (hot, selected,
// checked); DefaultDraw false leaves the drawing to the handler.
using TToolBarCustomDrawEvent = std::function<void(TObject* Sender, TToolButton* Button, TCanvas* Canvas,
                                                   const TRect& Rect, unsigned State, bool& DefaultDraw)>;

class TToolBar : public TControl {
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;
    const char* ClassName() const override { return "TToolBar"; }
    int ButtonCount() const { return static_cast<int>(FButtons.size()); }
    TToolButton* Buttons(int Index) const { return FButtons.at(static_cast<size_t>(Index)); }
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* Value);
    TImageList* HotImages() const { return FHotImages; }
    void SetHotImages(TImageList* Value);
    bool ShowCaptions = false;
    bool Flat = true;
    bool List = false;
    int ButtonWidth = 23, ButtonHeight = 22;
    TToolBarCustomDrawEvent OnCustomDrawButton;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TToolButton;
    void Rebuild();
    TToolButton* ButtonByCommand(int Command) const;
    std::vector<TToolButton*> FButtons; // not owned
    TImageList* FImages = nullptr;      // not owned
    TImageList* FHotImages = nullptr;   // not owned
    std::wstring FTipText;              // the hint the tool tip shows now
};

void RegisterExtControls();
