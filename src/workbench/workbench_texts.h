// The workbench's own texts, as Windows-1251 bytes (the UTF-8 form is in each comment).
#pragma once

#include <string>

namespace vornax {

// Marker labels.
inline const std::string kLabelNePonimayu = "\xED\xE5 \xEF\xEE\xED\xE8\xEC\xE0\xFE";  // не понимаю
inline const std::string kLabelNeMogu = "\xED\xE5 \xEC\xEE\xE3\xF3";      // не могу
inline const std::string kLabelVerno = "\xE2\xE5\xF0\xED\xEE";            // верно
inline const std::string kLabelNeverno = "\xED\xE5\xE2\xE5\xF0\xED\xEE";  // неверно

// Between a protocol cell's text and its label: «abc» + " - " + "не понимаю".
inline const std::string kLabelSeparator = " - ";

// Grid headers and protocol file lines: "№", "Вход " + k, "Выход " + k (files add ": ").
inline const std::string kHeaderNumber = "\xB9";                 // №
inline const std::string kWordInput = "\xC2\xF5\xEE\xE4 ";       // "Вход "
inline const std::string kWordOutput = "\xC2\xFB\xF5\xEE\xE4 ";  // "Выход "

// Protocol files: first-line headers (each ends in "№" and a blank; the code follows).
inline const std::string kTestProtocolHeader =  // Протокол тестирования черного ящика №
    "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xF2\xE5\xF1\xF2\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF "
    "\xF7\xE5\xF0\xED\xEE\xE3\xEE \xFF\xF9\xE8\xEA\xE0 \xB9 ";
inline const std::string kCheckProtocolHeader =  // Протокол проверки гипотезы о черном ящике №
    "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE8 "
    "\xE3\xE8\xEF\xEE\xF2\xE5\xE7\xFB \xEE \xF7\xE5\xF0\xED\xEE\xEC \xFF\xF9\xE8\xEA\xE5 \xB9 ";
// Protocol files: the first line of every attempt.
inline const std::string kLineAttempt = "\xCF\xEE\xEF\xFB\xF2\xEA\xE0: ";  // "Попытка: "

// Printouts: headers (each ends in "№" and a blank; the code follows), and the header of every
// page after the first, followed by the page number.
inline const std::string kPrintHeaderTesting =  // Протокол тестирования ящика №
    "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xF2\xE5\xF1\xF2\xE8\xF0\xEE\xE2\xE0\xED\xE8\xFF "
    "\xFF\xF9\xE8\xEA\xE0 \xB9 ";
inline const std::string kPrintHeaderHypothesis =  // Протокол проверки гипотезы о ящике №
    "\xCF\xF0\xEE\xF2\xEE\xEA\xEE\xEB \xEF\xF0\xEE\xE2\xE5\xF0\xEA\xE8 "
    "\xE3\xE8\xEF\xEE\xF2\xE5\xE7\xFB \xEE \xFF\xF9\xE8\xEA\xE5 \xB9 ";
inline const std::string kPageHeader = "\xD1\xF2\xF0\xE0\xED\xE8\xF6\xE0 ";  // "Страница "

// Extensions appended to the name as typed in the save dialog.
inline const std::string kTestProtocolExtension = ".tes";
inline const std::string kCheckProtocolExtension = ".pro";

// Sounds of the workbench (WAV files read by bare name from the current directory).
inline const std::string kSoundTestir = "testir.wav";
inline const std::string kSoundProver = "prover.wav";
inline const std::string kSoundJachik = "jachik.wav";
inline const std::string kSoundMetla = "metla.wav";
inline const std::string kSoundProtTes = "prot_tes.wav";
inline const std::string kSoundProtPro = "prot_pro.wav";
inline const std::string kSoundZapis = "zapis.wav";
inline const std::string kSoundPechat = "pechat.wav";
inline const std::string kSoundFinal = "final.wav";
inline const std::string kSoundNeverno = "neverno.wav";    // one output wrong, or both
inline const std::string kSoundNeverno1 = "neverno1.wav";  // exactly one of two outputs wrong

}  // namespace vornax
