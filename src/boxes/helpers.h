// Checks and letter routines shared by the box rules. Texts are Windows-1251 bytes; positions
// count from 1. For the three number checks, true means the text is NOT acceptable.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "boxes/text1251.h"

namespace vornax {

// Letter tables, upper case only, in their fixed order (Windows-1251 codes).
extern const std::array<unsigned char, 10> RusVowels;
extern const std::array<unsigned char, 20> RusConsonants;
extern const std::array<unsigned char, 52> LatLetters;
extern const std::array<unsigned char, 66> RusLetters;

bool BadCardinal(const std::string& s);  // «0», «+7» good; «+0», «07» bad
bool BadPositive(const std::string& s);  // «7», «+7» good; «0», «+0» bad
bool BadInteger(const std::string& s);   // «0», «-7» good; «-0», «+0», «007» bad
bool AllRus(const std::string& s);       // non-empty, Russian letters only (Ё, ё too)
bool AllLat(const std::string& s);       // non-empty, A..Z a..z only

bool IsRusLetter(char c);
bool IsLatLetter(char c);
bool IsDigit(char c);
bool IsRusVowel(char c);      // Й, Ъ, Ь are neither vowel
bool IsRusConsonant(char c);  // nor consonant

int LatIndex(const std::string& s);  // «a» → 1, «Z» → 26
int RusIndex(const std::string& s);  // «А» → 1, «Ё» → 7, «Я» → 33, anything else → 0

// Position (from 1) of the first character whose upper case equals `letter`; 0 if none.
void PosOfLetter(const std::string& s, char letter, int& position);

// Drops a leading "+" and keeps `length` in step; only for a checked, non-empty number text.
void DropPlus(std::string& s, int& length);

void ClearRuleResults(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
                      std::string& Out1, std::string& Out2);
void ClearTestResults(std::string& In1, std::string& In2, std::string& In3, std::string& Lang1,
                      std::string& Lang2, std::string& Lang3);

// Text checks of the boxes, true when the text is NOT acceptable: 1..max characters of any kind;
// of Russian letters only; of Latin letters only (the length is tested before the letters).
bool BadText(const std::string& s, int max = 24);
bool BadRusText(const std::string& s, int max = 24);
bool BadLatText(const std::string& s, int max = 24);

// The answer words "да" / "нет" as Windows-1251 bytes.
std::string YesNo(bool yes);

// Digits of a number text that a number check has accepted, its sign not counted: «-120» → 3.
int DigitCount(const std::string& s);

// Value of a number text that a number check has accepted («+» or «-» allowed). Any number of
// digits may be passed: magnitudes from 10^17 on read as ±10^17, far beyond every length or
// limit a box compares them with, so nothing overflows.
int64_t NumberValue(const std::string& s);

// Length of a text as the boxes count it.
inline int Len(const std::string& s) {
  return static_cast<int>(s.size());
}

}  // namespace vornax
