// The program-wide pseudo-random generator. One generator serves every
// thread (the effect thread draws, the splash effect and the tips dialog
// reseed it); each call is atomic with respect to the others.
#pragma once

#include <cstdint>

// A uniform integer in 0..Range - 1; 0 when Range is 0 or negative.
int32_t Random(int32_t Range);
// Reseeds the generator from the clock.
void Randomize();
// Reseeds the generator with a fixed value: the same seed gives the same draws.
void SetRandSeed(uint64_t Seed);
// For tests: every Randomize reseeds with Seed instead of the clock until
// UnfixRandomizeSeed, so that what a routine that reseeds itself (splash)
// draws can be repeated.
void FixRandomizeSeed(uint64_t Seed);
void UnfixRandomizeSeed();
