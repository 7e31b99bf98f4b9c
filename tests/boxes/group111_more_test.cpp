// Boxes 11111–11121: one input, one output, level 1.
#include "box_util.h"
#include "task_draws.h"

namespace vornax::test {
namespace {

TEST(Boxes11111to11121, Arithmetic) {
  // These are thirty-character texts. As a number, the digits are refused for having too many
  // digits, while the letters are refused as not a number.
  const std::string digits30(30, '1'), letters30(30, 'x');
  // digits24 and digits25 are numbers written with 24 and 25 characters. 11114 and 11115 treat 24
  // as the last length they read as a number.
  const std::string digits25 = "1" + std::string(24, '0'), digits24 = "1" + std::string(23, '0');
  // Each row gives a box code, three inputs and the expected answer. Results may be longer than
  // the three-digit input limit: 11111 turns 999 into 1000, and 11113 turns -999 into 998001.
  ExpectRules({
      // 11111: n + 1, any length of text.
      {"11111", "+5", "", "", Out("6")},
      {"11111", "-1", "", "", Out("0")},
      {"11111", "999", "", "", Out("1000")},
      {"11111", "-999", "", "", Out("-998")},
      {"11111", "+999", "", "", Out("1000")},
      {"11111", "1000", "", "", Nmog(1)},
      {"11111", "-1000", "", "", Nmog(1)},
      {"11111", "007", "", "", NeInt(1)},
      {"11111", "-0", "", "", NeInt(1)},
      {"11111", "", "", "", NeInt(1)},
      {"11111", digits30, "", "", Nmog(1)},
      {"11111", letters30, "", "", NeInt(1)},
      {"11111", " 5", "", "", NeInt(1)},
      // 11112: n - 1; -999 would leave three digits.
      {"11112", "-998", "", "", Out("-999")},
      {"11112", "-999", "", "", Nmog(1)},
      {"11112", "0", "", "", Out("-1")},
      {"11112", "+1", "", "", Out("0")},
      {"11112", "1000", "", "", Nmog(1)},
      {"11112", "+0", "", "", NeInt(1)},
      {"11112", digits30 + "x", "", "", NeInt(1)},
      // 11113: n squared.
      {"11113", "-12", "", "", Out("144")},
      {"11113", "-999", "", "", Out("998001")},
      {"11113", "0", "", "", Out("0")},
      {"11113", "+0", "", "", NeInt(1)},
      {"11113", "1234", "", "", Nmog(1)},
      // 11114: 2n + 1, at most 24 characters: the length comes before the number test.
      {"11114", "-999", "", "", Out("-1997")},
      {"11114", "999", "", "", Out("1999")},
      {"11114", "0", "", "", Out("1")},
      {"11114", "+7", "", "", Out("15")},
      {"11114", "1000", "", "", Nmog(1)},
      {"11114", digits24, "", "", Nmog(1)},
      {"11114", digits25, "", "", NeInt(1)},
      {"11114", "", "", "", NeInt(1)},
      {"11114", "1.5", "", "", NeInt(1)},
      // 11115: 2n - 1.
      {"11115", "0", "", "", Out("-1")},
      {"11115", "-999", "", "", Out("-1999")},
      {"11115", "+999", "", "", Out("1997")},
      {"11115", "-1000", "", "", Nmog(1)},
      {"11115", digits25, "", "", NeInt(1)},
      {"11115", "--1", "", "", NeInt(1)},
  });
}

// 11116 keeps the characters at positions 1, 3, 5 and so on: "abcde" gives "ace". 11117 keeps
// positions 2, 4 and so on, giving "bd". One character is kNmog for both, though two characters
// give one. 11118 joins the first and last characters: "a b" gives "ab". Texts up to 24 characters
// are accepted.
TEST(Boxes11111to11121, PickedCharacters) {
  // s24 is the longest text accepted, and s25 is one character over.
  const std::string s24 = "abcdefghijklmnopqrstuvwx", s25 = s24 + "y";
  ExpectRules({
      {"11116", "abcde", "", "", Out("ace")},
      {"11116", "ab", "", "", Out("a")},
      {"11116", "к", "", "", Nmog(1)},
      {"11116", s24, "", "", Out("acegikmoqsuw")},
      {"11116", s25, "", "", NeInt(1)},
      {"11116", "", "", "", NeInt(1)},
      {"11117", "abcde", "", "", Out("bd")},
      {"11117", "ab", "", "", Out("b")},
      {"11117", "к", "", "", Nmog(1)},
      {"11117", s24, "", "", Out("bdfhjlnprtvx")},
      {"11117", s25, "", "", NeInt(1)},
      {"11118", "ab", "", "", Out("ab")},
      {"11118", "a b", "", "", Out("ab")},
      {"11118", "кот", "", "", Out("кт")},
      {"11118", "!", "", "", Nmog(1)},
      {"11118", s24, "", "", Out("ax")},
      {"11118", s25, "", "", NeInt(1)},
      {"11118", "", "", "", NeInt(1)},
  });
}

// 11119 adds the last digit to the number formed by the digits before it: "123" gives 12 + 3 = 15,
// "999" gives 99 + 9 = 108, and "+12" gives 1 + 2 = 3. A single digit is kNmog, with or without
// '+'. "+123" is kNmog while "123" is answered, so the three-character limit counts the '+'. Zero,
// negatives and leading zeros are kNeInt.
TEST(Boxes11111to11121, HeadPlusLastDigit) {
  ExpectRules({
      {"11119", "25", "", "", Out("7")},
      {"11119", "123", "", "", Out("15")},
      {"11119", "100", "", "", Out("10")},
      {"11119", "10", "", "", Out("1")},
      {"11119", "99", "", "", Out("18")},
      {"11119", "999", "", "", Out("108")},
      {"11119", "+12", "", "", Out("3")},
      {"11119", "+5", "", "", Nmog(1)},
      {"11119", "5", "", "", Nmog(1)},
      {"11119", "+123", "", "", Nmog(1)},
      {"11119", "1000", "", "", Nmog(1)},
      {"11119", std::string(40, '9'), "", "", Nmog(1)},
      {"11119", "0", "", "", NeInt(1)},
      {"11119", "-5", "", "", NeInt(1)},
      {"11119", "05", "", "", NeInt(1)},
      {"11119", "+", "", "", NeInt(1)},
      {"11119", "", "", "", NeInt(1)},
  });
}

// 11120 doubles a text of 11 characters or fewer and returns a 12- to 24-character text unchanged.
// 11121 repeats the text, cutting the last copy, until exactly 24 characters are filled: "abcde"
// gives four copies plus "abcd".
TEST(Boxes11111to11121, RepeatedTexts) {
  const std::string s11 = "абвгдежзийк", s12 = s11 + "л", s24(24, 'q'), s25(25, 'q');
  const std::string abcdef24 = "abcdefghijklmnopqrstuvwx";
  ExpectRules({
      {"11120", "ab", "", "", Out("abab")},
      {"11120", "x", "", "", Out("xx")},
      {"11120", s11, "", "", Out(s11 + s11)},
      {"11120", s12, "", "", Out(s12)},
      {"11120", s24, "", "", Out(s24)},
      {"11120", s25, "", "", NeInt(1)},
      {"11120", "", "", "", NeInt(1)},
      {"11121", "abc", "", "", Out(Repeat("abc", 8))},
      {"11121", "abcde", "", "", Out(Repeat("abcde", 4) + "abcd")},
      {"11121", "я", "", "", Out(Repeat("я", 24))},
      {"11121", " 1", "", "", Out(Repeat(" 1", 12))},
      {"11121", abcdef24, "", "", Out(abcdef24)},
      {"11121", s25, "", "", NeInt(1)},
      {"11121", "", "", "", NeInt(1)},
  });
}

// Generators that hand their work on draw what the generator they call draws.
TEST(Boxes11111to11121, SharedGenerators) {
  // ExpectSameDraws checks that the first box's generator draws what the base box's generator
  // draws.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"11111", "11114"},
                                                        {"11115", "11114"},
                                                        {"11112", "11311"},
                                                        {"11113", "11311"},
                                                        {"11116", "11101"},
                                                        {"11117", "11101"},
                                                        {"11120", "11101"}})
    ExpectSameDraws(code, base);
}

