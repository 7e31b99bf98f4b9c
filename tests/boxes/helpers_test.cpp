// Number checks, letter routines, Windows-1251 text helpers and the random source.
#include <map>
#include <set>

#include "box_util.h"

namespace vornax::test {
namespace {

// Each row gives a text and whether BadCardinal, BadPositive and BadInteger reject it. Read
// together, a cardinal is 0 or a number with no leading zero, with '+' allowed and '-' not. A
// positive is the same but without 0, and an integer also allows '-'. All three reject a sign
// before 0, any leading zero, spaces, dots and doubled signs. A twenty-digit text passes all
// three, so the checks judge form, not size.
TEST(NumberChecks, Table) {
  struct Case {
    std::string text;
    bool cardinal_bad, positive_bad, integer_bad;
  };
  const std::vector<Case> cases = {
      {"0", false, true, false},
      {"7", false, false, false},
      {"+7", false, false, false},
      {"120", false, false, false},
      {"-7", true, true, false},
      {"-120", true, true, false},
      {"", true, true, true},
      {"+", true, true, true},
      {"-", true, true, true},
      {"+0", true, true, true},
      {"-0", true, true, true},
      {"07", true, true, true},
      {"00", true, true, true},
      {"007", true, true, true},
      {"-05", true, true, true},
      {"-07", true, true, true},
      {" 7", true, true, true},
      {"7 ", true, true, true},
      {"1 000", true, true, true},
      {"2.5", true, true, true},
      {"--7", true, true, true},
      {"7-", true, true, true},
      {"+-7", true, true, true},
      {"05", true, true, true},
      {"1410065407", false, false, false},
      {"99999999999999999999", false, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(BadCardinal(c.text), c.cardinal_bad) << "«" << c.text << "»";
    EXPECT_EQ(BadPositive(c.text), c.positive_bad) << "«" << c.text << "»";
    EXPECT_EQ(BadInteger(c.text), c.integer_bad) << "«" << c.text << "»";
  }
}

TEST(Letters, AllRusAllLat) {
  // AllRus accepts only non-empty texts made wholly of Russian letters in either case, Ё and ё
  // included. A digit, a space or another Cyrillic letter fails it.
  EXPECT_TRUE(AllRus(W("Ёж")));
  EXPECT_TRUE(AllRus(W("ёлка")));
  EXPECT_TRUE(AllRus(W("АЯаяЁё")));
  EXPECT_FALSE(AllRus(""));
  EXPECT_FALSE(AllRus(W("дом1")));
  EXPECT_FALSE(AllRus(W("дом кот")));
  EXPECT_FALSE(AllRus(W("Ђ")));  // 0x80: a Cyrillic letter, but not a Russian one
  // AllLat is the same test for Latin letters: an empty text, a space or a Russian letter fails
  // it.
  EXPECT_TRUE(AllLat("Abc"));
  EXPECT_FALSE(AllLat(""));
  EXPECT_FALSE(AllLat("ab c"));
  EXPECT_FALSE(AllLat(W("abж")));
}

TEST(Letters, VowelsAndConsonants) {
  // IsRusVowel counts Ё and ё among the vowels and leaves out Й, Ъ and Ь, which IsRusConsonant
  // also rejects. Latin letters, digits and spaces are neither. Each check takes one char, the
  // first of W's result.
  for (const char* v : {"а", "Е", "ё", "Ё", "и", "О", "у", "Ы", "э", "Ю", "я"})
    EXPECT_TRUE(IsRusVowel(W(v)[0])) << v;
  for (const char* n : {"й", "Й", "ъ", "Ь", "б", "a", "5", " "})
    EXPECT_FALSE(IsRusVowel(W(n)[0])) << n;
  for (const char* c : {"б", "В", "ж", "щ", "Щ", "ф"}) EXPECT_TRUE(IsRusConsonant(W(c)[0])) << c;
  for (const char* n : {"Й", "Ъ", "ь", "а", "b", "7"}) EXPECT_FALSE(IsRusConsonant(W(n)[0])) << n;
  // The tables: 10 vowels + 20 consonants + Й, Ъ, Ь are the 33 letters.
  std::set<unsigned char> all(RusVowels.begin(), RusVowels.end());
  all.insert(RusConsonants.begin(), RusConsonants.end());
  // The set holds 30 only if the two tables share no byte, so no letter can be both a vowel and a
  // consonant.
  EXPECT_EQ(all.size(), 30u);
  // The set size checks that none of the 66 entries repeats: 33 letters, each in two cases.
  EXPECT_EQ(RusLetters.size(), 66u);
  EXPECT_EQ(std::set<unsigned char>(RusLetters.begin(), RusLetters.end()).size(), 66u);
  // Position 6, and 33 + 6 in the second half of 33, hold the seventh letter, the one RusIndex
  // numbers 7 for both Ё and ё.
  EXPECT_EQ(RusLetters[6], 168);
  EXPECT_EQ(RusLetters[33 + 6], 184);
  EXPECT_EQ(LatLetters[0], 'A');
  EXPECT_EQ(LatLetters[51], 'z');
}

TEST(Letters, IndexesAndPositions) {
  // RusIndex gives a letter's place from 1 (а) to 33 (я), the same for both cases, with Ё at 7 and
  // Й at 11. Any other character gives 0.
  const std::vector<std::pair<const char*, int>> rus = {
      {"а", 1}, {"Е", 6}, {"ё", 7}, {"Ё", 7}, {"Ж", 8}, {"й", 11}, {"я", 33}, {"A", 0}, {"5", 0}};
  for (const auto& [t, n] : rus) EXPECT_EQ(RusIndex(W(t)), n) << t;
  // LatIndex numbers a to z from 1 in either case and reads only the first character, so "zebra"
  // gives 26.
  EXPECT_EQ(LatIndex("a"), 1);
  EXPECT_EQ(LatIndex("Z"), 26);
  EXPECT_EQ(LatIndex("zebra"), 26);

  struct PosCase {
    const char *text, *letter;
    int pos;
  };
  // PosOfLetter writes the 1-based position of the first match of the letter, in either case, or 0
  // when there is none, empty text included. е and ё count as different letters.
  for (const PosCase& c : std::vector<PosCase>{
           {"мама", "А", 2}, {"яблоко", "Я", 1}, {"кот", "Я", 0}, {"ежё", "Ё", 3}, {"", "А", 0}}) {
    // p starts at -1 so a call that leaves it unwritten fails the check.
    int p = -1;
    PosOfLetter(W(c.text), W(c.letter)[0], p);
    EXPECT_EQ(p, c.pos) << c.text << " " << c.letter;
  }
}

TEST(Letters, DropPlus) {
  // DropPlus removes a leading '+' and lowers the length held in n by one to match. A '-' sign and
  // its count stay as they are.
  std::string s = "+123";
  int n = 4;
  DropPlus(s, n);
  EXPECT_EQ(s, "123");
  EXPECT_EQ(n, 3);
  s = "-5";
  n = 2;
  DropPlus(s, n);
  EXPECT_EQ(s, "-5");
  EXPECT_EQ(n, 2);
}

TEST(Text1251, UpperCaseAndComparison) {
  // UpCase raises Russian and Latin letters, Ё included, and leaves spaces, digits and punctuation
  // unchanged. SameText ignores case only, so a trailing space, or е against ё, still differs.
  EXPECT_EQ(UpCase(W("ёлка abc ЯЩИК 5!")), W("ЁЛКА ABC ЯЩИК 5!"));
  EXPECT_TRUE(SameText(W("КоТ"), W("кОт")));
  EXPECT_FALSE(SameText(W("кот "), W("кот")));
  EXPECT_FALSE(SameText(W("е"), W("ё")));
}

TEST(Text1251, ConversionRoundTripsEveryByte) {
  // All 255 nonzero bytes go to UTF-8 and back. A byte lost or merged on the way would make the
  // round trip differ. Byte 0 is left out of the text.
  std::string all;
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  const auto back = Utf8ToCp1251(Cp1251ToUtf8(all));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, all);
  // Byte 0x98 converts to the two-byte form of U+0098 rather than failing, which the round trip
  // above depends on.
  EXPECT_EQ(Cp1251ToUtf8(std::string(1, '\x98')), "\xC2\x98");  // U+0098, not an error
  EXPECT_EQ(Cp1251ToUtf8(W("Ёё№")), "Ёё№");
}

TEST(Text1251, UnencodableAndBrokenInputAreReported) {
  std::string why;
  // A character with no Windows-1251 form leaves the result empty and puts both the character and
  // its code point, written as U+…, into why.
  EXPECT_FALSE(Utf8ToCp1251("кот 😀", &why).has_value());
  EXPECT_NE(why.find("😀"), std::string::npos) << why;
  EXPECT_NE(why.find("U+1F600"), std::string::npos) << why;
  // A CJK character is likewise outside the code page. The calls after it feed malformed UTF-8,
  // and each is refused rather than converted.
  EXPECT_FALSE(Utf8ToCp1251("日", &why).has_value());
  EXPECT_FALSE(Utf8ToCp1251("\xD0", &why).has_value());          // cut short
  EXPECT_FALSE(Utf8ToCp1251("\xC0\xAF", &why).has_value());      // overlong
  EXPECT_FALSE(Utf8ToCp1251("\xED\xA0\x80", &why).has_value());  // surrogate
  EXPECT_FALSE(Utf8ToCp1251("\xFF", &why).has_value());
}

// Each draw first steps the state to state * 134775813 + 1 (mod 2^32), then scales it to 0..n-1.
TEST(RandomSource, StepsStateTimes134775813PlusOneAndScalesIt) {
  // Seed 0 steps to 1, and Random(0) returns 0 whatever the state.
  SeedRandom(0);
  EXPECT_EQ(Random(0), 0);
  EXPECT_EQ(RandomState(), 1u);  // Random(0) still advances
  EXPECT_EQ(Random(1), 0);
  // From state 1: 1 * 134775813 + 1 = 134775814.
  EXPECT_EQ(RandomState(), 134775814u);
  SeedRandom(0xFFFFFFFFu);       // wraps: -134775813 + 1 = 4160191484 (mod 2^32)
  EXPECT_EQ(Random(1000), 968);  // 4160191484 * 1000 / 2^32 = 968.6…
  EXPECT_EQ(RandomState(), 4160191484u);
  // 12345 * 134775813 + 1 mod 2^32 = 1655067934. Then Random(100) = 1655067934 * 100 / 2^32 =
  // 38.5…, truncated to 38.
  SeedRandom(12345);
  EXPECT_EQ(Random(100), 38);
  EXPECT_EQ(RandomState(), 1655067934u);
}

TEST(RandomSource, SameSeedSameSequence) {
  // Reseeding restarts the sequence, so the same 50 draws of Random(1000) come back in order.
  // Tests that seed first therefore get fixed tasks.
  SeedRandom(12345);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random(1000));
  SeedRandom(12345);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random(1000), a[i]);
}

