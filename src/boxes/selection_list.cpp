#include "selection_list.h"

#include "catalogue.h"
#include "random.h"

namespace vornax {

std::vector<std::string> SelectionList(int inputs, int outputs, int level) {
  const bool random = inputs == kRandomCount || outputs == kRandomCount;
  if (inputs == kRandomCount) inputs = Random(3) + 1;
  if (outputs == kRandomCount) outputs = Random(2) + 1;
  const int size = GroupSize(MakeBoxCode(inputs, outputs, level, 1).substr(0, 3));
  if (size <= 0) return {};
  if (random) return {MakeBoxCode(inputs, outputs, level, Random(size) + 1)};
  std::vector<std::string> codes;
  for (int n = 1; n <= size; ++n) codes.push_back(MakeBoxCode(inputs, outputs, level, n));
  return codes;
}

}  // namespace vornax
