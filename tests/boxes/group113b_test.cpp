// Boxes 11314–11326: one input, one output, level 3; the number-name and letter-code tables.
#include <map>
#include <set>

#include "box_util.h"
#include "digits.h"
#include "number_texts.h"

namespace vornax::test {
namespace {

// The expected letters show the lookup's rules: a leading «-» or «+» alone decides the letter
// («-1000» gives «м», «5x» gives «п»), a lone digit or a two-digit number uses its own row («11»
// is «о», «40» is «с»), and three characters starting with «1» give «с». Other four-character
// inputs, an empty text and other first characters give an empty result.
TEST(NumberTexts, NameInitial) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"0", "н"},
      {"1", "о"},
      {"10", "д"},
      {"11", "о"},
      {"12", "д"},
      {"13", "т"},
      {"14", "ч"},
      {"15", "п"},
      {"16", "ш"},
      {"17", "с"},
      {"18", "в"},
      {"19", "д"},
      {"100", "с"},
      {"199", "с"},
      {"2", "д"},
      {"29", "д"},
      {"9", "д"},
      {"3", "т"},
      {"4", "ч"},
      {"40", "с"},
      {"49", "с"},
      {"400", "ч"},
      {"5", "п"},
      {"6", "ш"},
      {"7", "с"},
      {"8", "в"},
      {"-7", "м"},
      {"+7", "п"},
      {"-", "м"},
      {"+", "п"},
      {"5x", "п"},
      {"-1000", "м"},
      {"0000", "н"},
      // «1» and two more characters is «с» whatever they are; «1» and a non-digit is nothing.
      {"1ab", "с"},
      {"1a", ""},
      {"1-", ""},
      // Lengths the table has no row for, and other first characters.
      {"1000", ""},
      {"4000", ""},
      {"", ""},
      {"x", ""},
      {" 5", ""},
      {"а", ""},
  };
  // Each case runs on its input through W, and the result goes through U before the comparison;
  // the streamed input names the failing case.
  for (const auto& [in, letter] : cases) EXPECT_EQ(U(NameInitial(W(in))), letter) << in;
}

TEST(NumberTexts, CodeLetters) {
  // Thirty-four entries: index 0 holds a space and indices 1..33 hold the letters in alphabet
  // order, so a letter's index is its position, as in «Ё» = 7.
  ASSERT_EQ(CodeLetters.size(), 34u);
  EXPECT_EQ(CodeLetters[0], ' ');
  const std::string alphabet = W("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ");
  // Each letter must both sit at its index and map back to it, so the table and CodeLetterIndex
  // cannot drift apart.
  for (int i = 1; i <= 33; ++i) {
    EXPECT_EQ(CodeLetters[i], static_cast<unsigned char>(alphabet[i - 1])) << i;
    EXPECT_EQ(CodeLetterIndex(alphabet[i - 1]), i);
    EXPECT_EQ(CodeLetterIndex(UpCase(alphabet[i - 1])), i);
  }
  // Lowercase letters map to the same index as their capitals: «ё» is 7 and «я» is 33.
  EXPECT_EQ(CodeLetterIndex(W("ё")[0]), 7);
  EXPECT_EQ(CodeLetterIndex(W("я")[0]), 33);
  EXPECT_EQ(CodeLetterIndex(' '), 0);
  // Any character outside the space and the 33 letters gives -1, including a Latin letter, a
  // digit, an underscore, a tab and a Cyrillic letter not in this alphabet.
  for (char c : std::string("A0_\t") + W("Ђ")) EXPECT_EQ(CodeLetterIndex(c), -1) << int(c);
}

// Scanning all 256 byte values means an accepted letter cannot be missed. The result must be
// exactly the ten initials NameInitial can return, in both cases and in byte order.
TEST(NumberTexts, LettersThatBeginNumberNames) {
  std::string named;
  for (int c = 0; c < 256; ++c)
    if (BeginsNumberName(static_cast<char>(c))) named += static_cast<char>(c);
  EXPECT_EQ(U(named), "ВДМНОПСТЧШвдмнопстчш");
}

