// Time of one box call through the registry: a built-in box, a teacher's lookup table, a
// teacher's rule in Lua (a short one and one that loops over the letters), and a chain of two
// built-in boxes. The teacher's boxes are the installed samples, run in the box host; the
// round trip to the host alone (a request that runs no Lua) is measured beside them.
#include <benchmark/benchmark.h>

#include <string>

#include "boxes/engine.h"
#include "boxes/text1251.h"
#include "teacherboxes/box_host.h"
#include "teacherboxes/teacher_boxes.h"

namespace {

using namespace vornax;

void BM_Call(benchmark::State& state, std::string code, std::string utf8Input) {
  const std::string name = "DoAlg" + code;
  const std::string in = *Utf8ToCp1251(utf8Input);
  bool ne1, ne2, ne3, nm1, nm2;
  std::string out1, out2;
  for (auto _ : state) {
    ne1 = ne2 = ne3 = nm1 = nm2 = false;
    RunRule(name, ne1, ne2, ne3, nm1, nm2, out1, out2, in, "", "");
    benchmark::DoNotOptimize(out1);
  }
  if (out1.empty() || ne1 || nm1) state.SkipWithError("the box did not answer");
}

// One request and its reply through the host's pipe, no Lua run: the fence's own cost.
void BM_HostRoundTrip(benchmark::State& state) {
  HostRequest request;
  request.op = HostOp::Drop;  // of a slot that holds nothing: answered at once
  for (auto _ : state) {
    BoxHost::Use host(BoxHost::Shared());
    benchmark::DoNotOptimize(host.Exchange(request, std::chrono::seconds(1)));
  }
}

int Register() {
  InstallTeacherBoxes(LoadBoxFolders({VORNAX_SAMPLE_BOXES}));
  benchmark::RegisterBenchmark("HostRoundTrip", BM_HostRoundTrip);
  benchmark::RegisterBenchmark("BuiltIn/11107", BM_Call, "11107", "молоко");
  benchmark::RegisterBenchmark("Lookup/11151", BM_Call, "11151", "корова");
  benchmark::RegisterBenchmark("LuaRule/11150", BM_Call, "11150", "молоко");
  benchmark::RegisterBenchmark("LuaRuleLetterLoop/11350", BM_Call, "11350", "молоко");
  benchmark::RegisterBenchmark("Chain/11250", BM_Call, "11250", "молоко");
  return 0;
}

const int registered = Register();

}  // namespace

BENCHMARK_MAIN();
