// The registry read from the rows at the end of each myalg_<group>.cpp, and the dispatch by name
// built on it.
#include "boxes/registry.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>

#include "boxes/engine.h"

namespace vornax {

namespace {

// The groups' row functions, in catalogue order.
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

// The boxes by the digits of their codes: inputs 1-3, outputs 1-2, level 1-3, number 01-99.
// Reaching a box takes a few comparisons and one load, whatever the name.
struct CodeIndex {
  const Box* slot[3][2][3][100] = {};

  // The slot of a five-digit code, or nullptr when the text is not of that form.
  const Box* const* Find(std::string_view code) const {
    if (code.size() != 5) return nullptr;
    for (char c : code)
      if (c < '0' || c > '9') return nullptr;
    const int inputs = code[0] - '1', outputs = code[1] - '1', level = code[2] - '1';
    if (inputs < 0 || inputs > 2 || outputs < 0 || outputs > 1 || level < 0 || level > 2)
      return nullptr;
    return &slot[inputs][outputs][level][(code[3] - '0') * 10 + (code[4] - '0')];
  }
};

const CodeIndex& Index() {
  static const CodeIndex index = [] {
    CodeIndex ix;
    for (const Box& box : Boxes()) {
      auto* at = const_cast<const Box**>(ix.Find(box.code));
      if (at == nullptr || *at != nullptr) std::abort();  // a malformed or repeated code
      *at = &box;
    }
    return ix;
  }();
  return index;
}

const Box* BoxWithCode(std::string_view code) {
  const Box* const* at = Index().Find(code);
  return at ? *at : nullptr;
}

// The run-time boxes: their owners, their entries and the index of those entries. Replaced as
// a whole by SetRuntimeBoxes, which publishes the new set for every thread at once; a set once
// published is never freed, so an entry a worker found stays valid while the window's thread
// registers the next set (a handful of sets in a session: one per loading of the box folders).
struct RuntimeSet {
  std::vector<std::shared_ptr<RuntimeBox>> owners;
  std::vector<Box> boxes;
  CodeIndex index;
};

std::atomic<const RuntimeSet*>& Current() {
  static const RuntimeSet empty;
  static std::atomic<const RuntimeSet*> current{&empty};
  return current;
}

const RuntimeSet& Runtime() {
  return *Current().load(std::memory_order_acquire);
}

void Publish(std::unique_ptr<RuntimeSet> set) {
  static std::mutex mutex;
  static std::vector<std::unique_ptr<RuntimeSet>> published;
  std::lock_guard lock(mutex);
  Current().store(set.get(), std::memory_order_release);
  published.push_back(std::move(set));
}

const Box* RuntimeWithCode(std::string_view code) {
  const Box* const* at = Runtime().index.Find(code);
  return at ? *at : nullptr;
}

// The box named by `name` = prefix + code, exactly; nullptr for any other name.
const Box* BoxNamed(const std::string& name, std::string_view prefix) {
  if (name.size() != prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0)
    return nullptr;
  return BoxWithCode(std::string_view(name).substr(prefix.size()));
}

// The run-time box named by `name` = prefix + code; nullptr for any other name.
RuntimeBox* RuntimeNamed(const std::string& name, std::string_view prefix) {
  if (name.size() != prefix.size() + 5 || name.compare(0, prefix.size(), prefix) != 0)
    return nullptr;
  const Box* box = RuntimeWithCode(std::string_view(name).substr(prefix.size()));
  return box ? box->runtime : nullptr;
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
  if (const Box* box = BoxWithCode(code)) return box;
  return RuntimeWithCode(code);
}

bool IsRuntimeCodeForm(const std::string& code) {
  if (code.size() != 5 || code.find_first_not_of("0123456789") != std::string::npos) return false;
  const int number = (code[3] - '0') * 10 + (code[4] - '0');
  return code[0] >= '1' && code[0] <= '3' && code[1] >= '1' && code[1] <= '2' && code[2] >= '1' &&
         code[2] <= '3' && number >= 50;
}

void SetRuntimeBoxes(std::vector<std::shared_ptr<RuntimeBox>> boxes) {
  std::erase_if(boxes, [](const auto& b) { return !b || !IsRuntimeCodeForm(b->Code()); });
  std::stable_sort(boxes.begin(), boxes.end(),
                   [](const auto& a, const auto& b) { return a->Code() < b->Code(); });
  auto set = std::make_unique<RuntimeSet>();
  for (const auto& b : boxes) {
    if (!set->owners.empty() && set->owners.back()->Code() == b->Code()) continue;
    set->owners.push_back(b);
    set->boxes.push_back({b->Code(), nullptr, nullptr, nullptr, kNoFacts, b.get()});
  }
  for (const Box& box : set->boxes) *const_cast<const Box**>(set->index.Find(box.code)) = &box;
  Publish(std::move(set));
}

std::vector<std::string> RuntimeCodes() {
  std::vector<std::string> codes;
  for (const Box& box : Runtime().boxes) codes.push_back(box.code);
  return codes;
}

RuntimeBox* FindRuntimeBox(const std::string& code) {
  const Box* box = RuntimeWithCode(code);
  return box ? box->runtime : nullptr;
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
  else if (RuntimeBox* box = RuntimeNamed(name, "DoAlg"))
    box->Rule(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2, In1, In2, In3);
}

void RunTest(const std::string& name, std::string& In1, std::string& In2, std::string& In3,
             std::string& Lang1, std::string& Lang2, std::string& Lang3) {
  ClearTestResults(In1, In2, In3, Lang1, Lang2, Lang3);
  if (TestGenerator gen = FindTest(name))
    gen(In1, In2, In3, Lang1, Lang2, Lang3);
  else if (RuntimeBox* box = RuntimeNamed(name, "DoTest"))
    box->Test(In1, In2, In3, Lang1, Lang2, Lang3);
}

}  // namespace vornax
