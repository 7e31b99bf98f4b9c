// Every box: its generator's tasks, fed to its rule, give well-formed answers.
#include "box_util.h"
#include "catalogue.h"
#include "testsluch.h"

namespace vornax::test {
namespace {

// Checks the shape of one answer. Inputs beyond the box's count must be empty and untagged, and no
// refusal flag may name a missing input or output. A refused answer leaves its output empty, and
// an input refusal rules out output refusals. Two-output boxes refuse both outputs together unless
// their catalogue row carries kNmogOut1Alone.
void ExpectWellFormed(const std::string& code, const Task& t, uint32_t seed) {
  const int ins = InputCount(code), outs = OutputCount(code);
  SCOPED_TRACE("box " + code + " seed " + std::to_string(seed) + " task «" + U(t.in[0]) + "» «" +
               U(t.in[1]) + "» «" + U(t.in[2]) + "»");
  for (int k = 0; k < 3; ++k) {
    if (k >= ins) {
      EXPECT_EQ(t.in[k], "");
      EXPECT_EQ(t.lang[k], "");
    } else {
      // A used input may also carry an empty tag.
      EXPECT_TRUE(t.lang[k] == "Rus" || t.lang[k] == "Lat" || t.lang[k].empty()) << t.lang[k];
    }
  }
  bool ne[3] = {}, nm[2] = {};
  std::string out[2];
  RunRule("DoAlg" + code, ne[0], ne[1], ne[2], nm[0], nm[1], out[0], out[1], t.in[0], t.in[1],
          t.in[2]);
  const bool any_ne = ne[0] || ne[1] || ne[2];
  for (int k = ins; k < 3; ++k) EXPECT_FALSE(ne[k]) << "input " << k + 1;
  for (int k = outs; k < 2; ++k) {
    EXPECT_FALSE(nm[k]) << "output " << k + 1;
    EXPECT_EQ(out[k], "") << "output " << k + 1;
  }
  for (int k = 0; k < outs; ++k) {
    if (any_ne || nm[k]) {
      EXPECT_EQ(out[k], "") << "a refused answer leaves output " << k + 1 << " empty";
    }
  }
  if (any_ne) {
    EXPECT_FALSE(nm[0] || nm[1]) << "an input refusal comes alone";
  }
  // A two-output box refuses both outputs together, unless its row says it refuses output 1
  // alone.
  if (outs == 2 && FindBox(code)->Has(kNmogOut1Alone)) {
    EXPECT_FALSE(nm[1]) << code << " refuses output 1 alone";
  } else if (outs == 2) {
    EXPECT_EQ(nm[0], nm[1]) << "a two-output refusal sets both flags";
  }
}

TEST(EveryBox, GeneratedTasksGiveWellFormedAnswers) {
  for (const std::string& code : AllCodes()) {
    for (uint32_t seed = 1; seed <= 400; ++seed) {
      // Multiplying by an odd constant modulo 2^32 maps seeds 1..400 to distinct start states.
      SeedRandom(seed * 2654435761u);
      const Task t = DrawTask(code);
      ExpectWellFormed(code, t, seed);
    }
  }
}

TEST(EveryBox, RulesAreDeterministicUnlessTheyDrawAnswers) {
  for (const std::string& code : AllCodes()) {
    if (AnswerCheckerFor(code)) continue;  // a box with several right answers draws one
    for (uint32_t seed = 1; seed <= 50; ++seed) {
      SeedRandom(seed);
      const Task t = DrawTask(code);
      Answer a, b;
      std::string o1, o2;
      RunRule("DoAlg" + code, a.ne1, a.ne2, a.ne3, a.nm1, a.nm2, o1, o2, t.in[0], t.in[1], t.in[2]);
      // o1 and o2 are copied out before the second run writes into them again.
      a.out1 = o1, a.out2 = o2;
      // Only a rule that reads the random source can answer differently after the state changes.
      SeedRandom(seed + 1000);
      RunRule("DoAlg" + code, b.ne1, b.ne2, b.ne3, b.nm1, b.nm2, o1, o2, t.in[0], t.in[1], t.in[2]);
      b.out1 = o1, b.out2 = o2;
      EXPECT_EQ(a, b) << code;
    }
  }
}

}  // namespace
}  // namespace vornax::test
