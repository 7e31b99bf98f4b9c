#include "media/sound_output.h"

#include <pulse/simple.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace vornax::media {

namespace {

// Chunks are written this far ahead of when they are heard, so a busy machine does not
// starve the server; a stop or a mute drops them at once.
constexpr int kLeadMs = 60;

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

// A playback stream on the default server, or nullptr when there is none. The server's own
// buffer as it likes it, but playing starts after two chunks: the chunks are written in step
// with the clock, kLeadMs ahead, not all at once.
pa_simple* OpenStream(const WavPcm& format, std::size_t chunk, const std::string& name) {
  const pa_sample_spec layout{SampleFormat(format.bitsPerSample),
                              static_cast<std::uint32_t>(format.sampleRate),
                              static_cast<std::uint8_t>(format.channels)};
  pa_buffer_attr buffer;
  buffer.maxlength = static_cast<std::uint32_t>(-1);
  buffer.tlength = static_cast<std::uint32_t>(-1);
  buffer.prebuf = static_cast<std::uint32_t>(2 * chunk);
  buffer.minreq = static_cast<std::uint32_t>(-1);
  buffer.fragsize = static_cast<std::uint32_t>(-1);
  int error = 0;
  return pa_simple_new(nullptr, "Ворнакс", PA_STREAM_PLAYBACK, nullptr, name.c_str(), &layout,
                       nullptr, &buffer, &error);
}

// The last chunk, due at `lastDue`, is heard once the server's own delay has passed; a stop
// meanwhile still cuts it short (a drain could not be interrupted).
void WaitHeard(pa_simple* server, Clock::time_point lastDue, const PlayControl& control) {
  int error = 0;
  const pa_usec_t delay = pa_simple_get_latency(server, &error);
  const Clock::time_point heard = lastDue + std::chrono::microseconds(delay);
  while (Clock::now() < heard && !control.stop)
    std::this_thread::sleep_for(
        std::min<Clock::duration>(heard - Clock::now(), std::chrono::milliseconds(kChunkMs)));
}

}  // namespace

std::int64_t SamplesMs(const WavPcm& format, std::size_t bytes) {
  const std::int64_t frameBytes = format.FrameBytes();
  if (frameBytes <= 0 || format.sampleRate <= 0) return 0;
  return static_cast<std::int64_t>(bytes) / frameBytes * 1000 / format.sampleRate;
}

PlayResult PlaySamples(const WavPcm& format, const SampleReader& read, const std::string& name,
                       PlayControl& control) {
  PlayResult result;
  const Clock::time_point start = Clock::now();
  const std::size_t total = format.data.size;
  if (control.stop) {
    result.stopped = true;
    return result;
  }
  const std::size_t frameBytes = static_cast<std::size_t>(format.FrameBytes());
  const std::size_t chunk =
      std::max<std::size_t>(1, std::size_t(format.sampleRate) * kChunkMs / 1000) * frameBytes;
  int error = 0;
  pa_simple* server = OpenStream(format, chunk, name);
  if (!server) {
    result.stopped = !WaitOut(format, 0, total, start, control);
    return result;
  }
  result.reachedServer = true;
  const Clock::time_point begin = Clock::now();
  const auto due = [&](std::size_t at) {
    return begin + std::chrono::milliseconds(SamplesMs(format, at));
  };
  const std::vector<char> silence = Silence(format, chunk);
  std::vector<char> samples(chunk);
  std::size_t at = 0;
  bool lost = false, muted = false;
  while (at < total && !control.stop) {
    std::this_thread::sleep_until(due(at) - std::chrono::milliseconds(kLeadMs));
    if (control.stop) break;
    if (control.muted && !muted) {
      muted = true;
      pa_simple_flush(server, &error);  // what is buffered is not heard either
    }
    std::size_t n = read(samples.data(), std::min(chunk, total - at));
    n -= n % frameBytes;
    if (n == 0) break;  // the file ends sooner than it said
    if (pa_simple_write(server, muted ? silence.data() : samples.data(), n, &error) < 0) {
      lost = true;  // the server went away: the rest in silence
      break;
    }
    at += n;
  }
  if (!lost && !control.stop) WaitHeard(server, due(at), control);
  if (control.stop) {
    pa_simple_flush(server, &error);  // what is buffered is not heard
    result.stopped = true;
  }
  pa_simple_free(server);
  if (lost) result.stopped = !WaitOut(format, at, total, begin, control);
  return result;
}

PlayResult PlaySamples(const WavPcm& format, std::string_view samples, const std::string& name,
                       PlayControl& control) {
  WavPcm whole = format;
  whole.data = {0, samples.size()};
  std::size_t at = 0;
  const SampleReader read = [&](char* into, std::size_t n) {
    n = std::min(n, samples.size() - at);
    std::copy_n(samples.data() + at, n, into);
    at += n;
    return n;
  };
  return PlaySamples(whole, read, name, control);
}

}  // namespace vornax::media
