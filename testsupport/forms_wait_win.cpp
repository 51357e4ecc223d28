#include "testsupport/forms_wait_win.h"

#include "forms/application_win.h"

namespace testsupport {

bool WaitServing(const std::function<bool()>& Done, DWORD TimeoutMs)
{
    const DWORD start = GetTickCount();
    for (;;) {
        Application->ProcessMessages();
        if (Done())
            return true;
        if (GetTickCount() - start > TimeoutMs)
            return false;
        // Wakes for a message or for a worker's synchronous call.
        HANDLE sync = Application->SyncEvent();
        MsgWaitForMultipleObjects(1, &sync, FALSE, 10, QS_ALLINPUT);
    }
}

} // namespace testsupport
