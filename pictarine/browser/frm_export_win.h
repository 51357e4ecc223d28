// TfrmExport ("Photo exporting setup"), on the skinned controls: the folder
// chosen in the desktop's tree and the name of the folder made in it, under
// which "&Ok" copies every file with print copies marked into one subfolder
// per size and number of copies ("4R-2", or with "Detailed name for
// subfolder" "2 copies each in 4R size"), replacing earlier copies.
#pragma once

#include "thumbnails/thumb_selection.h"

#include "skin/zeb_controls_win.h"

#include "forms/form_win.h"
#include "forms/shell_tree_win.h"
#include "forms/std_controls_win.h"

#include <functional>

class TfrmExport : public TForm {
public:
    explicit TfrmExport(TComponent* Owner);
    const char* ClassName() const override { return "TfrmExport"; }

    TLabel *lbPath = nullptr, *lbFolderName = nullptr;
    TShellTreeView* stvPath = nullptr;
    TzebEdit* edFolderName = nullptr;
    TzebCheckBox* cboxDetailedSubfolder = nullptr;
    TzebButton *btnOk = nullptr, *btnCancel = nullptr;

    // The files with copies marked, size by size: the main window's, by
    // default; tests put their own in.
    std::function<void(TCopyLists& Lists)> FetchCopies;

private:
    void btnOkClick(TObject* Sender);
};

extern TfrmExport* frmExport;
