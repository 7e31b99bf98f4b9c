// Checks and draws shared by the boxes of groups 212–323, on top of those of two_inputs.h.
// Texts are Windows-1251 bytes; a number text is read only after its check has accepted it.
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "boxes/cp1251_literal.h"
#include "boxes/helpers.h"
#include "boxes/random.h"
#include "boxes/testy_data.h"
#include "boxes/two_inputs.h"

namespace vornax {

// The words of the parity answers, Windows-1251 bytes.
inline constexpr const char* kEven = Cp1251<"чет">;
inline constexpr const char* kOdd = Cp1251<"нечет">;

// The input check of a box with three inputs: each input is judged by itself, every failing
// one sets its own flag, and the answer is whether any failed (the box then stops).
inline bool RejectThree(bool bad1, bool bad2, bool bad3, bool& NeInt1, bool& NeInt2, bool& NeInt3) {
  NeInt3 = bad3;
  return PairFails(NeInt1, NeInt2, bad1, bad2) || bad3;
}

// A checked number text ends in an even digit: «-14» even, «+7» odd. The value is never formed.
inline bool EvenText(const std::string& s) {
  const char last = s.empty() ? '1' : s.back();
  return last == '0' || last == '2' || last == '4' || last == '6' || last == '8';
}

// Greatest common divisor of two positive values by Euclid's algorithm: 12, 18 → 6.
inline int64_t Euclid(int64_t a, int64_t b) {
  if (a < b) std::swap(a, b);
  while (b != 0) {
    const int64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// A generated number on an input: written in decimal and tagged "Rus".
inline void PutNumber(std::string& text, std::string& tag, int64_t value) {
  text = std::to_string(value);
  tag = "Rus";
}

// A number drawn by `draw` (RandomNumber3, RandomNumber10, ...) on an input.
inline void DrawNumber(std::string& text, std::string& tag, int (*draw)()) {
  PutNumber(text, tag, draw());
}

// Any text of 0..27 characters on an input: the length is drawn first, then the text.
inline void AnyText(std::string& text, std::string& tag) {
  RandomText(text, tag, Random(28));
}

// Any text (AnyText) on each of the three inputs, the first drawn first.
inline void AnyTexts(std::string& in1, std::string& in2, std::string& in3, std::string& lang1,
                     std::string& lang2, std::string& lang3) {
  AnyText(in1, lang1);
  AnyText(in2, lang2);
  AnyText(in3, lang3);
}

// A number drawn by `draw` on each of the three inputs, the first drawn first.
inline void DrawNumbers(std::string& in1, std::string& in2, std::string& in3, std::string& lang1,
                        std::string& lang2, std::string& lang3, int (*draw)()) {
  DrawNumber(in1, lang1, draw);
  DrawNumber(in2, lang2, draw);
  DrawNumber(in3, lang3, draw);
}

}  // namespace vornax
