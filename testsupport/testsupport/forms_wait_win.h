// Waiting in a windows test while the form library's messages and
// synchronous calls are served, as the program's own message loop would.
#pragma once

#include <windows.h>

#include <functional>

namespace testsupport {

// Serves messages and synchronous calls until Done answers true (then true)
// or TimeoutMs have passed (then false).
bool WaitServing(const std::function<bool()>& Done, DWORD TimeoutMs);

} // namespace testsupport
