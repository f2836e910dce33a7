// Column operations: remove, quote or clip one column of every line.
//
// Every line is taken apart into its fields once (LineFields), with exactly
// the results that ExtractField gives when it is called for fields 1, 2, 3 ...
// one after another on one buffer holding the line:
//
// - comma mode (mode 1): the line ends at its first CR or LF; fields are the
//   pieces between commas, empty ones included, each trimmed of its outer
//   blanks (a field of blanks only stays as it is). An empty line has no
//   field; a missing field is the empty text.
// - blank mode (every other mode): fields are runs of bytes other than blank,
//   CR and LF. A run ended by a blank lets the walk go on; a run ended by CR
//   or LF is the last field of the line. CR and LF met between fields are
//   stepped over. A missing field is a single blank, except on a line that is
//   empty or holds only blanks, where it is the empty text. Normalising the
//   line in place changes none of this: it drops only leading blanks and
//   blanks at the very end, and the first call, which walks the line's old
//   length, always finds field 1 before it reaches the bytes left behind.
//
// The rebuilt line of CUTCOLFILES and DEXTRACT keeps fields 1 to K, the
// count of the first line, in order, without the removed column, joined by
// "," (mode 1), one blank (mode 2) or four blanks (mode 3). A removed column
// adds no join text; when it is column 1, mode 1 drops the first byte of the
// result (the comma before field 2), while modes 2 and 3 keep the join text
// at the start of the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "fields.h"

namespace talvix {

// The fields of one line, found in one pass. Holds views into the line (and a
// constant single blank): they live as long as the line's bytes do.
class LineFields {
 public:
  // Room for `capacity` fields, allocated once for all lines of a call.
  explicit LineFields(size_t capacity);

  // Splits `line` (a record's text, which holds no NUL) in the separator mode
  // `mode` (1 comma, other values blank), finding at most `limit` fields
  // (never more than the capacity).
  void Split(int16_t mode, std::string_view line, size_t limit);

  // The number of fields found, at most the limit.
  size_t count() const { return count_; }

  // What ExtractField gives for field `i` (1-origin) of the line; fields
  // beyond the count read as missing.
  Field Get(size_t i) const {
    if (i >= 1 && i <= count_) return {0, fields_[i - 1]};
    return {1, missing_};
  }

 private:
  std::unique_ptr<std::string_view[]> fields_;
  size_t capacity_;
  size_t count_ = 0;
  std::string_view missing_;
};

// Builds into `out` (emptied first) the line made of fields 1 to `k` of
// `fields` without column `column`, joined as separator mode `mode` (1, 2 or
// 3) says. No line end is added.
void RebuildLine(const LineFields& fields, size_t k, int column, int16_t mode, std::string& out);

int32_t CutColFiles(const char* source, const char* result, int16_t column, int16_t mode);

int32_t QuoteFiles(const char* source, const char* result, std::string_view selection,
                   int16_t mode, int16_t quote_kind, int16_t overwrite);

int32_t Dextract(const char* source, const char* clip, int16_t column, int16_t mode);

}  // namespace talvix
