// TfrmOptions (" Options"), on the skinned controls: a dialog without
// settings whose "&Ok" and "&Cancel" only close it.
#pragma once

#include "skin/zeb_controls_win.h"

#include "forms/form_win.h"

class TfrmOptions : public TForm {
public:
    explicit TfrmOptions(TComponent* Owner);
    const char* ClassName() const override { return "TfrmOptions"; }

    TzebButton *btnOk = nullptr, *btnCancel = nullptr;
};

extern TfrmOptions* frmOptions;