// Draws `n` values and returns how often each occurred.
template <typename F>
std::map<int, int> Histogram(F draw, int n) {
  std::map<int, int> h;
  for (int i = 0; i < n; ++i) ++h[draw()];
  return h;
}

TEST(RandomData, EveryValueOfSmallRangesOccurs) {
  // 5000 draws of Random(10) must hit each of 0..9 about 500 times, with 120 either way allowed
  // for chance at this seed.
  SeedRandom(7);
  auto h = Histogram([] { return Random(10); }, 5000);
  EXPECT_EQ(h.size(), 10u);
  EXPECT_EQ(h.begin()->first, 0);
  EXPECT_EQ(h.rbegin()->first, 9);
  for (auto [v, n] : h) EXPECT_NEAR(n, 500, 120) << v;

  // RandomLatLetter yields 52 distinct bytes and RandomRusLetter all 66 of RusLetters, including
  // 168 and 184 (the entries checked at positions 6 and 39). RandomSymbol reaches each of the 32
  // bytes from 33 to 64.
  auto lat = Histogram([] { return static_cast<unsigned char>(RandomLatLetter()); }, 20000);
  EXPECT_EQ(lat.size(), 52u);
  auto rus = Histogram([] { return static_cast<unsigned char>(RandomRusLetter()); }, 20000);
  EXPECT_EQ(rus.size(), 66u);
  EXPECT_TRUE(rus.count(168) && rus.count(184));
  auto sym = Histogram([] { return static_cast<unsigned char>(RandomSymbol()); }, 20000);
  EXPECT_EQ(sym.size(), 32u);
  EXPECT_EQ(sym.begin()->first, 33);
  EXPECT_EQ(sym.rbegin()->first, 64);
}

