// SPDX-License-Identifier: MIT
// The string functions on arbitrary bytes, each with texts and areas of
// exactly the size its contract gives, so that a read or write outside them
// is caught; the results must lie in their documented ranges. BEFORE, AFTER
// and ENTRYNAME find their key where a walk one Shift-JIS character at a
// time finds it.
//
// Input: "mode value high low" ~~ text ~~ key.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../sjis_model.h"
#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Area;
using talvix::fuzz::Check;
using talvix::fuzz::CheckAreaContract;
using talvix::fuzz::ExactText;
using talvix::fuzz::TextLength;

// A result text of length r > 0 with its NUL (32767 stands for that length
// or more); nothing for 0.
size_t TextOrNothing(int16_t r, std::string_view area) {
  if (r <= 0) return 0;
  size_t length = TextLength(area);
  Check(r == INT16_MAX ? length >= INT16_MAX : length == static_cast<size_t>(r),
        "result length equals the text");
  return length + 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvix::fuzz::Input input(data, size);
  const int16_t mode = input.Int16(0);
  const int16_t value = input.Int16(1);
  const std::string_view text = input.Piece(1);
  const std::string_view key = input.Piece(2);
  const size_t length = ExactText(text).length();
  const size_t key_length = ExactText(key).length();
  const bool blank = ExactText(text).view().find_first_not_of(' ') == std::string_view::npos;
  const size_t generous = 2 * length + 1100;

  // The part before the key, or the text from its first non-blank byte.
  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text), k(key);
        return BEFORE(t.data(), k.data(), out);
      },
      [&](int16_t r, std::string_view area) -> size_t {
        if (r > 0) return TextOrNothing(r, area);
        // Refused without writing: a text shorter than 2 bytes or of blanks
        // only, an empty key. Otherwise the area holds a text (the text from
        // its first non-blank byte, or the empty text).
        if (length < 2 || key_length == 0 || blank) return 0;
        Check(TextLength(area) <= length, "BEFORE text within the input");
        return TextLength(area) + 1;
      },
      "BEFORE");

  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text), k(key);
        return AFTER(t.data(), k.data(), out);
      },
      TextOrNothing, "AFTER");

  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text);
        return ENTRYNAME(t.data(), out, mode);
      },
      TextOrNothing, "ENTRYNAME");

  // The key where a character begins: the first place of KeyPlaces (from the
  // first non-blank byte on, for BEFORE), the last backslash for ENTRYNAME.
  if (length >= 2 && key_length > 0) {
    const std::string t_copy(ExactText(text).view()), k_copy(ExactText(key).view());
    const std::string_view t = t_copy, k = k_copy;
    Area area(length + 1);
    int16_t r = AFTER(t_copy.c_str(), k_copy.c_str(), area.data());
    const std::vector<size_t> places = talvix::model::KeyPlaces(t, k);
    const size_t rest = places.empty() ? 0 : length - places[0] - key_length;
    Check(r == static_cast<int16_t>(std::min<size_t>(rest, INT16_MAX)),
          "AFTER at a character start");
    if (!blank) {
      const size_t first = t.find_first_not_of(' ');
      const std::vector<size_t> from_first = talvix::model::KeyPlaces(t.substr(first), k);
      Area before(length + 1);
      r = BEFORE(t_copy.c_str(), k_copy.c_str(), before.data());
      const size_t stop = from_first.empty() ? length - first : from_first[0];
      Check(r == (from_first.empty() ? 0 : static_cast<int16_t>(std::min<size_t>(stop, INT16_MAX))),
            "BEFORE at a character start");
      Check(std::string_view(before.data()) == t.substr(first, stop), "BEFORE text");
    }
  }
  if (length >= 2) {
    const std::string t(ExactText(text).view());
    const std::vector<size_t> slashes = talvix::model::KeyPlaces(t, "\\");
    const size_t name = slashes.empty() ? length : length - slashes.back() - 1;
    Area area(length + 1);
    Check(ENTRYNAME(t.c_str(), area.data(), 0) ==
              static_cast<int16_t>(std::min<size_t>(name, INT16_MAX)),
          "ENTRYNAME after the last backslash that begins a character");
  }

  // The conversions: the worst case of each is the whole area it may use.
  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text);
        return SJ2EUC(t.data(), out);
      },
      [&](int16_t r, std::string_view area) -> size_t {
        if (length == 0) return 0;
        Check(r >= 0 && static_cast<size_t>(r) <= 2 * length, "SJ2EUC length");
        Check(r > 0 && area[r] == '\0', "SJ2EUC ends its text");
        return 2 * length + 1;
      },
      "SJ2EUC");
  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text);
        return EUC2SJ(t.data(), out);
      },
      [&](int16_t r, std::string_view area) -> size_t {
        if (length == 0) return 0;
        // The length of the result string, up to its first NUL: 0 when the
        // result is empty (a lone prefix, say).
        Check(r >= 0 && static_cast<size_t>(r) <= length + 1, "EUC2SJ length");
        Check(area[r] == '\0' && (r == INT16_MAX || TextLength(area) == static_cast<size_t>(r)),
              "EUC2SJ gives the length of its text");
        return length + 2;
      },
      "EUC2SJ");
  CheckAreaContract(
      generous,
      [&](char* out) {
        ExactText t(text);
        return EBC2ASC(t.data(), out);
      },
      [&](int16_t r, std::string_view) -> size_t {
        Check(r >= 0 && static_cast<size_t>(r) <= length, "EBC2ASC length");
        return r == 0 ? 0 : length + 1;
      },
      "EBC2ASC");

  // TYPES trims in place: the text never grows, and the class is one of four.
  {
    ExactText t(text);
    int16_t kind = TYPES(t.data());
    Check(kind == 1 || kind == -1 || kind == -2 || kind == -4, "TYPES class");
    Check(std::strlen(t.data()) <= length, "TYPES trims in place");
  }

  // STATISTIC: both areas of 1025 bytes, untouched after -1.
  for (int16_t log_mode : {int16_t{1}, mode}) {
    ExactText t(text);
    Area ratios(1025), summary(1025);
    int16_t r = STATISTIC(t.data(), ratios.data(), summary.data(), log_mode, 0);
    Check(r == 0 || r == -1, "STATISTIC result");
    if (r == -1) Check(ratios.UntouchedFrom(0) && summary.UntouchedFrom(0), "STATISTIC untouched");
    if (r == 0) {
      Check(TextLength(ratios.view()) <= 1024 && TextLength(summary.view()) <= 1024,
            "STATISTIC texts end inside their areas");
    }
  }

  // The bytes of a 16-bit value.
  const int16_t high = HIGHBYTE(value), low = LOWBYTE(value);
  Check(high >= 0 && high <= 255 && low >= 0 && low <= 255, "HIGHBYTE, LOWBYTE range");
  Check(PACKINT(high, low) == value, "PACKINT(HIGHBYTE, LOWBYTE) restores the value");
  Check(PACKINT(input.Int16(2), input.Int16(3)) ==
            static_cast<int16_t>(((input.Int16(2) & 0xFF) << 8) | (input.Int16(3) & 0xFF)),
        "PACKINT");
  return 0;
}
