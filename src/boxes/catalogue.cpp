#include "catalogue.h"

#include <cstdio>

namespace vornax {

const std::vector<Group>& Groups() {
  static const std::vector<Group> groups = {
      {"111", 21}, {"112", 17}, {"113", 26}, {"121", 4}, {"122", 2}, {"123", 4},
      {"211", 16}, {"212", 19}, {"213", 1},  {"221", 7}, {"222", 1}, {"223", 1},
      {"311", 2},  {"312", 2},  {"313", 1},  {"321", 1}, {"322", 2}, {"323", 1},
  };
  return groups;
}

int GroupSize(const std::string& group_key) {
  for (const Group& g : Groups())
    if (group_key == g.key) return g.size;
  return 0;
}

std::string MakeBoxCode(int inputs, int outputs, int level, int number) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%d%d%d%02d", inputs, outputs, level, number);
  return buf;
}

const std::vector<std::string>& AllCodes() {
  static const std::vector<std::string> codes = [] {
    std::vector<std::string> v;
    for (const Group& g : Groups())
      for (int i = 1; i <= g.size; ++i) v.push_back(g.key + MakeBoxCode(0, 0, 0, i).substr(3));
    return v;
  }();
  return codes;
}

bool IsBoxCode(const std::string& code) {
  if (code.size() != 5) return false;
  for (char c : code)
    if (c < '0' || c > '9') return false;
  const int n = std::stoi(code.substr(3));
  return n >= 1 && n <= GroupSize(code.substr(0, 3));
}

int InputCount(const std::string& code) {
  return code.empty() ? 0 : code[0] - '0';
}
int OutputCount(const std::string& code) {
  return code.size() < 2 ? 0 : code[1] - '0';
}
int Level(const std::string& code) {
  return code.size() < 3 ? 0 : code[2] - '0';
}

}  // namespace vornax
