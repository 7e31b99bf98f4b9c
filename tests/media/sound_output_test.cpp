// Playing samples through the sound server, or waiting them out in silence without one: a stop
// ends a long sound within a chunk, a short one ends by itself, and the lengths are exact.
#include "media/sound_output.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace vornax::media {
namespace {

WavPcm Format(int channels, int rate, int bits, std::size_t bytes) {
  return WavPcm{channels, rate, bits, {0, bytes}};
}

struct MsCase {
  WavPcm format;
  std::size_t bytes;
  std::int64_t ms;
};

TEST(SamplesMs, LengthOfWholeFrames) {
  const MsCase cases[] = {
      {Format(1, 22050, 16, 0), 222718, 5050},  // the intro sound
      {Format(2, 44100, 16, 0), 176400, 1000},
      {Format(2, 44100, 16, 0), 176403, 1000},  // a frame cut in half does not count
      {Format(1, 8000, 8, 0), 4000, 500},
      {Format(2, 48000, 24, 0), 288000, 1000},
      {Format(1, 22050, 16, 0), 0, 0},
      {Format(0, 22050, 16, 0), 1000, 0},  // no layout: no length
  };
  for (const MsCase& c : cases)
    EXPECT_EQ(SamplesMs(c.format, c.bytes), c.ms) << c.bytes << " bytes";
}

// A sound of `ms` milliseconds of 16-bit mono silence at 22050 Hz.
std::string Sound(int ms) {
  return std::string(std::size_t(22050) * ms / 1000 * 2, '\0');
}

TEST(PlaySamples, StoppedBeforeItStartsPlaysNothing) {
  const std::string sound = Sound(10000);
  PlayControl control;
  control.stop = true;
  const PlayResult result = PlaySamples(Format(1, 22050, 16, sound.size()), sound, "test", control);
  EXPECT_TRUE(result.stopped);
  EXPECT_FALSE(result.reachedServer);
}

// A ten-second sound stopped from another thread ends as stopped; were the stop not heard
// until the end, it would report a sound played to its end.
TEST(PlaySamples, AStopEndsALongSound) {
  const std::string sound = Sound(10000);
  PlayControl control;
  PlayResult result;
  std::thread player(
      [&] { result = PlaySamples(Format(1, 22050, 16, sound.size()), sound, "test", control); });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  control.muted = true;  // silenced on the way, as the intro is by the space bar
  control.stop = true;
  player.join();
  EXPECT_TRUE(result.stopped);
}

TEST(PlaySamples, AShortSoundEndsByItself) {
  const std::string sound = Sound(60);  // as long as kod.wav
  PlayControl control;
  const PlayResult result = PlaySamples(Format(1, 22050, 16, sound.size()), sound, "test", control);
  EXPECT_FALSE(result.stopped);
}

}  // namespace
}  // namespace vornax::media
