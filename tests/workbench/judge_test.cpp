// The judging step shared by the bench and `vornax-box judge`: SameLetters, the comparison of
// answers and marks, and the boxes judged by an answer checker.
#include <gtest/gtest.h>

#include "boxes/testsluch.h"
#include "workbench_util.h"

namespace vornax::test {
namespace {

// A match needs equal lengths and every answer letter present somewhere in the output, compared
// without case. Letters are not paired off, so «oo» matches «LO» because «o» occurs there at all.
TEST(SameLetters, SameLengthAndEveryAnswerLetterInTheOutput) {
  struct Case {
    std::string answer, output;
    bool match;
  };
  for (const Case& c : std::vector<Case>{
           {"", "", true},
           {"ol", "LO", true},
           {"LO", "LO", true},
           {"ёж", "ЖЁ", true},  // Russian letters are upper-cased too, ё included
           {"oo", "LO", true},  // a repeated letter needs only one partner
           {"ll", "LO", true},
           {"lox", "LO", false},  // one letter longer
           {"o", "LO", false},    // one letter shorter
           {"", "LO", false},
           {"ox", "LO", false},
           {"o ", "LO", false},  // a blank is a character like any other
           {"лo", "LO", false},  // Cyrillic л is no Latin L
       }) {
    // The failure message names both strings, since the table rows carry no labels of their own.
    EXPECT_EQ(SameLetters(W(c.answer), W(c.output)), c.match)
        << "«" << c.answer << "» / «" << c.output << "»";
  }
}

// One judged attempt: in1–in3 fill the three inputs and answer1/answer2 the two outputs. Going by
// the cases, marks[0..2] flag refused inputs and marks[3] flags "не могу". Expected holds one
// verdict per output, and the second is false on a one-output box.
struct JudgeCase {
  std::string what, code, in1, in2, in3, answer1, answer2;
  Marks marks;
  Verdicts expected;
};

// Each case is judged on its own; `what` labels the failure.
void ExpectJudged(const std::vector<JudgeCase>& cases) {
  for (const JudgeCase& c : cases)
    EXPECT_EQ(
        JudgeAttempt(c.code, {W(c.in1), W(c.in2), W(c.in3)}, {W(c.answer1), W(c.answer2)}, c.marks),
        c.expected)
        << c.what;
}

// Outside 21102, an answer must equal the box's output letter for letter, ignoring only case. A
// refusal counts only with the matching mark. A mark on an input the box does not have fails the
// attempt.
TEST(JudgeAttempt, ComparesWithoutCaseButInOrderOutsideBox21102) {
  ExpectJudged({
      {"right", "11107", "кот", "", "", "тко", "", {}, {true, false}},
      {"other case", "11107", "кот", "", "", "ТКо", "", {}, {true, false}},
      {"same letters, other order", "11107", "кот", "", "", "кто", "", {}, {false, false}},
      {"answer 2 is not read on a one-output box",
       "11107",
       "кот",
       "",
       "",
       "тко",
       "x",
       {},
       {true, false}},
      {"refused input needs its mark",
       "11107",
       "",
       "",
       "",
       "",
       "",
       {true, false, false, false},
       {true, false}},
      {"refused input unmarked", "11107", "", "", "", "", "", {}, {false, false}},
      {"не могу needs its mark",
       "11103",
       "к",
       "",
       "",
       "",
       "",
       {false, false, false, true},
       {true, false}},
      {"input 2 marked on a one-input box",
       "11107",
       "кот",
       "",
       "",
       "тко",
       "",
       {false, true, false, false},
       {false, false}},
  });
}

// Both outputs are judged against the same four marks. An over-long text gives true, true only
// when marks[3] is set, and false, false without it.
TEST(JudgeAttempt, TwoOutputsShareTheMarksAndNmogOut1) {
  ASSERT_REGISTERED("32101");
  // 32101 refuses a text over 10 characters through NmogOut1 alone: the "не могу" mark is
  // compared with NmogOut1 for both outputs.
  ExpectJudged({
      {"counts", "32101", "0", "-7", "12", "2", "1", {}, {true, true}},
      {"second wrong", "32101", "0", "-7", "12", "2", "2", {}, {true, false}},
      {"too long, marked",
       "32101",
       "12345678901",
       "1",
       "2",
       "",
       "",
       {false, false, false, true},
       {true, true}},
      {"too long, unmarked", "32101", "12345678901", "1", "2", "", "", {}, {false, false}},
      {"bad input 2, marked",
       "32101",
       "1",
       "x",
       "2",
       "",
       "",
       {false, true, false, false},
       {true, true}},
  });
}

// Here output 1 goes through SameLetters, so «ol» passes for «LO» but a length change does not.
// Empty answers with marks[3] pass when the inputs share no letter.
TEST(JudgeAttempt, Box21102JudgesOutput1ByItsLetters) {
  ASSERT_REGISTERED("21102");
  // «hello» and «world» give «LO».
  ExpectJudged({
      {"in order", "21102", "hello", "world", "", "LO", "", {}, {true, false}},
      {"other order and case", "21102", "hello", "world", "", "ol", "", {}, {true, false}},
      {"one letter longer", "21102", "hello", "world", "", "olw", "", {}, {false, false}},
      {"one letter shorter", "21102", "hello", "world", "", "o", "", {}, {false, false}},
      {"no common letter, marked",
       "21102",
       "abc",
       "xyz",
       "",
       "",
       "",
       {false, false, false, true},
       {true, false}},
  });
}

// The checker decides the verdict for numbers («12» and «2» pass, «40» fails). A «ж» input, which
// has no number, is still refused by the rule and needs the mark.
TEST(JudgeAttempt, ACheckerDecidesButTheRuleStillRunsFirst) {
  ASSERT_REGISTERED("11316");
  ASSERT_NE(AnswerCheckerFor("11316"), nullptr);
  ExpectJudged({
      {"двенадцать", "11316", "д", "", "", "12", "", {}, {true, false}},
      {"два", "11316", "Д", "", "", "2", "", {}, {true, false}},
      {"сорок", "11316", "д", "", "", "40", "", {}, {false, false}},
      {"ж has no number, marked",
       "11316",
       "ж",
       "",
       "",
       "",
       "",
       {false, false, false, true},
       {true, false}},
      {"ж unmarked", "11316", "ж", "", "", "", "", {}, {false, false}},
  });
  // The rule of 11316 draws from Random: judging leaves the sequence where the rule leaves it.
  SeedRandom(99);
  // The judging result is ignored; only its effect on the Random sequence is checked.
  JudgeAttempt("11316", {W("д"), "", ""}, {W("12"), ""}, {});
  const int afterJudging = Random(1000000);
  // Reseeding with the same value replays the sequence, so the draw after one plain RunBox must
  // equal the draw after judging. Judging therefore consumes exactly the draws of a single run of
  // the rule.
  SeedRandom(99);
  RunBox("11316", "д");
  EXPECT_EQ(Random(1000000), afterJudging);
}

// A refused input shows its text followed by " - не понимаю" in the protocol row, and its outputs
// stay empty. An empty third input is refused as well, as is «07». An over-long first input shows
// " - не могу" only on output 1 and lights only L_nmog_out1.
TEST(TestingRefusals, EachInputAndEachOutputOfAThreeInputBox) {
  ASSERT_REGISTERED("32101");
  WorkbenchState s = Entered("32101");
  struct Case {
    std::string in1, in2, in3;
    std::vector<std::string> row;
    std::array<bool, 3> ne;
    std::array<bool, 2> nmog;
  };
  // The protocol is never reset across cases: each Process adds the next row, so n must grow with
  // it to find that row.
  int n = 0;
  for (const Case& c : std::vector<Case>{
           {"0", "-7", "12", {"0", "-7", "12", "2", "1"}, {}, {}},
           {"x",
            "5",
            "",
            {"x - не понимаю", "5", " - не понимаю", "", ""},
            {true, false, true},
            {}},
           {"1", "07", "2", {"1", "07 - не понимаю", "2", "", ""}, {false, true, false}, {}},
           {"12345678901",
            "1",
            "2",
            {"12345678901", "1", "2", " - не могу", ""},
            {},
            {true, false}},
       }) {
    SCOPED_TRACE(c.in1 + "," + c.in2 + "," + c.in3);
    s.SetText(Edit::E_int1, W(c.in1));
    s.SetText(Edit::E_int2, W(c.in2));
    s.SetText(Edit::E_int3, W(c.in3));
    Process(s);
    // The protocol row starts with the attempt number before the input and output cells.
    std::vector<std::string> row{std::to_string(++n)};
    row.insert(row.end(), c.row.begin(), c.row.end());
    EXPECT_EQ(RowU(s.TestProtocol(), n), row);
    EXPECT_EQ(s.Shown(Control::L_int1_ne), c.ne[0]);
    EXPECT_EQ(s.Shown(Control::L_int2_ne), c.ne[1]);
    EXPECT_EQ(s.Shown(Control::L_int3_ne), c.ne[2]);
    EXPECT_EQ(s.Shown(Control::L_nmog_out1), c.nmog[0]);
    EXPECT_EQ(s.Shown(Control::L_nmog_out2), c.nmog[1]);
    // Clearing before the next case is needed; otherwise the refusal labels checked above would
    // carry over from this attempt.
    Clear(s);
  }
}

}  // namespace
}  // namespace vornax::test
