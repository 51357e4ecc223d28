// The program-wide pseudo-random generator: splitmix64 behind one mutex.
#include "effects/program_random.h"

#include "effects_internal.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace {

std::mutex gRandomLock;
// Starts from a constant, so draws repeat from run to run until Randomize or SetRandSeed replaces
// it.
uint64_t gRandomState = 0x853C49E6748FEA9BULL; // guarded by gRandomLock
std::optional<uint64_t> gFixedSeed;            // guarded by gRandomLock

uint32_t Next32(uint64_t& State)
{
    State += 0x9E3779B97F4A7C15ULL;
    uint64_t z = State;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return static_cast<uint32_t>((z ^ (z >> 31)) >> 32);
}

// Multiply-shift with rejection of the short tail: exactly uniform.
int32_t Draw(uint64_t& State, int32_t Range)
{
    // An empty range answers 0 without advancing the state.
    if (Range <= 0)
        return 0;
    const uint32_t range = static_cast<uint32_t>(Range);
    uint64_t m = uint64_t(Next32(State)) * range;
    // The tail is smaller than range, so a low half of at least range needs no division. For range
    // 6 the tail is 2^32 mod 6 = 4, and low halves 0 to 3 are redrawn.
    if (static_cast<uint32_t>(m) < range) {
        const uint32_t tail = (0u - range) % range;
        while (static_cast<uint32_t>(m) < tail)
            m = uint64_t(Next32(State)) * range;
    }
    return static_cast<int32_t>(m >> 32);
}

} // namespace

// Must not be called on a thread that holds a RandomSession, which already owns this non-recursive
// lock.
int32_t Random(int32_t Range)
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    return Draw(gRandomState, Range);
}

void Randomize()
{
    const auto now = std::chrono::high_resolution_clock::now().time_since_epoch().count();
    std::lock_guard<std::mutex> lock(gRandomLock);
    gRandomState = gFixedSeed ? *gFixedSeed : static_cast<uint64_t>(now);
}

// Takes effect at the next Randomize; the current sequence goes on undisturbed.
void FixRandomizeSeed(uint64_t Seed)
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    gFixedSeed = Seed;
}

void UnfixRandomizeSeed()
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    gFixedSeed.reset();
}

void SetRandSeed(uint64_t Seed)
{
    std::lock_guard<std::mutex> lock(gRandomLock);
    gRandomState = Seed;
}

namespace effects_detail {

// Holds the lock for the session's whole life, so its draws form one unbroken run and other users
// wait.
RandomSession::RandomSession()
{
    gRandomLock.lock();
    FState = gRandomState;
}

RandomSession::~RandomSession()
{
    // The advanced state goes back before unlocking, so the next user continues the sequence.
    gRandomState = FState;
    gRandomLock.unlock();
}

int32_t RandomSession::Next(int32_t Range) { return Draw(FState, Range); }

} // namespace effects_detail
