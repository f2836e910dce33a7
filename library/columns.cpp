// SPDX-License-Identifier: MIT
#include "columns.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "batches.h"
#include "bits.h"
#include "fileops.h"
#include "records.h"
#include "saturate.h"
#include "sysfiles.h"

namespace talvix {
namespace {

constexpr size_t kMaxColumns = 128;
constexpr size_t kBlock = 64;

// ---- The plain tier of the separator bits ---------------------------------

// 0x80 in every byte of `v` that equals the byte repeated in `pattern`, 0
// elsewhere; exact, with no carry from one byte into the next.
constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
constexpr uint64_t kEach = 0x0101010101010101ull;
inline uint64_t BytesEqual(uint64_t v, uint64_t pattern) {
  const uint64_t x = v ^ pattern;
  return ~(((x & kLow7) + kLow7) | x | kLow7);
}

// The eight 0x80 bits of a BytesEqual mask gathered into the low eight bits:
// each lands on its own place, so the product has no carries.
inline uint64_t GatherHighBits(uint64_t mask) {
  return ((mask >> 7) * 0x0102040810204080ull) >> 56;
}

void FindPlain(const char* p, size_t blocks, const SeparatorBits& bits, size_t first) {
  for (size_t b = 0; b < blocks; ++b, p += kBlock) {
    uint64_t comma = 0, blank = 0, cr = 0, lf = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (unsigned word = 0; word < 8; ++word) {
        uint64_t v;
        std::memcpy(&v, p + 8 * word, 8);
        comma |= GatherHighBits(BytesEqual(v, kEach * ',')) << (8 * word);
        blank |= GatherHighBits(BytesEqual(v, kEach * ' ')) << (8 * word);
        cr |= GatherHighBits(BytesEqual(v, kEach * '\r')) << (8 * word);
        lf |= GatherHighBits(BytesEqual(v, kEach * '\n')) << (8 * word);
      }
    } else {
      for (unsigned i = 0; i < kBlock; ++i) {
        const uint64_t bit = uint64_t{1} << i;
        if (p[i] == ',') comma |= bit;
        if (p[i] == ' ') blank |= bit;
        if (p[i] == '\r') cr |= bit;
        if (p[i] == '\n') lf |= bit;
      }
    }
    bits.comma[first + b] = comma;
    bits.blank[first + b] = blank;
    bits.crlf[first + b] = cr | lf;
    bits.lf[first + b] = lf;
  }
}

// ---- Field edges from the bits ----------------------------------------------

inline bool BitAt(const uint64_t* words, size_t at) { return (words[at >> 6] >> (at & 63)) & 1; }

// The first place in [from, end) whose bit is set in the words `word(w)`
// gives, or `end`.
template <class Word>
inline size_t NextWhere(const Word& word, size_t from, size_t end) {
  if (from >= end) return end;
  size_t w = from >> 6;
  const size_t last = (end - 1) >> 6;
  uint64_t m = word(w) & (~uint64_t{0} << (from & 63));
  while (m == 0) {
    if (w == last) return end;
    m = word(++w);
  }
  const size_t at = (w << 6) + static_cast<size_t>(std::countr_zero(m));
  return at < end ? at : end;
}

// The last byte at or before `at` that is not a blank, where the caller
// knows there is one in the same line.
inline size_t LastNonBlank(const SeparatorBits& bits, size_t at) {
  size_t w = at >> 6;
  uint64_t m = ~bits.blank[w] & (~uint64_t{0} >> (63 - (at & 63)));
  while (m == 0) m = ~bits.blank[--w];
  return (w << 6) + 63 - static_cast<size_t>(std::countl_zero(m));
}

// A comma field from `start` to `stop` without its outer blanks, with
// offsets from `from`, where a blank run reaches beyond a word; a field of
// blanks only stays as it is.
uint64_t TrimmedSpanAcrossWords(const SeparatorBits& bits, size_t from, size_t start, size_t stop,
                                bool& loose) {
  const size_t first = NextWhere([&](size_t w) { return ~bits.blank[w]; }, start, stop);
  if (first >= stop) return FieldPlaces::Span(start - from, stop - from);
  const size_t after = LastNonBlank(bits, stop - 1) + 1;
  loose = loose || first != start || after != stop;
  return FieldPlaces::Span(first - from, after - from);
}

// A comma field from `start` to `stop` without its outer blanks, with
// offsets from `from`; a field of blanks only stays as it is. `loose` is
// set when the field loses a blank.
inline uint64_t TrimmedSpan(const SeparatorBits& bits, size_t from, size_t start, size_t stop,
                            bool& loose) {
  if (start >= stop) return FieldPlaces::Span(start - from, stop - from);
  // The bytes that are no blank from `start` to the end of its word, and
  // from the start of its word up to `stop - 1`, that byte in bit 63.
  const uint64_t head = ~bits.blank[start >> 6] >> (start & 63);
  const uint64_t tail = ~bits.blank[(stop - 1) >> 6] << (63 - ((stop - 1) & 63));
  if (head == 0 || tail == 0) return TrimmedSpanAcrossWords(bits, from, start, stop, loose);
  // The byte found from `start` on may be the comma or line end at `stop`
  // or one beyond it: the field is blanks only.
  const size_t first = start + static_cast<size_t>(std::countr_zero(head));
  if (first >= stop) return FieldPlaces::Span(start - from, stop - from);
  const size_t after = stop - static_cast<size_t>(std::countl_zero(tail));
  loose = loose || first != start || after != stop;
  return FieldPlaces::Span(first - from, after - from);
}

// How the pieces between separators become fields: as they stand, trimmed
// of their outer blanks, or with the one blank on either side of each comma
// taken off, on a line of that shape (see kOneBlankAround below).
enum class Pieces { kAsTheyStand, kTrimmed, kOneBlankAround };

// The bytes of a word that break the one-blank shape of a comma line, from
// its blanks `b` and commas `c` (both only those of the text), those of the
// word before, and `ends`, the bits of the text's first and last byte that
// fall in this word. A comma must stand between exactly one blank on either
// side, with a byte that is neither blank nor comma two places away on both
// sides; the text must start and end with a byte that is no blank (so a
// comma also stands at least two bytes inside it). Each field then loses
// exactly the blank next to each of its commas, and none is a field of
// blanks only.
inline uint64_t OneBlankMisses(uint64_t b, uint64_t c, uint64_t blanks_before,
                               uint64_t commas_before, uint64_t ends) {
  // The bits of the bytes one and two places before each byte.
  const uint64_t b1 = (b << 1) | (blanks_before >> 63), b2 = (b << 2) | (blanks_before >> 62);
  const uint64_t c1 = (c << 1) | (commas_before >> 63), c2 = (c << 2) | (commas_before >> 62);
  return (c & ~b1) | (c1 & ~b) | (c & b2) | (c2 & (b | c)) | (b & ends);
}

// The fields of the text from `from` to `text_end` cut at every byte marked
// in `marks` (commas, or in blank mode single blanks): a line that is not
// empty has at least one field, a line that is empty none. The marks are
// visited word by word, and the fields found written to `out` up to `full`,
// and up to 64 more behind it.
//
// kOneBlankAround takes the commas of a text that is not empty and checks
// each word for the one-blank shape before it takes the word's fields: on a
// miss it gives null, and the line is to be split with kTrimmed. A walk
// stopped by the limit checks no further: the fields it took are those that
// trimming gives.
template <Pieces kPieces>
inline uint64_t* SeparatedFields(const uint64_t* marks, const SeparatorBits& bits, size_t from,
                                 size_t text_end, uint64_t* out, uint64_t* full,
                                 FieldPlaces& places) {
  constexpr bool kChecked = kPieces == Pieces::kOneBlankAround;
  // A blank taken off each side of a separator.
  constexpr size_t kSide = kChecked ? 1 : 0;
  bool loose = false;
  // The field's place as the spans hold it, from offsets from `from`.
  const auto span = [&](size_t start, size_t stop) {
    return kPieces == Pieces::kTrimmed ? TrimmedSpan(bits, from, from + start, from + stop, loose)
                                       : FieldPlaces::Span(start, stop);
  };
  const auto done = [&](uint64_t* end) {
    if (loose) places.Loosen();
    return end;
  };
  size_t start = 0;  // of the field being found, from `from`
  if (text_end > from) {
    size_t w = from >> 6;
    const size_t last = (text_end - 1) >> 6;
    uint64_t inside = bits::FromBit(from & 63);  // the word's bytes of the text
    uint64_t found = marks[w] & inside;
    // For the shape check: the text's first byte, and the blanks and commas
    // of the word before.
    uint64_t ends = uint64_t{1} << (from & 63);
    uint64_t blanks_before = 0, commas_before = 0;
    for (size_t base = (w << 6) - from;; found = marks[++w], base += 64, inside = ~uint64_t{0}) {
      if (w == last && (text_end & 63) != 0) {
        found &= bits::Below(text_end & 63);
        inside &= bits::Below(text_end & 63);
      }
      if constexpr (kChecked) {
        if (w == last) ends |= uint64_t{1} << ((text_end - 1) & 63);
        const uint64_t b = bits.blank[w] & inside;
        if (OneBlankMisses(b, found, blanks_before, commas_before, ends) != 0) return nullptr;
        blanks_before = b;
        commas_before = found;
        ends = 0;
      }
      // The fields a word ends are all taken, and those beyond the limit
      // dropped after it: the places have room for a word's more.
      for (; found != 0; found &= found - 1) {
        const size_t at = base + static_cast<size_t>(std::countr_zero(found));
        *out++ = span(start, at - kSide);
        start = at + 1 + kSide;
        loose = loose || kSide != 0;
      }
      if (out >= full) return done(full);
      if (w == last) break;
    }
    // A comma in the text's last two bytes, at the end of a word, has no room
    // for its blank and a field behind it.
    if (kChecked && (commas_before >> 62) != 0) return nullptr;
  }
  *out++ = span(start, text_end - from);
  return done(out);
}

// The words of the text from `from` to `text_end` (not empty), each with the
// bits of the bytes outside the text cleared: calls `word(w, inside)` for
// each in turn while it gives true, and gives whether all did.
template <class Word>
inline bool EachTextWord(size_t from, size_t text_end, Word&& word) {
  const size_t first = from >> 6, last = (text_end - 1) >> 6;
  for (size_t w = first; w <= last; ++w) {
    uint64_t inside = ~uint64_t{0};
    if (w == first) inside &= bits::FromBit(from & 63);
    if (w == last) inside &= bits::Below(((text_end - 1) & 63) + 1);
    if (!word(w, inside)) return false;
  }
  return true;
}

// Whether the blank-mode text from `from` to `text_end` (not empty) starts
// and ends with a byte that is no blank and holds no two blanks in a row:
// its fields are then the pieces between its blanks, one byte apart.
inline bool SingleBlanks(const SeparatorBits& bits, size_t from, size_t text_end) {
  if (BitAt(bits.blank, from) || BitAt(bits.blank, text_end - 1)) return false;
  uint64_t before = 0;  // the blanks of the word before
  return EachTextWord(from, text_end, [&](size_t w, uint64_t inside) {
    const uint64_t b = bits.blank[w] & inside;
    const bool single = (b & ((b << 1) | (before >> 63))) == 0;
    before = b;
    return single;
  });
}

// SplitFromBits, for comma mode (`kComma`) or blank mode.
template <bool kComma>
[[gnu::always_inline]] inline void SplitLine(const SeparatorBits& bits, size_t from, size_t end,
                                             size_t limit, FieldPlaces& places) {
  if (limit > places.capacity()) limit = places.capacity();
  if constexpr (kComma) {
    uint64_t* const out = places.Begin(false);
    if (end == from || limit == 0) return places.End(out);
    const size_t text_end = NextWhere([&](size_t w) { return bits.crlf[w]; }, from, end);
    // Most lines hold no blank at all, and their fields need no trimming.
    const bool trim = NextWhere([&](size_t w) { return bits.blank[w]; }, from, text_end) < text_end;
    if (!trim)
      return places.End(SeparatedFields<Pieces::kAsTheyStand>(bits.comma, bits, from, text_end, out,
                                                              out + limit, places));
    // Lines written with " , " between their fields lose one blank a side.
    if (uint64_t* const found = SeparatedFields<Pieces::kOneBlankAround>(
            bits.comma, bits, from, text_end, out, out + limit, places))
      return places.End(found);
    return places.End(SeparatedFields<Pieces::kTrimmed>(bits.comma, bits, from, text_end, out,
                                                        out + limit, places));
  }
  // Lines whose fields stand one blank apart, from their first byte to the
  // byte before their first CR or LF, are cut at every blank.
  if (end > from) {
    const size_t text_end = NextWhere([&](size_t w) { return bits.crlf[w]; }, from, end);
    if (text_end > from && SingleBlanks(bits, from, text_end)) {
      uint64_t* const out = places.Begin(true);
      if (limit == 0) return places.End(out);
      return places.End(SeparatedFields<Pieces::kAsTheyStand>(bits.blank, bits, from, text_end, out,
                                                              out + limit, places));
    }
  }
  const size_t first = NextWhere([&](size_t w) { return ~bits.blank[w]; }, from, end);
  // Empty, or blanks only: nothing to split, and no single blank either.
  uint64_t* const out = places.Begin(first < end);
  if (first == end || limit == 0) return places.End(out);
  // Fields are the runs between blanks, CR and LF. A run ended by a blank
  // lets the walk go on; one ended by CR, LF or the end of the line is the
  // last field. CR and LF between fields are stepped over. A word's runs
  // start where a byte follows a separator and stop at a separator that
  // follows a byte; the bytes before `first` and from `end` on count as
  // separators. The starts of a word are written first, and the stops are
  // then added to the spans in the same order: a run may start in one word
  // and stop in a later one.
  const size_t last = (end - 1) >> 6;
  uint64_t before = 1;  // bit 0: the byte before the word is a separator
  size_t starts = 0, stops = 0;
  // The first separator that follows another one after `first`, from
  // `from`: the fields stand one byte apart up to there.
  size_t doubled_at = SIZE_MAX;
  for (size_t w = first >> 6; w <= last; ++w) {
    uint64_t enders = bits.crlf[w];
    uint64_t separators = bits.blank[w] | enders;
    uint64_t doubled_from = ~uint64_t{0};
    if (w == first >> 6) {
      separators |= bits::Below(first & 63);
      doubled_from = bits::FromBit(first & 63);
    }
    if (w == last && (end & 63) != 0) {
      separators |= bits::FromBit(end & 63);
      enders |= bits::FromBit(end & 63);
    }
    const uint64_t follows = (separators << 1) | before;  // the byte before is a separator
    before = separators >> 63;
    uint64_t run_starts = ~separators & follows;
    uint64_t run_stops = separators & ~follows;
    const uint64_t doubled = separators & follows & doubled_from;
    const size_t base = (w << 6) - from;
    if (doubled != 0 && doubled_at == SIZE_MAX) doubled_at = base + bits::Lowest(doubled);
    // The first stop at CR or LF ends the line's last field.
    const uint64_t ending = run_stops & enders;
    if (ending != 0) {
      const uint64_t kept = bits::Below(bits::Lowest(ending) + 1);
      run_starts &= kept;
      run_stops &= kept;
    }
    for (; run_starts != 0; run_starts &= run_starts - 1)
      out[starts++] = base + bits::Lowest(run_starts);
    for (; run_stops != 0; run_stops &= run_stops - 1)
      out[stops++] |= uint64_t{base + bits::Lowest(run_stops)} << 32;
    if (stops >= limit || ending != 0) break;
  }
  // A run that reaches the end of the line's last whole word.
  if (starts > stops) out[stops++] |= uint64_t{end - from} << 32;
  const size_t count = stops < limit ? stops : limit;
  // A line of CR, LF and blanks only has no field.
  if (count != 0 && doubled_at <= (out[count - 1] >> 32)) places.Loosen();
  places.End(out + count);
}

}  // namespace