TEST(RandomData, NumberRanges) {
  SeedRandom(99);
  // RandomNumber3 covers 1..999, every value seen. RandomSigned2 and RandomSigned3 cover -99..99
  // and -999..999, and the counts 199 and 1999 show zero is included.
  auto n3 = Histogram(RandomNumber3, 200000);
  EXPECT_EQ(n3.begin()->first, 1);
  EXPECT_EQ(n3.rbegin()->first, 999);
  EXPECT_EQ(n3.size(), 999u);  // every value 1..999 occurs

  auto s2 = Histogram(RandomSigned2, 100000);
  EXPECT_EQ(s2.begin()->first, -99);
  EXPECT_EQ(s2.rbegin()->first, 99);
  EXPECT_EQ(s2.size(), 199u);

  auto s3 = Histogram(RandomSigned3, 400000);
  EXPECT_EQ(s3.begin()->first, -999);
  EXPECT_EQ(s3.rbegin()->first, 999);
  EXPECT_EQ(s3.size(), 1999u);

  // RandomNumber10 stays within 1..1410065407. Every length from 1 to 10 digits turns up, and
  // ten-digit values all start with 1, as the bound does.
  int ten_digit = 0;
  std::set<int> magnitudes;
  for (int i = 0; i < 200000; ++i) {
    const int v = RandomNumber10();
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 1410065407);
    const std::string t = std::to_string(v);
    magnitudes.insert(static_cast<int>(t.size()));
    if (t.size() == 10) {
      ++ten_digit;
      EXPECT_EQ(t[0], '1');
    }
  }
  EXPECT_GT(ten_digit, 0);
  EXPECT_EQ(magnitudes.size(), 10u);  // 1 to 10 digits all occur
}

