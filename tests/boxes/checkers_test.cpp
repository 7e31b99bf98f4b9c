// The answer checkers of the seven boxes whose rule draws one of several right answers.
#include <map>
#include <set>

#include "box_util.h"
#include "catalogue.h"
#include "testsluch.h"

namespace vornax::test {
namespace {

// The boxes with several right answers, as their registration rows say.
const std::vector<std::string> kDrawing = [] {
  // Built once, during static initialization, in the order Boxes() lists the boxes; every test
  // below walks this list, so a box whose row has no checker is never judged here.
  std::vector<std::string> codes;
  for (const Box& box : Boxes())
    if (box.checker) codes.push_back(box.code);
  return codes;
}();

// The checker's verdict on a task and an answer, both Windows-1251.
bool Judge(const std::string& code, const std::string& in1, const std::string& answer,
           bool ne_mark = false, bool nmog_mark = false) {
  // A code with no checker records a test failure and returns false, so the case fails instead of
  // calling an empty function.
  const AnswerChecker check = AnswerCheckerFor(code);
  if (!check) {
    ADD_FAILURE() << "no checker for " << code;
    return false;
  }
  // v2 starts true so that the expectation below proves the checker writes false into it; v1's
  // start value is what Judge returns if the checker leaves it alone.
  bool v1 = true, v2 = true;
  // The argument order is three "не понимаю" marks, two "не могу" marks, two answers, three
  // inputs, then the two verdicts. Only the first "не понимаю" mark is taken from the caller, and
  // nmog_mark fills both "не могу" marks.
  check(ne_mark, false, false, nmog_mark, nmog_mark, answer, "", in1, "", "", v1, v2);
  EXPECT_FALSE(v2) << "Verdict2 stays false";
  return v1;
}

// A box has a checker exactly when its rule draws its answer: the rules of the other boxes are
// deterministic (property_test.cpp), and every box with a checker answers one of its own tasks
// differently under another seed.
TEST(Checkers, FoundByCodeForTheBoxesWhoseRuleDraws) {
  // For each drawing box, look for a seed whose drawn task gets a different answer when the same
  // input is rerun under one of eight other seeds; the search stops at the first difference. Seed
  // 1, for instance, is compared with seeds 7920 to 7927. A box whose answers never vary over 200
  // seeds has a checker it cannot need.
  for (const std::string& code : kDrawing) {
    bool varies = false;
    for (uint32_t seed = 1; seed <= 200 && !varies; ++seed) {
      SeedRandom(seed);
      const Task t = DrawTask(code);
      const Answer a = RunBox(code, U(t.in[0]));
      for (uint32_t other = 1; other <= 8 && !varies; ++other) {
        SeedRandom(seed * 7919u + other);
        varies = RunBox(code, U(t.in[0])) != a;
      }
    }
    EXPECT_TRUE(varies) << code << " has a checker but always gives the same answer";
  }
  // Two codes are pinned to their named checker functions, not just to some non-null one.
  EXPECT_EQ(AnswerCheckerFor("11316"), &CheckAnswer11316);
  EXPECT_EQ(AnswerCheckerFor("11325"), &CheckAnswer11325);
  // Near misses all find nothing: the empty code, a prefix, a longer code, the rule's table name
  // and a neighbouring code. The lookup matches the exact box code only.
  for (const char* other : {"", "1131", "113160", "DoAlg11316", "11317"})
    EXPECT_EQ(AnswerCheckerFor(other), nullptr) << other;
}

// One expected verdict: texts are UTF-8 and converted with W before judging; ne_mark and nmog_mark
// are the student's first refusal marks, and right is the verdict the checker must give.
struct CheckCase {
  std::string code, in1, answer;  // UTF-8
  bool ne_mark, nmog_mark, right;
};

TEST(Checkers, Verdicts) {
  // A case with an empty answer and marks set tests the refusal branch. For example, 11316 with
  // task "ж" and only "не могу" set is right, but the same task with only "не понимаю" set is
  // wrong.
  const std::vector<CheckCase> cases = {
      // 11316: the first letter of the answer's name.
      {"11316", "н", "0", false, false, true},
      {"11316", "Н", "0", false, false, true},
      {"11316", "п", "+3", false, false, true},
      {"11316", "п", "+999", false, false, true},
      {"11316", "п", "5x", false, false, true},
      {"11316", "д", "12", false, false, true},
      {"11316", "с", "40", false, false, true},
      {"11316", "с", "100", false, false, true},
      {"11316", "С", "1ab", false, false, true},
      {"11316", "ч", "40", false, false, false},
      {"11316", "ч", "400", false, false, true},
      {"11316", "м", "-1", false, false, true},
      {"11316", "м", "-999", false, false, true},
      {"11316", "п", "5000", false, false, false},
      {"11316", "п", "+1000", false, false, false},
      {"11316", "о", "1a", false, false, false},
      {"11316", "о", "x", false, false, false},
      {"11316", "д", "", true, true, false},
      {"11316", "ж", "", false, true, true},
      {"11316", "й", "", false, true, true},
      {"11316", "ж", "", true, false, false},
      {"11316", "ab", "", true, false, true},
      {"11316", "ab", "", false, true, false},
      {"11316", "", "", true, false, true},
      // A task the box refuses has no right answer.
      {"11316", "", "x", true, true, false},
      {"11316", "ж", "8", true, true, false},
      {"11316", "ab", "5", true, true, false},
      // 11318: one digit after the task, a multiple of 9.
      {"11318", "18", "189", false, false, true},
      {"11318", "18", "180", false, false, true},
      {"11318", "18", "18", false, false, true},
      {"11318", "18", "918", false, false, false},
      {"11318", "18", "181", false, false, false},
      {"11318", "18", "1899", false, false, false},
      {"11318", "-5", "-54", false, false, true},
      {"11318", "-5", "-45", false, false, false},
      {"11318", "+9", "+90", false, false, true},
      {"11318", "0", "0", false, true, false},
      {"11318", "0", "09", false, true, false},
      {"11318", "0", "", false, true, true},
      {"11318", "1000", "", false, true, true},
      {"11318", "1000", "", true, false, false},
      {"11318", "-0", "", true, false, true},
      {"11318", "18", "", true, true, false},
      // 11319: one digit between the sign and the digits, a multiple of 3.
      {"11319", "5", "15", false, false, true},
      {"11319", "5", "51", false, false, false},
      {"11319", "5", "5", false, false, false},
      {"11319", "5", "115", false, false, false},
      {"11319", "0", "90", false, false, true},
      {"11319", "-5", "-15", false, false, true},
      {"11319", "-5", "+15", false, false, true},
      {"11319", "-5", "x15", false, false, false},
      {"11319", "-5", "--5", false, false, false},
      {"11319", "-5", "-25", false, false, false},
      {"11319", "", "3", true, false, false},
      {"11319", "", "", true, false, true},
      {"11319", "1000", "31000", false, true, false},
      {"11319", "1000", "", false, true, true},
      {"11319", "0", "", true, true, false},
      // 11320–11322: the task or the task and one more character, a multiple of 3, 8, 4.
      {"11320", "25", "252", false, false, true},
      {"11320", "25", "253", false, false, false},
      {"11320", "24", "24", false, false, true},
      {"11320", "25", "25x", false, false, false},
      {"11320", "25", "2520", false, false, false},
      {"11320", "-5", "-51", false, false, true},
      {"11320", "-5", "51", false, false, false},
      {"11320", "+5", "+51", false, false, true},
      {"11320", "+5", "51", false, false, false},
      {"11320", "0", "", false, true, true},
      {"11320", "0", "", true, false, false},
      {"11320", "0", "0", false, true, false},
      {"11320", "07", "", true, false, true},
      {"11320", "07", "075", true, true, false},
      {"11321", "12", "120", false, false, true},
      {"11321", "12", "128", false, false, true},
      {"11321", "12", "1200", false, false, false},
      {"11321", "12", "124", false, false, false},
      {"11321", "16", "16", false, false, true},
      {"11321", "999", "9992", false, false, true},
      {"11321", "1000", "10000", false, true, false},
      {"11322", "7", "72", false, false, true},
      {"11322", "7", "76", false, false, true},
      {"11322", "7", "74", false, false, false},
      {"11322", "10", "108", false, false, true},
      {"11322", "-3", "-32", false, false, true},
      {"11322", "", "", true, false, true},
      // 11325: letters whose numbers, joined, spell the digits.
      {"11325", "123", "АБВ", false, false, true},
      {"11325", "123", "КВ", false, false, true},
      {"11325", "123", "АХ", false, false, true},
      {"11325", "123", "кв", false, false, true},
      {"11325", "+123", "ах", false, false, true},
      {"11325", "123", "АБ", false, false, false},
      {"11325", "123", "ЛВ", false, false, false},
      {"11325", "123", "АБВ ", false, false, false},
      {"11325", "123", "1БВ", false, false, false},
      {"11325", "10", "И", false, false, true},
      {"11325", "10", "А ", false, false, true},
      {"11325", "10", "АН", false, false, false},
      {"11325", "100", "А  ", false, false, true},
      {"11325", "100", "И ", false, false, true},
      {"11325", "100", "И", false, false, false},
      {"11325", "105", "А Д", false, false, true},
      {"11325", "105", "ИД", false, false, true},
      {"11325", "105", "АД", false, false, false},
      {"11325", "7", "Ё", false, false, true},
      {"11325", "7", "ё", false, false, true},
      {"11325", "7", "Е", false, false, false},
      {"11325", "1234567890", "АБВГДЕЁЖЗ ", false, false, true},
      {"11325", "12345678901", "", false, true, true},
      {"11325", "12345678901", "АБВГДЕЁЖЗ А", true, true, false},
      {"11325", "0", "", true, false, true},
      {"11325", "0", " ", true, true, false},
      {"11325", "-5", "", true, false, true},
      {"11325", "5", "", true, true, false},
  };
  // The trace streams the two marks as digits, so "marks 10" means "не понимаю" set and "не могу"
  // clear.
  for (const CheckCase& c : cases) {
    EXPECT_EQ(Judge(c.code, W(c.in1), W(c.answer), c.ne_mark, c.nmog_mark), c.right)
        << c.code << " task «" << c.in1 << "» answer «" << c.answer << "» marks " << c.ne_mark
        << c.nmog_mark;
  }
}

// Only NeMark1, the first NmogMark, Answer1 and In1 are read.
TEST(Checkers, IgnoreTheOtherParameters) {
  // Each box gets a task it refuses with "не могу". With the first "не могу" mark set, the verdict
  // must stay right and v2 false however the unread parameters are flipped. v1 starts false here,
  // so the checker must set it itself.
  for (const std::string& code : kDrawing) {
    const AnswerChecker check = AnswerCheckerFor(code);
    // Box 11316 refuses "ж" with "не могу", as the table above shows; the other boxes get a
    // 13-digit number.
    const std::string in1 = code == "11316" ? W("ж") : "1000000000000";
    for (bool other : {false, true}) {
      bool v1 = false, v2 = true;
      check(false, other, other, true, !other, "", other ? "1" : "", in1, other ? "5" : "",
            other ? "x" : "", v1, v2);
      EXPECT_TRUE(v1) << code;
      EXPECT_FALSE(v2) << code;
    }
  }
}

// Inputs the drawing boxes accept and refuse, for the properties below.
std::vector<std::string> Tasks(const std::string& code) {
  // Edge inputs shared by every box: empty, signed zeros, a leading zero, non-digits, lone signs,
  // a trailing blank, ±1000 and long digit strings.
  std::vector<std::string> tasks = {"",      "0",     "-0",          "+0",          "07",
                                    "x",     "+",     "-",           "1 ",          "1000",
                                    "-1000", "+1000", "12345678901", "+1234567890", "9999999999"};
  if (code == "11316") {
    // Box 11316 also gets every single byte from 0 to 255 as a one-character task, plus a
    // two-letter task.
    for (int c = 0; c < 256; ++c) tasks.push_back(std::string(1, static_cast<char>(c)));
    tasks.push_back(W("дд"));
  } else if (code == "11325") {
    // Box 11325 gets 1 to 2000 and several long numbers with repeated or alternating digits.
    for (int v = 1; v <= 2000; ++v) tasks.push_back(std::to_string(v));
    for (const char* t : {"100000", "1000000001", "3333333333", "3434343434", "1010101010",
                          "+2000000000", "9090909090", "1111111111"})
      tasks.push_back(t);
  } else {
    // The digit boxes get every value from -999 to 999, and the plus-signed values 1, 8, 15 and so
    // on up to 995, in steps of 7.
    for (int v = -999; v <= 999; ++v) tasks.push_back(std::to_string(v));
    for (int v = 1; v <= 999; v += 7) tasks.push_back("+" + std::to_string(v));
  }
  return tasks;
}

// Every answer a drawing rule gives is judged right; its refusals are what the checker's
// refusal branch finds; an empty answer to a task the box answers is wrong.
TEST(Checkers, AgreeWithTheirRules) {
  for (const std::string& code : kDrawing) {
    const BoxRule rule = FindBox(code)->rule;
    for (const std::string& in : Tasks(code)) {
      for (uint32_t seed = 1; seed <= 12; ++seed) {
        // The product wraps modulo 2^32 in uint32_t: seed 2 gives 4493645038 − 4294967296 =
        // 198677742. This scatters the twelve seeds widely.
        SeedRandom(seed * 2246822519u);
        bool ne1 = false, ne2 = false, ne3 = false, nm1 = false, nm2 = false;
        std::string out1, out2;
        // The rule runs with every mark cleared and only the first input given; it writes its
        // refusal marks and answers into the locals.
        rule(ne1, ne2, ne3, nm1, nm2, out1, out2, in, "", "");
        const std::string trace = code + " task «" + U(in) + "» answer «" + U(out1) + "»";
        // The rule answered, setting neither first mark. Its answer must be judged right, and an
        // empty answer must be wrong under all four mark combinations. ASSERT_TRUE ends the whole
        // test at the first disagreement.
        if (!ne1 && !nm1) {
          ASSERT_TRUE(Judge(code, in, out1)) << trace;
          for (bool ne : {false, true})
            for (bool nm : {false, true}) EXPECT_FALSE(Judge(code, in, "", ne, nm)) << trace;
        } else {
          // The rule refused. Each single mark must be judged right exactly when the rule set that
          // mark, no marks must be wrong, and any non-empty answer must be wrong even with both
          // marks set.
          EXPECT_EQ(Judge(code, in, "", true, false), ne1) << trace;
          EXPECT_EQ(Judge(code, in, "", false, true), nm1) << trace;
          EXPECT_FALSE(Judge(code, in, "", false, false)) << trace;
          for (const char* answer : {"0", "1", "9", "-1", "+5", " "})
            EXPECT_FALSE(Judge(code, in, W(answer), true, true)) << trace << " vs " << answer;
        }
        // For 11316, a task that is not exactly one byte runs only seeds 1 and 2. The break comes
        // after the second seed's checks, since its answer is not drawn.
        if (seed > 1 && code == "11316" && in.size() != 1) break;  // no draw to vary
      }
    }
  }
}

// Boxes 11318 to 11322: the task itself, and the task with one digit added in front of its
// digits or after it, are judged exactly by place and divisibility, computed here apart.
TEST(Checkers, OneDigitAnswersByPlaceAndDivisibility) {
  // This local Box hides the catalogue's Box inside this test. k is the divisor the box's answers
  // must meet.
  struct Box {
    std::string code;
    int k;
    bool in_front;  // the box puts its digit between the sign and the digits
  };
  for (const Box& b : {Box{"11318", 9, false}, Box{"11319", 3, true}, Box{"11320", 3, false},
                       Box{"11321", 8, false}, Box{"11322", 4, false}}) {
    // The "+" form is built only for positive values, so "+0" and "+-5" never appear.
    for (int v = -999; v <= 999; ++v) {
      for (const std::string plus : {"", "+"}) {
        if (!plus.empty() && v <= 0) continue;
        const std::string in = plus + std::to_string(v);
        // Every one of these boxes except 11319 refuses the task "0", so no answer to it is right.
        const bool refused = b.code != "11319" && v == 0;
        // Splits the task at its sign, for example "-45" into "-" and "45"; an unsigned task has
        // an empty sign.
        const std::string sign = in[0] == '-' || in[0] == '+' ? in.substr(0, 1) : "";
        const std::string digits = in.substr(sign.size());
        const auto trace = [&](const std::string& a) {
          return b.code + " «" + in + "» «" + a + "»";
        };
        // The task itself is right only for a box that appends its digit, when the task is not
        // refused and its value divides by k. For example, 11320 accepts "24" since 24 % 3 == 0,
        // while 11319 never accepts the task unchanged.
        ASSERT_EQ(Judge(b.code, in, in), !refused && !b.in_front && v % b.k == 0) << trace(in);
        for (char d = '0'; d <= '9'; ++d) {
          // With task "-5" and digit '1': front is "-15" and back is "-51".
          const std::string front = sign + d + digits, back = in + d;
          const std::string& placed = b.in_front ? front : back;
          for (const std::string& answer : {front, back}) {
            // Right means the answer is the form the box builds and its value divides by k. For
            // 11319, "-5" gives "-15" (right, −15 % 3 == 0), while "-51" is the wrong place. The
            // comparison is by string, so when both forms coincide, as "55" from task "5" and
            // digit '5', both count as placed.
            const bool right = !refused && answer == placed && std::stoll(answer) % b.k == 0;
            ASSERT_EQ(Judge(b.code, in, answer), right) << trace(answer);
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace vornax::test
