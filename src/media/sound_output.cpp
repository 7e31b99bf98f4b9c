#include "media/sound_output.h"

#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace vornax::media {

namespace {

using Clock = std::chrono::steady_clock;

pa_sample_format_t SampleFormat(int bits) {
  switch (bits) {
    case 8:
      return PA_SAMPLE_U8;
    case 16:
      return PA_SAMPLE_S16LE;
    case 24:
      return PA_SAMPLE_S24LE;
    default:
      return PA_SAMPLE_S32LE;
  }
}

// Silence for `bytes` bytes of `format` (8-bit samples are unsigned: their silence is 0x80).
std::vector<char> Silence(const WavPcm& format, std::size_t bytes) {
  return std::vector<char>(bytes, format.bitsPerSample == 8 ? char(0x80) : char(0));
}

// Waits out `samples` from byte `from` on in silence, a chunk at a time, from `start` (when
// byte 0 was due) on; false when stopped.
bool WaitOut(const WavPcm& format, std::size_t from, std::size_t total, Clock::time_point start,
             PlayControl& control) {
  const std::size_t chunk = std::size_t(format.sampleRate) * kChunkMs / 1000 * format.FrameBytes();
  for (std::size_t at = from; at < total; at += chunk) {
    if (control.stop) return false;
    std::this_thread::sleep_until(start + std::chrono::milliseconds(SamplesMs(format, at)));
  }
  std::this_thread::sleep_until(start + std::chrono::milliseconds(SamplesMs(format, total)));
  return !control.stop;
}

}  // namespace

std::int64_t SamplesMs(const WavPcm& format, std::size_t bytes) {
  const std::int64_t frameBytes = format.FrameBytes();
  if (frameBytes <= 0 || format.sampleRate <= 0) return 0;
  return static_cast<std::int64_t>(bytes) / frameBytes * 1000 / format.sampleRate;
}

PlayResult PlaySamples(const WavPcm& format, std::string_view samples, const std::string& name,
                       PlayControl& control) {
  PlayResult result;
  const Clock::time_point start = Clock::now();
  if (control.stop) {
    result.stopped = true;
    return result;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(format.FrameBytes());
  const std::size_t chunk =
      std::max<std::size_t>(1, std::size_t(format.sampleRate) * kChunkMs / 1000) * frameBytes;
  const pa_sample_spec spec{SampleFormat(format.bitsPerSample),
                            static_cast<std::uint32_t>(format.sampleRate),
                            static_cast<std::uint8_t>(format.channels)};
  pa_buffer_attr buffer;
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(2 * chunk);
  buffer.prebuf = static_cast<std::uint32_t>(-1);
  buffer.minreq = static_cast<std::uint32_t>(-1);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  pa_simple* server = pa_simple_new(nullptr, "Ворнакс", PA_STREAM_PLAYBACK, nullptr, name.c_str(),
                                    &spec, nullptr, &buffer, &error);
  if (!server) {
    result.stopped = !WaitOut(format, 0, samples.size(), start, control);
    return result;
  }
  result.reachedServer = true;
  const std::vector<char> silence = Silence(format, chunk);
  std::size_t at = 0;
  bool lost = false;
  while (at < samples.size()) {
    if (control.stop) break;
    const std::size_t n = std::min(chunk, samples.size() - at);
    const void* data = control.muted ? silence.data() : samples.data() + at;
    if (pa_simple_write(server, data, n, &error) < 0) {
      lost = true;  // the server went away: the rest in silence
      break;
    }
    at += n;
  }
  if (control.stop) {
    pa_simple_flush(server, &error);
    result.stopped = true;
  } else if (!lost) {
    pa_simple_drain(server, &error);
    result.stopped = control.stop;
  }
  pa_simple_free(server);
  if (lost)
    result.stopped =
        !WaitOut(format, at, samples.size(),
                 Clock::now() - std::chrono::milliseconds(SamplesMs(format, at)), control);
  return result;
}

}  // namespace vornax::media
