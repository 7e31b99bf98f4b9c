// The sound switch ("Без звука" on the selection screen, handed to the bench as "yes" / "no")
// and the one place that decides whether a requested sound plays. The players of the screens
// only play what this decided.
#pragma once

#include <string>
#include <string_view>

namespace vornax {

// A sound an operation asks for. `switchApplies`: the sound belongs to the switch
// ("jachik.wav"); false for the verdict sounds, which always play. `play`: the switch's
// decision, the screen plays it (stop the screen's player, play the file, ignore failures).
struct SoundRequest {
  std::string file;
  bool switchApplies = true;
  bool play = false;
  bool operator==(const SoundRequest&) const = default;
};

class SoundSwitch {
 public:
  // As the selection screen hands it over: on unless exactly "no".
  static SoundSwitch FromText(std::string_view text) { return SoundSwitch(text != "no"); }

  SoundSwitch() = default;
  explicit SoundSwitch(bool on) : on_(on) {}

  bool On() const { return on_; }
  void Set(bool on) { on_ = on; }
  std::string Text() const { return on_ ? "yes" : "no"; }

  // A sound under the switch: asked for always, played only while the switch is on.
  SoundRequest Request(std::string file) const { return {std::move(file), true, on_}; }
  // A sound that plays whatever the switch says.
  static SoundRequest Always(std::string file) { return {std::move(file), false, true}; }

 private:
  bool on_ = true;
};

}  // namespace vornax
