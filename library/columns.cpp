#include "columns.h"

#include <array>

#include "records.h"
#include "sysfiles.h"

namespace talvix {
namespace {

constexpr size_t kMaxColumns = 128;
constexpr std::string_view kSingleBlank = " ";
constexpr std::string_view kLineEnd = "\r\n";

// What a byte means to the splitter: an ordinary byte (bytes 0x80-0xFF
// included), a comma, a line end (CR or LF) or a blank.
enum ByteKind : unsigned char { kOrdinary, kComma, kLineBreak, kBlank };

constexpr std::array<unsigned char, 256> MakeKinds() {
  std::array<unsigned char, 256> kinds{};
  kinds[','] = kComma;
  kinds['\r'] = kLineBreak;
  kinds['\n'] = kLineBreak;
  kinds[' '] = kBlank;
  return kinds;
}
constexpr std::array<unsigned char, 256> kKinds = MakeKinds();

unsigned char KindOf(char c) { return kKinds[static_cast<unsigned char>(c)]; }

std::string_view JoinText(int16_t mode) {
  switch (mode) {
    case 1: return ",";
    case 2: return " ";
    default: return "    ";
  }
}

bool ValidColumnAndMode(int16_t column, int16_t mode) {
  return column >= 1 && column <= static_cast<int16_t>(kMaxColumns) && mode >= 1 && mode <= 3;
}

// A scratch file beside a final name, written through a TextWriter. It is
// removed again when it goes out of scope without having taken its name.
class Scratch {
 public:
  Scratch() = default;
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;
  ~Scratch() {
    if (writer_.file().IsOpen()) writer_.Close();
    if (!name_.empty()) sys::Remove(name_.c_str());
  }

  bool Create(const char* beside) {
    writer_.Adopt(sys::CreateScratchBeside(beside, name_));
    return writer_.file().IsOpen();
  }
  TextWriter& writer() { return writer_; }
  // Gives the scratch file the permission bits of `from`, where it exists.
  void TakePermissions(const char* from) { sys::CopyPermissions(from, writer_.file()); }
  // False when any write or the close failed.
  bool Close() { return writer_.Close(); }
  // Moves the closed scratch file to `final_name`, replacing what stood there.
  bool MoveTo(const char* final_name) {
    if (!sys::Rename(name_.c_str(), final_name)) return false;
    name_.clear();
    return true;
  }

