// The pseudo-random source of the program, shared by generators, a few rules and the selection
// screen. A 32-bit linear congruential generator: the same seed gives the same tasks. The state
// belongs to the calling thread: the window's thread holds the session's draws; a worker that
// runs a box for it is handed the session's state and hands the new one back
// (SeedRandom/RandomState), so no two threads ever share one sequence.
#pragma once

#include <cstdint>

namespace vornax {

void SeedRandom(uint32_t seed);
uint32_t RandomState();

// Whole number 0..n-1, uniform; Random(0) (and any n < 1) yields 0 and still advances.
int Random(int n);

// Seed from the time of day in universal time: ((h*60 + m)*60 + s)*1000 + ms.
uint32_t TimeOfDaySeed();

// The seed the selection screen starts the session with: the time of day, unless a fixed one
// was given (`vornax --seed N`, so that a whole class draws the same boxes and tasks).
void FixSessionSeed(uint32_t seed);
uint32_t SessionSeed();

}  // namespace vornax
