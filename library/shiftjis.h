// SPDX-License-Identifier: MIT
// Shift-JIS characters in byte strings. A lead byte, 0x81-0x9F or 0xE0-0xFC,
// takes the byte after it along, whatever that byte is; every other byte is a
// character of its own (the half-width katakana 0xA1-0xDF among them). The
// second byte of a valid character lies in 0x40-0x7E or 0x80-0xFC.
#pragma once

#include <cstddef>
#include <string_view>

namespace talvix {

inline bool IsLeadByte(unsigned char c) {
  return static_cast<unsigned>(c - 0x81) < 0x1F || static_cast<unsigned>(c - 0xE0) < 0x1D;
}

inline bool MayBeSecondByte(unsigned char c) {
  return (c >= 0x40 && c <= 0x7E) || (c >= 0x80 && c <= 0xFC);
}

// Tells, for places of a text asked in increasing order, whether a character
// begins there; one begins at place 0. The byte behind one that is no lead
// byte begins a character (that byte was a character of its own or the second
// byte of one), and from there the lead bytes pair up. So a place is looked
// at back to the last byte that is no lead byte, but never behind the last
// place known to begin a character: the asking takes linear time in all.
class CharacterStarts {
 public:
  explicit CharacterStarts(std::string_view text) : text_(text) {}

  bool At(size_t at) {
    size_t base = at;
    while (base > known_ && IsLeadByte(static_cast<unsigned char>(text_[base - 1]))) --base;
    const bool start = (at - base) % 2 == 0;
    known_ = start ? at : at - 1;  // a place inside a character follows its lead
    return start;
  }

 private:
  std::string_view text_;
  size_t known_ = 0;
};

// Whether an occurrence of `key` (not empty) must be checked to begin a
// character: a key whose first byte is never a second byte cannot begin
// inside one.
inline bool KeyNeedsCharacterStart(std::string_view key) {
  return MayBeSecondByte(static_cast<unsigned char>(key.front()));
}

// The first place from `from` on where `key` (not empty) stands in `text` at
// the start of a character; npos when there is none.
inline size_t FindAtCharacter(std::string_view text, std::string_view key, size_t from = 0) {
  const bool check = KeyNeedsCharacterStart(key);
  CharacterStarts starts(text);
  for (size_t at = from; (at = text.find(key, at)) != std::string_view::npos; ++at) {
    if (!check || starts.At(at)) return at;
  }
  return std::string_view::npos;
}

}  // namespace talvix
