// Time of one RunRule and one RunTest per built box, on a fixed mix of tasks per box.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "catalogue.h"
#include "engine.h"

namespace {

using namespace vornax;

struct Inputs {
  std::string in[3];
};

// A fixed mix of 64 tasks drawn by the box's own generator from fixed seeds.
std::vector<Inputs> Mix(const std::string& code) {
  std::vector<Inputs> mix;
  std::string lang[3];
  for (uint32_t seed = 1; seed <= 64; ++seed) {
    SeedRandom(seed * 7919u);
    Inputs x;
    RunTest("DoTest" + code, x.in[0], x.in[1], x.in[2], lang[0], lang[1], lang[2]);
    mix.push_back(x);
  }
  return mix;
}

void BM_RunRule(benchmark::State& state, std::string code) {
  const std::vector<Inputs> mix = Mix(code);
  const std::string name = "DoAlg" + code;
  bool ne1, ne2, ne3, nm1, nm2;
  std::string out1, out2;
  size_t i = 0;
  for (auto _ : state) {
    const Inputs& x = mix[i++ % mix.size()];
    ne1 = ne2 = ne3 = nm1 = nm2 = false;
    RunRule(name, ne1, ne2, ne3, nm1, nm2, out1, out2, x.in[0], x.in[1], x.in[2]);
    benchmark::DoNotOptimize(out1);
    benchmark::DoNotOptimize(out2);
  }
}

void BM_RunTest(benchmark::State& state, std::string code) {
  const std::string name = "DoTest" + code;
  std::string in1, in2, in3, l1, l2, l3;
  SeedRandom(1);
  for (auto _ : state) {
    RunTest(name, in1, in2, in3, l1, l2, l3);
    benchmark::DoNotOptimize(in1);
  }
}

int Register() {
  for (const std::string& code : AllCodes()) {
    benchmark::RegisterBenchmark(("RunRule/" + code).c_str(), BM_RunRule, code);
    benchmark::RegisterBenchmark(("RunTest/" + code).c_str(), BM_RunTest, code);
  }
  return 0;
}

const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
