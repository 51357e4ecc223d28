// The start order of the program and its reverse at the end.
#include "start.h"

#include "frm_main.h"

#include "forms/application.h"
#include "forms/std_controls.h"

#include <windows.h>
#include <ole2.h>

namespace {

bool comReady = false;

} // namespace

void StartPictarine()
{
    RegisterStandardControls();
    comReady = SUCCEEDED(OleInitialize(nullptr));
    Application->Initialize();
    Application->SetTitle("Pictarine");
    // The other windows of the start order join here, after the main window,
    // as they are built.
    Application->CreateForm(frmMain);
}

void StopPictarine()
{
    // The windows go before COM: they may still hold COM objects.
    delete frmMain;
    frmMain = nullptr;
    if (comReady)
        OleUninitialize();
    comReady = false;
}