void SplitFromBits(int16_t mode, const SeparatorBits& bits, size_t from, size_t end, size_t limit,
                   FieldPlaces& places) {
  if (mode == 1) {
    SplitLine<true>(bits, from, end, limit, places);
  } else {
    SplitLine<false>(bits, from, end, limit, places);
  }
}

namespace simd {
const SeparatorFinder kSeparatorsPlain = {FindPlain};
}  // namespace simd

const SeparatorFinder& SeparatorFinderFor(cpu::Tier tier) {
#if defined(TALVIX_X86_TIERS)
  return cpu::TableFor(tier, simd::kSeparatorsPlain, simd::kSeparatorsSse2, simd::kSeparatorsAvx2);
#else
  (void)tier;
  return simd::kSeparatorsPlain;
#endif
}

// ---- Lines of any length ----------------------------------------------------

LineFields::LineFields(size_t capacity) : places_(capacity) {}
LineFields::~LineFields() = default;

void LineFields::Split(int16_t mode, std::string_view line, size_t limit) {
  line_ = line;
  // The line is copied into whole blocks padded with NULs, which match no
  // separator, and the copy keeps a block behind it for copies that read
  // ahead.
  const size_t blocks = line.size() / kBlock + 1;
  if (blocks > blocks_) {
    blocks_ = blocks * 2;
    words_.reset(new uint64_t[4 * blocks_]);
    padded_.reset(new char[(blocks_ + 1) * kBlock]);
  }
  if (!line.empty()) std::memcpy(padded_.get(), line.data(), line.size());
  std::memset(padded_.get() + line.size(), 0, (blocks + 1) * kBlock - line.size());
  const SeparatorBits bits{words_.get(), words_.get() + blocks_, words_.get() + 2 * blocks_,
                           words_.get() + 3 * blocks_};
  Separators().find(padded_.get(), blocks, bits, 0);
  SplitFromBits(mode, bits, 0, line.size(), limit, places_);
}

