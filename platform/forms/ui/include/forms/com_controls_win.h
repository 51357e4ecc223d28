// Common controls as thin wrappers of their native windows: combo box,
// up-down, track bar, scroll bar, status bar, list view (report view) and the
// page control with its tab sheets.
#pragma once

#include "forms/control_win.h"

#include <commctrl.h>

#include <string>
#include <vector>

// Turns native common-control windows into components that a form or a layout can build and use.
// CreateParams describes the window, InitWnd, where a class has one, applies what was kept for it
// once it exists, and user actions come back through Notify, because the parent receives the
// native message and hands it to the child. Some classes hold state of their own, such as panels,
// columns and pages, while the scroll bar and tree view declare only public settings and events.
enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };

class TComboBox : public TControl {
public:
    explicit TComboBox(TComponent* AOwner);
    const char* ClassName() const override { return "TComboBox"; }
    int ItemCount();
    std::string Items(int Index);
    void AddItem(const std::string& Item);
    void ClearItems();
    void SetItems(const std::vector<std::string>& Items);
    int ItemIndex();
    void SetItemIndex(int Value); // -1 selects nothing
    // A plain field: assigning it sends nothing to a window already made, so choose it before the
    // handle is first needed.
    TComboBoxStyle Style = TComboBoxStyle::csDropDown;
    int DropDownHeight = 200;
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    // A native combo box reports selection changes to its parent as WM_COMMAND, not to itself, so
    // this is where they reach the class. Returning true means handled, with the answer in Result.
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    // The native window of a combo box includes its list, so a control 21 high with the default
    // DropDownHeight asks for 221, while Height stays 21.
    int NativeHeight(int AHeight) const override { return AHeight + DropDownHeight; }

private:
    std::vector<std::string> FPendingItems; // until the window exists
    int FPendingIndex = -1;
    int FItemHeight = 0;
};

class TUpDown : public TControl {
public:
    explicit TUpDown(TComponent* AOwner);
    const char* ClassName() const override { return "TUpDown"; }
    void SetAssociate(TControl* Value);
    TControl* Associate() const { return FAssociate; }
    void SetRange(int AMin, int AMax);
    int Min() const { return FMin; }
    int Max() const { return FMax; }
    int Position();
    void SetPosition(int Value); // clamped to Min..Max
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    // Told with opRemove when a component it has asked about is destroyed. FAssociate is not
    // owned, so the pointer must not outlive that notice.
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TControl* FAssociate = nullptr; // not owned
    // Kept here so that Min and Max answer without a window. In this starting range,
    // SetPosition(150) ends at 100.
    int FMin = 0, FMax = 100, FPosition = 0;
};

enum class TTrackBarOrientation { trHorizontal, trVertical };

// Unlike TUpDown it declares no fields for its range; the one number it stores is FLastPosition.
class TTrackBar : public TControl {
public:
    explicit TTrackBar(TComponent* AOwner);
    const char* ClassName() const override { return "TTrackBar"; }
    int Min();
    int Max();
    void SetMin(int Value);
    void SetMax(int Value);
    int Position();
    void SetPosition(int Value); // clamped to Min..Max
    TTrackBarOrientation Orientation = TTrackBarOrientation::trHorizontal;
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
    int FLastPosition = 0;
};

enum class TScrollBarKind { sbHorizontal, sbVertical };
// The order matches the Win32 SB_ codes, from SB_LINEUP at 0 to SB_ENDSCROLL at 8, so a code has
// the same number in both. Reordering would break a cast between them.
enum class TScrollCode { scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll };
using TScrollEvent = std::function<void(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos)>;

class TScrollBar : public TControl {
public:
    explicit TScrollBar(TComponent* AOwner);
    const char* ClassName() const override { return "TScrollBar"; }
    TScrollBarKind Kind = TScrollBarKind::sbHorizontal;
    int SmallChange = 1;
    int LargeChange = 1;
    int Min();
    int Max();
    int PageSize();
    int Position();
    // The position comes before the range. All three are int, so swapped arguments still compile.
    void SetParams(int APosition, int AMin, int AMax);
    // A native bar with a page stops its thumb short of the maximum, at Max - PageSize + 1: range
    // 0 to 99 with page 10 ends at 90.
    void SetPageSize(int Value);
    void SetPosition(int Value); // clamped; OnChange when it moves
    // Range, page and position at once, drawn once (and not at all while
    // hidden); the position clamped, OnChange when it moves.
    void SetScrollParams(int APosition, int AMin, int AMax, int APageSize);
    // Every scroll message, with the position it moves to, within Min..Max;
    // at the end of scrolling ScrollPos is the bar's position (the message
    // itself carries none).
    TScrollEvent OnScroll;
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
};

enum class TStatusPanelStyle { psText, psOwnerDraw };
struct TStatusPanel {
    int Width = 50;
    std::string Text;
    TStatusPanelStyle Style = TStatusPanelStyle::psText;
};
using TDrawPanelEvent = std::function<void(TObject* StatusBar, int Panel, const TRect& Rect)>;

class TStatusBar : public TControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    const char* ClassName() const override { return "TStatusBar"; }
    int PanelCount() const { return static_cast<int>(FPanels.size()); }
    // An index out of range throws std::out_of_range, a negative one too, since the cast makes it
    // huge. The reference points into FPanels, so do not hold it while the panels are being
    // replaced.
    const TStatusPanel& Panel(int Index) const { return FPanels.at(static_cast<size_t>(Index)); }
    void SetPanels(const std::vector<TStatusPanel>& Panels);
    void SetPanelText(int Index, const std::string& Text);
    void SetPanelWidth(int Index, int Width);
    // Paints panel Index again, and only it: an owner-drawn panel whose
    // picture changed.
    void InvalidatePanel(int Index);
    bool SizeGrip = true;
    // Owner-drawn panels draw on Canvas inside Rect.
    TDrawPanelEvent OnDrawPanel;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
    void UpdatePanels();
    std::vector<TStatusPanel> FPanels;
};

