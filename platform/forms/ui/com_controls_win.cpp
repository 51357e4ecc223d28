// The common controls of the library, by the class names layouts use.
#include "forms/com_controls_win.h"

#include "forms/layout_reader.h"
#include "forms/shell_tree_win.h"

void RegisterCommonControls()
{
    RegisterClass<TTreeView>("TTreeView");
    RegisterClass<TShellTreeView>("TShellTreeView");
    RegisterClass<TComboBox>("TComboBox");
    RegisterClass<TUpDown>("TUpDown");
    RegisterClass<TTrackBar>("TTrackBar");
    RegisterClass<TScrollBar>("TScrollBar");
    RegisterClass<TStatusBar>("TStatusBar");
    RegisterClass<TListView>("TListView");
    RegisterClass<TPageControl>("TPageControl");
    RegisterClass<TTabSheet>("TTabSheet");
}
