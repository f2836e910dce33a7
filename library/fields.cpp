// SPDX-License-Identifier: MIT
#include "fields.h"

#include <cstring>

namespace talvix {
namespace {

constexpr std::string_view kSingleBlank = " ";

bool EndsBlankField(char c) { return c == ' ' || c == '\0' || c == '\r' || c == '\n'; }

Field CommaField(int16_t n, const char* text, size_t length) {
  // Walks up to and including the terminating NUL; every comma, CR, LF or the
  // NUL closes a field.
  int c = 0;
  size_t start = 0;
  for (size_t i = 0; i <= length; ++i) {
    char b = text[i];
    if (b != ',' && b != '\r' && b != '\n' && b != '\0') continue;
    ++c;
    if (c >= n) return {0, TrimmedView(std::string_view(text + start, i - start))};
    if (b != ',') return {1, {}};
    start = i + 1;
  }
  return {1, {}};
}

Field BlankField(int16_t n, char* text, size_t length) {
  size_t first = 0;
  while (first < length && text[first] == ' ') ++first;
  if (first == length) return {1, {}};
  // The walk ends at the NUL that normalising writes: the bytes behind it
  // are what is left of the text before, and hold no field.
  length = NormaliseBlankText(text);
  int c = 0;
  size_t p = 0;
  while (p < length) {
    if (EndsBlankField(text[p])) {
      ++p;
      continue;
    }
    size_t q = p;
    while (!EndsBlankField(text[q])) ++q;
    std::string_view field(text + p, q - p);
    if (text[q] != ' ') {
      // A final field, not counted: it is field c + 1 or none.
      if (c + 1 == n) return {0, field};
      break;
    }
    if (++c >= n) return {0, field};
    p = q + 1;
  }
  return {1, kSingleBlank};
}

}  // namespace

Field ExtractField(int16_t mode, int16_t n, char* text) {
  if (n < 1) n = 1;
  size_t length = std::strlen(text);
  if (length == 0) return {1, {}};
  if (mode == 1) return CommaField(n, text, length);
  return BlankField(n, text, length);
}

void DeliverField(const Field& field, char* out) {
  out[0] = '\0';
  CopyPadded(field.text, out);
}

std::string_view TrimmedView(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return text;
  size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

size_t TrimBlanks(char* text) {
  std::string_view whole(text);
  if (whole.find_first_not_of(' ') == std::string_view::npos) return 0;  // left as it is
  std::string_view trimmed = TrimmedView(whole);
  std::memmove(text, trimmed.data(), trimmed.size());
  text[trimmed.size()] = '\0';
  return trimmed.size();
}

size_t NormaliseBlankText(char* text) {
  size_t length = std::strlen(text);
  size_t first = 0;
  while (first < length && text[first] == ' ') ++first;
  if (first == length) return length;
  // Walk back from the last byte towards the second one of the copy; the
  // first byte of the copy is never examined.
  size_t end = length;
  while (end - first > 1 && text[end - 1] == ' ') --end;
  if (end - first == 1) return length;  // one non-blank byte: left unchanged
  std::memmove(text, text + first, end - first);
  text[end - first] = '\0';
  return end - first;
}

void CopyPadded(std::string_view src, char* dst) {
  if (src.empty()) return;
  std::memmove(dst, src.data(), src.size());
  std::memset(dst + src.size(), 0, 3);
}

Outcome<int16_t> Extract(int16_t mode, int16_t n, char* text, char* out) {
  const Field field = ExtractField(mode, n, text);
  DeliverField(field, out);
  if (field.result != 0) return {field.result, Refusal("n", "no such field in the text")};
  return field.result;
}

}  // namespace talvix
