// The teacher's key must never drift from the boxes: every example runs through the box itself.
#include "boxkeys/box_key.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "boxes/catalogue.h"
#include "boxes/engine.h"
#include "boxes/testsluch.h"
#include "boxes/text1251.h"

namespace vornax {
namespace {

// Converts a UTF-8 example text for the box. A text with no Windows-1251 form records a test
// failure and yields an empty string, so the test carries on.
std::string To1251(std::string_view utf8) {
  auto r = Utf8ToCp1251(std::string(utf8));
  EXPECT_TRUE(r.has_value()) << "no Windows-1251 form: " << utf8;
  return r.value_or("");
}

// Keys and catalogue codes must match one for one and in the same order.
TEST(BoxKey, EveryBoxHasOneKeyInCatalogueOrder) {
  const auto keys = AllBoxKeys();
  const auto& codes = AllCodes();
  ASSERT_EQ(keys.size(), codes.size());
  for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(codes[i], keys[i]->code) << "key #" << i;
}

TEST(BoxKey, EveryKeyIsComplete) {
  for (const BoxKey* k : AllBoxKeys()) {
    SCOPED_TRACE(k->code);
    // Both texts must be present and non-empty.
    EXPECT_TRUE(k->rule && *k->rule);
    EXPECT_TRUE(k->refusals && *k->refusals);
    // Which answers count is said exactly for the boxes that accept several.
    EXPECT_EQ(AnswerCheckerFor(k->code) != nullptr, k->answers != nullptr);
    EXPECT_GE(k->examples.size(), 2u);
    EXPECT_LE(k->examples.size(), 3u);
  }
}

// Runs each example's inputs through the box's rule. Inputs listed as not understood, numbered
// from 1, must be exactly those the rule refuses, and such an example lists no outputs. Otherwise
// each output must match, with kCannot standing for a refusal, or for boxes with several right
// answers, the box's checker must accept the answer.
TEST(BoxKey, EveryExampleIsWhatTheBoxAnswers) {
  for (const BoxKey* k : AllBoxKeys()) {
    const std::string code = k->code;
    const int inputs = InputCount(code), outputs = OutputCount(code);
    for (size_t e = 0; e < k->examples.size(); ++e) {
      const KeyExample& ex = k->examples[e];
      SCOPED_TRACE(code + " example " + std::to_string(e + 1));
      ASSERT_EQ(static_cast<int>(ex.in.size()), inputs);
      std::string in[3];
      for (int i = 0; i < inputs; ++i) in[i] = To1251(ex.in[i]);
      bool ne[3] = {false, false, false}, nm[2] = {false, false};
      std::string out[2];
      RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], in[0], in[1],
              in[2]);
      for (int i = 0; i < inputs; ++i) {
        const bool listed = std::find(ex.not_understood.begin(), ex.not_understood.end(), i + 1) !=
                            ex.not_understood.end();
        EXPECT_EQ(listed, ne[i]) << "input " << i + 1 << " «" << ex.in[i] << "»";
      }
      if (!ex.not_understood.empty()) {
        EXPECT_TRUE(ex.out.empty());
        continue;
      }
      ASSERT_EQ(static_cast<int>(ex.out.size()), outputs);
      // The checker gets no input refusals, both output refusals set when the example says
      // kCannot, and the example's answer. Only its first verdict is checked.
      if (const AnswerChecker check = AnswerCheckerFor(code)) {
        // Several right answers: the example's answer must be one the box accepts.
        bool v1 = false, v2 = false;
        const bool cannot = ex.out[0] == kCannot;
        check(false, false, false, cannot, cannot, cannot ? "" : To1251(ex.out[0]), "", in[0],
              in[1], in[2], v1, v2);
        EXPECT_TRUE(v1) << "answer «" << ex.out[0] << "»";
        continue;
      }
      // A refusal compares as kCannot, so an example giving real text where the box refuses fails
      // here too.
      for (int o = 0; o < outputs; ++o) {
        if (ex.out[o] == kCannot)
          EXPECT_TRUE(nm[o]) << "output " << o + 1 << " should be \"не могу\"";
        else
          EXPECT_EQ(ex.out[o], nm[o] ? std::string(kCannot) : Cp1251ToUtf8(out[o]))
              << "output " << o + 1;
      }
    }
  }
}

// The refusals as one text (the key's literal is split over source lines).
bool Says(const BoxKey* k, const std::string& words) {
  return k->refusals && std::string(k->refusals).find(words) != std::string::npos;
}

struct PlusRun {
  bool ne[3] = {false, false, false};
  std::string out[2];
};

// Reruns the first example of key k with one input, chosen by 0-based index, replaced by raw text.
// The text is not converted, so it should be ASCII.
PlusRun RunWith(const BoxKey* k, int input, const std::string& text) {
  std::string in[3];
  for (size_t i = 0; i < k->examples[0].in.size(); ++i) in[i] = To1251(k->examples[0].in[i]);
  in[input] = text;
  PlusRun r;
  bool nm[2] = {false, false};
  RunRule("DoAlg" + std::string(k->code), r.ne[0], r.ne[1], r.ne[2], nm[0], nm[1], r.out[0],
          r.out[1], in[0], in[1], in[2]);
  return r;
}

// True for an optional sign followed by at least one digit. "-12" skips the sign and finds only
// digits, while "+" alone has nothing after the sign.
bool IsWholeNumber(const std::string& s) {
  const size_t digits = !s.empty() && (s[0] == '-' || s[0] == '+') ? 1 : 0;
  return s.size() > digits && s.find_first_not_of("0123456789", digits) == std::string::npos;
}

// A key that says "+0" is refused: the box refuses "+0" on every number input of its first
// example, where the number itself is understood.
TEST(BoxKey, PlusZeroIsRefusedWhereTheKeySaysSo) {
  // Counts the keys whose refusals make this claim; exactly 21 are expected.
  int keys = 0;
  for (const BoxKey* k : AllBoxKeys()) {
    if (!Says(k, "«-0» и «+0» не принимаются")) continue;
    ++keys;
    SCOPED_TRACE(k->code);
    int numbers = 0;
    for (size_t i = 0; i < k->examples[0].in.size(); ++i) {
      const std::string given(k->examples[0].in[i]);
      if (!IsWholeNumber(given)) continue;
      ++numbers;
      const int input = static_cast<int>(i);
      // The given value must be understood first, so a refusal of "+0" comes from the zero, not
      // from the kind of input.
      EXPECT_FALSE(RunWith(k, input, given).ne[i]) << "input " << i + 1;
      EXPECT_TRUE(RunWith(k, input, "+0").ne[i]) << "input " << i + 1;
    }
    EXPECT_GT(numbers, 0) << "no number in the first example to try «+0» on";
    // Such a key must not also carry the other wording.
    EXPECT_FALSE(Says(k, "нули в начале и «-0» не принимаются"));
  }
  EXPECT_EQ(keys, 21);
}

// 21203 takes "+" before its position: "+1" is the last character, "+0" is no position.
TEST(BoxKey, PositionOf21203TakesAPlus) {
  const BoxKey* k = FindBoxKey("21203");
  ASSERT_TRUE(k);
  EXPECT_TRUE(Says(k, "«+» впереди допустим"));
  // "+1" must be understood and give the same first output as "1".
  const PlusRun plus = RunWith(k, 1, "+1"), bare = RunWith(k, 1, "1");
  EXPECT_FALSE(plus.ne[1]);
  EXPECT_EQ(plus.out[0], bare.out[0]);
  EXPECT_TRUE(RunWith(k, 1, "+0").ne[1]);
}

}  // namespace
}  // namespace vornax