namespace {

// ---- Writing lines out of their pieces -------------------------------------

// A join text of at most four bytes, written four bytes at a time.
struct Join {
  char bytes[4];
  size_t size;

  // Whether the `size` bytes at `p` are this text.
  bool At(const char* p) const {
    if (size == 1) return p[0] == bytes[0];
    for (size_t i = 0; i < size; ++i)
      if (p[i] != bytes[i]) return false;
    return true;
  }
};
constexpr Join kNoJoin{{}, 0};
constexpr Join kCommaJoin{{','}, 1};

// Builds one output line at `out` from pieces of a line whose bytes may be
// read up to `limit`. Pieces that stand next to each other in the line,
// joined by the same bytes as there, are copied in one go, sixteen bytes at a
// time where the line has that many bytes behind the piece (so up to fifteen
// bytes behind the piece are written too).
class PieceOut {
 public:
  static constexpr size_t kSpare = 16;

  PieceOut(char* out, const char* limit) : out_(out), limit_(limit) {}

  // `join`, then the `size` bytes of the line at `at`.
  void Piece(const Join& join, const char* at, size_t size) {
    if (run_end_ != nullptr && at == run_end_ + join.size && join.At(run_end_)) {
      run_end_ = at + size;
      return;
    }
    Flush();
    Put(join);
    run_begin_ = at;
    run_end_ = at + size;
  }
  // `join`, then a text of at most one byte that is no piece of the line.
  void Text(const Join& join, std::string_view text) {
    Flush();
    Put(join);
    if (!text.empty()) *out_++ = text[0];
  }
  void Byte(char c) {
    Flush();
    *out_++ = c;
  }
  // Fields `from` to `to` - 1 (0-origin, all found) of `line`, the first
  // after `first_join` and every other after `join`, each copied on its own:
  // for lines whose fields do not stand one separator apart, where runs
  // seldom join.
  void Fields(const char* line, const FieldPlaces& places, size_t from, size_t to,
              const Join& first_join, const Join& join) {
    Flush();
    const std::string_view last = places.Of(line, to - 1);
    // Sixteen bytes at a time reads at most fifteen bytes behind a field.
    if (limit_ - (last.data() + last.size()) < static_cast<ptrdiff_t>(kSpare)) {
      for (size_t i = from; i < to; ++i) {
        const std::string_view field = places.Of(line, i);
        Piece(i == from ? first_join : join, field.data(), field.size());
      }
      return;
    }
    // The join texts and the places are read once: the stores of the bytes
    // could otherwise stand for them.
    const uint64_t* const spans = places.spans();
    uint32_t join_bytes;
    std::memcpy(&join_bytes, join.bytes, 4);
    const size_t join_size = join.size;
    char* o = out_;
    std::memcpy(o, first_join.bytes, 4);
    o += first_join.size;
    o = Copy(o, FieldPlaces::Field(line, spans[from]));
    for (size_t i = from + 1; i < to; ++i) {
      std::memcpy(o, &join_bytes, 4);
      o = Copy(o + join_size, FieldPlaces::Field(line, spans[i]));
    }
    out_ = o;
  }
  // Ends the line with CR LF and gives its end.
  char* End() {
    Flush();
    *out_++ = '\r';
    *out_++ = '\n';
    return out_;
  }

