// What every control of the three screens says about itself through "Что это такое?" (UTF-8
// texts): the screens look their controls up by object name.
#pragma once

#include <span>
#include <string_view>

namespace vornax {

enum class HelpScreen { Splash, Selection, Workbench };

struct HelpEntry {
  const char* control;         // object name: "E_int1", "SB_zvuk", …
  const char* text;            // the text; in testing mode for controls with two
  const char* hypothesisText;  // the hypothesis-mode text, or nullptr when there is one text
  bool onMouseMove;            // taken when the mouse passes over (SB_ytv, SB_zvuk, SB_exit)
                               // instead of on a press

  // The text for the mode at the moment of the press.
  std::string_view TextFor(bool hypothesisMode) const {
    return hypothesisMode && hypothesisText ? hypothesisText : text;
  }
};

// Every control of `screen` that has a help text, and only those.
std::span<const HelpEntry> HelpEntries(HelpScreen screen);

}  // namespace vornax
