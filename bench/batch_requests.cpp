// vornax-batch-requests N FILE: writes N request lines of the benchmark mix to FILE, for
// bench/batch_throughput to pipe through `vornax-box batch`.
#include "batch_requests.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: vornax-batch-requests N FILE\n");
    return 2;
  }
  const std::string text = vornax::Requests(std::strtoull(argv[1], nullptr, 10));
  FILE* f = std::fopen(argv[2], "wb");
  if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
    std::perror(argv[2]);
    return 1;
  }
  return 0;
}
