// The progress callback of the effect routines.
#pragma once

#include <cstdint>
#include <functional>

// Called with the percentage done after each row (mosaic: each block column);
// answering false stops the routine. An empty callback is never called.
using TFilterProgressEvent = std::function<bool(int32_t PercentDone)>;
