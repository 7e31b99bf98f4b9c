#include "boxes/random.h"

#include <chrono>

namespace vornax {

namespace {
// Each thread draws from its own source: the window's thread holds the session's draws, and a
// worker that checks a box or answers for one never takes a number from it.
thread_local uint32_t g_state = 0;
bool g_session_fixed = false;
uint32_t g_session_seed = 0;
}  // namespace

void SeedRandom(uint32_t seed) {
  g_state = seed;
}

uint32_t RandomState() {
  return g_state;
}

int Random(int n) {
  g_state = g_state * 134775813u + 1u;
  if (n < 1) return 0;
  return static_cast<int>((static_cast<uint64_t>(g_state) * static_cast<uint64_t>(n)) >> 32);
}

uint32_t TimeOfDaySeed() {
  using namespace std::chrono;
  const auto now = system_clock::now().time_since_epoch();
  const auto ms_of_day = duration_cast<milliseconds>(now).count() % (24LL * 60 * 60 * 1000);
  return static_cast<uint32_t>(ms_of_day);
}

void FixSessionSeed(uint32_t seed) {
  g_session_fixed = true;
  g_session_seed = seed;
}

uint32_t SessionSeed() {
  return g_session_fixed ? g_session_seed : TimeOfDaySeed();
}

}  // namespace vornax