 private:
  TextWriter writer_;
  std::string name_;
};

}  // namespace

LineFields::LineFields(size_t capacity)
    : fields_(new std::string_view[capacity > 0 ? capacity : 1]), capacity_(capacity) {}

void LineFields::Split(int16_t mode, std::string_view line, size_t limit) {
  if (limit > capacity_) limit = capacity_;
  count_ = 0;
  const char* p = line.data();
  const char* const end = p + line.size();
  if (mode == 1) {
    // A missing comma field is the empty text; an empty line has no field,
    // any other line at least one (a line that is only LF has one empty field).
    missing_ = {};
    if (line.empty()) return;
    while (count_ < limit) {
      const char* start = p;
      while (p < end && KindOf(*p) != kComma && KindOf(*p) != kLineBreak) ++p;
      fields_[count_++] = TrimmedView(std::string_view(start, static_cast<size_t>(p - start)));
      if (p == end || *p != ',') break;  // the line ends at CR, LF or its end
      ++p;
    }
    return;
  }
  const char* first = p;
  while (first < end && *first == ' ') ++first;
  if (first == end) {
    // Empty, or blanks only: nothing to split, and no single blank either.
    missing_ = {};
    return;
  }
  missing_ = kSingleBlank;
  p = first;
  while (p < end && count_ < limit) {
    if (KindOf(*p) >= kLineBreak) {  // blank, CR or LF between fields
      ++p;
      continue;
    }
    const char* start = p;
    while (p < end && KindOf(*p) < kLineBreak) ++p;
    fields_[count_++] = std::string_view(start, static_cast<size_t>(p - start));
    // A run ended by CR, LF or the end of the line is the last field.
    if (p == end || *p != ' ') break;
    ++p;
  }
}

void RebuildLine(const LineFields& fields, size_t k, int column, int16_t mode, std::string& out) {
  const std::string_view join = JoinText(mode);
  const size_t removed = column > 0 ? static_cast<size_t>(column) : 0;
  // With column 1 removed in mode 1 the line would start with the comma that
  // joined field 2, and that first byte is dropped: field 2 simply gets no
  // join text. Modes 2 and 3 keep the join text at the start.
  bool skip_join = removed == 1 && mode == 1;
  out.clear();
  for (size_t i = 1; i <= k; ++i) {
    if (i == removed) continue;
    if (i > 1) {
      if (skip_join) {
        skip_join = false;
      } else {
        out += join;
      }
    }
    out += fields.Get(i).text;
  }
}

int32_t CutColFiles(const char* source, const char* result, int16_t column, int16_t mode) {
  if (!ValidColumnAndMode(column, mode)) return 0;
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  // The number of fields of the first line is the number of fields taken
  // from every line.
  std::string_view line;
  bool more = in.Next(line);
  if (!more && in.failed()) return 0;
  LineFields fields(kMaxColumns);
  size_t k = 0;
  if (more) {
    fields.Split(mode, line, kMaxColumns);
    k = fields.count();
  }
  TextWriter out;
  if (!out.Create(result)) return 0;
  std::string rebuilt;
  rebuilt.reserve(4096);
  int64_t count = 0;
  for (bool first = true; more && !out.failed(); first = false, more = in.Next(line)) {
    if (!first) fields.Split(mode, line, k);
    RebuildLine(fields, k, column, mode, rebuilt);
    rebuilt += kLineEnd;
    out.WriteRaw(rebuilt);
    ++count;
  }
  if (!out.Close() || in.failed()) return 0;
  return Saturate32(count);
}

int32_t QuoteFiles(const char* source, const char* result, std::string_view selection,
                   int16_t mode, int16_t quote_kind, int16_t overwrite) {
  if (quote_kind != 1 && quote_kind != 2) return 0;
  const char quote = quote_kind == 1 ? '\'' : '"';
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  // The new source is written beside the source while the result is written,
  // and takes the source's name only when both are complete.
  Scratch new_source;
  const bool replace = overwrite == 1;
  if (replace && !new_source.Create(source)) return 0;
  TextWriter out;
  if (!out.Create(result)) return 0;

  const size_t columns = selection.size();
  LineFields fields(columns);
  std::string rebuilt;
  rebuilt.reserve(4096);
  int64_t count = 0;
  std::string_view line;
  while (!out.failed() && in.Next(line)) {
    fields.Split(mode, line, columns);
    rebuilt.clear();
    for (size_t i = 1; i <= columns; ++i) {
      if (i > 1) rebuilt += ',';
      std::string_view field = fields.Get(i).text;
      char mark = selection[i - 1];
      if (mark == 'C' || mark == 'c') {
        rebuilt += quote;
        rebuilt += field;
        rebuilt += quote;
      } else {
        rebuilt += field;
      }
    }
    rebuilt += kLineEnd;
    out.WriteRaw(rebuilt);
    if (replace) new_source.writer().WriteRaw(rebuilt);
    ++count;
  }
  if (!out.Close() || in.failed()) return 0;
  if (replace) {
    new_source.TakePermissions(source);
    if (!new_source.Close() || !new_source.MoveTo(source)) return 0;
  }
  return Saturate32(count);
}

int32_t Dextract(const char* source, const char* clip, int16_t column, int16_t mode) {
  if (!ValidColumnAndMode(column, mode)) return 0;
  if (sys::SameFile(source, clip)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  std::string_view line;
  bool more = in.Next(line);
  if (!more && in.failed()) return 0;
  LineFields fields(kMaxColumns);
  size_t k = 0;
  if (more) {
    fields.Split(mode, line, kMaxColumns);
    k = fields.count();
  }
  // The shortened lines and the clipped values go to scratch files beside
  // the names they end up under; the source keeps its lines until the
  // shortened file has taken its name.
  Scratch shortened;
  if (!shortened.Create(source)) return 0;
  Scratch clipped;
  if (!clipped.Create(clip)) return 0;
  TextWriter& lines_out = shortened.writer();
  TextWriter& clip_out = clipped.writer();
  const bool clipping = static_cast<size_t>(column) <= k;
  std::string rebuilt;
  rebuilt.reserve(4096);
  int64_t count = 0;
  for (bool first = true; more && !lines_out.failed() && !clip_out.failed();
       first = false, more = in.Next(line)) {
    if (!first) fields.Split(mode, line, k);
    RebuildLine(fields, k, column, mode, rebuilt);
    if (clipping) {
      clip_out.WriteRaw(fields.Get(static_cast<size_t>(column)).text);
      clip_out.WriteRaw(kLineEnd);
      ++count;
    }
    rebuilt += kLineEnd;
    lines_out.WriteRaw(rebuilt);
    ++count;
  }
  if (in.failed()) return 0;
  shortened.TakePermissions(source);
  // A clip file that did not exist gets the source's permission bits.
  clipped.TakePermissions(source);
  clipped.TakePermissions(clip);
  if (!shortened.Close() || !clipped.Close()) return 0;
  // The clipped values take their name first: if the second rename fails,
  // the source still holds all its lines.
  if (!clipped.MoveTo(clip)) return 0;
  if (!shortened.MoveTo(source)) return 0;
  return Saturate32(count);
}

}  // namespace talvix
