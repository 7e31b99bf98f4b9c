/*
 * Implements the shared input checks: each check classifies an input as a Refusal, and Proceed
 * turns that into the rule's flags.
 */
#include "checks.h"

#include "number_texts.h"

namespace vornax {

std::string WithoutPlus(const std::string& s) {
  return !s.empty() && s[0] == '+' ? s.substr(1) : s;
}

bool Proceed(Refusal r, bool& NeInt, bool& NmogOut) {
  // At most one flag is set: kNeInt sets NeInt, kNmog sets NmogOut, and kNone sets neither and
  // returns true.
  return !Refuse(r == Refusal::kNeInt, NeInt) && !Refuse(r == Refusal::kNmog, NmogOut);
}

Refusal CheckNumber(const std::string& s, bool (*bad)(const std::string&), int max_digits) {
  if (bad(s)) return Refusal::kNeInt;
  return DigitCount(s) > max_digits ? Refusal::kNmog : Refusal::kNone;
}

bool TakeNumber(const std::string& s, bool (*bad)(const std::string&), int max_digits, bool& NeInt,
                bool& NmogOut) {
  return Proceed(CheckNumber(s, bad, max_digits), NeInt, NmogOut);
}

Refusal CheckNamedLetter(const std::string& s) {
  if (Len(s) != 1 || !AllRus(s)) return Refusal::kNeInt;
  return BeginsNumberName(s[0]) ? Refusal::kNone : Refusal::kNmog;
}

Refusal CheckAppendable(const std::string& s) {
  const Refusal r = CheckNumber(s, BadInteger, 3);
  // «0» passes the number check but still cannot be answered; «12» stays kNone.
  return r == Refusal::kNone && s == "0" ? Refusal::kNmog : r;
}

}  // namespace vornax
