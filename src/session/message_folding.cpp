#include "session/message_folding.h"

namespace vornax {

namespace {

// What the sound module (and, before it, Qt Multimedia's players) say when no sound server
// answers.
bool AboutMissingSoundServer(const std::string& category, const std::string& text) {
  const bool from_qt = category == "default" || category.rfind("qt.multimedia", 0) == 0;
  if (!from_qt) return false;
  for (const char* said :
       {"No audio device detected", "PulseAudioService: pa_context_connect() failed"})
    if (text.find(said) != std::string::npos) return true;
  // The player's audio sink could not reach the server.
  return category == "qt.multimedia.player" &&
         text.find("Failed to connect: Connection refused") != std::string::npos;
}

}  // namespace

MessageFolding::Verdict MessageFolding::Take(const std::string& category, const std::string& text) {
  if (!AboutMissingSoundServer(category, text)) return Verdict::Pass;
  if (no_audio_said_) return Verdict::Drop;
  no_audio_said_ = true;
  return Verdict::Replace;
}

std::string MessageFolding::ReplacementLine() {
  return "vornax: звука не будет: нет звукового сервера (PipeWire или PulseAudio)";
}

}  // namespace vornax
