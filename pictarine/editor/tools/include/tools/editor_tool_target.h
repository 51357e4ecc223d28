// Connects the effect dialogs to the editor window: their requests, apply,
// cancel and run-ended handler go to it, and its Effect menu items show them.
#pragma once

class TfrmEditor;

// Call once both exist (the program's start order).
void ConnectEffectDialogs(TfrmEditor* Editor);
// Before either goes.
void DisconnectEffectDialogs();
