/*
 * Builds the box codes the selection screen offers: any random counts are drawn first, then either
 * one code is drawn from the group, or every built-in code of the group is listed followed by its
 * run-time codes.
 */
#include "boxes/selection_list.h"

#include "boxes/catalogue.h"
#include "boxes/random.h"
#include "boxes/runtime_boxes.h"

namespace vornax {

std::vector<std::string> SelectionList(int inputs, int outputs, int level) {
  const bool random = inputs == kRandomCount || outputs == kRandomCount;
  if (inputs == kRandomCount) inputs = Random(3) + 1;
  if (outputs == kRandomCount) outputs = Random(2) + 1;
  // The group key is the first three characters of the group's first code, and run-time codes are
  // matched by that prefix.
  const std::string key = MakeBoxCode(inputs, outputs, level, 1).substr(0, 3);
  const int size = GroupSize(key);
  std::vector<std::string> added;  // the teacher's boxes of the group, after the built-in ones
  for (const std::string& code : RuntimeCodes())
    if (code.compare(0, 3, key) == 0) added.push_back(code);
  const int all = size + static_cast<int>(added.size());
  // For a group with no boxes, this returns before the box draw, so only the count draws have
  // advanced Random.
  if (all <= 0) return {};
  if (random) {
    // Draws below `size` map to built-in number n+1, and the rest index `added`: with size 4 and
    // two added codes, n = 5 gives added[1].
    const int n = Random(all);
    return {n < size ? MakeBoxCode(inputs, outputs, level, n + 1) : added[n - size]};
  }
  std::vector<std::string> codes;
  for (int n = 1; n <= size; ++n) codes.push_back(MakeBoxCode(inputs, outputs, level, n));
  codes.insert(codes.end(), added.begin(), added.end());
  return codes;
}

}  // namespace vornax
