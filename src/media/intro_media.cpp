#include "media/intro_media.h"

#include <algorithm>

namespace vornax::media {

namespace {

unsigned Byte(std::string_view s, std::size_t i) {
  return static_cast<unsigned char>(s[i]);
}

std::uint32_t Le32(std::string_view s, std::size_t i) {
  return Byte(s, i) | Byte(s, i + 1) << 8 | Byte(s, i + 2) << 16 |
         static_cast<std::uint32_t>(Byte(s, i + 3)) << 24;
}

std::uint16_t Le16(std::string_view s, std::size_t i) {
  return static_cast<std::uint16_t>(Byte(s, i) | Byte(s, i + 1) << 8);
}

// The end (one past FF D9) of the JPEG picture starting at `start`, or 0 when it is not a
// complete picture. Marker segments carry their length; the entropy-coded data after a start
// of scan runs to the next marker that is neither a stuffed FF 00 nor a restart marker.
std::size_t PictureEnd(std::string_view b, std::size_t start) {
  const std::size_t n = b.size();
  if (start + 2 > n || Byte(b, start) != 0xFF || Byte(b, start + 1) != 0xD8) return 0;
  std::size_t i = start + 2;
  while (true) {
    if (i >= n || Byte(b, i) != 0xFF) return 0;
    while (i < n && Byte(b, i) == 0xFF) ++i;  // fill bytes
    if (i >= n) return 0;
    const unsigned marker = Byte(b, i++);
    if (marker == 0xD9) return i;                                        // end of picture
    if (marker == 0x00 || marker == 0xD8) return 0;                      // not a marker here
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;  // no length
    if (i + 2 > n) return 0;
    const std::size_t length = static_cast<std::size_t>(Byte(b, i)) << 8 | Byte(b, i + 1);
    if (length < 2 || i + length > n) return 0;
    i += length;
    if (marker != 0xDA) continue;
    // Entropy-coded data up to the next real marker.
    while (true) {
      while (i < n && Byte(b, i) != 0xFF) ++i;
      if (i + 1 >= n) return 0;
      const unsigned next = Byte(b, i + 1);
      if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
        i += 2;
        continue;
      }
      if (next == 0xFF) {  // fill byte before a marker
        ++i;
        continue;
      }
      break;
    }
  }
}

// Walks the chunks of a RIFF WAVE file in `bytes` (its head, the whole file `fileSize` long):
// each PCM format chunk's body offset goes to `onFormat` (false: not a file we play), the first
// data chunk's body offset and length, cut to what the file holds, to `onData`, whose answer is
// the walk's. Nothing when it is no WAVE file, a chunk is broken or no data chunk is in `bytes`.
template <typename OnFormat, typename OnData>
auto WalkWave(std::string_view bytes, std::uint64_t fileSize, OnFormat onFormat, OnData onData)
    -> decltype(onData(std::size_t{}, std::uint64_t{})) {
  if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
    return std::nullopt;
  std::size_t i = 12;
  while (i + 8 <= bytes.size()) {
    const std::string_view id = bytes.substr(i, 4);
    const std::uint32_t size = Le32(bytes, i + 4);
    const std::size_t body = i + 8;
    if (id == "fmt ") {
      if (size < 16 || body + 16 > bytes.size()) return std::nullopt;
      const std::uint16_t tag = Le16(bytes, body);
      if (tag != 1 && tag != 0xFFFE) return std::nullopt;  // PCM only
      if (!onFormat(body)) return std::nullopt;
    } else if (id == "data") {
      if (fileSize < body) return std::nullopt;
      return onData(body, std::min<std::uint64_t>(size, fileSize - body));  // cut short
    }
    i = body + size + (size & 1);       // chunks are padded to an even size
    if (i < body) return std::nullopt;  // overflow
  }
  return std::nullopt;
}

}  // namespace

std::vector<ByteRange> SplitJpegStream(std::string_view bytes, std::size_t maxFrames) {
  std::vector<ByteRange> frames;
  std::size_t at = 0;
  while (at < bytes.size() && frames.size() < maxFrames) {
    const std::size_t end = PictureEnd(bytes, at);
    if (end == 0) break;
    frames.push_back({at, end - at});
    at = end;
  }
  return frames;
}

std::optional<std::int64_t> WavLengthMs(std::string_view head, std::uint64_t fileSize) {
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  return WalkWave(
      head, fileSize,
      [&](std::size_t body) {
        byteRate = Le32(head, body + 8);
        blockAlign = Le16(head, body + 12);
        return true;
      },
      [&](std::size_t, std::uint64_t bytes) -> std::optional<std::int64_t> {
        if (byteRate == 0 || blockAlign == 0) return std::nullopt;  // no format before the data
        bytes -= bytes % blockAlign;
        return static_cast<std::int64_t>(bytes * 1000 / byteRate);
      });
}

std::optional<WavPcm> ReadWavPcm(std::string_view bytes, std::uint64_t fileSize) {
  std::optional<WavPcm> format;
  return WalkWave(
      bytes, fileSize,
      [&](std::size_t body) {
        WavPcm f;
        f.channels = Le16(bytes, body + 2);
        const std::uint32_t rate = Le32(bytes, body + 4);
        const std::uint16_t blockAlign = Le16(bytes, body + 12);
        f.bitsPerSample = Le16(bytes, body + 14);
        if (f.channels < 1 || f.channels > 8 || rate < 1000 || rate > 192000) return false;
        f.sampleRate = static_cast<int>(rate);
        if (f.bitsPerSample != 8 && f.bitsPerSample != 16 && f.bitsPerSample != 24 &&
            f.bitsPerSample != 32)
          return false;
        if (blockAlign != f.FrameBytes()) return false;
        format = f;
        return true;
      },
      [&](std::size_t body, std::uint64_t length) -> std::optional<WavPcm> {
        if (!format) return std::nullopt;  // no format before the data
        length -= length % static_cast<std::size_t>(format->FrameBytes());
        format->data = {body, static_cast<std::size_t>(length)};
        return format;
      });
}

}  // namespace vornax::media
