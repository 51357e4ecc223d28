// Best-of-N wall-clock timing shared by the benchmark programs.
#pragma once

#include <algorithm>
#include <chrono>
#include <type_traits>

// The best of Runs timings of Work, in milliseconds. Prepare runs untimed
// before each run. A Work or Prepare that returns bool ends the timing with -1
// when it answers false.
template <class Prepare, class Work>
double BestMs(int Runs, Prepare prepare, Work work)
{
    double best = 1e300;
    for (int i = 0; i < Runs; ++i) {
        if constexpr (std::is_same_v<decltype(prepare()), bool>) {
            if (!prepare())
                return -1;
        } else {
            prepare();
        }
        const auto start = std::chrono::steady_clock::now();
        if constexpr (std::is_same_v<decltype(work()), bool>) {
            if (!work())
                return -1;
        } else {
            work();
        }
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count());
    }
    return best;
}

template <class Work>
double BestMs(int Runs, Work work)
{
    return BestMs(Runs, [] {}, work);
}
