// SPDX-License-Identifier: MIT
// Shift-JIS text walked one character at a time from its start, for the tests
// and fuzz targets to hold the library's matching and box cuts against: a
// lead byte 0x81-0x9F or 0xE0-0xFC takes the byte after it along, every other
// byte is a character of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace talvix::model {

inline bool Lead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Whether a character begins at each place of `text` (and at its end).
inline std::vector<bool> CharacterStarts(std::string_view text) {
  std::vector<bool> starts(text.size() + 1, false);
  size_t i = 0;
  for (; i < text.size(); i += Lead(static_cast<unsigned char>(text[i])) ? 2 : 1) starts[i] = true;
  if (i == text.size()) starts[i] = true;
  return starts;
}

// The places where `key` (not empty) is found, left to right and never
// overlapping, at the start of a character. A key whose first byte is never
// the second byte of a character (0x00-0x3F, 0x7F, 0xFD-0xFF) is found at
// any place.
inline std::vector<size_t> KeyPlaces(std::string_view text, std::string_view key) {
  std::vector<size_t> places;
  if (key.empty()) return places;
  const unsigned char first = static_cast<unsigned char>(key[0]);
  const bool anywhere = first < 0x40 || first == 0x7F || first > 0xFC;
  const std::vector<bool> starts = CharacterStarts(text);
  for (size_t p = 0; p + key.size() <= text.size();) {
    if ((anywhere || starts[p]) && text.compare(p, key.size(), key) == 0) {
      places.push_back(p);
      p += key.size();
    } else {
      ++p;
    }
  }
  return places;
}

// `text` with every place of `search` replaced; `count` grows by their number.
inline std::string Edited(std::string_view text, std::string_view search,
                          std::string_view replacement, size_t& count) {
  std::string out;
  size_t from = 0;
  for (size_t at : KeyPlaces(text, search)) {
    out.append(text.substr(from, at - from));
    out.append(replacement);
    from = at + search.size();
    ++count;
  }
  out.append(text.substr(from));
  return out;
}

// The piece of a box cut: start at the first character whose last byte t
// reaches the start byte, end from there at the first one whose t reaches the
// end byte; a double-byte character cut by an edge is left out (within) or
// taken in.
inline std::string BoxPiece(std::string_view content, int start, int end, bool within) {
  const int length = static_cast<int>(content.size());
  int s = start;
  int e = std::min(end, length);
  bool s_set = false;
  bool e_set = false;
  for (int i = 0; i < length && !(s_set && e_set); ++i) {
    const bool dbl = Lead(static_cast<unsigned char>(content[i]));
    if (dbl) ++i;
    const int t = i;
    if (!s_set && t >= s) {
      s = dbl ? (within ? t + 1 : t - 1) : t;
      s_set = true;
    }
    if (s_set && !e_set && t >= e) {
      e = dbl ? (within ? t - 1 : t + 1) : t;
      e_set = true;
    }
  }
  s = std::clamp(s, 0, length);
  e = std::clamp(e, 0, length);
  return s < e ? std::string(content.substr(s, e - s)) : std::string();
}

// The bytes of `text` in hexadecimal, for messages.
inline std::string Hex(std::string_view text) {
  static const char digits[] = "0123456789ABCDEF";
  std::string hex;
  for (unsigned char c : text) {
    hex += digits[c >> 4];
    hex += digits[c & 15];
    hex += ' ';
  }
  return hex;
}

}  // namespace talvix::model
