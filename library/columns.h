// SPDX-License-Identifier: MIT
// Column operations: remove, quote or clip one column of every line.
//
// Every line is taken apart into its fields once, with exactly the results
// that ExtractField gives when it is called for fields 1, 2, 3 ... one after
// another on one buffer holding the line:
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
// How a line is taken apart: a speed tier marks the commas, blanks, CRs and
// LFs of 64-byte blocks as bits (SeparatorBits), and the one splitter below
// reads the field edges off those bits, trimming included, into FieldPlaces.
// Whole lines are taken that way straight from the reader's buffer, many at a
// time; the rebuilt line, the quoted line and the clipped value are written
// from FieldPlaces straight into the writer's buffer, with pieces that stand
// next to each other in the line, joined as there, copied in one go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "cpu.h"
#include "fields.h"
#include "outcome.h"

namespace talvix {

// The bits of the separator bytes of a run of 64-byte blocks: bit j of word
// w stands for byte 64 w + j.
struct SeparatorBits {
  uint64_t* comma;
  uint64_t* blank;
  uint64_t* crlf;  // CR or LF
  uint64_t* lf;
};

// Finding the separator bits: the one interface that every tier fills
// (columns.cpp for the plain tier, simd/columns_*.cpp for the others). Every
// tier gives the same bits.
struct SeparatorFinder {
  // Sets words `first` to `first + blocks - 1` of `bits` from the 64 × blocks
  // bytes at `p`; reads no other byte.
  void (*find)(const char* p, size_t blocks, const SeparatorBits& bits, size_t first);
};

const SeparatorFinder& SeparatorFinderFor(cpu::Tier tier);
inline const SeparatorFinder& Separators() { return SeparatorFinderFor(cpu::ActiveTier()); }

namespace simd {
// The tables of the tiers, for SeparatorFinderFor only.
extern const SeparatorFinder kSeparatorsPlain;
#if defined(TALVIX_X86_TIERS)
extern const SeparatorFinder kSeparatorsSse2;
extern const SeparatorFinder kSeparatorsAvx2;
#endif
}  // namespace simd

// Where the fields of one line stand: field i (0-origin) is the bytes from
// start[i] to stop[i] of the line. Every way of splitting fills this.
class FieldPlaces {
 public:
  explicit FieldPlaces(size_t capacity)
      : spans_(new uint64_t[capacity + kSpare]), capacity_(capacity) {}

  // Room behind the capacity: the places a splitter may write there.
  static constexpr size_t kSpare = 65;

  size_t capacity() const { return capacity_; }
  // The number of fields found.
  size_t count() const { return count_; }
  // Field i (0-origin) of `line`, when i < count().
  std::string_view Of(const char* line, size_t i) const { return Field(line, spans_[i]); }
  // The places as the spans hold them, count() of them, and the field of
  // `line` that one span stands for.
  const uint64_t* spans() const { return spans_.get(); }
  static std::string_view Field(const char* line, uint64_t span) {
    const auto start = static_cast<uint32_t>(span);
    return std::string_view(line + start, static_cast<uint32_t>(span >> 32) - start);
  }
  // What a missing field reads as: the empty text, or in blank mode on a
  // line with anything but blanks, a single blank.
  std::string_view missing() const {
    return blank_missing_ ? std::string_view(" ", 1) : std::string_view();
  }
  // Whether each field after the first starts one byte behind the one before
  // it: the comma or blank that separates them.
  bool tight() const { return tight_; }

  // A field's place as the spans hold it.
  static uint64_t Span(size_t start, size_t stop) {
    return static_cast<uint32_t>(start) | uint64_t{static_cast<uint32_t>(stop)} << 32;
  }
  // Fills the places anew: the spans are written from Begin on, and End
  // takes the end of those written.
  uint64_t* Begin(bool blank_missing) {
    blank_missing_ = blank_missing;
    tight_ = true;
    return spans_.get();
  }
  void End(const uint64_t* end) { count_ = static_cast<uint32_t>(end - spans_.get()); }
  void Loosen() { tight_ = false; }

 private:
  // A field's start in the low half, its stop in the high half: stored and
  // read whole, so that reading a field just found waits for no two stores.
  std::unique_ptr<uint64_t[]> spans_;
  size_t capacity_;
  uint32_t count_ = 0;  // of another type than the spans, so no store of a span changes it
  bool blank_missing_ = false;
  bool tight_ = true;
};

// Splits the line from byte `from` to byte `end` (not included) of the bytes
// whose separator bits are `bits`, in separator mode `mode` (1 comma, other
// values blank), finding at most `limit` fields (at most the capacity), with
// offsets from `from`.
void SplitFromBits(int16_t mode, const SeparatorBits& bits, size_t from, size_t end, size_t limit,
                   FieldPlaces& places);

// The fields of one line of any length, split through the tier in use.
// Holds views into the line (and a constant single blank): they live as long
// as the line's bytes do.
class LineFields {
 public:
  // Room for `capacity` fields, allocated once for all lines of a call.
  explicit LineFields(size_t capacity);
  ~LineFields();

  // Splits `line` (a record's text, which holds no NUL) in the separator mode
  // `mode` (1 comma, other values blank), finding at most `limit` fields
  // (never more than the capacity).
  void Split(int16_t mode, std::string_view line, size_t limit);

  // The line last split.
  std::string_view line() const { return line_; }
  // The number of fields found, at most the limit.
  size_t count() const { return places_.count(); }
  const FieldPlaces& places() const { return places_; }
  // A copy of the line's bytes with at least 64 bytes behind it that may be
  // read.
  const char* padded() const { return padded_.get(); }

  // What ExtractField gives for field `i` (1-origin) of the line; fields
  // beyond the count read as missing.
  Field Get(size_t i) const {
    if (i >= 1 && i <= places_.count()) return {0, places_.Of(line_.data(), i - 1)};
    return {1, places_.missing()};
  }

 private:
  FieldPlaces places_;
  std::string_view line_;
  size_t blocks_ = 0;
  std::unique_ptr<uint64_t[]> words_;
  std::unique_ptr<char[]> padded_;
};

// The rebuilt line of `line` (fields as `places` gives them): fields 1 to
// `k` without column `column`, joined as separator mode `mode` (1, 2 or 3)
// says, without a line end.
std::string RebuildLine(const char* line, const FieldPlaces& places, size_t k, size_t column,
                        int16_t mode);

Outcome<int32_t> CutColFiles(const char* source, const char* result, int16_t column, int16_t mode);

Outcome<int32_t> QuoteFiles(const char* source, const char* result, std::string_view selection,
                            int16_t mode, int16_t quote_kind, int16_t overwrite);

Outcome<int32_t> Dextract(const char* source, const char* clip, int16_t column, int16_t mode);

}  // namespace talvix
