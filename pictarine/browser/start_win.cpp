// The start order of the program and its reverse at the end.
#include "browser/start.h"

#include "browser/frm_main_win.h"
#include "frm_about_win.h"
#include "frm_contact_sheet_win.h"
#include "frm_email_win.h"
#include "frm_export_win.h"
#include "frm_print_win.h"
#include "frm_screen_capture_win.h"
#include "frm_slide_show_win.h"
#include "frm_tips_win.h"
#include "frm_options_win.h"
#include "frm_wallpaper_win.h"
#include "browser/frm_viewer_win.h"
#include "window/frm_editor_win.h"
#include "tools/frm_tools_win.h"
#include "tools/editor_tool_target.h"

#include "gif/gif_unit.h"
#include "formats/image_readers.h"
#include "formats/jpeg.h"

#include "forms/application_win.h"
#include "forms/std_controls_win.h"
#include "skin/zeb_controls_win.h"

#include <windows.h>
#include <ole2.h>

namespace {

bool comReady = false;

// Frees a window of the start order and clears its program-wide reference.
template <class T>
void FreeWindow(T*& Ref)
{
    delete Ref;
    Ref = nullptr;
}

} // namespace

void StartPictarine()
{
    // The image formats first, in the registry's order: a later registration
    // of an extension wins, so the GIF picture class comes after the readers,
    // whose simple GIF reader it overrides.
    StartJpegUnit();
    RegisterReaderFormats();
    StartGifUnit();
    RegisterStandardControls();
    RegisterSkinControls();
    comReady = SUCCEEDED(OleInitialize(nullptr));
    Application->Initialize();
    Application->SetTitle("Pictarine");
    // The windows in their fixed order. The first becomes the main form,
    // owned by the application window; it owns every window after it (see
    // the form library's application_window.cpp).
    Application->CreateForm(frmMain);
    Application->CreateForm(frmViewer);
    Application->CreateForm(frmPrint);
    Application->CreateForm(frmAbout);
    Application->CreateForm(frmEditor);
    // The editor prints through the print dialog as the other windows do.
    TfrmEditor::PrintImage = [](TBitmap* Image, const std::string& FileName) {
        frmPrint->SetImage(Image, FileName);
        frmPrint->ShowModal();
    };
    TfrmEditor::ShowAbout = [] {
        if (frmAbout)
            frmAbout->ShowModal();
    };
    CreateEffectDialogs();
    ConnectEffectDialogs(frmEditor);
    Application->CreateForm(frmScreenCapture);
    Application->CreateForm(frmContactSheet);
    Application->CreateForm(frmSlideShow);
    Application->CreateForm(frmEMail);
    Application->CreateForm(frmOptions);
    Application->CreateForm(frmWallpaper);
    Application->CreateForm(frmExport);
    Application->CreateForm(frmTips);
}

void StopPictarine()
{
    // The windows go in the reverse of their order, so the main form, which
    // owns the others' windows, goes last; all of them before COM, since they
    // may still hold COM objects. The formats go last of all.
    FreeWindow(frmTips);
    FreeWindow(frmExport);
    FreeWindow(frmWallpaper);
    FreeWindow(frmOptions);
    FreeWindow(frmEMail);
    FreeWindow(frmSlideShow);
    FreeWindow(frmContactSheet);
    FreeWindow(frmScreenCapture);
    DisconnectEffectDialogs();
    FreeEffectDialogs();
    FreeWindow(frmEditor);
    FreeWindow(frmAbout);
    FreeWindow(frmPrint);
    FreeWindow(frmViewer);
    FreeWindow(frmMain);
    if (comReady)
        OleUninitialize();
    comReady = false;
    StopGifUnit();
    UnregisterReaderFormats();
    StopJpegUnit();
}
