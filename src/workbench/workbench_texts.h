// The workbench's own texts, as Windows-1251 bytes.
#pragma once

#include <string>

#include "boxes/cp1251_literal.h"

namespace vornax {

// Marker labels.
inline const std::string kLabelNePonimayu = std::string(Cp1251<"не понимаю">);
inline const std::string kLabelNeMogu = std::string(Cp1251<"не могу">);
inline const std::string kLabelVerno = std::string(Cp1251<"верно">);
inline const std::string kLabelNeverno = std::string(Cp1251<"неверно">);

// Between a protocol cell's text and its label: «abc» + " - " + "не понимаю".
inline const std::string kLabelSeparator = " - ";

// Grid headers and protocol file lines: "№", "Вход " + k, "Выход " + k (files add ": ").
inline const std::string kHeaderNumber = std::string(Cp1251<"№">);
inline const std::string kWordInput = std::string(Cp1251<"Вход ">);
inline const std::string kWordOutput = std::string(Cp1251<"Выход ">);

// Protocol files: first-line headers (each ends in "№" and a blank; the code follows).
inline const std::string kTestProtocolHeader =
    std::string(Cp1251<"Протокол тестирования черного ящика № ">);
inline const std::string kCheckProtocolHeader =
    std::string(Cp1251<"Протокол проверки гипотезы о черном ящике № ">);
// Protocol files: the first line of every attempt.
inline const std::string kLineAttempt = std::string(Cp1251<"Попытка: ">);

// Printouts: headers (each ends in "№" and a blank; the code follows), and the header of every
// page after the first, followed by the page number.
inline const std::string kPrintHeaderTesting =
    std::string(Cp1251<"Протокол тестирования ящика № ">);
inline const std::string kPrintHeaderHypothesis =
    std::string(Cp1251<"Протокол проверки гипотезы о ящике № ">);
inline const std::string kPageHeader = std::string(Cp1251<"Страница ">);

// Extensions appended to the name as typed in the save dialog.
inline const std::string kTestProtocolExtension = ".tes";
inline const std::string kCheckProtocolExtension = ".pro";
// Beside a protocol set aside on this computer or recovered from a journal: the stem the class
// folder holds that session under, once it does.
inline const std::string kPlacedExtension = ".at";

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
