/*
 * Answers questions about box codes from the registry's Boxes() list, each computed once into
 * static storage: groups are runs of consecutive boxes sharing a three-character key, and codes
 * are read or written digit by digit.
 */
#include "catalogue.h"

#include <cstdio>

#include "registry.h"

namespace vornax {

const std::vector<Group>& Groups() {
  // Kept static for the program's life because each Group's key points into one of these strings.
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k;
    for (const Box& box : Boxes())
      if (k.empty() || box.code.compare(0, 3, k.back()) != 0) k.push_back(box.code.substr(0, 3));
    return k;
  }();
  static const std::vector<Group> groups = [] {
    std::vector<Group> g;
    for (const std::string& key : keys) g.push_back({key.c_str(), 0});
    size_t i = 0;
    for (const Box& box : Boxes()) {
      // Boxes must come grouped in order, as when the keys were built; a new key moves to the next
      // group.
      if (box.code.compare(0, 3, g[i].key) != 0) ++i;
      ++g[i].size;
    }
    return g;
  }();
  return groups;
}

int GroupSize(const std::string& group_key) {
  for (const Group& g : Groups())
    if (group_key == g.key) return g.size;
  return 0;
}

std::string MakeBoxCode(int inputs, int outputs, int level, int number) {
  char buf[16];
  // (2, 1, 3, 5) → «21305»; the number is padded to two digits.
  std::snprintf(buf, sizeof buf, "%d%d%d%02d", inputs, outputs, level, number);
  return buf;
}

const std::vector<std::string>& AllCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    for (const Box& box : Boxes()) v.push_back(box.code);
    return v;
  }();
  return codes;
}

bool IsBoxCode(const std::string& code) {
  return FindBox(code) != nullptr;
}

int InputCount(const std::string& code) {
  // The digit's distance from '0', with no check that it is a digit.
  return code.empty() ? 0 : code[0] - '0';
}
int OutputCount(const std::string& code) {
  return code.size() < 2 ? 0 : code[1] - '0';
}
int Level(const std::string& code) {
  return code.size() < 3 ? 0 : code[2] - '0';
}

}  // namespace vornax
