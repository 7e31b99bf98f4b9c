// Box codes and the catalogue of the 128 boxes in 18 groups.
#pragma once

#include <string>
#include <vector>

namespace vornax {

// A BoxCode is five digits: inputs (1-3), outputs (1-2), level (1-3), number in group (01..).
// Its first three characters are the GroupKey.
struct Group {
  const char* key;
  int size;
};

const std::vector<Group>& Groups();
int GroupSize(const std::string& group_key);  // 0 for a key that is no group
const std::vector<std::string>& AllCodes();   // all 128 codes, in catalogue order
bool IsBoxCode(const std::string& code);
std::string MakeBoxCode(int inputs, int outputs, int level, int number);
int InputCount(const std::string& code);   // first digit
int OutputCount(const std::string& code);  // second digit
int Level(const std::string& code);        // third digit

}  // namespace vornax
