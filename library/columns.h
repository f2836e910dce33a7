// SPDX-License-Identifier: MIT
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
//
// The common comma line (a whole record ending in LF, with no CR, and no
// blank at either end or next to a comma) needs no trimming: its fields are
// the pieces between commas, so its rebuilt or quoted line is the line's own
// bytes with one field and its comma left out, or with quotes put in, written
// straight into the writer's buffer. Every other line takes the general
// splitter; both give the same bytes. In comma mode whole lines are taken in
// bulk from the reader's buffer: one pass over them finds the commas and line
// ends of many lines at once, and each plain line among them is built from
// those places; a line that is no plain comma line, or no whole record, goes
// the way of a line read on its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "fields.h"
#include "outcome.h"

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

  // The line last split.
  std::string_view line() const { return line_; }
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
  std::string_view line_;
  std::string_view missing_;
};

// Builds one output line in a buffer that is reused from line to line and
// grows only when a line needs more room. Pieces that stand next to each
// other in the source line, joined by the same bytes as there, are copied in
// one go.
class LineBuilder {
 public:
  // Starts a line built from pieces of `source`, at most `bound` bytes long.
  void Start(std::string_view source, size_t bound);
  // Appends `join` and then `field`.
  void Append(std::string_view join, std::string_view field) {
    const uintptr_t at = reinterpret_cast<uintptr_t>(field.data());
    const bool in_source = at >= source_begin_ && at + field.size() <= source_end_;
    if (in_source && run_begin_ != nullptr &&
        at - reinterpret_cast<uintptr_t>(run_end_) == join.size() && SameBytes(run_end_, join)) {
      // The join text stands between the two in the source: one run.
      run_end_ = field.data() + field.size();
      return;
    }
    Flush();
    Put(join);
    if (in_source) {
      run_begin_ = field.data();
      run_end_ = field.data() + field.size();
    } else {
      Put(field);
    }
  }
  // Appends one byte.
  void AppendByte(char c);
  // Appends `line_end` and gives the whole line; it lives until the next Start.
  std::string_view Finish(std::string_view line_end);

 private:
  static bool SameBytes(const char* p, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i)
      if (p[i] != text[i]) return false;
    return true;
  }
  void Flush() {
    if (run_begin_ != nullptr)
      Put(std::string_view(run_begin_, static_cast<size_t>(run_end_ - run_begin_)));
    run_begin_ = run_end_ = nullptr;
  }
  void Put(std::string_view bytes) {
    if (bytes.empty()) return;
    std::memcpy(out_, bytes.data(), bytes.size());
    out_ += bytes.size();
  }

  std::string buffer_;
  char* out_ = nullptr;
  uintptr_t source_begin_ = 0;
  uintptr_t source_end_ = 0;
  const char* run_begin_ = nullptr;  // bytes of the source not copied yet
  const char* run_end_ = nullptr;
};

// Builds into `out` the line made of fields 1 to `k` of `fields` without
// column `column`, joined as separator mode `mode` (1, 2 or 3) says. The
// caller adds the line end with `out.Finish`.
void RebuildLine(const LineFields& fields, size_t k, int column, int16_t mode, LineBuilder& out);

Outcome<int32_t> CutColFiles(const char* source, const char* result, int16_t column, int16_t mode);

Outcome<int32_t> QuoteFiles(const char* source, const char* result, std::string_view selection,
                            int16_t mode, int16_t quote_kind, int16_t overwrite);

Outcome<int32_t> Dextract(const char* source, const char* clip, int16_t column, int16_t mode);

}  // namespace talvix