TEST(NumberTexts, SignedDigitsAndRemainders) {
  // One optional sign followed by at least one digit is accepted; leading zeros, «-0» and lengths
  // beyond any machine integer all pass.
  for (const char* good : {"0", "-0", "+00", "007", "-12345678901234567890123"})
    EXPECT_TRUE(IsSignedDigits(good)) << good;
  // Empty text, a sign alone, two signs, a trailing sign, spaces and a decimal point are all
  // rejected.
  for (const char* bad : {"", "+", "-", "--1", "+-1", "1-", "1x", " 1", "1 ", "1.0"})
    EXPECT_FALSE(IsSignedDigits(bad)) << bad;
  // The digits sum to 2 * 45 + 1 + 2 + 3 = 96, and 96 % 9 = 6; the expected value is not negative,
  // so the minus sign does not make the remainder negative.
  EXPECT_EQ(RemainderOf("-12345678901234567890123", 9), (2 * 45 + 1 + 2 + 3) % 9);  // digit sum
  // The last three digits, 992, equal 8 * 124, so the whole number divides by 8.
  EXPECT_EQ(RemainderOf("99999999999999999999992", 8), 0);
  // A leading «+» is accepted: 25 = 3 * 8 + 1.
  EXPECT_EQ(RemainderOf("+25", 3), 1);
}

TEST(Boxes11314to11326, DeterministicRules) {
  // Box 11317 puts one digit after the sign so that the digit sum divides by 9, using 9 rather
  // than 0 as the new leading digit: «998» has sum 26, so 1 gives «1998»; «0» gives «90», not
  // «00».
  ExpectRules({
      {"11315", "0", "", "", Out("н")},
      {"11315", "1", "", "", Out("о")},
      {"11315", "10", "", "", Out("д")},
      {"11315", "11", "", "", Out("о")},
      {"11315", "14", "", "", Out("ч")},
      {"11315", "4", "", "", Out("ч")},
      {"11315", "40", "", "", Out("с")},
      {"11315", "400", "", "", Out("ч")},
      {"11315", "100", "", "", Out("с")},
      {"11315", "-7", "", "", Out("м")},
      {"11315", "+7", "", "", Out("п")},
      {"11315", "+999", "", "", Out("п")},
      {"11315", "1000", "", "", Nmog(1)},
      {"11315", "-1000", "", "", Nmog(1)},
      {"11315", "07", "", "", NeInt(1)},
      {"11315", "-0", "", "", NeInt(1)},
      {"11315", "", "", "", NeInt(1)},
      {"11315", "-", "", "", NeInt(1)},
      {"11315", "1a", "", "", NeInt(1)},
      // Acceptance comes before the digit count.
      {"11315", "10000x", "", "", NeInt(1)},
      {"11317", "0", "", "", Out("90")},
      {"11317", "9", "", "", Out("99")},
      {"11317", "5", "", "", Out("45")},
      {"11317", "-12", "", "", Out("-612")},
      {"11317", "+18", "", "", Out("+918")},
      {"11317", "-999", "", "", Out("-9999")},
      {"11317", "998", "", "", Out("1998")},
      {"11317", "1000", "", "", Nmog(1)},
      {"11317", "+0", "", "", NeInt(1)},
      {"11317", "x", "", "", NeInt(1)},
  });
}