// 11114: signed numbers of up to three digits half the time, else texts or long numbers.
TEST(Boxes11111to11121, SmallOrLongNumberTasks) {
  // 4000 draws give enough tasks to see each rare shape at least once.
  const std::vector<Task> t = Draws("11114", 4000);
  const auto small = [](const Task& x) { return IsNumberTask(x) && DigitCount(x.in[0]) <= 3; };
  EXPECT_GT(Share(t, small), 0.5);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) {
    // Four characters led by '-' is a minus sign and three digits, the most negative small number.
    return IsNumberTask(x) && x.in[0].size() == 4 && x.in[0][0] == '-';  // down to -999
  }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 10; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  // 27 characters goes past the 24-character limit, so over-long texts are drawn.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  // Each of the box's three answers occurs.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11114", U(x.in[0])) == NeInt(1); }));
  // Each RunBox answer is compared with a whole Answer, so a refusal must come with empty outputs.
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return RunBox("11114", U(x.in[0])) == Nmog(1); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return !RunBox("11114", U(x.in[0])).out1.empty(); }));
}

// 11118: a single character a quarter of the time, otherwise 0..27 characters.
TEST(Boxes11111to11121, SingleCharacterTasks) {
  // A quarter of tasks are single characters. The other three quarters spread over the 28 lengths
  // 0..27, one of which is length 1. The expected share is therefore 0.25 + 0.75/28, about 0.277,
  // with a tolerance of 0.03.
  const std::vector<Task> t = Draws("11118", 8000);
  EXPECT_NEAR(Share(t, [](const Task& x) { return x.in[0].size() == 1; }), 0.25 + 0.75 / 28, 0.03);
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
}

// 11119: mostly 1..999; also long numbers, texts and single digits, «0» among them.
TEST(Boxes11111to11121, DigitSplitTasks) {
  // More than two thirds of draws must be numbers of at most three characters.
  const std::vector<Task> t = Draws("11119", 6000);
  const auto up_to_3 = [](const Task& x) { return IsNumberTask(x) && x.in[0].size() <= 3; };
  EXPECT_GT(Share(t, up_to_3), 2.0 / 3);
  // The single digit "0" must be drawn, tagged "Rus".
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0] == "0" && x.lang[0] == "Rus"; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0].size() == 10; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].size() == 27; }));
  EXPECT_TRUE(AnyOf(t, [](const Task& x) { return x.in[0].empty(); }));
  // No negative numbers are drawn, so this box's NeInt answers come only from other tasks.
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return IsNumberTask(x) && x.in[0][0] == '-'; }));
}

// 11121: 0..9 characters, never more.
TEST(Boxes11111to11121, ShortTextTasks) {
  // Every length from 0 to 9 must appear in 2000 draws, and nothing longer.
  const std::vector<Task> t = Draws("11121", 2000);
  for (size_t len = 0; len <= 9; ++len)
    EXPECT_TRUE(AnyOf(t, [len](const Task& x) { return x.in[0].size() == len; })) << len;
  EXPECT_FALSE(AnyOf(t, [](const Task& x) { return x.in[0].size() > 9; }));
}

}  // namespace
}  // namespace vornax::test
