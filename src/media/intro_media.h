// The intro's pictures and sound, read without a media framework: the frames are JPEG pictures
// one after another in one file (a plain Motion-JPEG stream), shown by the toolkit's own JPEG
// reader on a frame clock; the sound is a PCM WAV whose length says when it ends, since an
// audio output without a device never reports an end. Plain C++: no Qt.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace vornax::media {

// The intro runs at this rate; the asset generator writes its frames for it.
constexpr int kIntroFramesPerSecond = 10;
// Bounds for a damaged or hostile intro file.
constexpr std::size_t kMaxIntroBytes = 16u << 20;
constexpr std::size_t kMaxIntroFrames = 3000;

struct ByteRange {
  std::size_t offset = 0;
  std::size_t size = 0;
  bool operator==(const ByteRange&) const = default;
};

// The JPEG pictures of a Motion-JPEG stream, in order, each from its start marker (FF D8) to
// its end marker (FF D9) inclusive, at most `maxFrames` of them. Reading stops at the first
// thing that is not a complete picture (a truncated tail, stray bytes): the pictures before it
// are kept. Linear in the size of `bytes`.
std::vector<ByteRange> SplitJpegStream(std::string_view bytes,
                                       std::size_t maxFrames = kMaxIntroFrames);

// When frame `index` (from 0) of an intro at `framesPerSecond` is due, in milliseconds.
inline std::int64_t FrameDueMs(std::int64_t index, int framesPerSecond) {
  return index * 1000 / framesPerSecond;
}
// The frame due at `elapsedMs` after the intro started (frames late are skipped, so the
// picture stays in step with the sound); `frameCount` or more when the intro is over.
inline std::int64_t FrameAt(std::int64_t elapsedMs, int framesPerSecond) {
  return elapsedMs < 0 ? 0 : elapsedMs * framesPerSecond / 1000;
}

// The length of the sound in a PCM WAV file, in milliseconds (rounded down), read from its
// chunk headers: `head` is the start of the file (the format and the data chunk's header must
// be in it; 4 KiB are plenty for any ordinary WAV), `fileSize` its whole size, so that a data
// chunk cut short counts only what is there. Empty when it is not a WAV this can tell.
std::optional<std::int64_t> WavLengthMs(std::string_view head, std::uint64_t fileSize);

// How the samples of a PCM WAV file are laid out and where they lie in it.
struct WavPcm {
  int channels = 0;       // 1 to 8, interleaved
  int sampleRate = 0;     // frames a second, 1000 to 192000
  int bitsPerSample = 0;  // 8 (unsigned), 16, 24 or 32 (signed), little-endian
  ByteRange data;         // the samples within the file, whole frames only
  int FrameBytes() const { return channels * bitsPerSample / 8; }
  bool operator==(const WavPcm&) const = default;
};

// Where the samples of a WAV file lie and how they are laid out, from the start of the file
// (`head`, up to and with the data chunk's header; 4 KiB are plenty for any ordinary WAV) and
// its whole size: a data chunk cut short gives the whole frames that are there. Empty when it
// is not a plain PCM WAV that can be played as it is (compressed, floating point, an odd
// sample size, no format before the data).
std::optional<WavPcm> ReadWavPcm(std::string_view head, std::uint64_t fileSize);

}  // namespace vornax::media