// Boxes whose generators are shared with boxes 11216, 11311 and 11313.
TEST(Boxes11314to11326, RulesOfNumbersAndDivisors) {
  // The cases pin down each rule: 11314 writes the sign's initial and then each digit's («-205» is
  // «мднп») for at most ten digits. 11323 gives the smallest prime divisor (999 = 3 * 333 gives
  // 3). 11324 counts divisors (720 = 2^4 * 3^2 * 5 gives 5 * 3 * 2 = 30). 11326 sums proper
  // divisors (12 gives 1+2+3+4+6 = 16). 11325 turns 7 into «Ё».
  const std::vector<RuleCase> cases = {
      {"11314", "-205", "", "", Out("мднп")},
      {"11314", "+10", "", "", Out("пон")},
      {"11314", "0", "", "", Out("н")},
      {"11314", "1234567890", "", "", Out("одтчпшсвдн")},
      {"11314", "+1234567890", "", "", Out("подтчпшсвдн")},
      {"11314", "-9999999999", "", "", Out("мдддддддддд")},
      {"11314", "12345678901", "", "", Nmog(1)},
      {"11314", "-12345678901", "", "", Nmog(1)},
      {"11314", "", "", "", NeInt(1)},
      {"11314", "-0", "", "", NeInt(1)},
      {"11314", "01", "", "", NeInt(1)},
      {"11314", "1 2", "", "", NeInt(1)},
      {"11314", "123456789012x", "", "", NeInt(1)},
      {"11323", "91", "", "", Out("7")},
      {"11323", "97", "", "", Out("97")},
      {"11323", "+97", "", "", Out("97")},
      {"11323", "961", "", "", Out("31")},
      {"11323", "2", "", "", Out("2")},
      {"11323", "999", "", "", Out("3")},
      {"11323", "997", "", "", Out("997")},
      {"11323", "1", "", "", Nmog(1)},
      {"11323", "+1", "", "", Nmog(1)},
      {"11323", "1000", "", "", Nmog(1)},
      {"11323", "+1000", "", "", Nmog(1)},
      {"11323", "0", "", "", NeInt(1)},
      {"11323", "-5", "", "", NeInt(1)},
      {"11323", "05", "", "", NeInt(1)},
      {"11323", "", "", "", NeInt(1)},
      {"11324", "1", "", "", Out("1")},
      {"11324", "2", "", "", Out("2")},
      {"11324", "12", "", "", Out("6")},
      {"11324", "97", "", "", Out("2")},
      {"11324", "+36", "", "", Out("9")},
      {"11324", "720", "", "", Out("30")},
      {"11324", "1000", "", "", Nmog(1)},
      {"11324", "0", "", "", NeInt(1)},
      {"11326", "1", "", "", Out("0")},
      {"11326", "2", "", "", Out("1")},
      {"11326", "6", "", "", Out("6")},
      {"11326", "12", "", "", Out("16")},
      {"11326", "97", "", "", Out("1")},
      {"11326", "+28", "", "", Out("28")},
      {"11326", "1000", "", "", Nmog(1)},
      {"11326", "-6", "", "", NeInt(1)},
      {"11325", "7", "", "", Out("Ё")},
      {"11325", "+0", "", "", NeInt(1)},
      {"11325", "0", "", "", NeInt(1)},
      {"11325", "-5", "", "", NeInt(1)},
      {"11325", "12345678901", "", "", Nmog(1)},
      {"11325", "+12345678901", "", "", Nmog(1)},
  };
  ExpectRules(cases);
}

// What the drawing boxes refuse does not depend on the draw.
TEST(Boxes11314to11326, DrawingRulesRefuse) {
  // Box 11316 wants a single Russian letter: a letter that starts no number name gets Nmog, while
  // anything else gets NeInt, and «н» can only mean 0.
  std::vector<RuleCase> cases = {
      {"11316", "ж", "", "", Nmog(1)},  {"11316", "й", "", "", Nmog(1)},
      {"11316", "Ё", "", "", Nmog(1)},  {"11316", "ab", "", "", NeInt(1)},
      {"11316", "", "", "", NeInt(1)},  {"11316", "жж", "", "", NeInt(1)},
      {"11316", "n", "", "", NeInt(1)}, {"11316", "5", "", "", NeInt(1)},
      {"11316", "Н", "", "", Out("0")}, {"11316", "н", "", "", Out("0")},
  };
  // These four boxes refuse 0 and four-digit numbers; the NeInt inputs cover signed zeros, a
  // leading zero, a trailing space and a bare sign.
  for (const char* code : {"11318", "11320", "11321", "11322"}) {
    for (const char* in : {"0", "1000", "-1000", "+1000"})
      cases.push_back({code, in, "", "", Nmog(1)});
    for (const char* in : {"", "-0", "+0", "07", "x", "1 ", "+"})
      cases.push_back({code, in, "", "", NeInt(1)});
  }
  // Box 11319 is left out of the loop above because it answers «0» (with 30, 60 or 90).
  for (const char* in : {"1000", "-1000", "+1000"}) cases.push_back({"11319", in, "", "", Nmog(1)});
  for (const char* in : {"", "-0", "07", "x"}) cases.push_back({"11319", in, "", "", NeInt(1)});
  // Running the same list under five seeds shows the refusals come before any draw can affect
  // them.
  for (int seed = 0; seed < 5; ++seed) {
    SeedRandom(seed);
    ExpectRules(cases);
  }
}