 private:
  [[gnu::always_inline]] void Flush() {
    if (run_end_ == nullptr) return;
    const size_t size = static_cast<size_t>(run_end_ - run_begin_);
    if (limit_ - run_begin_ >= static_cast<ptrdiff_t>(size + kSpare)) {
      for (size_t i = 0; i < size; i += 16) std::memcpy(out_ + i, run_begin_ + i, 16);
      out_ += size;
    } else {
      std::memcpy(out_, run_begin_, size);
      out_ += size;
    }
    run_begin_ = run_end_ = nullptr;
  }
  // The bytes of `field`, which have at least sixteen bytes behind them, to
  // `o`; gives their end there.
  static char* Copy(char* o, std::string_view field) {
    std::memcpy(o, field.data(), 16);
    for (size_t i = 16; i < field.size(); i += 16) std::memcpy(o + i, field.data() + i, 16);
    return o + field.size();
  }
  void Put(const Join& join) {
    std::memcpy(out_, join.bytes, 4);
    out_ += join.size;
  }

  char* out_;
  const char* limit_;
  const char* run_begin_ = nullptr;  // bytes of the line not copied yet
  const char* run_end_ = nullptr;
};

// Field `i` (0-origin) of the line, or the missing text, after `join`.
inline void PutField(PieceOut& out, const Join& join, const char* line, const FieldPlaces& places,
                     size_t i) {
  if (i < places.count()) {
    const std::string_view field = places.Of(line, i);
    out.Piece(join, field.data(), field.size());
  } else {
    out.Text(join, places.missing());
  }
}

// Fields `from` to `to` - 1 (0-origin) of the line, the first after
// `first_join` and every other after `join`, missing ones as the missing
// text. When `join` is the line's own separator and the line is tight, the
// fields found among them are one piece of the line.
inline void PutFields(PieceOut& out, const char* line, const FieldPlaces& places, size_t from,
                      size_t to, const Join& first_join, const Join& join, bool join_is_separator) {
  if (from >= to) return;
  size_t i = from;
  const size_t found = to < places.count() ? to : places.count();
  if (join_is_separator && places.tight() && i + 1 < found) {
    const std::string_view first = places.Of(line, i);
    const std::string_view last = places.Of(line, found - 1);
    out.Piece(first_join, first.data(),
              static_cast<size_t>(last.data() + last.size() - first.data()));
    i = found;
  } else if (i + 1 < found) {
    out.Fields(line, places, i, found, first_join, join);
    i = found;
  } else {
    PutField(out, first_join, line, places, i++);
  }
  for (; i < to; ++i) PutField(out, join, line, places, i);
}

// The end of the last field found: no piece of the line lies behind it.
inline size_t Extent(const char* line, const FieldPlaces& places) {
  if (places.count() == 0) return 0;
  const std::string_view last = places.Of(line, places.count() - 1);
  return static_cast<size_t>(last.data() + last.size() - line);
}

Join JoinText(int16_t mode) {
  switch (mode) {
    case 1:
      return kCommaJoin;
    case 2:
      return {{' '}, 1};
    default:
      return {{' ', ' ', ' ', ' '}, 4};
  }
}

// The rebuilt line of CUTCOLFILES and DEXTRACT.
struct Rebuilt {
  size_t k;
  size_t column;
  Join join;
  // With column 1 removed in mode 1 the line would start with the comma
  // that joined field 2, and that first byte is dropped: field 2 simply gets
  // no join text. Modes 2 and 3 keep the join text at the start.
  bool drop_first_join;
  bool join_is_separator;  // "," in comma mode, one blank in blank mode

