// The checks of the boxes' inputs, written once and called by the rules and by the answer
// checkers alike, so that a checker judges a task exactly as the box's rule reads it.
#pragma once

#include <string>

#include "helpers.h"

namespace vornax {

// The first step of a rule: sets `flag` when `bad` holds and says whether it did, so that
//   if (Refuse(BadText(In1, 23), NeInt1)) return;
inline bool Refuse(bool bad, bool& flag) {
  if (bad) flag = true;
  return bad;
}

// The same for a box with two outputs, which refuses both together, or for two inputs judged
// together: if (Refuse(a == b, NmogOut1, NmogOut2)) return;
inline bool Refuse(bool bad, bool& flag1, bool& flag2) {
  if (bad) flag1 = flag2 = true;
  return bad;
}

// A number text without its leading «+»: «+120» → «120»; «-7» and «7» stay as they are.
std::string WithoutPlus(const std::string& s);

// How a box answers an input: it goes on, does not understand it ("не понимаю") or cannot
// answer it ("не могу").
enum class Refusal { kNone, kNeInt, kNmog };

// A check's answer as the first step of a rule: kNeInt sets NeInt, kNmog sets NmogOut; true
// for kNone, when the box goes on.
bool Proceed(Refusal r, bool& NeInt, bool& NmogOut);

// The number check: a text that `bad` (BadCardinal, BadPositive or BadInteger) rejects is not
// understood; one of more than `max_digits` digits, its sign not counted, cannot be answered.
// «+1234», BadPositive, 3 → kNmog; «+0», BadPositive, 3 → kNeInt.
Refusal CheckNumber(const std::string& s, bool (*bad)(const std::string&), int max_digits);

// CheckNumber as the first step of a rule: if (!TakeNumber(In1, BadInteger, 3, NeInt1,
// NmogOut1)) return;
bool TakeNumber(const std::string& s, bool (*bad)(const std::string&), int max_digits, bool& NeInt,
                bool& NmogOut);

// Box 11316: one Russian letter, which must begin the name of a number. «ч» goes on; «ж»
// cannot be answered; «чт» and «z» are not understood.
Refusal CheckNamedLetter(const std::string& s);

// Boxes 11318 and 11320–11322: a whole number of at most three digits other than «0», to which
// a digit is appended.
Refusal CheckAppendable(const std::string& s);

}  // namespace vornax
