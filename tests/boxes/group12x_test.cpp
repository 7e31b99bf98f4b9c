// Boxes 12101–12304: one input, two outputs.
#include <map>
#include <set>

#include "box_util.h"
#include "catalogue.h"

namespace vornax::test {
namespace {

// 12101 answers the square on Out1 and the cube on Out2: -12 gives 144 and -1728. It accepts at
// most three digits with an optional sign, so 1000 and longer numbers are refused on both outputs.
// Leading zeros, "-0", an empty text, a lone sign and exponent forms are rejected on input 1.
TEST(Boxes121, Rules) {
  // s24 is 24 characters, with distinct first and last characters so that 12104's two answers
  // differ; s25 is one character longer and is rejected.
  const std::string s24 = "a" + std::string(22, '-') + "z", s25(25, 'x');
  // r24 holds 24 Russian letters, twelve vowels and twelve consonants, and is accepted; r25 holds
  // 25 letters and is rejected, so the limit counts letters.
  const std::string r24 = Repeat("ба", 12), r25 = Repeat("б", 25);
  // 12102 splits a Russian word into its vowels and its consonants, each in order; Ъ, Ь and Й go
  // to neither output, so "ой" has no consonant and both outputs are refused. 12103 answers only
  // the first vowel and the first consonant. 12104 answers the first and last character of any
  // text, and a single character fills both outputs.
  ExpectRules({
      {"12101", "-12", "", "", Out("144", "-1728")},
      {"12101", "+7", "", "", Out("49", "343")},
      {"12101", "0", "", "", Out("0", "0")},
      {"12101", "999", "", "", Out("998001", "997002999")},
      {"12101", "-999", "", "", Out("998001", "-997002999")},
      {"12101", "+999", "", "", Out("998001", "997002999")},
      {"12101", "1000", "", "", Nmog(1, 2)},
      {"12101", "-1000", "", "", Nmog(1, 2)},
      {"12101", "+1000", "", "", Nmog(1, 2)},
      {"12101", "123456789012345678901234567890", "", "", Nmog(1, 2)},
      {"12101", "007", "", "", NeInt(1)},
      {"12101", "-0", "", "", NeInt(1)},
      {"12101", "", "", "", NeInt(1)},
      {"12101", "-", "", "", NeInt(1)},
      {"12101", "1e3", "", "", NeInt(1)},
      {"12101", "10000x", "", "", NeInt(1)},
      {"12102", "Москва", "", "", Out("оа", "Мскв")},
      {"12102", "мясо", "", "", Out("яо", "мс")},
      {"12102", "йогурт", "", "", Out("оу", "грт")},
      {"12102", "ЁжЪЬЙ", "", "", Out("Ё", "ж")},
      {"12102", "ой", "", "", Nmog(1, 2)},
      {"12102", "ая", "", "", Nmog(1, 2)},
      {"12102", "брр", "", "", Nmog(1, 2)},
      {"12102", "йъь", "", "", Nmog(1, 2)},
      {"12102", "Rome", "", "", NeInt(1)},
      {"12102", "дом 1", "", "", NeInt(1)},
      {"12102", "", "", "", NeInt(1)},
      {"12102", r24, "", "", Out(Repeat("а", 12), Repeat("б", 12))},
      {"12102", r25, "", "", NeInt(1)},
      {"12103", "Москва", "", "", Out("о", "М")},
      {"12103", "йод", "", "", Out("о", "д")},
      {"12103", "мясо", "", "", Out("я", "м")},
      {"12103", "ьЁЖ", "", "", Out("Ё", "Ж")},
      {"12103", "ой", "", "", Nmog(1, 2)},
      {"12103", "брр", "", "", Nmog(1, 2)},
      {"12103", "Rome", "", "", NeInt(1)},
      {"12103", r25, "", "", NeInt(1)},
      {"12104", "кот", "", "", Out("к", "т")},
      {"12104", "я", "", "", Out("я", "я")},
      {"12104", " x!", "", "", Out(" ", "!")},
      {"12104", s24, "", "", Out("a", "z")},
      {"12104", s25, "", "", NeInt(1)},
      {"12104", "", "", "", NeInt(1)},
  });
}

// 12201 puts the letters of either alphabet on Out1 and every other character on Out2, keeping
// their order. An empty side is a normal answer, not a refusal. 12202 counts Russian vowels and
// consonants: "йогурт" has о and у (2) and г, р, т (3), and Й is counted as neither.
TEST(Boxes122, Rules) {
  // s24 alternates a Russian letter and a digit, so 12201 must split it into 12 and 12 characters.
  const std::string s24 = Repeat("ё1", 12), s25(25, '1');
  ExpectRules({
      {"12201", "a1б-2", "", "", Out("aб", "1-2")},
      {"12201", "123", "", "", Out("", "123")},
      {"12201", "2+2=4", "", "", Out("", "2+2=4")},
      {"12201", "Ёж и ёж", "", "", Out("Ёжиёж", "  ")},
      {"12201", "abcЯ", "", "", Out("abcЯ", "")},
      {"12201", s24, "", "", Out(Repeat("ё", 12), Repeat("1", 12))},
      {"12201", s25, "", "", NeInt(1)},
      {"12201", "", "", "", NeInt(1)},
      {"12202", "Ёлка 2", "", "", Out("2", "2")},
      {"12202", "123", "", "", Out("0", "0")},
      {"12202", "йогурт", "", "", Out("2", "3")},
      {"12202", "ЪЬЙ abc", "", "", Out("0", "0")},
      {"12202", "ёЁеЕщЩ", "", "", Out("4", "2")},
      {"12202", Repeat("ма", 12), "", "", Out("12", "12")},
      {"12202", Repeat("ма", 13), "", "", NeInt(1)},
      {"12202", "", "", "", NeInt(1)},
  });
  // Every character lands on exactly one output of 12201, and 12202 counts letters of both.
  for (int c = 1; c < 256; ++c) {
    // c takes every byte value from 1 to 255, each used as a one-character input.
    const std::string one(1, static_cast<char>(c));
    // ne holds the three input-rejection flags and nm the two refusal flags; RunRule takes them by
    // reference, and both calls below reuse them.
    bool ne[3] = {}, nm[2] = {};
    std::string o1, o2;
    // RunRule is called with the rule's name, then the five flags, then the two outputs, then the
    // three inputs, of which only the first is used.
    RunRule("DoAlg12201", ne[0], ne[1], ne[2], nm[0], nm[1], o1, o2, one, "", "");
    // The concatenation equals the input only if the character went to exactly one output.
    EXPECT_EQ(o1 + o2, one) << c;
    EXPECT_EQ(o1.empty(), !IsRusLetter(one[0]) && !IsLatLetter(one[0])) << c;
    // o1 and o2 are reused here, so 12202's counts overwrite 12201's outputs.
    RunRule("DoAlg12202", ne[0], ne[1], ne[2], nm[0], nm[1], o1, o2, one, "", "");
    EXPECT_EQ(o1, IsRusVowel(one[0]) ? "1" : "0") << c;
    EXPECT_EQ(o2, IsRusConsonant(one[0]) ? "1" : "0") << c;
  }
}

// 12301 answers the smallest prime factor and its power: 360 = 2³·3²·5 gives 2 and 3. 12303
// answers the largest prime factor and its power, so 729 = 3⁶ gives 3 and 6. 12304 answers the
// smallest and largest prime factors, so 994 = 2·7·71 gives 2 and 71. 12302 answers the factor
// pair closest together, so 12 gives 3 and 4.
TEST(Boxes123, Rules) {
  // The cases are held in a vector so that the loops below can append the rules all four boxes
  // share.
  std::vector<RuleCase> cases = {
      {"12301", "360", "", "", Out("2", "3")},    {"12301", "97", "", "", Out("97", "1")},
      {"12301", "+49", "", "", Out("7", "2")},    {"12301", "2", "", "", Out("2", "1")},
      {"12301", "961", "", "", Out("31", "2")},   {"12301", "512", "", "", Out("2", "9")},
      {"12301", "+997", "", "", Out("997", "1")}, {"12302", "1", "", "", Out("1", "1")},
      {"12302", "+1", "", "", Out("1", "1")},     {"12302", "36", "", "", Out("6", "6")},
      {"12302", "12", "", "", Out("3", "4")},     {"12302", "97", "", "", Out("1", "97")},
      {"12302", "2", "", "", Out("1", "2")},      {"12302", "4", "", "", Out("2", "2")},
      {"12302", "999", "", "", Out("27", "37")},  {"12302", "998", "", "", Out("2", "499")},
      {"12302", "961", "", "", Out("31", "31")},  {"12303", "360", "", "", Out("5", "1")},
      {"12303", "98", "", "", Out("7", "2")},     {"12303", "997", "", "", Out("997", "1")},
      {"12303", "2", "", "", Out("2", "1")},      {"12303", "+998", "", "", Out("499", "1")},
      {"12303", "729", "", "", Out("3", "6")},    {"12304", "360", "", "", Out("2", "5")},
      {"12304", "49", "", "", Out("7", "7")},     {"12304", "+10", "", "", Out("2", "5")},
      {"12304", "2", "", "", Out("2", "2")},      {"12304", "997", "", "", Out("997", "997")},
      {"12304", "994", "", "", Out("2", "71")},
  };
  // For every box, zero, negatives, leading zeros, letters, an empty text, a lone "+", "+0" and a
  // trailing space are rejected on input 1. Numbers of 1000 and above are refused on both outputs.
  for (const char* code : {"12301", "12302", "12303", "12304"}) {
    for (const char* in : {"0", "-5", "05", "ab", "", "+", "+0", "1 "})
      cases.push_back({code, in, "", "", NeInt(1)});
    for (const char* in : {"1000", "+1000", "12345678901234567890"})
      cases.push_back({code, in, "", "", Nmog(1, 2)});
  }
  // 1 has no prime factor, so the three prime boxes refuse it; 12302 answers 1 with 1 and 1.
  for (const char* code : {"12301", "12303", "12304"}) {
    cases.push_back({code, "1", "", "", Nmog(1, 2)});
    cases.push_back({code, "+1", "", "", Nmog(1, 2)});
  }
  ExpectRules(cases);
}

// For every number the answers are what factoring by trial division says.
TEST(Boxes123, FactorsOfEveryNumber) {
  // Trial division stops once d² exceeds p. For p below 2 the loop does not run, and the final
  // test returns false.
  auto is_prime = [](int p) {
    for (int d = 2; d * d <= p; ++d)
      if (p % d == 0) return false;
    return p >= 2;
  };
  // The loop starts at 2 because 1 is refused by the prime boxes, and it stops at 999, the largest
  // number accepted.
  for (int n = 2; n <= 999; ++n) {
    int smallest = 0, largest = 0;
    // The first prime divisor found is the smallest and the last is the largest; for n ≥ 2 at
    // least one exists, because n's own smallest divisor above 1 is prime.
    for (int p = 2; p <= n; ++p) {
      if (n % p || !is_prime(p)) continue;
      if (!smallest) smallest = p;
      largest = p;
    }
    // times gives the power of p in n: for 360 and p = 2 it divides 360, 180, 90 and 45, so the
    // result is 3.
    auto times = [n](int p) {
      int k = 0;
      for (int m = n; m % p == 0; m /= p) ++k;
      return k;
    };
    const std::string in = std::to_string(n);
    EXPECT_EQ(RunBox("12301", in), Out(std::to_string(smallest), std::to_string(times(smallest))));
    EXPECT_EQ(RunBox("12303", in), Out(std::to_string(largest), std::to_string(times(largest))));
    EXPECT_EQ(RunBox("12304", in), Out(std::to_string(smallest), std::to_string(largest)));
    // 12302 must give d·e = n with d ≤ e and no divisor between d+1 and √n; 998, for example, must
    // give 2 and 499.
    const Answer a = RunBox("12302", in);
    const int d = std::stoi(a.out1), e = std::stoi(a.out2);
    EXPECT_EQ(d * e, n) << n;
    EXPECT_LE(d, e) << n;
    for (int k = d + 1; k * k <= n; ++k) EXPECT_NE(n % k, 0) << n << " splits closer at " << k;
  }
}

TEST(Boxes12x, Generators) {
  // 12101: numbers −99..99 half the time, long numbers and texts the other half.
  std::map<std::string, int> kinds;
  // The set holds the distinct small values drawn, so full coverage of −99..99 shows up as a size
  // of 199.
  std::set<long long> small;
  // A fixed seed makes the draw sequence, and so the counts below, repeatable.
  SeedRandom(12101);
  for (int i = 0; i < 8000; ++i) {
    const Task t = DrawTask("12101");
    const std::string& in = t.in[0];
    // Only Rus-tagged inputs that parse as integers count as numbers; a number outside −99..99
    // must lie in 1..1410065407.
    if (t.lang[0] == "Rus" && !BadInteger(in)) {
      const long long v = std::stoll(in);
      if (v >= -99 && v <= 99) {
        small.insert(v);
      } else {
        ++kinds["long"];
        EXPECT_LE(v, 1410065407) << in;
        EXPECT_GT(v, 0) << in;
      }
    } else {
      // Every other input, whether wrongly tagged or not an integer, counts as text, with empty
      // inputs counted on their own.
      ++kinds[in.empty() ? "empty" : "text"];
    }
  }
  EXPECT_EQ(small.size(), 199u);  // every number −99..99
  EXPECT_GT(kinds["long"], 1000);
  EXPECT_GT(kinds["text"], 1500);
  EXPECT_GT(kinds["empty"], 0);

  // 12201: mixed texts of 1..15 characters of both alphabets, and any texts of 0..27.
  std::set<size_t> lengths;
  // A text counts as mixed only if it holds a symbol together with a letter of the alphabet it is
  // tagged with.
  int rus_mixed = 0, lat_mixed = 0;
  SeedRandom(12201);
  for (int i = 0; i < 6000; ++i) {
    const Task t = DrawTask("12201");
    // 28 distinct sizes means every length from 0 to 27 was drawn.
    lengths.insert(t.in[0].size());
    bool rus = false, lat = false, sym = false;
    for (char c : t.in[0]) {
      rus |= IsRusLetter(c);
      lat |= IsLatLetter(c);
      // Byte values 33..64 are ASCII punctuation, the digits and "@".
      sym |= c >= 33 && c <= 64;
    }
    if (rus && sym && t.lang[0] == "Rus") ++rus_mixed;
    if (lat && sym && t.lang[0] == "Lat") ++lat_mixed;
  }
  EXPECT_EQ(lengths.size(), 28u);
  EXPECT_GT(rus_mixed, 1500);
  EXPECT_GT(lat_mixed, 1500);

  // Generators handed on.
  for (const auto& [code, base] :
       std::vector<std::pair<std::string, std::string>>{{"12102", "11301"},
                                                        {"12103", "11301"},
                                                        {"12202", "12201"},
                                                        {"12301", "11311"},
                                                        {"12302", "11311"},
                                                        {"12303", "11311"},
                                                        {"12304", "11311"}}) {
    // The code's generator must draw exactly what the base box's generator draws.
    ExpectSameDraws(code, base);
  }
  // 12104: texts of 0..27 characters.
  lengths.clear();
  SeedRandom(12104);
  for (int i = 0; i < 3000; ++i) lengths.insert(DrawTask("12104").in[0].size());
  EXPECT_EQ(lengths.size(), 28u);
}

}  // namespace
}  // namespace vornax::test
