// Plays PCM samples through the desktop's sound server (PulseAudio, or PipeWire's PulseAudio
// service) in short chunks, so that a stop is heard within one chunk. Plain C++ over the
// PulseAudio client library: only the sound module links it, so the program does not load the
// client before its first sound.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "media/intro_media.h"

namespace vornax::media {

// Each chunk handed to the server holds this much sound, written in step with the clock; a stop
// or a mute drops what the server still holds, and is noticed within a chunk.
constexpr int kChunkMs = 20;

// Set by the owner while one playing runs on its own thread.
struct PlayControl {
  std::atomic<bool> stop{false};   // end now: what is buffered is dropped
  std::atomic<bool> muted{false};  // go on in silence (the sound keeps its time)
};

struct PlayResult {
  bool stopped = false;        // ended by `stop`, not by its end
  bool reachedServer = false;  // the server took the sound (else it was waited out in silence)
};

// Hands over up to `n` bytes of samples into `into`, the next after those handed over before;
// fewer (0 at the end) when no more are there.
using SampleReader = std::function<std::size_t(char* into, std::size_t n)>;

// Plays the `format.data.size` bytes of samples that `read` hands over, a chunk at a time (so
// that only a chunk is held in memory), from the start to their end or until `control.stop`,
// blocking the calling thread meanwhile. Without a sound server, or when the server goes away,
// the rest is waited out in silence in real time, so a sound lasts its length either way.
// `name` names the stream in the desktop's sound settings.
PlayResult PlaySamples(const WavPcm& format, const SampleReader& read, const std::string& name,
                       PlayControl& control);
// The same for samples in memory.
PlayResult PlaySamples(const WavPcm& format, std::string_view samples, const std::string& name,
                       PlayControl& control);

// The length of `bytes` samples of `format`, in milliseconds (rounded down).
std::int64_t SamplesMs(const WavPcm& format, std::size_t bytes);

}  // namespace vornax::media
