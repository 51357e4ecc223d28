// Private: large pixel and stream blocks kept for the next image.
//
// A fresh block of many megabytes costs one page fault per 4 KB page when it
// is first written, and on this platform that costs more than decoding into
// it: a 36 MB bitmap took longer to fault in than a JPEG takes to decode. The
// heap hands large blocks back to the system when they are freed, so every
// new picture paid again. Blocks of at least kKeptMinBytes freed here are
// kept (at most kKeptMaxBytes together, the oldest given up first) and handed
// to the next request they fit, already resident.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kept_blocks {

constexpr size_t kKeptMinBytes = size_t(256) << 10;
constexpr size_t kKeptMaxBytes = size_t(64) << 20;

// A block of at least Bytes (Bytes > 0) with unspecified content; its real
// size goes to Capacity. Null when memory is exhausted even after every kept
// block was given up.
uint8_t* Take(size_t Bytes, size_t& Capacity);
// Gives a block from Take back; null is ignored.
void Give(uint8_t* Block, size_t Capacity);
// Frees every kept block.
void ReleaseAll();
// The bytes kept now.
size_t KeptBytes();

} // namespace kept_blocks