// Over many seeds a drawing box gives every one of its answers for the task, and no other.
TEST(Boxes11314to11326, DrawingRulesGiveExactlyTheirAnswers) {
  // Builds the decimal strings from `from` to `to`, both ends included, so range(-999, -1) holds
  // 999 strings.
  auto range = [](int from, int to) {
    std::set<std::string> s;
    for (int v = from; v <= to; ++v) s.insert(std::to_string(v));
    return s;
  };
  // The first set is taken by value, so join returns a union without changing a set passed in.
  auto join = [](std::set<std::string> a, const std::set<std::string>& b) {
    a.insert(b.begin(), b.end());
    return a;
  };
  std::set<std::string> plus;
  // Every number written with «+» counts as an answer for «п», because the initial comes from the
  // plus sign.
  for (int v = 1; v <= 999; ++v) plus.insert("+" + std::to_string(v));
  // Each entry lists every answer allowed: 11318 and 11320 append a digit so the number divides by
  // 9 and by 3 respectively (25 gives 252, 255, 258). 11321 and 11322 do the same for 8 and 4.
  // 11319 puts a digit in front to make a multiple of 3. 11325 splits the digits into letter codes
  // (123 as 1,2,3 or 12,3 or 1,23).
  const std::vector<std::pair<std::pair<std::string, std::string>, std::set<std::string>>> cases = {
      {{"11316", "о"}, {"1", "11"}},
      {{"11316", "Ч"}, join({"4", "14"}, range(400, 499))},
      {{"11316", "в"}, join(join({"8", "18"}, range(80, 89)), range(800, 899))},
      {{"11316", "т"}, join(join({"3", "13"}, range(30, 39)), range(300, 399))},
      {{"11316", "ш"}, join(join({"6", "16"}, range(60, 69)), range(600, 699))},
      {{"11316", "м"}, range(-999, -1)},
      {{"11316", "Д"},
       join(join(join({"2", "10", "12", "9", "19"}, range(20, 29)), range(90, 99)),
            join(range(200, 299), range(900, 999)))},
      {{"11316", "с"},
       join(join(join({"7", "17"}, range(40, 49)), range(70, 79)),
            join(range(100, 199), range(700, 799)))},
      {{"11316", "П"}, join(join(join({"5", "15"}, range(50, 59)), range(500, 599)), plus)},
      {{"11318", "18"}, {"189", "180"}},
      {{"11318", "5"}, {"54"}},
      {{"11318", "-5"}, {"-54"}},
      {{"11318", "+9"}, {"+99", "+90"}},
      {{"11319", "0"}, {"30", "60", "90"}},
      {{"11319", "-5"}, {"-15", "-45", "-75"}},
      {{"11319", "+7"}, {"+27", "+57", "+87"}},
      {{"11319", "999"}, {"3999", "6999", "9999"}},
      {{"11320", "25"}, {"252", "255", "258"}},
      {{"11320", "-5"}, {"-51", "-54", "-57"}},
      {{"11320", "24"}, {"243", "246", "249", "240"}},
      {{"11321", "12"}, {"120", "128"}},
      {{"11321", "5"}, {"56"}},
      {{"11321", "-5"}, {"-56"}},
      {{"11321", "999"}, {"9992"}},
      {{"11321", "+104"}, {"+1040", "+1048"}},
      {{"11322", "7"}, {"72", "76"}},
      {{"11322", "10"}, {"100", "104", "108"}},
      {{"11322", "-3"}, {"-32", "-36"}},
      {{"11325", "123"}, {"АБВ", "КВ", "АХ"}},
      {{"11325", "+123"}, {"АБВ", "КВ", "АХ"}},
      // A pair starting with 0 is written digit by digit, so «05» gives « Д», never «Д».
      {{"11325", "105"}, {"А Д", "ИД"}},
      {{"11325", "100"}, {"А  ", "И "}},
      {{"11325", "99"}, {"ЗЗ"}},
      {{"11325", "34"}, {"ВГ"}},
      {{"11325", "33"}, {"ВВ", "Я"}},
      {{"11325", "3333"}, {"ВВВВ", "ЯЯ", "ВЯВ", "ВВЯ"}},
      {{"11325", "1111"}, {"АААА", "ЙЙ", "АЙА", "ААЙ"}},
  };
  for (const auto& [task, answers] : cases) {
    const auto& [code, in] = task;
    // Enough seeds to see even the rarest answer (box 11316, «П» → «+1»: 1 in 4995) often.
    const uint32_t seeds = answers.size() > 100 ? 120000 : 400;
    std::map<std::string, int> seen;
    for (uint32_t seed = 1; seed <= seeds; ++seed) {
      // Each run reseeds from a different seed, so the runs start from differing states.
      SeedRandom(seed * 2654435761u);
      const Answer a = RunBox(code, in);
      // None of these tasks may be refused under any seed; only the answer may vary.
      ASSERT_FALSE(a.ne1 || a.nm1) << code << " " << in;
      ++seen[a.out1];
    }
    std::set<std::string> got;
    for (const auto& [out, n] : seen) got.insert(out);
    // Only the set of distinct outputs is compared, so frequencies do not matter, but a missing or
    // extra answer fails.
    EXPECT_EQ(got, answers) << code << " «" << in << "»";
  }
}

