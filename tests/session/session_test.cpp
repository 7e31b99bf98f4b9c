// Whether the program may try to open windows, and how Qt's repeated messages are folded.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "session/graphical_session.h"
#include "session/message_folding.h"

namespace vornax::test {
namespace {

// Table-driven checks of the session helpers: CanOpenWindows gets triples of a platform setting,
// an X display and a Wayland display, and PlatformArgument gets argument lists. Each parameter row
// names its own test through the printer lambda. A MessageFolding object keeps state between Take
// calls, so its tests feed messages in order. The first sign of a missing sound server must come
// back Replace, its later echoes Drop, and unrelated messages Pass. The user-facing texts must
// each be one line holding a Russian phrase.
struct DisplayCase {
  const char* name;
  DisplayEnvironment env;
  bool can_open;
};

class Display : public ::testing::TestWithParam<DisplayCase> {};

TEST_P(Display, CanOpenWindows) {
  EXPECT_EQ(CanOpenWindows(GetParam().env), GetParam().can_open);
}

// The platform setting is a ';' list whose first usable entry decides, and text after ':' in an
// entry is ignored. An empty or blank setting falls back to whether an X or Wayland display is
// set. For example, "xcb;offscreen" with no display is true because offscreen needs none, while
// "xcb;xcb" and ";;xcb;" stay false since empty entries are skipped and xcb needs an X display.
INSTANTIATE_TEST_SUITE_P(
    Sessions, Display,
    ::testing::Values(DisplayCase{"NothingAtAll", {"", "", ""}, false},
                      DisplayCase{"X11Session", {"", ":0", ""}, true},
                      DisplayCase{"WaylandSession", {"", "", "wayland-0"}, true},
                      DisplayCase{"BlankPlatformIsNoPlatform", {"  ", "", ""}, false},
                      DisplayCase{"Offscreen", {"offscreen", "", ""}, true},
                      DisplayCase{"OffscreenWithOptions", {"offscreen:fontconfig", "", ""}, true},
                      DisplayCase{"FramebufferNeedsNoSession", {"linuxfb", "", ""}, true},
                      DisplayCase{"XcbWithoutDisplay", {"xcb", "", "wayland-0"}, false},
                      DisplayCase{"XcbWithDisplay", {"xcb", "localhost:10.0", ""}, true},
                      DisplayCase{"XcbWithOptionsWithoutDisplay", {"xcb:nograb", "", ""}, false},
                      DisplayCase{"WaylandIsLeftToQt", {"wayland", "", ""}, true},
                      DisplayCase{"FallbackListFindsX11", {"wayland;xcb", ":1", ""}, true},
                      DisplayCase{"FallbackListOfXcbOnly", {"xcb;xcb", "", ""}, false},
                      DisplayCase{"LaterEntryUsable", {"xcb;offscreen", "", ""}, true},
                      DisplayCase{"EmptyEntriesSkipped", {";;xcb;", "", ""}, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct ArgumentCase {
  const char* name;
  std::vector<std::string> args;
  // Expected value; a null pointer means PlatformArgument must return an empty optional.
  const char* platform;  // nullptr: none given
};

class Arguments : public ::testing::TestWithParam<ArgumentCase> {};

TEST_P(Arguments, PlatformArgument) {
  const auto got = PlatformArgument(GetParam().args);
  if (!GetParam().platform) {
    // The streamed value is only evaluated when the expectation fails, that is when a platform was
    // returned, so it shows the unexpected value.
    EXPECT_FALSE(got.has_value()) << *got;
  } else {
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, GetParam().platform);
  }
}

// The first element is the program name and is never parsed, so "-platform=xcb" alone yields
// nothing. Both one and two dashes are accepted, in separate or joined form. When the option
// repeats, the last occurrence wins, and a trailing option with no value yields nothing.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, Arguments,
    ::testing::Values(ArgumentCase{"None", {"vornax", "--seed", "5"}, nullptr},
                      ArgumentCase{"Separate", {"vornax", "-platform", "offscreen"}, "offscreen"},
                      ArgumentCase{"Joined", {"vornax", "-platform=xcb"}, "xcb"},
                      ArgumentCase{"DoubleDash", {"vornax", "--platform", "wayland"}, "wayland"},
                      ArgumentCase{
                          "LastWins", {"vornax", "-platform", "xcb", "-platform", "vnc"}, "vnc"},
                      ArgumentCase{"MissingValue", {"vornax", "-platform"}, nullptr},
                      ArgumentCase{"ProgramNameIsNotAnArgument", {"-platform=xcb"}, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NoSession, OneRussianLine) {
  const std::string line = NoSessionMessage();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("графический сеанс"), std::string::npos);
}

TEST(MessageFolding, MissingAudioDeviceSaidOnceInRussian) {
  MessageFolding folding;
  using V = MessageFolding::Verdict;
  struct Step {
    const char* category;
    const char* text;
    V verdict;
  };
  // Order matters because one folding object carries its memory through every step. Once the
  // missing device is reported, the related PulseAudio and connection-refused messages are
  // dropped, but only under the categories Qt uses for them.
  const Step steps[] = {
      {"default", "QFont::setPointSize: Point size <= 0 (0)", V::Pass},
      {"default", "No audio device detected", V::Replace},
      {"default", "No audio device detected", V::Drop},
      {"qt.multimedia.soundeffect", "No audio device detected", V::Drop},
      {"qt.multimedia.plugin", "loading the gstreamer backend", V::Pass},
      // Another program's or library's text that merely mentions it is not Qt's message.
      {"vornax.sound", "No audio device detected", V::Pass},
      {"default", "No audio device detected", V::Drop},
      {"default", "PulseAudioService: pa_context_connect() failed", V::Drop},
      {"qt.multimedia.player", "Warning: \"Failed to connect: Connection refused\"", V::Drop},
      // A player's other failures still reach the terminal.
      {"qt.multimedia.player", "Warning: \"Could not open file\"", V::Pass},
      {"default", "Failed to connect: Connection refused", V::Pass},
  };
  for (const Step& s : steps)
    EXPECT_EQ(folding.Take(s.category, s.text), s.verdict) << s.category << ": " << s.text;
  const std::string line = MessageFolding::ReplacementLine();
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_NE(line.find("звукового сервера"), std::string::npos);
}

// Whichever sign of a missing sound server comes first is the one replaced.
TEST(MessageFolding, FirstSignOfNoSoundServerIsReplaced) {
  struct First {
    const char* category;
    const char* text;
  };
  for (const First& first :
       {First{"qt.multimedia.pulseaudio.output", "No audio device detected"},
        First{"default", "PulseAudioService: pa_context_connect() failed"},
        First{"qt.multimedia.player", "Warning: \"Failed to connect: Connection refused\""}}) {
    // A fresh object for each first message, so every case starts with no memory and whichever of
    // the three signs comes first gets the Replace verdict.
    MessageFolding folding;
    EXPECT_EQ(folding.Take(first.category, first.text), MessageFolding::Verdict::Replace)
        << first.text;
    EXPECT_EQ(folding.Take("default", "No audio device detected"), MessageFolding::Verdict::Drop);
  }
}

}  // namespace
}  // namespace vornax::test