TEST(RandomData, TextsOfEachKind) {
  SeedRandom(5);
  std::string t, tag;
  // A length of 0 still sets a tag of "Rus" or "Lat" but gives an empty text.
  RandomText(t, tag, 0);
  EXPECT_EQ(t, "");
  EXPECT_TRUE(tag == "Rus" || tag == "Lat");
  std::set<std::string> kinds;
  for (int i = 0; i < 400; ++i) {
    RandomText(t, tag, 12);
    ASSERT_EQ(t.size(), 12u);
    const bool rus = AllRus(t), lat = AllLat(t);
    // Each text is classed by its tag and by whether it is all letters. After 400 draws, all four
    // classes (Rus or Lat, word or mixed) must have appeared.
    std::string kind = tag + (rus || lat ? " word" : " mixed");
    for (char c : t) {
      // Mixed texts may add only bytes 33..64, the RandomSymbol range, to letters of the tag's own
      // alphabet. A signed char above 127 is negative, so it never counts as a symbol.
      const bool symbol = c >= 33 && c <= 64;
      if (tag == "Rus")
        EXPECT_TRUE(IsRusLetter(c) || symbol);
      else
        EXPECT_TRUE(IsLatLetter(c) || symbol);
    }
    kinds.insert(kind);
  }
  EXPECT_EQ(kinds.size(), 4u);
  // A negative length gives an empty word, and RandomLatWord replaces what t held rather than
  // appending to it.
  RandomRusWord(t, -1);
  EXPECT_EQ(t, "");
  t = "old";
  RandomLatWord(t, 3);
  EXPECT_EQ(t.size(), 3u);
  EXPECT_TRUE(AllLat(t));
}

}  // namespace
}  // namespace vornax::test