  Rebuilt(size_t fields, size_t removed, int16_t mode)
      : k(fields),
        column(removed),
        join(JoinText(mode)),
        drop_first_join(removed == 1 && mode == 1),
        join_is_separator(mode == 1 || mode == 2) {}

  // The fields taken from each line.
  size_t Fields() const { return k; }
  // Every field is a piece of the line or a single blank; every join text at
  // most four bytes; two more for the line end.
  size_t Bound(const char* line, const FieldPlaces& places) const {
    return Extent(line, places) + 5 * k + 2;
  }
  void Put(const char* line, const FieldPlaces& places, PieceOut& out) const {
    const size_t removed = column - 1;
    const size_t before = removed < k ? removed : k;  // the fields before the removed one
    PutFields(out, line, places, 0, before, kNoJoin, join, join_is_separator);
    PutFields(out, line, places, before + 1, k, drop_first_join ? kNoJoin : join, join,
              join_is_separator);
  }
};

// The quoted line of QUOTEFILES: fields 1 to the selection's length joined
// by ",", the marked ones between quotes.
struct Quoted {
  std::vector<char> marked;
  std::vector<size_t> next_mark;  // from each column on, the first marked one
  char quote;
  bool join_is_separator;  // comma mode

  Quoted(std::string_view selection, char quote_mark, int16_t mode)
      : marked(selection.size()),
        next_mark(selection.size() + 1, selection.size()),
        quote(quote_mark),
        join_is_separator(mode == 1) {
    for (size_t i = selection.size(); i-- > 0;) {
      marked[i] = selection[i] == 'C' || selection[i] == 'c';
      next_mark[i] = marked[i] ? i : next_mark[i + 1];
    }
  }

  size_t Fields() const { return marked.size(); }
  // Each column adds at most a comma, two quotes and a single blank.
  size_t Bound(const char* line, const FieldPlaces& places) const {
    return Extent(line, places) + 4 * marked.size() + 2;
  }
  void Put(const char* line, const FieldPlaces& places, PieceOut& out) const {
    for (size_t i = 0; i < marked.size();) {
      const Join& join = i > 0 ? kCommaJoin : kNoJoin;
      if (!marked[i]) {
        PutFields(out, line, places, i, next_mark[i], join, kCommaJoin, join_is_separator);
        i = next_mark[i];
        continue;
      }
      out.Text(join, {});
      out.Byte(quote);
      PutField(out, kNoJoin, line, places, i);
      out.Byte(quote);
      ++i;
    }
  }
};

// The clipped value of DEXTRACT: the removed column's field, or the missing
// text on a line without it.
struct Clipped {
  size_t column;

  size_t Bound(const char* line, const FieldPlaces& places) const {
    return Extent(line, places) + 3;
  }
  void Put(const char* line, const FieldPlaces& places, PieceOut& out) const {
    PutField(out, kNoJoin, line, places, column - 1);
  }
};

// One record as the loop over the lines hands it over: its bytes, which may
// be read up to `limit`, and its fields.
struct Record {
  const char* bytes;
  const char* limit;
  const FieldPlaces& places;
};

// Lines written in place, into a writer's buffer in rooms of kRoomMax bytes,
// or into an output area of a batch. Into a writer, a line too long for a
// room is built apart and written whole, and with a mirror every line is
// written there as well. Into an area, a line the area has no room for is not
// written at all: the sink is full, and the line is left to the caller.
class LineSink {
 public:
  static constexpr size_t kSpare = 64;

