// Throughput of `vornax-box batch` on a fixed mix of rule requests: one line answered by
// HandleBatchLine, and whole streams read, answered and written by RunBatch.
//
//   vornax-bench-batch [Google Benchmark options]
// The mix is in batch_requests.h; vornax-batch-requests writes it to a file for
// bench/batch_throughput.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "batch_requests.h"
#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/text1251.h"
#include "cli/batch.h"

namespace {

using namespace vornax;

void BM_HandleBatchLine(benchmark::State& state) {
  const std::vector<std::string>& mix = Mix();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(HandleBatchLine(mix[i++ % mix.size()]));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleBatchLine);

// The whole mix read from a file in memory, answered into /dev/null.
void BM_RunBatch(benchmark::State& state) {
  const std::string text = Requests(Mix().size());
  const int in = memfd_create("requests", MFD_CLOEXEC);
  const int out = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (in < 0 || out < 0 ||
      write(in, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    state.SkipWithError("cannot prepare the request file");
    return;
  }
  for (auto _ : state) {
    lseek(in, 0, SEEK_SET);
    if (RunBatch(in, out).kind != BatchEnd::Kind::EndOfInput) state.SkipWithError("batch failed");
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(Mix().size()));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
  close(in);
  close(out);
}
BENCHMARK(BM_RunBatch)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
