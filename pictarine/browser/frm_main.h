// The main window, as far as program start needs it: it is the application's
// main form, and its creation finds the user's folders.
#pragma once

#include "forms/form_win.h"

class TfrmMain : public TForm {
public:
    explicit TfrmMain(TComponent* Owner);
    const char* ClassName() const override { return "TfrmMain"; }

    void FormCreate(TObject* Sender);
};

extern TfrmMain* frmMain;
