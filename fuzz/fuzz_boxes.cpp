// Any bytes on one to three inputs of any box: the rule returns, its flags are consistent with
// its outputs, and it touches no memory it should not (the build adds ASan and UBSan).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "boxes/catalogue.h"
#include "boxes/engine.h"

using namespace vornax;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const auto& codes = AllCodes();
  const std::string code = codes[data[0] % codes.size()];
  SeedRandom(data[1]);  // boxes that draw one of several answers
  // The rest splits into inputs at byte 0x00 (a byte no student can type).
  std::string in[3];
  int k = 0;
  for (size_t i = 2; i < size; ++i) {
    if (data[i] == 0 && k < 2) {
      ++k;
      continue;
    }
    in[k] += static_cast<char>(data[i]);
  }
  bool ne[3] = {}, nm[2] = {};
  std::string out[2];
  RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1], in[2]);
  const int ins = InputCount(code), outs = OutputCount(code);
  for (int j = ins; j < 3; ++j)
    if (ne[j]) std::abort();  // a flag on an input the box does not have
  for (int j = outs; j < 2; ++j)
    if (nm[j] || !out[j].empty()) std::abort();  // an output the box does not have
  const bool refused_input = ne[0] || ne[1] || ne[2];
  for (int j = 0; j < 2; ++j)
    if ((refused_input || nm[j]) && !out[j].empty()) std::abort();  // a refusal with an answer
  return 0;
}
