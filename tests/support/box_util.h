// Test helpers: Cyrillic literals written in UTF-8 in the test sources, and one-call box runs.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "boxes/engine.h"
#include "boxes/text1251.h"

namespace vornax::test {

// UTF-8 literal → Windows-1251 bytes. Aborts the test on a character with no code.
inline std::string W(const std::string& utf8) {
  auto r = Utf8ToCp1251(utf8);
  if (!r) {
    ADD_FAILURE() << "no Windows-1251 form for " << utf8;
    return {};
  }
  return *r;
}

// Windows-1251 bytes → UTF-8, for readable failure messages.
inline std::string U(const std::string& cp1251) {
  return Cp1251ToUtf8(cp1251);
}

// What a rule answered, with texts in UTF-8 so tables of cases read naturally.
struct Answer {
  std::string out1, out2;
  bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;

  bool operator==(const Answer&) const = default;
  friend std::ostream& operator<<(std::ostream& os, const Answer& a) {
    os << "{out1 «" << a.out1 << "», out2 «" << a.out2 << "», ne " << a.ne1 << a.ne2 << a.ne3
       << ", nmog " << a.nm1 << a.nm2 << "}";
    return os;
  }
};

// Runs box `code` through RunRule on UTF-8 inputs.
inline Answer RunBox(const std::string& code, const std::string& in1, const std::string& in2 = "",
                     const std::string& in3 = "") {
  Answer a;
  std::string o1, o2;
  RunRule("DoAlg" + code, a.ne1, a.ne2, a.ne3, a.nm1, a.nm2, o1, o2, W(in1), W(in2), W(in3));
  a.out1 = U(o1);
  a.out2 = U(o2);
  return a;
}

// Expected answers, briefly: Out("x"), Out("x", "y"), NeInt(1), NeInt(1, 2), Nmog(1), Nmog(1, 2).
inline Answer Out(const std::string& o1, const std::string& o2 = "") {
  Answer a;
  a.out1 = o1;
  a.out2 = o2;
  return a;
}
inline Answer NeInt(int a1, int a2 = 0, int a3 = 0) {
  Answer a;
  for (int k : {a1, a2, a3}) {
    if (k == 1) a.ne1 = true;
    if (k == 2) a.ne2 = true;
    if (k == 3) a.ne3 = true;
  }
  return a;
}
inline Answer Nmog(int a1, int a2 = 0) {
  Answer a;
  for (int k : {a1, a2}) {
    if (k == 1) a.nm1 = true;
    if (k == 2) a.nm2 = true;
  }
  return a;
}

// One row of a rule table: code, inputs (UTF-8) and the expected answer.
struct RuleCase {
  std::string code, in1, in2, in3;
  Answer expected;
};

inline std::ostream& operator<<(std::ostream& os, const RuleCase& c) {
  return os << c.code << "(«" << c.in1 << "», «" << c.in2 << "», «" << c.in3 << "»)";
}

// Checks every row of a table; the failure message names the row.
inline void ExpectRules(const std::vector<RuleCase>& cases) {
  for (const RuleCase& c : cases) EXPECT_EQ(RunBox(c.code, c.in1, c.in2, c.in3), c.expected) << c;
}

// A generated task, texts in Windows-1251.
struct Task {
  std::string in[3], lang[3];
};

inline Task DrawTask(const std::string& code) {
  Task t;
  RunTest("DoTest" + code, t.in[0], t.in[1], t.in[2], t.lang[0], t.lang[1], t.lang[2]);
  return t;
}

// A box whose generator hands its work on draws exactly the task the generator it calls draws,
// and takes as many numbers from Random.
inline void ExpectSameDraws(const std::string& code, TestGenerator base) {
  for (uint32_t seed : {1u, 77u, 4242u, 123456u, 99999999u, 4000000000u}) {
    SeedRandom(seed);
    const Task x = DrawTask(code);
    const uint32_t after = RandomState();
    SeedRandom(seed);
    Task y;
    base(y.in[0], y.in[1], y.in[2], y.lang[0], y.lang[1], y.lang[2]);
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(x.in[k], y.in[k]) << code << " seed " << seed << " input " << k + 1;
      EXPECT_EQ(x.lang[k], y.lang[k]) << code << " seed " << seed << " input " << k + 1;
    }
    EXPECT_EQ(after, RandomState()) << code << " draws as many numbers, seed " << seed;
  }
}

// The same, the generator named by its box code.
inline void ExpectSameDraws(const std::string& code, const std::string& base_code) {
  const TestGenerator base = FindTest("DoTest" + base_code);
  ASSERT_NE(base, nullptr) << base_code;
  ExpectSameDraws(code, base);
}

inline std::string Repeat(const std::string& s, int n) {
  std::string r;
  for (int i = 0; i < n; ++i) r += s;
  return r;
}

}  // namespace vornax::test
