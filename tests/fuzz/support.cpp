// SPDX-License-Identifier: MIT
#include "support.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace talvix::fuzz {

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz check failed: %s\n", what);
  std::abort();
}

// The pieces are views into `data`, not copies, so the caller's buffer must outlive this object.
Input::Input(const uint8_t* data, size_t size) {
  std::string_view all(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kSeparator = "\n~~\n";
  for (;;) {
    size_t at = all.find(kSeparator);
    if (at == std::string_view::npos) {
      // The remainder is stored even when empty, so there is at least one piece and `pieces_[0]`
      // below is valid for an input of no bytes.
      pieces_.push_back(all);
      break;
    }
    pieces_.push_back(all.substr(0, at));
    all.remove_prefix(at + kSeparator.size());
  }
  // Piece 0 holds the numbers: optional sign and digits, anything else
  // separates them.
  std::string_view head = pieces_[0];
  size_t i = 0;
  while (i < head.size() && numbers_.size() < 16) {
    bool negative = false;
    // A minus counts only directly before a digit: "3-7" gives 3 and -7, while "- 7" gives 7.
    if (head[i] == '-' && i + 1 < head.size() && head[i + 1] >= '0' && head[i + 1] <= '9') {
      negative = true;
      ++i;
    }
    if (head[i] < '0' || head[i] > '9') {
      ++i;
      continue;
    }
    long value = 0;
    while (i < head.size() && head[i] >= '0' && head[i] <= '9') {
      // Once the value reaches 100000000, further digits are consumed but dropped, so it stays
      // below 1000000000 and fits a 32-bit long: "12345678901" gives 123456789.
      if (value < 100000000) value = value * 10 + (head[i] - '0');
      ++i;
    }
    numbers_.push_back(negative ? -value : value);
  }
}

std::string_view Input::Piece(size_t i) const {
  return i < pieces_.size() ? pieces_[i] : std::string_view();
}

long Input::Number(size_t i) const { return i < numbers_.size() ? numbers_[i] : 0; }

long Input::Number(size_t i, long lo, long hi) const {
  long v = Number(i);
  if (v >= lo && v <= hi) return v;
  long span = hi - lo + 1;
  long off = (v - lo) % span;
  // The remainder takes the sign of `v - lo`, so a value below `lo` needs one more span: -1 folded
  // into [0, 9] gives off -1, then 9.
  if (off < 0) off += span;
  return lo + off;
}

// `length_` is declared before `bytes_` and so is set first; the allocation relies on that order.
ExactText::ExactText(std::string_view text)
    : length_(std::min(text.find('\0'), text.size())), bytes_(new char[length_ + 1]) {
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (length_ > 0) std::memcpy(bytes_.get(), text.data(), length_);
  bytes_[length_] = '\0';
}

Area::Area(size_t size) : size_(size), bytes_(new char[size]) {
  std::memset(bytes_.get(), kMarker, size);
}

bool Area::UntouchedFrom(size_t from) const {
  for (size_t i = from; i < size_; ++i)
    if (bytes_[i] != kMarker) return false;
  return true;
}

size_t TextLength(std::string_view area) { return std::min(area.find('\0'), area.size()); }

Folder::Folder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "talvix-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in `pattern` itself, so `path_` is taken from it only afterwards.
  Check(::mkdtemp(pattern.data()) != nullptr, "mkdtemp");
  path_ = pattern;
}

Folder::~Folder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string Folder::Write(std::string_view name, std::string_view bytes) const {
  std::string full = *this / name;
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffered bytes, so the check below also sees a write that fails only then.
  out.close();
  Check(static_cast<bool>(out), "writing a fixture");
  return full;
}

std::string Folder::Read(std::string_view name) const {
  std::ifstream in(*this / name, std::ios::binary | std::ios::ate);
  if (!in) return "<missing>";
  std::string bytes(static_cast<size_t>(in.tellg()), '\0');
  in.seekg(0);
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

bool Folder::Has(std::string_view name) const {
  struct stat st;
  // lstat does not follow links, so a dangling symbolic link counts as present.
  return ::lstat((*this / name).c_str(), &st) == 0;
}

std::vector<std::string> Folder::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

void Folder::Reset() const {
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    std::filesystem::remove_all(entry.path());
}

std::vector<std::string> ReferenceRecords(std::string_view file) {
  // The cut comes before the CR LF folding, so a CR directly before 0x1A is kept even if LF
  // follows the 0x1A.
  file = file.substr(0, std::min(file.find('\x1a'), file.size()));
  std::string text;
  for (size_t i = 0; i < file.size(); ++i) {
    if (file[i] == '\r' && i + 1 < file.size() && file[i + 1] == '\n') continue;
    text += file[i];
  }
  std::vector<std::string> records;
  std::string record;
  for (char c : text) {
    record += c;
    // The limit counts folded bytes, LF included: 1023 letters and a LF give one record of the
    // letters and a second of the LF alone.
    if (c == '\n' || record.size() == 1023) {
      // The NUL cut waits until the record is complete, so bytes behind a NUL still count towards
      // 1023: "a\0b\n" is one record, "a".
      records.push_back(record.substr(0, std::min(record.find('\0'), record.size())));
      record.clear();
    }
  }
  if (!record.empty())
    records.push_back(record.substr(0, std::min(record.find('\0'), record.size())));
  return records;
}

std::string ReferenceStored(std::string_view text) {
  std::string stored;
  stored.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    // A CR already in the text is not considered: "a\r\n" is stored as "a\r\r\n".
    if (c == '\n') stored += '\r';
    stored += c;
  }
  return stored;
}

}  // namespace talvix::fuzz
