#include "fileops.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "records.h"
#include "sysfiles.h"

namespace talvix {

int16_t SelectFiles(const char* file, int32_t number, char* area) {
  if (number <= 0) return -1;
  TextReader in;
  if (!in.Open(file)) return -1;
  std::string_view record;
  for (int32_t count = 0; count < number; ++count) {
    if (!in.Next(record)) return -1;
    // Every record read on the way passes through the caller's area.
    std::memcpy(area, record.data(), record.size());
    area[record.size()] = '\0';
  }
  size_t end = record.find_first_of("\r\n");
  if (end == std::string_view::npos) return static_cast<int16_t>(record.size());
  area[end] = '\0';
  return static_cast<int16_t>(end);
}

int16_t Purge(const char* source, const char* result, int16_t number) {
  if (number < 0 || number > 32766) return 0;
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  TextWriter out;
  if (!out.Create(result)) return 0;
  int64_t index = 0;
  int64_t written = 0;
  std::string_view record;
  while (in.Next(record)) {
    if (index++ == number) continue;
    out.Write(record);
    ++written;
  }
  if (!out.Close() || in.failed()) return 0;
  return Saturate16(written);
}

int16_t RenameFiles(const char* old_name, const char* new_name) {
  // Two names for one file: there is nothing to do, and nothing may be lost.
  if (sys::SameFile(old_name, new_name)) return 0;
  return sys::Rename(old_name, new_name) ? 0 : -1;
}

int16_t Exists(const char* name, int16_t kind) {
  if (kind == 1) return sys::OpenRead(name).IsOpen() ? 0 : -1;
  if (kind == 4) return sys::IsEnterableDirectory(name) ? 0 : -1;
  return -1;
}

namespace {

// A lead byte of a double-byte character for the box cut. Leads 0xF0-0xFC
// count as single bytes here.
bool IsBoxLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

}  // namespace

// The edges are settled by walking the characters from position 0; a
// double-byte character is visited once, at its second byte, whose position
// is t. The start edge settles at the first character with t >= start, the
// end edge from there on at the first one with t >= end. A double-byte
// character cut by the start edge is left out under WITHIN (start becomes
// t + 1) and taken in under PASSTHRU (t - 1, its first byte); at the end edge
// WITHIN gives t - 1 and PASSTHRU t + 1. A one-byte character gives t.
std::string_view BoxPiece(std::string_view content, int start, int end, bool within) {
  const int length = static_cast<int>(content.size());
  int s = start;
  int e = std::min(end, length);
  bool s_set = false;
  bool e_set = false;
  for (int i = 0; i < length && !(s_set && e_set); ++i) {
    bool dbl = IsBoxLead(static_cast<unsigned char>(content[i]));
    if (dbl) ++i;
    int t = i;
    if (!s_set && t >= s) {
      s = dbl ? (within ? t + 1 : t - 1) : t;
      s_set = true;
    }
    if (s_set && !e_set && t >= e) {
      e = dbl ? (within ? t - 1 : t + 1) : t;
      e_set = true;
    }
  }
  // A lead byte as the last byte may push an edge past the content; the piece
  // never reaches beyond it.
  s = std::clamp(s, 0, length);
  e = std::clamp(e, 0, length);
  if (s >= e) return {};
  return content.substr(s, e - s);
}

int16_t ScopeFiles(const char* source, const char* result, int16_t start_record,
                   int16_t start_byte, int16_t end_record, int16_t end_byte, int16_t option) {
  int first_byte = std::max<int>(start_byte, 0);
  int first_record = std::max<int>(start_record, 0);
  if (end_byte <= first_byte || end_record < first_record) return 0;
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  TextWriter out;
  if (!out.Create(result)) return 0;
  const bool within = option == 1;
  int64_t index = 0;
  int64_t written = 0;
  std::string_view record;
  while (index <= end_record && in.Next(record)) {
    if (index++ < first_record) continue;
    std::string_view content = record;
    if (!content.empty() && content.back() == '\n') content.remove_suffix(1);
    out.WriteRaw(BoxPiece(content, first_byte, end_byte, within));
    out.WriteRaw("\r\n");
    ++written;
  }
  // The records after the box are not read; the source is closed here.
  const bool read = in.Close();
  if (!out.Close() || !read) return 0;
  return Saturate16(written);
}

int16_t EditFiles(const char* source, const char* result, std::string_view search,
                  std::string_view replacement) {
  if (sys::SameFile(source, result)) return 0;
  TextReader in;
  if (!in.Open(source)) return 0;
  TextWriter out;
  if (!out.Create(result)) return 0;
  int64_t count = 0;
  std::string_view record;
  while (in.Next(record)) {
    // Matches never overlap and never span two records; an empty search text
    // matches nothing, so the file is copied unchanged.
    size_t from = 0;
    if (!search.empty()) {
      for (size_t at; (at = record.find(search, from)) != std::string_view::npos;) {
        out.Write(record.substr(from, at - from));
        out.Write(replacement);
        from = at + search.size();
        ++count;
      }
    }
    out.Write(record.substr(from));
  }
  if (!out.Close() || in.failed()) return 0;
  return Saturate16(count);
}

}  // namespace talvix
