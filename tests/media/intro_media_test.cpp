// The intro's frame stream and sound length, read without a media framework.
#include "media/intro_media.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vornax::media {
namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}

// A structurally complete JPEG picture: start, an APP0 segment, a start of scan whose
// entropy-coded data holds a stuffed FF 00 and a restart marker, and the end marker.
std::string Picture(int filler = 0x11) {
  return Bytes({0xFF, 0xD8,   0xFF, 0xE0, 0x00, 0x04, 0x4A, 0x46, 0xFF, 0xDA, 0x00, 0x03,
                0x01, filler, 0xFF, 0x00, 0x22, 0xFF, 0xD3, 0x33, 0xFF, 0xFF, 0xD9});
}

// A named byte string and what is to be found in it.
template <typename Found>
struct BytesCase {
  const char* name;
  std::string bytes;
  Found found;
};

template <typename Case>
std::string CaseName(const testing::TestParamInfo<Case>& info) {
  return info.param.name;
}

using SplitCase = BytesCase<std::vector<ByteRange>>;

class SplitJpegStreamTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitJpegStreamTest, FindsEveryCompletePicture) {
  EXPECT_EQ(SplitJpegStream(GetParam().bytes), GetParam().found);
}

const std::size_t kOne = Picture().size();

INSTANTIATE_TEST_SUITE_P(
    Streams, SplitJpegStreamTest,
    testing::Values(
        SplitCase{"Empty", "", {}}, SplitCase{"One", Picture(), {{0, kOne}}},
        SplitCase{"Three",
                  Picture() + Picture(0x44) + Picture(),
                  {{0, kOne}, {kOne, kOne}, {2 * kOne, kOne}}},
        // An FF D9 inside a segment's body is data, not the end of the picture.
        SplitCase{"EndMarkerInsideASegment",
                  Bytes({0xFF, 0xD8, 0xFF, 0xFE, 0x00, 0x04, 0xFF, 0xD9, 0xFF, 0xD9}),
                  {{0, 10}}},
        SplitCase{"TruncatedSecond", Picture() + Picture().substr(0, 15), {{0, kOne}}},
        SplitCase{"NoEndMarker", Picture().substr(0, kOne - 2), {}},
        SplitCase{"GarbageAfterTheFirst", Picture() + "junk" + Picture(), {{0, kOne}}},
        SplitCase{"NotAJpeg", "RIFF....AVI ", {}},
        SplitCase{"SegmentLengthPastTheEnd", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x40, 0x00, 0x01}), {}},
        SplitCase{
            "SegmentLengthBelowTwo", Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x01, 0xFF, 0xD9}), {}},
        SplitCase{"StartInsideAPicture", Bytes({0xFF, 0xD8, 0xFF, 0xD8, 0xFF, 0xD9}), {}}),
    CaseName<SplitCase>);

TEST(SplitJpegStream, StopsAtTheFrameLimit) {
  std::string stream;
  for (int i = 0; i < 5; ++i) stream += Picture();
  EXPECT_EQ(SplitJpegStream(stream, 3).size(), 3u);
  EXPECT_EQ(SplitJpegStream(stream).size(), 5u);
}

TEST(FrameClock, TenFramesASecond) {
  struct Case {
    std::int64_t elapsedMs, frame;
  } cases[] = {{-5, 0}, {0, 0}, {99, 0}, {100, 1}, {1000, 10}, {4899, 48}, {4900, 49}, {5000, 50}};
  for (const Case& c : cases) {
    EXPECT_EQ(FrameAt(c.elapsedMs, 10), c.frame) << c.elapsedMs;
    if (c.elapsedMs >= 0) {
      EXPECT_LE(FrameDueMs(c.frame, 10), c.elapsedMs) << c.elapsedMs;
    }
  }
  EXPECT_EQ(FrameDueMs(50, 10), 5000);
  EXPECT_EQ(FrameDueMs(1, 3), 333);
}

// A WAV header: RIFF, WAVE, optional extra chunk, fmt (PCM), data of `dataSize` bytes.
std::string Wav(std::uint32_t rate, int channels, int bits, std::uint32_t dataSize,
                bool extraChunk = false, int format = 1) {
  auto le32 = [](std::uint32_t v) {
    return Bytes({int(v & 0xFF), int(v >> 8 & 0xFF), int(v >> 16 & 0xFF), int(v >> 24)});
  };
  auto le16 = [](int v) { return Bytes({v & 0xFF, v >> 8 & 0xFF}); };
  const int block = channels * bits / 8;
  std::string s = "RIFF" + le32(36 + dataSize) + "WAVE";
  if (extraChunk) s += "LIST" + le32(3) + "abc" + Bytes({0});  // odd size: one pad byte
  s += "fmt " + le32(16) + le16(format) + le16(channels) + le32(rate) + le32(rate * block) +
       le16(block) + le16(bits);
  s += "data" + le32(dataSize);
  return s;
}

struct WavCase {
  const char* name;
  std::string head;
  std::uint64_t fileSize;  // 0: the header plus the whole data chunk
  std::optional<std::int64_t> ms;
};

class WavLengthTest : public testing::TestWithParam<WavCase> {};

