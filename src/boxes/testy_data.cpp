/*
 * Draws the letters, symbols, numbers and texts that the test generators put on their inputs, all
 * through Random. Each helper takes a fixed series of draws, and RandomText picks one of the word
 * or mixed builders and sets the matching tag.
 */
#include "boxes/testy_data.h"

#include "boxes/helpers.h"
#include "boxes/random.h"

namespace vornax {

char RandomLatLetter() {
  // Random(52) indexes LatLetters, so that table needs at least 52 entries.
  return static_cast<char>(LatLetters[Random(52)]);
}
char RandomRusLetter() {
  // Random(66) indexes RusLetters, so that table needs at least 66 entries.
  return static_cast<char>(RusLetters[Random(66)]);
}
char RandomSymbol() {
  return static_cast<char>(33 + Random(32));
}

int RandomNumber3() {
  static constexpr int kMagnitude[3] = {9, 99, 999};
  // The magnitude is drawn first, so short numbers come up as often as long ones: magnitude 999
  // gives 1..999, but magnitude 9 gives only 1..9.
  const int m = kMagnitude[Random(3)];
  return Random(m) + 1;
}

int RandomNumber10() {
  static constexpr int kMagnitude[10] = {9,      99,      999,      9999,      99999,
                                         999999, 9999999, 99999999, 999999999, 1410065407};
  const int m = kMagnitude[Random(10)];
  return Random(m) + 1;
}

int RandomSigned2() {
  // Half the draws stay within −9..9, which makes single digits far more common than their share
  // of −99..99.
  if (Random(2) == 0) return Random(19) - 9;
  return Random(199) - 99;
}

int RandomSigned3() {
  switch (Random(3)) {
    case 0:
      return Random(19) - 9;
    case 1:
      return Random(199) - 99;
    default:
      return Random(1999) - 999;
  }
}

namespace {

void RandomWord(std::string& text, int n, char (*letter)()) {
  text.clear();
  for (int i = 0; i < n; ++i) text += letter();
}

void RandomMixed(std::string& text, int n, char (*letter)()) {
  text.clear();
  // Each character is a letter or a symbol with even odds, decided on its own; only the chosen
  // branch makes a draw.
  for (int i = 0; i < n; ++i) text += Random(2) == 0 ? letter() : RandomSymbol();
}

}  // namespace

void RandomRusWord(std::string& text, int n) {
  RandomWord(text, n, RandomRusLetter);
}
void RandomLatWord(std::string& text, int n) {
  RandomWord(text, n, RandomLatLetter);
}
void RandomRusMixed(std::string& text, int n) {
  RandomMixed(text, n, RandomRusLetter);
}
void RandomLatMixed(std::string& text, int n) {
  RandomMixed(text, n, RandomLatLetter);
}

void RandomText(std::string& text, std::string& tag, int n) {
  text.clear();
  tag.clear();
  switch (Random(4)) {
    case 0:
      tag = "Rus";
      RandomRusWord(text, n);
      break;
    case 1:
      tag = "Lat";
      RandomLatWord(text, n);
      break;
    case 2:
      tag = "Rus";
      RandomRusMixed(text, n);
      break;
    default:
      tag = "Lat";
      RandomLatMixed(text, n);
      break;
  }
}

void RandomTextsOfOneLength(std::string& text1, std::string& tag1, std::string& text2,
                            std::string& tag2) {
  // The two texts share one length, but each draws its own kind and tag, so their alphabets may
  // differ.
  const int n = Random(28);
  RandomText(text1, tag1, n);
  RandomText(text2, tag2, n);
}

}  // namespace vornax
