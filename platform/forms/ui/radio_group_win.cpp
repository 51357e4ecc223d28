// TRadioGroup: a group box of radio buttons made from its items.
#include "forms/ext_controls_win.h"

#include "forms/form_win.h"
#include "forms/layout_reader.h"
#include "forms/menus_win.h"
#include "forms/streams.h"

#include <windowsx.h>

#include <algorithm>

// Makes one child radio button per item and keeps FItemIndex as the selection. A click on a button
// looks up its place in FButtons and calls SetItemIndex, which sets the check marks of the whole
// group and raises Click if the index changed. SetItems, Resize, Loaded and a new column count all
// lead to ArrangeButtons, which lays the buttons out again.
TRadioGroup::TRadioGroup(TComponent* AOwner) : TGroupBox(AOwner) {}

void TRadioGroup::SetItems(const std::vector<std::string>& Items)
{
    for (TRadioButton* b : FButtons)
        delete b;
    FButtons.clear();
    for (const std::string& item : Items) {
        auto* b = new TRadioButton(this);
        b->SetCaption(item);
        b->OnClick = [this, b](TObject*) {
            auto it = std::find(FButtons.begin(), FButtons.end(), b);
            if (it != FButtons.end() && b->Checked())
                SetItemIndex(static_cast<int>(it - FButtons.begin()));
        };
        b->SetParent(this);
        FButtons.push_back(b);
    }
    // A selection beyond the new list is dropped without a Click.
    if (FItemIndex >= ItemCount())
        FItemIndex = -1;
    ArrangeButtons();
}

void TRadioGroup::SetItemIndex(int Value)
{
    if (Value < -1 || Value >= ItemCount())
        Value = -1;
    const bool changed = Value != FItemIndex;
    FItemIndex = Value;
    // Runs even when the index is unchanged, so that Loaded can bring the buttons into line with
    // it. Buttons without a window are passed over.
    for (int i = 0; i < ItemCount(); ++i)
        if (FButtons[static_cast<size_t>(i)]->HandleAllocated())
            SendMessageW(FButtons[static_cast<size_t>(i)]->Handle(), BM_SETCHECK, i == Value ? BST_CHECKED : BST_UNCHECKED, 0);
    if (changed && !Loading())
        Click();
}

void TRadioGroup::ArrangeButtons()
{
    if (FButtons.empty())
        return;
    const int columns = std::max(Columns, 1);
    // Rounds up and fills column by column: 5 items in 2 columns make 3 rows, so item 3 starts the
    // second column.
    const int rows = (ItemCount() + columns - 1) / columns;
    const int top = 16, inner = 8;
    const int cellW = std::max((Width() - 2 * inner) / columns, 1);
    const int cellH = std::max((Height() - top - inner) / std::max(rows, 1), 1);
    for (int i = 0; i < ItemCount(); ++i)
        FButtons[static_cast<size_t>(i)]->SetBounds(inner + (i / rows) * cellW, top + (i % rows) * cellH, cellW, std::min(cellH, 20));
}

void TRadioGroup::Resize()
{
    ArrangeButtons();
    TGroupBox::Resize();
}

void TRadioGroup::Loaded()
{
    TGroupBox::Loaded();
    SetItemIndex(FItemIndex);
    ArrangeButtons();
}

bool TRadioGroup::ReadProperty(const std::string& Name, const TLayoutValue& V, TLayoutReader& R)
{
    // ItemIndex is checked against the buttons present, so the items have to be read before it.
    if (Name == "Items.Strings") SetItems(R.Strings(V));
    else if (Name == "ItemIndex") SetItemIndex(static_cast<int>(R.Integer(V)));
    else if (Name == "Columns") {
        Columns = static_cast<int>(R.Integer(V));
        ArrangeButtons();
    } else return TGroupBox::ReadProperty(Name, V, R);
    return true;
}
