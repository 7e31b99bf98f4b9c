// Messages that say the same thing over and over: without a sound server the sound module says
// "No audio device detected" (as Qt Multimedia did for every sound, and its players "Failed to
// connect: Connection refused"). The student's terminal gets one line in Russian instead, once.
#pragma once

#include <string>

namespace vornax {

class MessageFolding {
 public:
  enum class Verdict {
    Pass,     // print it as Qt wrote it
    Replace,  // print ReplacementLine() instead
    Drop,     // already said
  };

  // Decides for one message of Qt's: its category ("default", "qt.multimedia…") and text.
  Verdict Take(const std::string& category, const std::string& text);

  // What is printed instead of the first message about a missing sound server.
  static std::string ReplacementLine();

 private:
  bool no_audio_said_ = false;
};

}  // namespace vornax
