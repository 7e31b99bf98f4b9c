// The registry read from the group files' rows, and the dispatch by name built on it.
#include "registry.h"

#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "engine.h"

namespace vornax {

namespace {

// The group files, in catalogue order.
constexpr std::span<const BoxEntry> (*kGroupFiles[])() = {
    Boxes111, Boxes112, Boxes113,  Boxes113b, Boxes121, Boxes122, Boxes123,
    Boxes211, Boxes212, Boxes212b, Boxes213,  Boxes221, Boxes222, Boxes223,
    Boxes311, Boxes312, Boxes313,  Boxes321,  Boxes322, Boxes323,
};

const std::unordered_map<std::string_view, const BoxEntry*>& RowIndex() {
  static const std::unordered_map<std::string_view, const BoxEntry*> index = [] {
    std::unordered_map<std::string_view, const BoxEntry*> m;
    for (auto rows : kGroupFiles)
      for (const BoxEntry& row : rows()) m.emplace(row.code, &row);
    return m;
  }();
  return index;
}

// The generator a row leads to, following TasksOf to the box that has its own.
TestGenerator GeneratorOf(const BoxEntry& row) {
  const BoxEntry* r = &row;
  while (r->tasks.generator == nullptr) {
    const auto it = RowIndex().find(r->tasks.from);
    if (it == RowIndex().end()) std::abort();  // a row names a box that has no row
    r = it->second;
  }
  return r->tasks.generator;
}

const std::unordered_map<std::string_view, const Box*>& BoxIndex() {
  static const std::unordered_map<std::string_view, const Box*> index = [] {
    std::unordered_map<std::string_view, const Box*> m;
    for (const Box& box : Boxes()) m.emplace(box.code, &box);
    return m;
  }();
  return index;
}

// The box named by `name` = prefix + code, exactly; nullptr for any other name.
const Box* BoxNamed(const std::string& name, std::string_view prefix) {
  if (name.size() != prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0)
    return nullptr;
  const auto it = BoxIndex().find(std::string_view(name).substr(prefix.size()));
  return it == BoxIndex().end() ? nullptr : it->second;
}

}  // namespace

const std::vector<Box>& Boxes() {
  static const std::vector<Box> boxes = [] {
    std::vector<Box> v;
    for (auto rows : kGroupFiles)
      for (const BoxEntry& row : rows())
        v.push_back({row.code, row.rule, GeneratorOf(row), row.checker, row.facts});
    return v;
  }();
  return boxes;
}

const Box* FindBox(const std::string& code) {
  const auto it = BoxIndex().find(code);
  return it == BoxIndex().end() ? nullptr : it->second;
}

BoxRule FindRule(const std::string& name) {
  const Box* box = BoxNamed(name, "DoAlg");
  return box ? box->rule : nullptr;
}

TestGenerator FindTest(const std::string& name) {
  const Box* box = BoxNamed(name, "DoTest");
  return box ? box->generator : nullptr;
}

void RunRule(const std::string& name, bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1,
             bool& NmogOut2, std::string& Out1, std::string& Out2, const std::string& In1,
             const std::string& In2, const std::string& In3) {
  Out1.clear();
  Out2.clear();
  if (BoxRule rule = FindRule(name))
    rule(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2, In1, In2, In3);
}

void RunTest(const std::string& name, std::string& In1, std::string& In2, std::string& In3,
             std::string& Lang1, std::string& Lang2, std::string& Lang3) {
  ClearTestResults(In1, In2, In3, Lang1, Lang2, Lang3);
  if (TestGenerator gen = FindTest(name)) gen(In1, In2, In3, Lang1, Lang2, Lang3);
}

}  // namespace vornax
