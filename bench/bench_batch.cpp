// Throughput of `vornax-box batch` on a fixed mix of rule requests: one line answered by
// HandleBatchLine, and whole streams read, answered and written by RunBatch.
//
//   vornax-bench-batch [Google Benchmark options]
//   vornax-bench-batch --requests N FILE   writes N request lines of the mix to FILE
//                                          (bench/batch_throughput pipes them through the tool)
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

#include "batch.h"
#include "catalogue.h"
#include "engine.h"
#include "text1251.h"

namespace {

using namespace vornax;

// One rule request per task: 64 tasks of every box, drawn by the box's own generator from fixed
// seeds, box after box in catalogue order.
const std::vector<std::string>& Mix() {
  static const std::vector<std::string> mix = [] {
    std::vector<std::string> lines;
    for (const std::string& code : AllCodes()) {
      for (uint32_t seed = 1; seed <= 64; ++seed) {
        SeedRandom(seed * 7919u);
        std::string in[3], lang[3];
        RunTest("DoTest" + code, in[0], in[1], in[2], lang[0], lang[1], lang[2]);
        nlohmann::json req = {
            {"op", "rule"}, {"name", "DoAlg" + code}, {"in", nlohmann::json::array()}};
        for (int k = 0; k < InputCount(code); ++k) req["in"].push_back(Cp1251ToUtf8(in[k]));
        lines.push_back(req.dump());
      }
    }
    return lines;
  }();
  return mix;
}

// `count` lines of the mix, from its start and round again, each ended by a newline.
std::string Requests(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += Mix()[i % Mix().size()] + '\n';
  return text;
}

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

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--requests") == 0) {
    const std::string text = Requests(std::strtoull(argv[2], nullptr, 10));
    FILE* f = std::fopen(argv[3], "wb");
    if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size() || std::fclose(f) != 0) {
      std::perror(argv[3]);
      return 1;
    }
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
