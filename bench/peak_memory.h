// The peak resident memory of this process so far, as the kernel counts it (VmHWM of
// /proc/self/status), for the benchmarks that report what a window costs.
#pragma once

#include <fstream>
#include <string>

namespace vornax::bench {

// In KiB; 0 where the kernel does not say.
inline long PeakKiB() {
  std::ifstream status("/proc/self/status");
  std::string key;
  long value = 0;
  while (status >> key) {
    if (key == "VmHWM:") {
      status >> value;
      return value;
    }
    std::getline(status, key);
  }
  return 0;
}

}  // namespace vornax::bench