  LineSink(TextWriter& out, TextWriter* mirror) : out_(&out), mirror_(mirror) {}
  // A sink for areas (Into).
  LineSink() = default;
  LineSink(const LineSink&) = delete;
  LineSink& operator=(const LineSink&) = delete;

  // Writes the line `shape` makes of `record`.
  template <class Shape>
  void Line(const Shape& shape, const Record& record) {
    const char* const line = record.bytes;
    const char* const limit = record.limit;
    const FieldPlaces& places = record.places;
    const size_t bound = shape.Bound(line, places) + kSpare;
    if (static_cast<size_t>(end_ - p_) < bound) {
      if (out_ == nullptr) {
        full_ = true;
        return;
      }
      if (bound > TextWriter::kRoomMax) return Apart(shape, record, bound);
      Release();
      begin_ = p_ = out_->Room(TextWriter::kRoomMax);
      end_ = begin_ + TextWriter::kRoomMax;
    }
    PieceOut out(p_, limit);
    shape.Put(line, places, out);
    p_ = out.End();
  }
  bool failed() const { return out_ != nullptr && out_->failed(); }
  // Takes what is built into the writer.
  void Release() {
    if (p_ == nullptr || out_ == nullptr) return;
    out_->Commit(p_);
    if (mirror_ != nullptr)
      mirror_->WriteRaw(std::string_view(begin_, static_cast<size_t>(p_ - begin_)));
    begin_ = p_ = end_ = nullptr;
  }
  // Writes lines built elsewhere, after those built so far.
  void Raw(std::string_view built) {
    Release();
    out_->WriteRaw(built);
    if (mirror_ != nullptr) mirror_->WriteRaw(built);
  }

  // Writes into the `room` bytes at `area` from their start.
  void Into(char* area, size_t room) {
    begin_ = p_ = area;
    end_ = area + room;
    full_ = false;
  }
  // The bytes written into the area, and whether a line found no room there.
  size_t Used() const { return static_cast<size_t>(p_ - begin_); }
  bool full() const { return full_; }
  // The end of what is written, and a way back to it.
  char* Mark() const { return p_; }
  void Back(char* mark) { p_ = mark; }

 private:
  template <class Shape>
  void Apart(const Shape& shape, const Record& record, size_t bound) {
    Release();
    if (apart_.size() < bound) apart_.resize(bound);
    PieceOut out(apart_.data(), record.limit);
    shape.Put(record.bytes, record.places, out);
    const std::string_view built(apart_.data(), static_cast<size_t>(out.End() - apart_.data()));
    out_->WriteRaw(built);
    if (mirror_ != nullptr) mirror_->WriteRaw(built);
  }

  TextWriter* out_ = nullptr;
  TextWriter* mirror_ = nullptr;
  char* begin_ = nullptr;
  char* p_ = nullptr;
  char* end_ = nullptr;
  bool full_ = false;
  std::string apart_;
};

// The sinks of a call, in the order of its outputs.
using Sinks = LineSink* const*;

// ---- The one loop over the lines of a source ------------------------------

// Whole lines taken straight from bytes read: a line that ends in LF there
// and is at most a record long, LF included, is the record whose text is the
// line with a CR before its LF dropped, and splitting its bytes as they
// stand gives the same fields (CR, like LF, ends a comma line and a
// blank-mode field). Each thread that takes lines has its own.
class WholeLines {
 public:
  // The tier is the one in use on the thread that makes this.
  WholeLines(int16_t mode, size_t capacity)
      : mode_(mode),
        tier_(Separators()),
        places_(capacity),
        words_(new uint64_t[4 * kWindowBlocks]),
        bits_{words_.get(), words_.get() + kWindowBlocks, words_.get() + 2 * kWindowBlocks,
              words_.get() + 3 * kWindowBlocks} {}

  // Calls `line(record)` for each whole line from the start of `bytes`, split
  // into its first `limit` fields, until a line that is no whole one or one
  // for which `line` gives false; gives the bytes of the lines taken.
  template <class OnLine>
  size_t Take(std::string_view bytes, size_t limit, OnLine&& line) {
    return mode_ == 1 ? TakeOf<true>(bytes, limit, line) : TakeOf<false>(bytes, limit, line);
  }

 private:
  // Bytes whose bits are found at a time.
  static constexpr size_t kWindowBlocks = 128;

  template <bool kComma, class OnLine>
  size_t TakeOf(std::string_view bytes, size_t limit, OnLine& line) {
    const char* const base = bytes.data();
    const char* const end = base + bytes.size();
    size_t at = 0;
    while (at < bytes.size()) {
      const size_t size =
          bytes.size() - at < kWindowBlocks * kBlock ? bytes.size() - at : kWindowBlocks * kBlock;
      const size_t whole = size / kBlock;
      if (whole > 0) tier_.find(base + at, whole, bits_, 0);
      if (size % kBlock != 0) {
        // The last block, cut by the end of the bytes, from a copy padded
        // with NULs.
        char last[kBlock] = {};
        std::memcpy(last, base + at + whole * kBlock, size % kBlock);
        tier_.find(last, 1, bits_, whole);
      }
      size_t start = 0;  // of the next line, from `at`
      for (size_t w = 0; w * kBlock < size; ++w) {
        for (uint64_t m = bits_.lf[w]; m != 0; m &= m - 1) {
          const size_t lf = w * kBlock + static_cast<size_t>(std::countr_zero(m));
          if (lf + 1 - start > kRecordMax) return at + start;
          SplitLine<kComma>(bits_, start, lf + 1, limit, places_);
          if (!line(Record{base + at + start, end, places_})) return at + start;
          start = lf + 1;
        }
      }
      if (start == 0) break;
      at += start;
    }
    return at;
  }

