// Random-data helpers from which every test task is built. Each draws from Random in a fixed
// order, so a seed fixes the task.
#pragma once

#include <string>

namespace vornax {

char RandomLatLetter();  // one of LatLetters
char RandomRusLetter();  // one of RusLetters
char RandomSymbol();     // codes 33..64: "!" .. "@", digits included
int RandomNumber3();     // 1..999, each magnitude (9, 99, 999) a third of the time
int RandomNumber10();    // 1..1410065407, ten magnitudes
int RandomSigned2();     // -99..99
int RandomSigned3();     // -999..999

void RandomRusWord(std::string& text, int n);
void RandomLatWord(std::string& text, int n);
void RandomRusMixed(std::string& text, int n);  // Russian letters and symbols
void RandomLatMixed(std::string& text, int n);  // Latin letters and symbols
// One of the four kinds above; tag "Rus" or "Lat" is set before the text is drawn.
void RandomText(std::string& text, std::string& tag, int n);
// Two such texts of one length, 0..27 characters.
void RandomTextsOfOneLength(std::string& text1, std::string& tag1, std::string& text2,
                            std::string& tag2);

}  // namespace vornax