struct TListColumn {
    int Width = 50;
    std::string Caption;
};
using TColumnClickEvent = std::function<void(TObject* Sender, int Column)>;

// A list view in report view: columns, rows of a caption and sub-items.
class TListView : public TControl {
public:
    explicit TListView(TComponent* AOwner);
    const char* ClassName() const override { return "TListView"; }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }
    void SetColumns(const std::vector<TListColumn>& Columns);
    int ColumnWidth(int Index);
    void SetColumnWidth(int Index, int Width);
    // SubItems start at column 1: SubItems[0] is read back with ItemText(row, 1), as column 0 is
    // the caption.
    int AddItem(const std::string& Caption, const std::vector<std::string>& SubItems = {});
    void ClearItems();
    int ItemCount();
    // Column 0 is the caption, 1.. the sub-items.
    std::string ItemText(int Item, int Column);
    bool GridLines = false;
    bool RowSelect = false;
    bool ShowColumnHeaders = true;
    TColumnClickEvent OnColumnClick;
    TNotifyEvent OnSelectItem;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;

private:
    void InsertColumns();
    // Lets ColumnCount answer without a window. The rows have no such copy in this class.
    std::vector<TListColumn> FColumns;
};

class TPageControl;

class TTabSheet : public TControl {
public:
    explicit TTabSheet(TComponent* AOwner);
    ~TTabSheet() override;
    const char* ClassName() const override { return "TTabSheet"; }
    TPageControl* PageControl() const;
    int PageIndex() const;
    bool SetParentComponent(TComponent* AParent) override;

protected:
    // Called when the caption changes; a sheet's caption is the label of its tab, so the tab has
    // to follow.
    void TextChanged() override;
};

class TPageControl : public TControl {
public:
    explicit TPageControl(TComponent* AOwner);
    const char* ClassName() const override { return "TPageControl"; }
    int PageCount() const { return static_cast<int>(FPages.size()); }
    TTabSheet* Pages(int Index) const { return FPages.at(static_cast<size_t>(Index)); }
    int ActivePageIndex() const { return FActive; }
    void SetActivePageIndex(int Value);
    // The index is not checked against the size here, unlike in Pages, so FActive must be -1 or
    // below FPages.size() at every call. With three pages and FActive 2, removing the last page
    // has to lower FActive before this is used again.
    TTabSheet* ActivePage() const { return FActive >= 0 ? FPages[static_cast<size_t>(FActive)] : nullptr; }
    TNotifyEvent OnChange;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;
    // Runs once the whole layout is built, when the sheets that a stored page index may refer to
    // are in place.
    void Loaded() override;

protected:
    void CreateParams(TCreateParams& Params) override;
    void InitWnd() override;
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
    void AlignControls() override;

private:
    // Gives the sheets access to the private page list calls below, which other classes cannot
    // reach.
    friend class TTabSheet;
    void AddPage(TTabSheet* Page);
    void RemovePage(TTabSheet* Page);
    void UpdateTabs();
    // A sheet's place here is the index that Pages takes and FActive refers to. Erasing an earlier
    // entry shifts it: with FActive 2, removing entry 0 leaves the same sheet at 1.
    std::vector<TTabSheet*> FPages; // not owned
    int FActive = -1;
    int FStoredActive = -1;
};

// A tree view over the native one; nodes are the native item handles.
using TTreeNode = HTREEITEM;
using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode Node)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode Node, bool& AllowExpansion)>;

class TTreeView : public TControl {
public:
    explicit TTreeView(TComponent* AOwner);
    const char* ClassName() const override { return "TTreeView"; }
    // A node under Parent (none: a root), after its last child. With
    // HasChildren it shows an expand button before its children exist.
    TTreeNode AddChild(TTreeNode Parent, const std::string& Text, void* Data = nullptr, bool HasChildren = false);
    // Deleting an item in a native tree view removes its descendants too, so handles kept to them
    // are stale afterwards.
    void DeleteNode(TTreeNode Node);
    void DeleteChildren(TTreeNode Node);
    void Clear();
    TTreeNode Selected();
    void SetSelected(TTreeNode Node);
    std::string NodeText(TTreeNode Node);
    void SetNodeText(TTreeNode Node, const std::string& Text);
    // Comes back as void*, so the caller has to know the type that was passed to AddChild.
    void* NodeData(TTreeNode Node);
    TTreeNode NodeParent(TTreeNode Node);
    TTreeNode FirstChild(TTreeNode Node); // none: the first root
    TTreeNode NextSibling(TTreeNode Node);
    void Expand(TTreeNode Node);
    bool ShowLines = true, ShowRoot = true, ShowButtons = true, HideSelection = true, ReadOnly = false;
    bool RightClickSelect = false;
    TTVChangedEvent OnChange;
    TTVExpandingEvent OnExpanding;
    bool ReadProperty(const std::string& Name, const TLayoutValue& Value, TLayoutReader& Reader) override;

protected:
    void CreateParams(TCreateParams& Params) override;
    // The native expanding notice is answered with TRUE to forbid the expansion, the opposite
    // sense of AllowExpansion in OnExpanding.
    bool Notify(UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) override;
};

void RegisterCommonControls();
