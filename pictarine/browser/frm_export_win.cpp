// The export dialog: its layout and "&Ok".
#include "frm_export_win.h"

#include "browser/frm_main_win.h"
#include "export/export_copies_win.h"
#include "export/export_names.h"

#include "forms/exceptions.h"

TfrmExport* frmExport = nullptr;

TfrmExport::TfrmExport(TComponent* Owner) : TForm(Owner)
{
    TLayoutBinding b;
    b.Field("lbPath", lbPath);
    b.Field("lbFolderName", lbFolderName);
    b.Field("stvPath", stvPath);
    b.Field("edFolderName", edFolderName);
    b.Field("cboxDetailedSubfolder", cboxDetailedSubfolder);
    b.Field("btnOk", btnOk);
    b.Field("btnCancel", btnCancel);
    b.Event("btnOkClick", this, &TfrmExport::btnOkClick);
    LoadLayout("TFRMEXPORT", b);
    FetchCopies = [](TCopyLists& Lists) { frmMain->CopiesLists(Lists); };
}

void TfrmExport::btnOkClick(TObject*)
{
    // A name refused is said in words, with the box ready to be mended.
    const std::string name = edFolderName->Text();
    const std::string problem = ExportFolderNameProblem(name);
    if (!problem.empty()) {
        edFolderName->SetFocus();
        throw Exception(problem);
    }
    // No folder chosen, or one with no path: nothing to export into.
    const std::string base = ExportBase(stvPath->Path(), name);
    if (base.empty())
        return;
    TCopyLists lists;
    FetchCopies(lists);
    // A base or subfolder that cannot be made ends the export in words and
    // leaves the dialog open; the copies that failed are named once the
    // others are made and the dialog has closed.
    const std::vector<std::string> failed = RunExport(base, ExportPlan(lists, base, cboxDetailedSubfolder->Checked()));
    if (Modal())
        SetModalResult(mrOk);
    else
        Close();
    if (!failed.empty())
        throw Exception(ExportFailureMessage(failed));
}
