#include "boxes/number_texts.h"

#include <string_view>

#include "boxes/cp1251_literal.h"
#include "boxes/helpers.h"

namespace vornax {

namespace {

// Lower-case letters of the number names, Windows-1251.
constexpr char kV = Cp1251<"в">[0];   // восемь
constexpr char kD = Cp1251<"д">[0];   // два, девять, десять
constexpr char kM = Cp1251<"м">[0];   // минус
constexpr char kN = Cp1251<"н">[0];   // ноль
constexpr char kO = Cp1251<"о">[0];   // один, одиннадцать
constexpr char kP = Cp1251<"п">[0];   // плюс, пять
constexpr char kS = Cp1251<"с">[0];   // семь, сорок, сто
constexpr char kT = Cp1251<"т">[0];   // три
constexpr char kCh = Cp1251<"ч">[0];  // четыре
constexpr char kSh = Cp1251<"ш">[0];  // шесть

// The digit's name: «1» один, «2» два, … «9» девять; 0 for a character that is no digit or «0».
char DigitInitial(char digit) {
  switch (digit) {
    case '2':
    case '9':
      return kD;
    case '1':
      return kO;
    case '3':
      return kT;
    case '4':
      return kCh;
    case '5':
      return kP;
    case '6':
      return kSh;
    case '7':
      return kS;
    case '8':
      return kV;
    default:
      return 0;
  }
}

// Teens and ten: «10» десять … «19» девятнадцать; 0 for a second character that is no digit.
char TeenInitial(char second) {
  return second == '0' ? kD : DigitInitial(second);
}

char Initial(const std::string& s) {
  if (s.empty()) return 0;
  const int len = Len(s);
  switch (s[0]) {
    case '+':
      return kP;
    case '-':
      return kM;
    case '0':
      return kN;
    case '1':
      if (len == 1) return kO;
      if (len == 2) return TeenInitial(s[1]);
      return len == 3 ? kS : 0;  // сто…
    case '4':
      if (len == 2) return kS;  // сорок…
      return len == 1 || len == 3 ? kCh : 0;
    default:  // два, двадцать, двести; три, тридцать, триста; …
      return DigitInitial(s[0]);
  }
}

}  // namespace

std::string NameInitial(const std::string& s) {
  const char c = Initial(s);
  return c ? std::string(1, c) : std::string();
}

bool BeginsNumberName(char c) {
  static constexpr std::string_view kLetters = Cp1251<"ВДМНОПСТЧШ">;
  return kLetters.find(UpCase(c)) != std::string_view::npos;
}

const std::array<unsigned char, 34> CodeLetters = [] {
  std::array<unsigned char, 34> t{};
  t[0] = ' ';
  int k = 1;
  for (int c = 192; c <= 197; ++c) t[k++] = static_cast<unsigned char>(c);  // А..Е
  t[k++] = 168;                                                             // Ё
  for (int c = 198; c <= 223; ++c) t[k++] = static_cast<unsigned char>(c);  // Ж..Я
  return t;
}();

int CodeLetterIndex(char c) {
  const auto u = static_cast<unsigned char>(UpCase(c));
  for (size_t i = 0; i < CodeLetters.size(); ++i)
    if (CodeLetters[i] == u) return static_cast<int>(i);
  return -1;
}

bool IsSignedDigits(const std::string& s) {
  const size_t start = !s.empty() && (s[0] == '+' || s[0] == '-') ? 1 : 0;
  if (s.size() <= start) return false;
  for (size_t i = start; i < s.size(); ++i)
    if (!IsDigit(s[i])) return false;
  return true;
}

int RemainderOf(const std::string& s, int k) {
  int r = 0;
  for (char c : s)
    if (IsDigit(c)) r = (r * 10 + (c - '0')) % k;
  return r;
}

int SmallPrimeFactor(int n) {
  for (int p : {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31})
    if (n % p == 0) return p;
  return 0;
}

}  // namespace vornax
