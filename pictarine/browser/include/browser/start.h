// Pictarine's start and end around the message loop: registrations, COM for
// the user-interface thread, the title, the windows in their fixed order;
// and finalisation in reverse.
#pragma once

void StartPictarine();
void StopPictarine();
