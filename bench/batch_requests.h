// The fixed mix of `vornax-box batch` rule requests that the batch benchmarks read.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/random.h"
#include "boxes/text1251.h"

namespace vornax {

// One rule request per task: 64 tasks of every box, drawn by the box's own generator from fixed
// seeds, box after box in catalogue order.
inline const std::vector<std::string>& Mix() {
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
inline std::string Requests(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += Mix()[i % Mix().size()] + '\n';
  return text;
}

}  // namespace vornax
