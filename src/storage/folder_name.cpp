/*
 * Turns a typed name into a folder name in two passes over its UTF-8. The first pass decodes every
 * character and refuses malformed text or a control character. The second pass rebuilds the name
 * with its spaces tidied and counts its characters, and a chain of checks then sets `problem` to
 * the first rule the name breaks. FoldCase decodes the same way and lowers the letters that a
 * Windows or Samba server treats as alike.
 */
#include "storage/folder_name.h"

#include <vector>

#include "boxes/text1251.h"

namespace vornax {

namespace {

// Decodes one UTF-8 character at `i`; -1 for a malformed sequence.
long NextCodePoint(const std::string& s, size_t& i) {
  // The lead byte gives the sequence length and its payload bits; each continuation byte must be
  // 10xxxxxx and adds six more bits; `i` moves only when the whole character is good.
  const auto b = static_cast<unsigned char>(s[i]);
  int len = 0;
  long cp = 0;
  if (b < 0x80) {
    len = 1;
    cp = b;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2;
    cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3;
    cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4;
    cp = b & 0x07;
  } else {
    return -1;
  }
  // A sequence cut off by the end of the string is malformed, so nothing past the end is read.
  if (i + len > s.size()) return -1;
  for (int k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    if ((c & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past U+10FFFF are refused: C0 80 decodes to 0, which is
  // below kMin[2] = 0x80, so it gives -1.
  static const long kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += len;
  return cp;
}

bool IsControl(long cp) {
  // C0 controls, DEL, the C1 range and the Unicode line and paragraph separators; a tab never
  // reaches this, since the caller turns it into a space first.
  return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
}

std::string Quote(const std::string& what) {
  return "«" + what + "»";
}

// The device name a Windows server keeps for itself that `name` stands for ("CON", "nul.txt",
// "Com1 .doc"), or empty: the part before the first dot, spaces at its end dropped.
std::string ReservedDeviceName(const std::string& name) {
  // Only ASCII letters are raised and other bytes stay as they are. For "Com1 .doc" the base is
  // "Com1 ", trimmed to "Com1" and raised to "COM1", so "Com1" is returned in the case it was
  // typed. The caller has already trimmed leading spaces.
  std::string base = name.substr(0, name.find('.'));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  std::string upper;
  for (const char c : base) upper += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
  static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  for (const char* d : kDevices)
    if (upper == d) return base;
  if (upper.size() == 4 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
      upper[3] >= '0' && upper[3] <= '9')
    return base;
  // COM¹, LPT² …: the superscript digits count too.
  if (upper.size() == 5 && (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
      (upper.compare(3, 2, "\xC2\xB9") == 0 || upper.compare(3, 2, "\xC2\xB2") == 0 ||
       upper.compare(3, 2, "\xC2\xB3") == 0))
    return base;
  return {};
}

}  // namespace

FolderName CheckFolderName(const std::string& typed, const std::string& what) {
  FolderName r;
  // Characters first: a control character is refused before the spaces are tidied.
  std::vector<long> chars;
  for (size_t i = 0; i < typed.size();) {
    const long cp = NextCodePoint(typed, i);
    if (cp < 0) {
      r.problem = Quote(what) + ": текст испорчен (не UTF-8).";
      return r;
    }
    // A tab is taken as a space rather than refused as a control character.
    if (cp == '\t') {
      chars.push_back(' ');
      continue;
    }
    if (IsControl(cp)) {
      r.problem = Quote(what) + ": управляющие знаки нельзя использовать.";
      return r;
    }
    chars.push_back(cp);
  }
  // Spaces at both ends dropped, runs of spaces inside made one.
  std::string name;
  size_t count = 0;
  bool space = false;
  // Decoding again without a check is sound because the first pass proved the text is UTF-8. A
  // no-break space counts as a space too. A space is written only before a non-space character and
  // only after one, so runs at both ends vanish: "  7 А  класс " gives "7 А класс" with count 9,
  // in characters, not bytes.
  for (size_t i = 0; i < typed.size();) {
    const size_t at = i;
    long cp = NextCodePoint(typed, i);
    if (cp == '\t') cp = ' ';
    if (cp == ' ' || cp == 0xA0) {
      space = true;
      continue;
    }
    if (space && count > 0) {
      name += ' ';
      ++count;
    }
    space = false;
    name.append(typed, at, i - at);
    ++count;
  }
  r.name = name;
  // Only the first broken rule is reported, and length comes last: a name that is too long and
  // also has a slash reports the slash.
  if (name.empty()) {
    r.problem = "Заполните поле " + Quote(what) + ".";
  } else if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) {
    r.problem = Quote(what) + ": косую черту («/» или «\\») нельзя использовать.";
  } else if (name.front() == '.') {
    r.problem = Quote(what) + ": имя не может начинаться с точки.";
  } else if (name.back() == '.') {
    r.problem = Quote(what) + ": имя не может кончаться точкой.";
  } else if (name.find_first_of("<>:\"|?*") != std::string::npos) {
    r.problem = Quote(what) + ": знаки < > : \" | ? * нельзя использовать.";
  } else if (const std::string device = ReservedDeviceName(name); !device.empty()) {
    r.problem = Quote(what) + ": имя " + Quote(device) +
                " занято устройством Windows, такую папку сервер не создаст.";
  } else if (count > static_cast<size_t>(kMaxFolderNameChars)) {
    r.problem = Quote(what) + ": не больше " + std::to_string(kMaxFolderNameChars) +
                " знаков (сейчас " + std::to_string(count) + ").";
  }
  return r;
}

// Latin A–Z, Latin-1 À–Þ except × and Cyrillic А–Я move up by 0x20, and Ѐ–Џ by 0x50: Ё, U+0401,
// becomes ё, U+0451. All other characters are kept unchanged.
std::string FoldCase(const std::string& utf8) {
  std::string folded;
  for (size_t i = 0; i < utf8.size();) {
    const size_t at = i;
    long cp = NextCodePoint(utf8, i);
    if (cp < 0) {  // not UTF-8: compared as it stands
      folded.append(utf8, at, std::string::npos);
      break;
    }
    if ((cp >= 'A' && cp <= 'Z') || (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) ||
        (cp >= 0x410 && cp <= 0x42F))
      cp += 0x20;
    else if (cp >= 0x400 && cp <= 0x40F)
      cp += 0x50;  // Ё, Є, І, Ї, Ў, …
    AppendUtf8(folded, static_cast<uint32_t>(cp));
  }
  return folded;
}

}  // namespace vornax
