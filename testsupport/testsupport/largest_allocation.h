// The largest single allocation the test program has asked for since the last
// reset, so that a test can show that a file refused for its size made the
// code allocate nothing near the size the file claimed.
#pragma once

#include <cstddef>

namespace testsupport {

void ResetLargestAllocation();
size_t LargestAllocation();

} // namespace testsupport