// Each drawing rule makes exactly the draws its table names: a seed fixes the answer, and the
// shared source is left where those draws leave it.
TEST(Boxes11314to11326, DrawsFollowTheTables) {
  struct Case {
    std::string code, in;
    int n;                             // the one draw Random(n); 0 for none
    std::vector<std::string> answers;  // by the value drawn
  };
  const std::vector<Case> cases = {
      {"11316", "н", 0, {"0"}},
      {"11316", "О", 2, {"1", "11"}},
      {"11318", "18", 2, {"189", "180"}},
      {"11318", "17", 0, {"171"}},
      {"11319", "0", 3, {"30", "60", "90"}},
      {"11319", "-4", 3, {"-24", "-54", "-84"}},
      {"11320", "24", 4, {"243", "246", "249", "240"}},
      {"11320", "25", 3, {"252", "255", "258"}},
      {"11320", "-5", 3, {"-51", "-54", "-57"}},
      {"11321", "12", 2, {"120", "128"}},
      {"11321", "13", 0, {"136"}},
      {"11322", "10", 3, {"100", "104", "108"}},
      {"11322", "7", 2, {"72", "76"}},
  };
  for (const Case& c : cases) {
    for (uint32_t seed : {1u, 2u, 3u, 99u, 12345u, 4000000000u}) {
      SeedRandom(seed);
      // The expected answer comes from making the box's draw directly from the same seed; with n =
      // 0 no draw is made and the only answer, at index 0, is used.
      const std::string expected = c.answers[c.n ? Random(c.n) : 0];
      // The state after exactly that draw is recorded so that the check below can show the box
      // made no extra or missing draws.
      const uint32_t after = RandomState();
      SeedRandom(seed);
      EXPECT_EQ(RunBox(c.code, c.in), Out(expected)) << c.code << " «" << c.in << "» " << seed;
      EXPECT_EQ(RandomState(), after) << c.code << " «" << c.in << "» " << seed;
    }
  }
  // Two draws: the case, then the value within it (box 11316, «м» is one draw of 999).
  for (uint32_t seed : {5u, 6u, 7u}) {
    SeedRandom(seed);
    // Random(n) indexes n answers above, so this gives -1 down to -999.
    const int m = -1 - Random(999);
    SeedRandom(seed);
    EXPECT_EQ(RunBox("11316", "м"), Out(std::to_string(m)));
    SeedRandom(seed);
    // The first draw chooses among «4», «14» and the four hundreds; only the third case makes a
    // second draw for 400..499.
    const int k = Random(3);
    const std::string ch = k == 0 ? "4" : k == 1 ? "14" : std::to_string(400 + Random(100));
    SeedRandom(seed);
    EXPECT_EQ(RunBox("11316", "ч"), Out(ch));
  }
}

