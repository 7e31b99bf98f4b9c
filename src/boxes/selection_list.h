// The list of boxes the selection screen offers for its pressed buttons.
#pragma once

#include <string>
#include <vector>

namespace vornax {

// The "случайно" button of the inputs (SB_int4) or of the outputs (SB_out3).
inline constexpr int kRandomCount = 0;

// The codes offered for `inputs` (1–3) and `outputs` (1–2), each possibly kRandomCount, at
// `level` (1–3). With both counts given: every code of that group, in catalogue order, then the
// run-time boxes of that group by code. With either count random: the count is drawn from Random
// (inputs first, then outputs), then one code of the resulting group (run-time boxes included),
// every box equally likely. Empty for a group that does not
// exist (the draws of the counts are made all the same).
std::vector<std::string> SelectionList(int inputs, int outputs, int level);

}  // namespace vornax
