// The largest single allocation the test program has asked for since the last
// reset, so that a test can show that a file refused for its size made the
// code allocate nothing near the size the file claimed; and a limit on it.
#pragma once

#include <cstddef>

namespace testsupport {

void ResetLargestAllocation();
size_t LargestAllocation();

// While one lives, every single allocation of more than `bytes` fails, in
// every thread, as it would once memory has run out: a test shows what the
// code does then without allocating gigabytes. Only the Windows flavours,
// which wrap the allocation functions, can refuse (Supported()).
class AllocationLimit {
public:
    explicit AllocationLimit(size_t bytes);
    ~AllocationLimit();
    AllocationLimit(const AllocationLimit&) = delete;
    AllocationLimit& operator=(const AllocationLimit&) = delete;
    static bool Supported();

private:
    size_t previous;
};

} // namespace testsupport
