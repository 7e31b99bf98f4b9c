// Number texts: the first letters of number names and the letter codes of digit groups (shared
// by the rules of group 113 and the answer checkers), and the digit routines they use.
#pragma once

#include <array>
#include <string>

#include "boxes/helpers.h"

namespace vornax {

// Lower-case first letter of the Russian name of the number written in `s`, judged from the
// first character, the length and, for a two-character «1x», the second character:
// «0» → «н», «14» → «ч», «40» → «с», «400» → «ч», «1ab» → «с», «-7» → «м». A text outside the
// table («x», «1a», «4000») has no letter: the result is empty.
std::string NameInitial(const std::string& s);

// True for the ten letters, in either case, that begin the name of a number:
// В, Д, М, Н, О, П, С, Т, Ч, Ш (восемь, два, минус, ноль, один, пять, семь, три, четыре, шесть).
bool BeginsNumberName(char c);

// Index 0 is a space, 1..33 the upper-case Russian letters А..Я with Ё at 7.
extern const std::array<unsigned char, 34> CodeLetters;

// Index of `c`, upper-cased, in CodeLetters; -1 when it is not there.
int CodeLetterIndex(char c);

// An optional single sign, then one or more digits (leading zeros allowed): «-015» yes,
// «+», «--1», «1x» no.
bool IsSignedDigits(const std::string& s);

// Remainder of |value| divided by k for a text that IsSignedDigits accepts, of any length.
int RemainderOf(const std::string& s, int k);

// The first of the primes 2, 3, 5, …, 31 that divides n, or 0 when none does. For n up to 999
// this is its smallest prime factor, and 0 means n is prime (or 1).
int SmallPrimeFactor(int n);

}  // namespace vornax
