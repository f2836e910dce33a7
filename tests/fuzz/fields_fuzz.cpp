// SPDX-License-Identifier: MIT
// The field splitter against a plain byte-by-byte walk of the field model,
// through the export with exact-size texts and areas: the delivered field,
// the result, the three zero bytes, what blank mode leaves in the caller's
// text, and that the area is never written beyond the field plus three bytes.
//
// The one-pass splitter of the column functions must give, for fields 1 to
// its limit, exactly what ExtractField gives when it is called for fields
// 1, 2, 3 ... one after another on one buffer holding the line.
//
// Input: "mode n limit" ~~ text.
#include <cstring>
#include <string>

#include "columns.h"
#include "fields.h"
#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Area;
using talvix::fuzz::Check;
using talvix::fuzz::ExactText;

bool Ends(char b) { return b == ' ' || b == '\0' || b == '\r' || b == '\n'; }

// Leading and trailing blanks removed; a text of blanks only stays whole.
std::string Trimmed(const std::string& s) {
  size_t first = s.find_first_not_of(' ');
  if (first == std::string::npos) return s;
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The blank-mode preparation, on the whole buffer (`text` holds the bytes up
// to and including the NUL at the original length).
void Normalise(std::string& text) {
  size_t length = std::strlen(text.c_str());
  size_t p = text.find_first_not_of(' ');
  if (p >= length) return;
  std::string copy = text.substr(p, length - p);
  size_t j = copy.size() - 1;
  while (j >= 1 && copy[j] == ' ') --j;
  if (j < 1) return;
  text.replace(0, j + 1, copy.substr(0, j + 1));
  text[j + 1] = '\0';
}

struct Expected {
  int16_t result;
  std::string field;  // delivered with CopyPadded
  std::string text;   // the caller's text afterwards, its NUL included
};

Expected Reference(int16_t mode, int n, std::string text) {
  if (n < 1) n = 1;
  size_t length = text.size() - 1;
  if (length == 0) return {1, "", text};
  if (mode == 1) {
    int c = 0;
    std::string acc;
    for (size_t p = 0; p <= length; ++p) {
      char b = text[p];
      if (b != ',' && b != '\r' && b != '\n' && b != '\0') {
        acc += b;
        continue;
      }
      ++c;
      if (c >= n) return {0, Trimmed(acc), text};
      if (b != ',') return {1, "", text};
      acc.clear();
    }
    return {1, "", text};
  }
  if (text.find_first_not_of(' ') >= length) return {1, "", text};
  Normalise(text);
  length = std::strlen(text.c_str());  // the walk ends at the NUL normalising wrote
  int c = 0;
  size_t p = 0;
  while (p < length) {
    if (Ends(text[p])) {
      ++p;
      continue;
    }
    size_t q = p;
    while (!Ends(text[q])) ++q;
    std::string field = text.substr(p, q - p);
    if (text[q] != ' ') {
      if (c + 1 == n) return {0, field, text};
      break;
    }
    if (++c >= n) return {0, field, text};
    p = q + 1;
  }
  return {1, " ", text};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvix::fuzz::Input input(data, size);
  const int16_t mode = input.Int16(0);
  const int16_t n = input.Int16(1);
  const std::string_view original = input.Piece(1);
  ExactText probe(original);
  Expected want = Reference(mode, n, std::string(probe.view()) + '\0');

  // What the area must hold: the empty text, or the field and three zeros.
  std::string delivered =
      want.field.empty() ? std::string(1, '\0') : want.field + std::string(3, '\0');
  ExactText text(original);
  Area out(delivered.size());
  int16_t result = EXTRACT(mode, n, text.data(), out.data());
  Check(result == want.result, "EXTRACT result");
  Check(out.view() == delivered, "EXTRACT field");
  Check(std::string_view(text.data(), text.length() + 1) == want.text, "EXTRACT text afterwards");

  // The core's view equals what the export delivered.
  ExactText again(original);
  talvix::Field field = talvix::ExtractField(mode, n, again.data());
  Check(field.result == want.result && field.text == want.field, "ExtractField");

  // TrimBlanks in place: outer blanks gone, a text of blanks only untouched.
  ExactText trim(original);
  size_t trimmed = talvix::TrimBlanks(trim.data());
  std::string expect_trim(probe.view());
  bool blank_only = expect_trim.find_first_not_of(' ') == std::string::npos;
  Check(trimmed == (blank_only ? 0 : Trimmed(expect_trim).size()), "TrimBlanks length");
  Check(std::string_view(trim.data()) == (blank_only ? expect_trim : Trimmed(expect_trim)),
        "TrimBlanks text");

  // The one-pass splitter against field after field of ExtractField.
  const auto limit = static_cast<size_t>(input.Number(2, 1, 300));
  talvix::LineFields fields(300);
  fields.Split(mode, probe.view(), limit);
  Check(fields.count() <= limit, "LineFields count within the limit");
  ExactText line(original);
  for (size_t i = 1; i <= limit; ++i) {
    talvix::Field one = talvix::ExtractField(mode, static_cast<int16_t>(i), line.data());
    talvix::Field split = fields.Get(i);
    Check(one.result == split.result, "LineFields result equals ExtractField");
    Check(one.text == split.text, "LineFields field equals ExtractField");
    if (one.result != 0 && i > fields.count() + 1) break;  // every later one is missing too
  }
  return 0;
}
