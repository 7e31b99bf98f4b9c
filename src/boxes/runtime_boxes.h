// Boxes that enter the registry while the program runs: the teacher's own boxes, loaded from
// box files. The registry knows them only through this interface, so the box engine stays free
// of the language they are written in. Their codes end in 50..99, beside the built-in boxes'.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace vornax {

class RuntimeBox {
 public:
  virtual ~RuntimeBox() = default;

  // Five digits: inputs, outputs, level, then 50..99.
  virtual const std::string& Code() const = 0;
  // The box's name as its author wrote it (UTF-8), for the teacher's lists and reports.
  virtual const std::string& Name() const = 0;

  // As a built-in rule: every result cleared first, refusals only through the flags. Texts
  // are Windows-1251 bytes.
  virtual void Rule(bool& NeInt1, bool& NeInt2, bool& NeInt3, bool& NmogOut1, bool& NmogOut2,
                    std::string& Out1, std::string& Out2, const std::string& In1,
                    const std::string& In2, const std::string& In3) = 0;

  // As a built-in generator: one task of hypothesis checking, drawn from the program's Random.
  virtual void Test(std::string& In1, std::string& In2, std::string& In3, std::string& Lang1,
                    std::string& Lang2, std::string& Lang3) = 0;
};

// Replaces every run-time box by `boxes` (sorted by code on the way in). A box whose code is
// not of the run-time form, or repeats a code before it, is left out. Any thread may look the
// boxes up meanwhile: it sees the old set or the new one, and an entry it found stays valid
// for the rest of the process. Until it is called there are none.
void SetRuntimeBoxes(std::vector<std::shared_ptr<RuntimeBox>> boxes);

// The run-time boxes now registered, by code.
std::vector<std::string> RuntimeCodes();

// The run-time box with this code; nullptr when there is none (a built-in code included).
RuntimeBox* FindRuntimeBox(const std::string& code);

// True for a code a run-time box may have: inputs 1-3, outputs 1-2, level 1-3, number 50..99.
bool IsRuntimeCodeForm(const std::string& code);

}  // namespace vornax
