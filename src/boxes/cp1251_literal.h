// Windows-1251 texts written in the sources as readable UTF-8 literals and converted while
// compiling: Cp1251<"чет"> holds the bytes F7 E5 F2. A character with no Windows-1251 code
// here (only ASCII, the Russian letters and « » № are needed) stops the build.
#pragma once

#include <cstddef>
#include <string_view>

namespace vornax {

// A UTF-8 string literal as a template argument.
template <size_t N>
struct Utf8Literal {
  char text[N];
  consteval Utf8Literal(const char (&s)[N]) {
    for (size_t i = 0; i < N; ++i) text[i] = s[i];
  }
};

namespace literal_detail {

// The code point that starts at s[i]; i moves past it.
consteval char32_t NextCodePoint(const char* s, size_t& i) {
  const auto b = static_cast<unsigned char>(s[i]);
  if (b < 0x80) {
    i += 1;
    return b;
  }
  if ((b & 0xE0) == 0xC0) {
    const char32_t c = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
    i += 2;
    return c;
  }
  if ((b & 0xF0) == 0xE0) {
    const char32_t c = ((b & 0x0Fu) << 12) | ((static_cast<unsigned char>(s[i + 1]) & 0x3Fu) << 6) |
                       (static_cast<unsigned char>(s[i + 2]) & 0x3Fu);
    i += 3;
    return c;
  }
  throw "a character beyond the Basic Multilingual Plane has no Windows-1251 code";
}

consteval char Cp1251Code(char32_t c) {
  if (c < 0x80) return static_cast<char>(c);
  if (c >= 0x410 && c <= 0x44F) return static_cast<char>(0xC0 + (c - 0x410));  // А..я
  if (c == 0x401) return static_cast<char>(0xA8);                              // Ё
  if (c == 0x451) return static_cast<char>(0xB8);                              // ё
  if (c == 0xAB || c == 0xBB) return static_cast<char>(c);                     // « »
  if (c == 0x2116) return static_cast<char>(0xB9);                             // №
  throw "no Windows-1251 code for this character";
}

template <size_t N>
consteval size_t CodePointCount(const Utf8Literal<N>& s) {
  size_t count = 0;
  for (size_t i = 0; i + 1 < N; ++count) NextCodePoint(s.text, i);
  return count;
}

// The converted bytes with a terminating zero.
template <size_t M>
struct Bytes {
  char bytes[M + 1] = {};
  constexpr operator const char*() const { return bytes; }
  constexpr operator std::string_view() const { return {bytes, M}; }
  constexpr char operator[](size_t i) const { return bytes[i]; }
  static constexpr size_t size() { return M; }
};

template <Utf8Literal S>
consteval auto Convert() {
  Bytes<CodePointCount(S)> out;
  size_t i = 0;
  for (size_t k = 0; k < out.size(); ++k) out.bytes[k] = Cp1251Code(NextCodePoint(S.text, i));
  return out;
}

}  // namespace literal_detail

template <Utf8Literal S>
inline constexpr auto Cp1251 = literal_detail::Convert<S>();

}  // namespace vornax
