// Boxes 12301–12304: one input, two outputs, level 3. Each reads a positive number of
// at most three digits and answers about its prime factors; their tasks are those of box 11311
// (texts, numbers up to 999, −99..99 and up to ten digits).
// The rules first, then the test generators, then one registration row per box.
#include <vector>

#include "box_params.h"
#include "checks.h"
#include "digits.h"
#include "number_texts.h"
#include "registry.h"

namespace vornax {

namespace {

// Every prime below 1000, rising.
const std::vector<int>& LargePrimes() {
  static const std::vector<int> primes = [] {
    std::vector<int> p;
    for (int n = 2; n < 1000; ++n) {
      bool prime = true;
      for (int d : p) {
        if (d * d > n) break;
        if (n % d == 0) {
          prime = false;
          break;
        }
      }
      if (prime) p.push_back(n);
    }
    return p;
  }();
  return primes;
}

// The group's first steps: a positive number (NeInt1 otherwise); more than three digits, or
// «1» unless `one_ok`, refused on both outputs. `digits` gets the text without «+».
bool TakeFactorable(const std::string& in, bool one_ok, std::string& digits, int& n, bool& NeInt1,
                    bool& NmogOut1, bool& NmogOut2) {
  const Refusal r = CheckNumber(in, BadPositive, 3);
  if (Refuse(r == Refusal::kNeInt, NeInt1)) return false;
  digits = WithoutPlus(in);
  if (Refuse(r == Refusal::kNmog || (!one_ok && digits == "1"), NmogOut1, NmogOut2)) return false;
  n = static_cast<int>(NumberValue(digits));
  return true;
}

// How many times p divides n.
int Multiplicity(int n, int p) {
  int count = 0;
  for (; n % p == 0; n /= p) ++count;
  return count;
}

// Largest prime factor by the large table, falling; 0 when none divides n.
int LargestFactor(int n) {
  const std::vector<int>& primes = LargePrimes();
  for (auto it = primes.rbegin(); it != primes.rend(); ++it)
    if (n % *it == 0) return *it;
  return 0;
}

// Smallest prime factor and its multiplicity: «360» → «2» and «3», «97» → «97» and «1».
void DoAlg12301(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  int n = 0;
  if (!TakeFactorable(In1, false, digits, n, NeInt1, NmogOut1, NmogOut2)) return;
  const int p = SmallPrimeFactor(n);
  Out1 = p ? std::to_string(p) : digits;
  Out2 = p ? std::to_string(Multiplicity(n, p)) : "1";
}

// Two factors as close together as possible, the smaller first: «12» → «3» and «4»,
// «97» → «1» and «97», «1» → «1» and «1».
void DoAlg12302(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  int n = 0;
  if (!TakeFactorable(In1, true, digits, n, NeInt1, NmogOut1, NmogOut2)) return;
  if (n == 1) {
    Out1 = Out2 = "1";
    return;
  }
  int r = 1;
  while ((r + 1) * (r + 1) <= n) ++r;
  int d = 1;
  for (int k = r; k >= 2; --k) {
    if (n % k == 0) {
      d = k;
      break;
    }
  }
  Out1 = std::to_string(d);
  Out2 = std::to_string(n / d);
}

// Largest prime factor and its multiplicity: «360» → «5» and «1», «98» → «7» and «2».
void DoAlg12303(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  int n = 0;
  if (!TakeFactorable(In1, false, digits, n, NeInt1, NmogOut1, NmogOut2)) return;
  const int p = LargestFactor(n);
  Out1 = p ? std::to_string(p) : digits;
  Out2 = p ? std::to_string(Multiplicity(n, p)) : "1";
}

// Smallest and largest prime factor: «360» → «2» and «5», «49» → «7» and «7».
void DoAlg12304(RULE_PARAMS) {
  CLEAR_RULE_RESULTS();
  std::string digits;
  int n = 0;
  if (!TakeFactorable(In1, false, digits, n, NeInt1, NmogOut1, NmogOut2)) return;
  const int small = SmallPrimeFactor(n), large = LargestFactor(n);
  Out1 = small ? std::to_string(small) : digits;
  Out2 = large ? std::to_string(large) : digits;
}

}  // namespace

// {code, rule, generator or TasksOf(the box whose generator it shares), checker, facts}
std::span<const BoxEntry> Boxes123() {
  // clang-format off
  static constexpr BoxEntry kBoxes[] = {
    {"12301", DoAlg12301, TasksOf("11311")},
    {"12302", DoAlg12302, TasksOf("11311")},
    {"12303", DoAlg12303, TasksOf("11311")},
    {"12304", DoAlg12304, TasksOf("11311")},
  };
  // clang-format on
  return kBoxes;
}

}  // namespace vornax
