/*
 * Builds the letter tables at namespace scope and supplies the character, number and text checks
 * that the box rules call. The three number checks, BadCardinal, BadPositive and BadInteger, share
 * the digit scan in BadDigits. DigitCount and NumberValue are meant to read a text only after one
 * of those checks has accepted it. The letter routines pass bytes through UpCase and compare them
 * against the tables or against fixed codes. ClearRuleResults and ClearTestResults reset every
 * output before a rule or generator fills it.
 */
#include "helpers.h"

#include "cp1251_literal.h"

namespace vornax {

namespace {

// The bytes of a converted literal as a letter table.
template <size_t N, typename Bytes>
constexpr std::array<unsigned char, N> LetterTable(const Bytes& letters) {
  // Compilation stops when the converted literal's length differs from N, so a letter added to or
  // dropped from the literal cannot shift or shorten the table.
  static_assert(Bytes::size() == N);
  std::array<unsigned char, N> t{};
  for (size_t i = 0; i < N; ++i) t[i] = static_cast<unsigned char>(letters[i]);
  return t;
}

}  // namespace

const std::array<unsigned char, 10> RusVowels = LetterTable<10>(Cp1251<"АЕЁИОУЫЭЮЯ">);
const std::array<unsigned char, 20> RusConsonants = LetterTable<20>(Cp1251<"БВГДЖЗКЛМНПРСТФХЦЧШЩ">);
// Upper case A..Z fills slots 0..25 and lower case a..z fills 26..51.
const std::array<unsigned char, 52> LatLetters = [] {
  std::array<unsigned char, 52> t{};
  for (int i = 0; i < 26; ++i) {
    t[i] = static_cast<unsigned char>('A' + i);
    t[26 + i] = static_cast<unsigned char>('a' + i);
  }
  return t;
}();
const std::array<unsigned char, 66> RusLetters = [] {
  std::array<unsigned char, 66> t{};
  int k = 0;
  // The first pass writes upper case from 192 and the second writes lower case from 224, 33
  // letters each for 66 in all; Ё's code lies outside the run, so it is inserted as the seventh
  // letter of each half.
  for (int half = 0; half < 2; ++half) {
    const int base = half == 0 ? 192 : 224;
    for (int c = base; c < base + 6; ++c) t[k++] = static_cast<unsigned char>(c);       // А..Е
    t[k++] = half == 0 ? 168 : 184;                                                     // Ё
    for (int c = base + 6; c < base + 32; ++c) t[k++] = static_cast<unsigned char>(c);  // Ж..Я
  }
  return t;
}();

namespace {

// Shared tail of the number checks: digits only from `start`, no leading zero.
bool BadDigits(const std::string& s, size_t start, bool zero_alone_ok) {
  // Every character from `start` on must be a digit, so any sign has to sit before `start`.
  for (size_t i = start; i < s.size(); ++i)
    if (!IsDigit(s[i])) return true;
  // With zero_alone_ok a lone "0" passes, but "07" fails and so does "+0", because the sign counts
  // in s.size(); without it even "0" fails.
  if (s[start] == '0' && (!zero_alone_ok || s.size() > 1)) return true;
  return false;
}

}  // namespace

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

bool IsRusLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return b >= 192 || b == 168 || b == 184;
}

bool IsLatLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool BadCardinal(const std::string& s) {
  // Rejecting "+" alone leaves BadDigits at least one character at `start` to test.
  if (s.empty() || s == "+") return true;
  return BadDigits(s, s[0] == '+' ? 1 : 0, true);
}

bool BadPositive(const std::string& s) {
  if (s.empty() || s == "+") return true;
  return BadDigits(s, s[0] == '+' ? 1 : 0, false);
}

bool BadInteger(const std::string& s) {
  if (s.empty() || s == "+" || s == "-") return true;
  const bool sign = s[0] == '+' || s[0] == '-';
  if (!sign && !IsDigit(s[0])) return true;
  return BadDigits(s, sign ? 1 : 0, true);
}

bool AllRus(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsRusLetter(c)) return false;
  return true;
}

bool AllLat(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!IsLatLetter(c)) return false;
  return true;
}

bool IsRusVowel(char c) {
  // Lower-case vowels match because the byte is raised with UpCase before it is compared.
  const auto u = static_cast<unsigned char>(UpCase(c));
  for (unsigned char v : RusVowels)
    if (v == u) return true;
  return false;
}

bool IsRusConsonant(char c) {
  const auto u = static_cast<unsigned char>(UpCase(c));
  for (unsigned char v : RusConsonants)
    if (v == u) return true;
  return false;
}

int LatIndex(const std::string& s) {
  // Only the first character is read, and s.at throws on an empty text; after UpCase, 'A' (65)
  // gives 1.
  return static_cast<unsigned char>(UpCase(s.at(0))) - 64;
}

int RusIndex(const std::string& s) {
  const auto c = static_cast<unsigned char>(UpCase(s.at(0)));
  // Codes 192..197 give 1..6 and Ё gives 7, so 198..223 shift by one more to give 8..33, placing Ё
  // between Е and Ж.
  if (c >= 192 && c <= 197) return c - 191;
  if (c == 168) return 7;
  if (c >= 198 && c <= 223) return c - 190;
  return 0;
}

void PosOfLetter(const std::string& s, char letter, int& position) {
  position = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    // Only the text's characters are raised with UpCase, so `letter` matches only when it is
    // passed in upper case.
    if (UpCase(s[i]) == letter) {
      position = static_cast<int>(i) + 1;
      return;
    }
  }
}

void DropPlus(std::string& s, int& length) {
  if (!s.empty() && s[0] == '+') {
    --length;
    s.erase(0, 1);
  }
}

bool BadText(const std::string& s, int max) {
  return s.empty() || Len(s) > max;
}
bool BadRusText(const std::string& s, int max) {
  return BadText(s, max) || !AllRus(s);
}
bool BadLatText(const std::string& s, int max) {
  return BadText(s, max) || !AllLat(s);
}

std::string YesNo(bool yes) {
  return yes ? std::string(Cp1251<"да">) : std::string(Cp1251<"нет">);
}

int DigitCount(const std::string& s) {
  const bool sign = !s.empty() && (s[0] == '+' || s[0] == '-');
  return Len(s) - (sign ? 1 : 0);
}

int64_t NumberValue(const std::string& s) {
  constexpr int64_t kCap = 100'000'000'000'000'000;  // 10^17
  size_t i = 0;
  bool negative = false;
  if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
    negative = s[0] == '-';
    i = 1;
  }
  int64_t v = 0;
  // The loop stops once v reaches 10^17, so v*10 never overflows; with nineteen nines the 18th
  // digit makes v 999…9 (18 digits), the loop ends, and the next line clamps it to 10^17.
  for (; i < s.size() && v < kCap; ++i) v = v * 10 + (s[i] - '0');
  if (v > kCap) v = kCap;
  return negative ? -v : v;
}

void ClearRuleResults(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
                      std::string& Out1, std::string& Out2) {
  // Every flag starts false and every output starts empty, so a rule that returns early leaves
  // nothing stale from an earlier task.
  NeInt1 = NeInt2 = NeInt3 = NmogOut1 = NmogOut2 = false;
  Out1.clear();
  Out2.clear();
}

void ClearTestResults(std::string& In1, std::string& In2, std::string& In3, std::string& Lang1,
                      std::string& Lang2, std::string& Lang3) {
  In1.clear();
  In2.clear();
  In3.clear();
  Lang1.clear();
  Lang2.clear();
  Lang3.clear();
}

}  // namespace vornax
