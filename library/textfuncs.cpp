// SPDX-License-Identifier: MIT
#include "textfuncs.h"

#include <cstring>

#include "fields.h"
#include "records.h"
#include "saturate.h"
#include "shiftjis.h"

namespace talvix {
namespace {

// Writes `part` and its NUL into the caller's area and gives its length as a
// 16-bit result.
int16_t Deliver(std::string_view part, char* out) {
  std::memmove(out, part.data(), part.size());
  out[part.size()] = '\0';
  return Saturate16(static_cast<int64_t>(part.size()));
}

}  // namespace

// An occurrence of the key counts only where it begins a character: the
// second byte of a double-byte character never starts one, so 0x5C in
// 0x83 0x5C is no backslash.

// The part between the first non-blank byte and the first occurrence of the
// key, searched from that byte on. When the key does not occur, the area still
// receives the whole text from its first non-blank byte and the result is 0.
int16_t Before(std::string_view text, std::string_view key, char* out) {
  if (text.size() < 2 || key.empty()) return 0;
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return 0;
  size_t at = FindAtCharacter(text, key, first);
  if (at == std::string_view::npos) {
    Deliver(text.substr(first), out);
    return 0;
  }
  return Deliver(text.substr(first, at - first), out);
}

// The part after the first occurrence of the key, searched from position 0
// (leading blanks can be the occurrence). The area is written only when that
// part is not empty.
int16_t After(std::string_view text, std::string_view key, char* out) {
  if (text.size() < 2 || key.empty()) return 0;
  size_t at = FindAtCharacter(text, key);
  if (at == std::string_view::npos) return 0;
  size_t rest = at + key.size();
  if (rest == text.size()) return 0;
  return Deliver(text.substr(rest), out);
}

// The name after the last backslash of the path: a byte 0x5C that is a
// character of its own, not the second byte of a double-byte character such
// as 0x83 0x5C. Modes 1 and 2 change the ASCII letters only; a double-byte
// character is never touched, so the 0x41 of 0x83 0x41 stays 0x41 in mode 2.
Outcome<int16_t> EntryName(std::string_view path, char* out, int16_t mode) {
  if (mode < 0 || mode > 2) return {0, Refusal("mode", "not 0, 1 or 2")};
  if (path.size() < 2) return 0;
  size_t name_at = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (IsLeadByte(c)) {
      ++i;  // with its second byte
    } else if (c == '\\') {
      name_at = i + 1;
    }
  }
  std::string_view name = path.substr(name_at);
  if (name.empty()) return 0;
  int16_t length = Deliver(name, out);
  if (mode == 0) return length;
  const char from = mode == 1 ? 'a' : 'A';
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c)) {
      ++i;  // the second byte of the character stays as it is
    } else if (c >= from && c <= from + 25) {
      out[i] = static_cast<char>(c ^ 0x20);
    }
  }
  return length;
}

// One pass over the trimmed text; the first deciding byte ends it. Blanks are
// ignored; a sign after a digit, a second sign or a second point makes text;
// a control byte (0x00-0x1F, 0x7F) makes the text unclassifiable; any other
// byte that is no digit makes text.
int16_t Types(char* text) {
  size_t length = TrimBlanks(text);
  if (length == 0) return -4;
  int signs = 0;
  int points = 0;
  bool digit = false;
  for (size_t i = 0; i < length; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ') continue;
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '+' || c == '-') {
      if (digit || ++signs == 2) return 1;
    } else if (c == '.') {
      if (++points == 2) return 1;
    } else if (c < 0x20 || c == 0x7F) {
      return -4;
    } else {
      return 1;
    }
  }
  if (!digit) return -4;
  return points == 1 ? -2 : -1;
}

int16_t HighByte(int16_t value) {
  return static_cast<int16_t>((static_cast<uint16_t>(value) >> 8) & 0xFF);
}

int16_t LowByte(int16_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value) & 0xFF); }

int16_t PackInt(int16_t high, int16_t low) {
  uint16_t packed = static_cast<uint16_t>(((static_cast<uint16_t>(high) & 0xFF) << 8) |
                                          (static_cast<uint16_t>(low) & 0xFF));
  return static_cast<int16_t>(packed);
}

}  // namespace talvix