TEST_P(WavLengthTest, ReadsTheLengthFromTheHeaders) {
  const WavCase& c = GetParam();
  EXPECT_EQ(WavLengthMs(c.head, c.fileSize), c.ms);
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, WavLengthTest,
    testing::Values(
        // The intro sound: 22050 Hz mono 16 bit, 222718 bytes of samples.
        WavCase{"IntroSound", Wav(22050, 1, 16, 222718), 44 + 222718, 5050},
        WavCase{"StereoOneSecond", Wav(44100, 2, 16, 176400), 44 + 176400, 1000},
        WavCase{"ChunkBeforeTheFormat", Wav(8000, 1, 8, 4000, true), 56 + 4000, 500},
        // The data chunk claims more than the file holds: only what is there counts.
        WavCase{"CutShort", Wav(22050, 1, 16, 1000000), 44 + 44100, 1000},
        WavCase{"NoSamples", Wav(22050, 1, 16, 0), 44, 0},
        WavCase{"NotPcm", Wav(22050, 1, 16, 44100, false, 85), 44 + 44100, std::nullopt},
        WavCase{"NotRiff", "OggS" + std::string(40, '\0'), 44, std::nullopt},
        WavCase{"Empty", "", 0, std::nullopt},
        WavCase{"HeaderCutBeforeData", Wav(22050, 1, 16, 100).substr(0, 30), 30, std::nullopt},
        WavCase{"ZeroByteRate", Wav(0, 1, 16, 100), 144, std::nullopt}),
    CaseName<WavCase>);

TEST(WavLength, DataChunkWithoutAFormatIsRefused) {
  std::string s = "RIFF" + std::string(4, '\0') + "WAVE" + "data" + Bytes({4, 0, 0, 0}) + "abcd";
  EXPECT_EQ(WavLengthMs(s, s.size()), std::nullopt);
}

using PcmCase = BytesCase<std::optional<WavPcm>>;

class ReadWavPcmTest : public testing::TestWithParam<PcmCase> {};

TEST_P(ReadWavPcmTest, FindsTheSamplesAndTheirLayout) {
  EXPECT_EQ(ReadWavPcm(GetParam().bytes, GetParam().bytes.size()), GetParam().found);
}

// Only the headers are read: the file's size says how much of the data chunk is there.
TEST(ReadWavPcm, TheFileSizeBoundsTheSamples) {
  const std::string head = Wav(22050, 2, 16, 1000000);
  EXPECT_EQ(ReadWavPcm(head, 44 + 222718), (WavPcm{2, 22050, 16, {44, 222716}}));
  EXPECT_EQ(ReadWavPcm(head, 44 + 2000000), (WavPcm{2, 22050, 16, {44, 1000000}}));
  EXPECT_EQ(ReadWavPcm(head, 30), std::nullopt);  // smaller than its own headers
}

// `head` followed by `samples` bytes of samples.
std::string WithSamples(const std::string& head, std::size_t samples) {
  return head + std::string(samples, '\x55');
}

INSTANTIATE_TEST_SUITE_P(
    Sounds, ReadWavPcmTest,
    testing::Values(
        PcmCase{"IntroSound", WithSamples(Wav(22050, 1, 16, 222718), 222718),
                WavPcm{1, 22050, 16, {44, 222718}}},
        PcmCase{"Stereo24Bit", WithSamples(Wav(48000, 2, 24, 600), 600),
                WavPcm{2, 48000, 24, {44, 600}}},
        // An odd-sized chunk before the format is skipped with its pad byte.
        PcmCase{"ChunkBeforeTheFormat", WithSamples(Wav(8000, 1, 8, 4000, true), 4000),
                WavPcm{1, 8000, 8, {56, 4000}}},
        // The data chunk claims more than the file holds, and the last frame is cut in half:
        // only the whole frames that are there.
        PcmCase{"CutShortMidFrame", WithSamples(Wav(22050, 2, 16, 1000000), 4003),
                WavPcm{2, 22050, 16, {44, 4000}}},
        PcmCase{"NoSamples", Wav(22050, 1, 16, 0), WavPcm{1, 22050, 16, {44, 0}}},
        PcmCase{"Compressed", WithSamples(Wav(22050, 1, 16, 100, false, 85), 100), std::nullopt},
        PcmCase{"FloatingPoint", WithSamples(Wav(22050, 1, 32, 100, false, 3), 100), std::nullopt},
        PcmCase{"TwelveBits", WithSamples(Wav(22050, 1, 12, 100), 100), std::nullopt},
        PcmCase{"NoChannels", WithSamples(Wav(22050, 0, 16, 100), 100), std::nullopt},
        PcmCase{"NineChannels", WithSamples(Wav(22050, 9, 16, 900), 900), std::nullopt},
        PcmCase{"RateTooLow", WithSamples(Wav(10, 1, 16, 100), 100), std::nullopt},
        PcmCase{"RateTooHigh", WithSamples(Wav(400000, 1, 16, 100), 100), std::nullopt},
        PcmCase{"FormatCutShort", Wav(22050, 1, 16, 100).substr(0, 30), std::nullopt},
        PcmCase{"DataWithoutAFormat",
                "RIFF" + std::string(4, '\0') + "WAVE" + "data" + Bytes({4, 0, 0, 0}) + "abcd",
                std::nullopt},
        // A chunk size near 4 GiB must not wrap the walk round to the start.
        PcmCase{"HugeChunk",
                "RIFF" + std::string(4, '\0') + "WAVE" + "JUNK" + Bytes({0xFF, 0xFF, 0xFF, 0xFF}),
                std::nullopt},
        PcmCase{"NotRiff", "OggS" + std::string(40, '\0'), std::nullopt},
        PcmCase{"Empty", "", std::nullopt}),
    CaseName<PcmCase>);

// A format whose block size disagrees with its channels and sample size is refused: playing it
// as the header says would misread every frame.
TEST(ReadWavPcm, BlockSizeMustMatchTheFrame) {
  std::string s = WithSamples(Wav(22050, 2, 16, 400), 400);
  s[32] = 2;  // block align 2 instead of 4
  EXPECT_EQ(ReadWavPcm(s, s.size()), std::nullopt);
}

}  // namespace
}  // namespace vornax::media
