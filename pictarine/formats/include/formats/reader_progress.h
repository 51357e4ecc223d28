// The progress callback of the decoders that fill a caller's bitmap.
#pragma once

#include "forms/objects.h"
#include "forms/types.h"

#include <cstdint>
#include <functional>

// Sender: the decoding graphic's bitmap; PercentDone: rows decoded, negative
// while a bottom-up image fills; R: the rows since the last report. Answering
// false stops the decode without an exception, keeping the rows so far.
using TReaderProgressEvent = std::function<bool(TObject* Sender, int32_t PercentDone, const TRect& R)>;