  int16_t mode_;
  const SeparatorFinder& tier_;
  FieldPlaces places_;
  std::unique_ptr<uint64_t[]> words_;
  SeparatorBits bits_;
};

// The work of one worker on a batch of whole lines: the lines go into sinks
// of its own, one for each output area, and a line that leaves one of them
// without room is left, with every line after it, to the caller.
template <class OnLine>
class ColumnWork final : public BatchWork {
 public:
  ColumnWork(int16_t mode, size_t capacity, size_t limit, size_t outputs, const OnLine& line)
      : lines_(mode, capacity), limit_(limit), outputs_(outputs), line_(line) {
    for (size_t a = 0; a < BatchOut::kMaxAreas; ++a) sinks_[a] = &areas_[a];
  }

  size_t Take(std::string_view bytes, BatchOut& out) override {
    for (size_t a = 0; a < outputs_; ++a) areas_[a].Into(out.area[a], out.room);
    int64_t lines = 0;
    const size_t taken = lines_.Take(bytes, limit_, [&](const Record& record) {
      char* marks[BatchOut::kMaxAreas];
      for (size_t a = 0; a < outputs_; ++a) marks[a] = areas_[a].Mark();
      line_(record, sinks_);
      bool full = false;
      for (size_t a = 0; a < outputs_; ++a) full = full || areas_[a].full();
      if (full) {
        for (size_t a = 0; a < outputs_; ++a) areas_[a].Back(marks[a]);
        return false;
      }
      ++lines;
      return true;
    });
    for (size_t a = 0; a < outputs_; ++a) out.used[a] = areas_[a].Used();
    out.lines = lines;
    return taken;
  }

 private:
  WholeLines lines_;
  size_t limit_;
  size_t outputs_;
  const OnLine line_;  // a copy: what it holds is read by this worker alone
  LineSink areas_[BatchOut::kMaxAreas];
  LineSink* sinks_[BatchOut::kMaxAreas];
};

// The records of a source, each split once into its fields. Whole lines are
// taken straight from the reader's buffer (WholeLines), on a large file
// spread over a few workers in batches; every other record (a piece of a long
// line, one cut at a NUL, the last line without LF) comes through
// TextReader::Next, in its place.
class ColumnLines {
 public:
  ColumnLines(int16_t mode, size_t capacity)
      : mode_(mode),
        capacity_(capacity),
        plan_(ChosenBatchPlan(kMostFieldWorkers)),
        in_(plan_.buffer > 0 ? TextReader(plan_.buffer) : TextReader()),
        whole_(mode, capacity),
        record_(capacity > kMaxColumns ? capacity : kMaxColumns) {
    if (plan_.workers > 0 && plan_.buffer == 0) in_.ReadAheadInBlocksOf(kSpreadBlock);
  }

  // Opens the source, with `lock` on it, and reads its first record; false
  // when it cannot be opened or read (error() tells why).
  bool Open(const char* source, sys::ReadLock lock = sys::ReadLock::kShared) {
    if (!in_.Open(source, lock)) return false;
    pending_ = in_.Next(first_);
    return pending_ || !in_.failed();
  }
  // The number of fields of the first line, up to 128 (0 for an empty file).
  size_t FirstCount() {
    if (!pending_) return 0;
    record_.Split(mode_, first_, kMaxColumns);
    return record_.count();
  }
  // The one loop of the column operations: calls `line(record, sinks)` for
  // each record in turn, split into its first `limit` fields, while none of
  // `sinks` has failed, and then releases them; gives the number of records.
  // On a worker `line` gets sinks of the worker's own, in the same order,
  // and it may be called on several threads at once.
  template <class OnLine>
  int64_t Each(size_t limit, std::initializer_list<LineSink*> sinks, const OnLine& line) {
    const auto going = [&] {
      for (const LineSink* sink : sinks)
        if (sink->failed()) return false;
      return true;
    };
    const Sinks out = sinks.begin();
    int64_t records = 0;
    const auto whole = [&](const Record& record) {
      line(record, out);
      ++records;
      return true;
    };
    std::string_view record;
    const auto next = [&] {
      record_.Split(mode_, record, limit);
      whole(Record{record_.padded(), record_.padded() + record.size() + kBlock, record_.places()});
    };
    // The batches of a worker, each written as it stands, and after it the
    // lines the worker left, done here.
    const auto batch = [&](std::string_view lines, const BatchOut& done) {
      for (size_t a = 0; a < sinks.size(); ++a) out[a]->Raw(done.Written(a));
      records += done.lines;
      DoLeftLines(
          in_, lines, done,
          [&](std::string_view bytes, size_t& taken) {
            taken = whole_.Take(bytes, limit, whole);
            return true;
          },
          [&] {
            if (!in_.Next(record)) return false;
            next();
            return true;
          });
      return going();
    };
    std::unique_ptr<Batches> workers;
    bool started = false;  // or found not worth starting
    size_t seen = 0;       // bytes of whole lines done here
    bool more = pending_ || in_.Next(record);
    if (pending_) record = first_;
    pending_ = false;
    while (more) {
      next();
      while (going()) {
        if (!started && TimeToSpread(seen)) {
          started = true;
          workers = StartWorkers(limit, sinks.size(), line);
        }
        size_t taken;
        if (workers) {
          taken = workers->Spread(in_.Buffered(), batch);
        } else {
          taken = whole_.Take(in_.Buffered(), limit, whole);
          in_.Drop(taken);
          seen += taken;
        }
        if (taken == 0) break;
      }
      more = going() && in_.Next(record);
    }
    for (LineSink* sink : sinks) sink->Release();
    return records;
  }
  bool failed() const { return in_.failed(); }
  int error() const { return in_.error(); }

