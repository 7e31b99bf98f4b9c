// RuleTable and TestTable: every rule and generator file registers its boxes here, in one list.
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine.h"

namespace vornax {

namespace {

// Copies each part's entries in the order given, so the table keeps the files' listing order.
template <typename Entry>
std::vector<Entry> Join(std::initializer_list<std::span<const Entry>> parts) {
  std::vector<Entry> all;
  for (auto part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

template <typename Entry, typename Fn>
Fn Lookup(std::span<const Entry> table, const std::string& name, Fn Entry::*field) {
  // Built once, on the first call for each Entry/Fn pair, from the table passed on that call. Its
  // keys view the entries' names, so those names must outlive it. When two entries share a name,
  // emplace keeps the first one.
  static const std::unordered_map<std::string_view, Fn> index = [&] {
    std::unordered_map<std::string_view, Fn> m;
    for (const Entry& e : table) m.emplace(e.name, e.*field);
    return m;
  }();
  // Wrapping the name in a view means the lookup makes no copy; a name not in the table gives
  // nullptr.
  const auto it = index.find(std::string_view(name));
  return it == index.end() ? nullptr : it->second;
}

}  // namespace

std::span<const RuleEntry> RuleTable() {
  // The table is joined once, on the first call, with the files in catalogue order; later calls
  // return the same entries.
  static const std::vector<RuleEntry> table = Join<RuleEntry>({
      Rules111(), Rules112(), Rules113(),  Rules113b(), Rules121(), Rules122(), Rules123(),
      Rules211(), Rules212(), Rules212b(), Rules213(),  Rules221(), Rules222(), Rules223(),
      Rules311(), Rules312(), Rules313(),  Rules321(),  Rules322(), Rules323(),
  });
  return table;
}

std::span<const TestEntry> TestTable() {
  static const std::vector<TestEntry> table = Join<TestEntry>({
      Tests111(), Tests112(), Tests113(),  Tests113b(), Tests121(), Tests122(), Tests123(),
      Tests211(), Tests212(), Tests212b(), Tests213(),  Tests221(), Tests222(), Tests223(),
      Tests311(), Tests312(), Tests313(),  Tests321(),  Tests322(), Tests323(),
  });
  return table;
}

BoxRule FindRule(const std::string& name) {
  return Lookup(RuleTable(), name, &RuleEntry::rule);
}

TestGenerator FindTest(const std::string& name) {
  return Lookup(TestTable(), name, &TestEntry::generator);
}

// A code counts as built only when both lookups succeed: for "11101" these are "DoAlg11101" and
// "DoTest11101".
bool IsBuilt(const std::string& code) {
  return FindRule("DoAlg" + code) != nullptr && FindTest("DoTest" + code) != nullptr;
}

void RunRule(const std::string& name, bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1,
             bool& NmogOut2, std::string& Out1, std::string& Out2, const std::string& In1,
             const std::string& In2, const std::string& In3) {
  // Outputs are cleared before the lookup, so an unknown name leaves them empty and leaves the
  // flags as the caller passed them.
  Out1.clear();
  Out2.clear();
  if (BoxRule rule = FindRule(name))
    rule(NeInt1, NeInt2, NeInt3, NmogOut1, NmogOut2, Out1, Out2, In1, In2, In3);
}

void RunTest(const std::string& name, std::string& In1, std::string& In2, std::string& In3,
             std::string& Lang1, std::string& Lang2, std::string& Lang3) {
  // Cleared first, so an unknown generator name leaves empty task fields.
  ClearTestResults(In1, In2, In3, Lang1, Lang2, Lang3);
  if (TestGenerator gen = FindTest(name)) gen(In1, In2, In3, Lang1, Lang2, Lang3);
}

}  // namespace vornax