TEST(Boxes11314to11326, Generators) {
  // 11315: numbers up to three digits, bare, with «-» or «+», and any texts.
  std::map<char, int> firsts;
  std::set<size_t> text_lengths;
  // A set seed keeps the counts below repeatable.
  SeedRandom(11315);
  for (int i = 0; i < 6000; ++i) {
    const Task t = DrawTask("11315");
    // Valid non-zero integers tagged «Rus» are counted by their first character; everything else,
    // «0» included, is only recorded by length.
    if (t.lang[0] == "Rus" && !BadInteger(t.in[0]) && t.in[0] != "0") {
      EXPECT_LE(DigitCount(t.in[0]), 3) << U(t.in[0]);
      ++firsts[IsDigit(t.in[0][0]) ? 'd' : t.in[0][0]];
    } else {
      text_lengths.insert(t.in[0].size());
    }
  }
  // Out of 6000, these centres mean a third of draws are bare numbers and a sixth each start with
  // «-» or «+».
  EXPECT_NEAR(firsts['d'], 2000, 250);
  EXPECT_NEAR(firsts['-'], 1000, 200);
  EXPECT_NEAR(firsts['+'], 1000, 200);
  EXPECT_TRUE(text_lengths.count(0));
  EXPECT_TRUE(text_lengths.count(27));

  // 11316: every Russian letter, the twenty named letters more often, and other things.
  std::map<std::string, int> singles;
  int numbers = 0, lat = 0;
  SeedRandom(11316);
  for (int i = 0; i < 20000; ++i) {
    const Task t = DrawTask("11316");
    if (t.in[0].size() == 1) ++singles[t.in[0]];
    if (t.lang[0] == "Lat") ++lat;
    if (t.lang[0] == "Rus" && !t.in[0].empty() && !BadPositive(t.in[0])) ++numbers;
  }
  for (unsigned char c : RusLetters) EXPECT_GT(singles[std::string(1, static_cast<char>(c))], 0);
  // By the trailing note, a named letter expects about 20000/60 + 20000/198 ≈ 333 + 101 = 434
  // draws, well above 250.
  for (const char* named : {"в", "В", "д", "Д", "м", "М", "н", "Н", "о", "О",
                            "п", "П", "с", "С", "т", "Т", "ч", "Ч", "ш", "Ш"})
    EXPECT_GT(singles[W(named)], 250) << named;  // 1/60 named plus 1/198 as any letter
  // «ж» only arrives as any letter, about 20000/198 ≈ 101 times, hence the 30..200 window.
  EXPECT_GT(singles[W("ж")], 30);
  EXPECT_LT(singles[W("ж")], 200);
  // One draw in twelve of 20000 is about 1667 numbers, so 1300 leaves room for chance.
  EXPECT_GT(numbers, 1300);  // about 1/12, and single-digit numbers among the singles
  EXPECT_GT(lat, 2500);

  // The others hand their work to another box's generator.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"11314", "11216"},
                                                        {"11317", "11315"},
                                                        {"11318", "11315"},
                                                        {"11319", "11315"},
                                                        {"11320", "11315"},
                                                        {"11321", "11315"},
                                                        {"11322", "11315"},
                                                        {"11323", "11311"},
                                                        {"11324", "11311"},
                                                        {"11325", "11313"},
                                                        {"11326", "11311"}}) {
    // Each listed box must draw exactly what its base generator draws, so a delegating box keeps
    // its base's behaviour.
    ExpectSameDraws(code, base);
  }
}

}  // namespace
}  // namespace vornax::test