 private:
  // Room in a batch's areas for what its lines become: twice their bytes,
  // and a line of 128 missing fields besides; a batch whose lines take more
  // is finished by the caller.
  static constexpr size_t kAreaSlack = 2048;

  template <class OnLine>
  std::unique_ptr<Batches> StartWorkers(size_t limit, size_t outputs, const OnLine& line) {
    return Batches::Start(plan_, outputs, 2 * plan_.batch + kAreaSlack, [&] {
      return std::make_unique<ColumnWork<OnLine>>(mode_, capacity_, limit, outputs, line);
    });
  }

  int16_t mode_;
  size_t capacity_;
  BatchPlan plan_;
  TextReader in_;
  WholeLines whole_;
  LineFields record_;
  std::string_view first_;
  bool pending_ = false;
};

// Writes the line `shape` makes of every record of `in` to `out`, and to
// `mirror` when it is not null; gives the number of lines.
template <class Shape>
int64_t WriteLines(ColumnLines& in, const Shape& shape, TextWriter& out, TextWriter* mirror) {
  LineSink lines(out, mirror);
  return in.Each(shape.Fields(), {&lines},
                 [shape](const Record& record, Sinks sinks) { sinks[0]->Line(shape, record); });
}

// Why a column number or a separator mode of CUTCOLFILES or DEXTRACT is
// refused; no failure for a column of 1 to 128 and a mode of 1 to 3.
Failure ColumnAndModeRefusal(int16_t column, int16_t mode) {
  if (column < 1 || column > static_cast<int16_t>(kMaxColumns))
    return Refusal("column", "not 1 to 128");
  if (mode < 1 || mode > 3) return Refusal("mode", "not 1, 2 or 3");
  return {};
}

}  // namespace

std::string RebuildLine(const char* line, const FieldPlaces& places, size_t k, size_t column,
                        int16_t mode) {
  const Rebuilt shape(k, column, mode);
  std::string built(shape.Bound(line, places) + PieceOut::kSpare, '\0');
  // No byte behind the last field is read.
  PieceOut out(built.data(), line + Extent(line, places));
  shape.Put(line, places, out);
  built.resize(static_cast<size_t>(out.End() - built.data()) - 2);
  return built;
}

Outcome<int32_t> CutColFiles(const char* source, const char* result, int16_t column, int16_t mode) {
  if (Failure f = ColumnAndModeRefusal(column, mode)) return {0, f};
  TextWriter out;
  ColumnLines in(mode, kMaxColumns);
  if (Failure f = OpenSourceAndResult(source, in, result, out)) return {0, f};
  const int64_t count =
      WriteLines(in, Rebuilt(in.FirstCount(), static_cast<size_t>(column), mode), out, nullptr);
  if (Failure f = WrittenAndRead(out, result, in, source)) return {0, f};
  return Saturate32(count);
}

Outcome<int32_t> QuoteFiles(const char* source, const char* result, std::string_view selection,
                            int16_t mode, int16_t quote_kind, int16_t overwrite) {
  if (quote_kind != 1 && quote_kind != 2) return {0, Refusal("quote_kind", "neither 1 nor 2")};
  // The source's new lines are written while the result is, and replace its
  // old ones only when both are complete.
  const bool replace = overwrite == 1;
  ColumnLines lines(mode, selection.size());
  TextWriter quoted_out;
  TextWriter new_source;
  if (Failure f =
          OpenSourceAndResult(source, lines, result, quoted_out, replace ? &new_source : nullptr))
    return {0, f};
  const Quoted quoted(selection, quote_kind == 1 ? '\'' : '"', mode);
  const int64_t quoted_lines =
      WriteLines(lines, quoted, quoted_out, replace ? &new_source : nullptr);
  if (new_source.failed()) return {0, SystemFailure(source, new_source.error())};
  if (Failure f = WrittenAndRead(quoted_out, result, lines, source)) return {0, f};
  if (replace && !new_source.Close()) return {0, SystemFailure(source, new_source.error())};
  return Saturate32(quoted_lines);
}

Outcome<int32_t> Dextract(const char* source, const char* clip, int16_t column, int16_t mode) {
  if (Failure f = ColumnAndModeRefusal(column, mode)) return {0, f};
  // The shortened lines replace the source's, and the clipped values the
  // clip file's, each whole; the source keeps its lines until the clip file
  // is complete.
  ColumnLines in(mode, kMaxColumns);
  TextWriter clip_out;
  TextWriter lines_out;
  if (Failure f = OpenSourceAndResult(source, in, clip, clip_out, &lines_out, "clip"))
    return {0, f};
  const Clipped value{static_cast<size_t>(column)};
  const Rebuilt rebuilt(in.FirstCount(), value.column, mode);
  // Each line counts once, and its clipped value once more when the column
  // is among the first line's.
  const int64_t per_line = value.column <= rebuilt.Fields() ? 2 : 1;
  LineSink values(clip_out, nullptr);
  LineSink lines(lines_out, nullptr);
  const int64_t records = in.Each(rebuilt.Fields(), {&lines, &values},
                                  [value, rebuilt, per_line](const Record& record, Sinks sinks) {
                                    if (per_line == 2) sinks[1]->Line(value, record);
                                    sinks[0]->Line(rebuilt, record);
                                  });
  // The clipped values take their name first: should the source's
  // replacement fail, it still holds all its lines.
  if (in.failed()) return {0, SystemFailure(source, in.error())};
  if (lines_out.failed()) return {0, SystemFailure(source, lines_out.error())};
  if (!clip_out.Close()) return {0, SystemFailure(clip, clip_out.error())};
  if (!lines_out.Close()) return {0, SystemFailure(source, lines_out.error())};
  return Saturate32(per_line * records);
}

}  // namespace talvix
