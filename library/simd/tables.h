// SPDX-License-Identifier: MIT
// Shuffle tables of the SSSE3 and AVX2 tiers, built at compile time. Data
// only, one copy in the library.
#pragma once

#include <cstdint>

namespace talvix::simd {

// Shuffles for eight bytes in which each byte is kept, doubled or left out:
// the shuffle of the eight bytes' choices is at the index whose base-3
// digits are the choices (0 keeps, 1 doubles, 2 leaves out; the first byte
// is the lowest digit). The first copy of a doubled byte is a marker, 0x80,
// which the shuffle makes 0. Places behind the bytes hold 0x80 too.
constexpr unsigned kChoices = 6561;  // 3 to the 8th
struct EightShuffles {
  alignas(16) unsigned char index[kChoices][16];
  uint16_t digit[256];  // the base-3 number with digits 1 at the bits of a byte
};

constexpr EightShuffles MakeShuffles() {
  EightShuffles t{};
  for (unsigned choices = 0; choices < kChoices; ++choices) {
    unsigned k = 0;
    unsigned rest = choices;
    for (unsigned j = 0; j < 8; ++j, rest /= 3) {
      if (rest % 3 == 2) continue;
      if (rest % 3 == 1) t.index[choices][k++] = 0x80;
      t.index[choices][k++] = static_cast<unsigned char>(j);
    }
    while (k < 16) t.index[choices][k++] = 0x80;
  }
  for (unsigned bits = 0; bits < 256; ++bits) {
    unsigned number = 0;
    for (unsigned j = 8; j-- > 0;) number = number * 3 + ((bits >> j) & 1);
    t.digit[bits] = static_cast<uint16_t>(number);
  }
  return t;
}
inline constexpr EightShuffles kShuffles = MakeShuffles();

}  // namespace talvix::simd
