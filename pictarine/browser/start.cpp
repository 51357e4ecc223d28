// The start order of the program and its reverse at the end.
#include "start.h"

#include "frm_main.h"

#include "image_readers.h"
#include "jpeg.h"

#include "forms/application.h"
#include "forms/std_controls.h"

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
    // of an extension wins, so the GIF picture class, when it joins, comes
    // after the readers, whose simple GIF reader it overrides.
    StartJpegUnit();
    RegisterReaderFormats();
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
    // The windows go before COM: they may still hold COM objects. The formats
    // go last of all.
    FreeWindow(frmMain);
    if (comReady)
        OleUninitialize();
    comReady = false;
    UnregisterReaderFormats();
    StopJpegUnit();
}
