/*
 * Converts between Windows-1251 byte strings and UTF-8, compares 1251 text without regard to
 * letter case, and makes control characters visible. CodePoint and ByteOf are inverse maps used by
 * both converters: bytes below 0x80 pass through, 0xC0..0xFF map in one run onto U+0410..U+044F,
 * and 0x80..0xBF go through kHigh.
 */
#include "boxes/text1251.h"

#include <cstdint>
#include <cstdio>

namespace vornax {

namespace {

// Unicode code points of bytes 0x80..0xFF.
constexpr char16_t kHigh[128] = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
};

// Encodes one code point using the usual UTF-8 length classes; for example, U+0410 becomes 0xD0
// 0x90.
void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

uint32_t CodePoint(unsigned char b) {
  if (b < 0x80) return b;
  if (b >= 0xC0) return 0x0410 + (b - 0xC0);  // А..я
  return kHigh[b - 0x80];
}

std::optional<unsigned char> ByteOf(uint32_t cp) {
  if (cp < 0x80) return static_cast<unsigned char>(cp);
  if (cp >= 0x0410 && cp <= 0x044F) return static_cast<unsigned char>(0xC0 + (cp - 0x0410));
  // Only the 64 entries used for bytes 0x80..0xBF are searched; a code point not found here has no
  // byte.
  for (int i = 0; i < 64; ++i)
    if (kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
  return std::nullopt;
}

}  // namespace

char UpCase(char c) {
  const auto b = static_cast<unsigned char>(c);
  if (b >= 'a' && b <= 'z') return static_cast<char>(b - 32);
  // Bytes 224..255 fold onto 192..223, and 184 folds onto 168; every other byte, including the
  // rest of 0x80..0xBF, stays as it is.
  if (b >= 224) return static_cast<char>(b - 32);  // а..я
  if (b == 184) return static_cast<char>(168);     // ё
  return c;
}

std::string UpCase(const std::string& s) {
  std::string r = s;
  for (char& c : r) c = UpCase(c);
  return r;
}

bool SameText(const std::string& a, const std::string& b) {
  // The texts match only when their lengths are equal and each pair of bytes folds to the same
  // value through UpCase.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  return true;
}

std::string Cp1251ToUtf8(const std::string& s) {
  std::string out;
  // Every byte has a code point, so this conversion never fails; the reserve is only a size hint,
  // since some bytes need three UTF-8 bytes.
  out.reserve(s.size() * 2);
  for (char c : s) AppendUtf8(out, CodePoint(static_cast<unsigned char>(c)));
  return out;
}

std::optional<std::string> Utf8ToCp1251(const std::string& s, std::string* bad) {
  std::string out;
  out.reserve(s.size());
  size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    uint32_t cp = 0;
    // A lead byte that is a continuation byte or is above 0xF7 leaves n at 0, which fails the
    // check below.
    size_t n = 0;
    if (b < 0x80) {
      cp = b, n = 1;
    } else if ((b & 0xE0) == 0xC0) {
      cp = b & 0x1F, n = 2;
    } else if ((b & 0xF0) == 0xE0) {
      cp = b & 0x0F, n = 3;
    } else if ((b & 0xF8) == 0xF0) {
      cp = b & 0x07, n = 4;
    }
    bool ok = n > 0 && i + n <= s.size();
    for (size_t k = 1; ok && k < n; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + k]);
      if ((cb & 0xC0) != 0x80) ok = false;
      // Example: bytes 0xD0 0xAF give the payload 0x10, then (0x10 << 6) | 0x2F = 0x42F, which
      // ByteOf maps to 0xDF.
      cp = (cp << 6) | (cb & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if (ok && ((n == 2 && cp < 0x80) || (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000) ||
               (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
      ok = false;
    if (!ok) {
      // Stops at the first bad sequence; the position reported counts bytes from 1, and bad is
      // written only when it is given.
      if (bad) *bad = "invalid UTF-8 byte sequence at byte " + std::to_string(i + 1);
      return std::nullopt;
    }
    const auto byte = ByteOf(cp);
    if (!byte) {
      if (bad) {
        char hex[16];
        snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(cp));
        *bad = "«" + s.substr(i, n) + "» (" + hex + ") has no Windows-1251 code";
      }
      return std::nullopt;
    }
    out += static_cast<char>(*byte);
    i += n;
  }
  return out;
}

std::string VisibleControls(const std::string& utf8) {
  static const char* kHex = "0123456789ABCDEF";
  std::string s;
  s.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // A 0xC2 followed by a byte in 0x80..0x9F is the UTF-8 form of a C1 control, U+0080..U+009F.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F) {
      s += {'\\', 'x', kHex[c >> 4], kHex[c & 15]};
    } else if (c1) {
      // The second byte is consumed here, so the loop skips it; U+0085 comes out as \xC2\x85.
      const auto d = static_cast<unsigned char>(utf8[++i]);
      s += {'\\', 'x', 'C', '2', '\\', 'x', kHex[d >> 4], kHex[d & 15]};
    } else {
      s += utf8[i];
    }
  }
  return s;
}

}  // namespace vornax
