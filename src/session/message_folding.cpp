#include "session/message_folding.h"

namespace vornax {

namespace {

bool AboutMissingAudioDevice(const std::string& category, const std::string& text) {
  const bool from_qt = category == "default" || category.rfind("qt.multimedia", 0) == 0;
  return from_qt && text.find("No audio device detected") != std::string::npos;
}

}  // namespace

MessageFolding::Verdict MessageFolding::Take(const std::string& category, const std::string& text) {
  if (!AboutMissingAudioDevice(category, text)) return Verdict::Pass;
  if (no_audio_said_) return Verdict::Drop;
  no_audio_said_ = true;
  return Verdict::Replace;
}

std::string MessageFolding::ReplacementLine() {
  return "vornax: звука не будет: нет звукового сервера (PipeWire или PulseAudio)";
}

}  // namespace vornax
