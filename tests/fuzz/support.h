// SPDX-License-Identifier: MIT
// What the fuzz targets share: reading the fuzzer's bytes as pieces and
// numbers, exact-size copies of texts and areas (so that AddressSanitizer
// catches a read or write one byte outside them), the check that stops a run,
// a private folder for the file functions, and the plain reference paths that
// the library's optimised paths must equal.
//
// An input is a list of pieces separated by the line "~~": "3 7\n~~\nab,c"
// is the pieces "3 7" and "ab,c". Seeds stay readable that way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace talvix::fuzz {

// Stops the run with a message when `ok` is false; libFuzzer keeps the input.
void Check(bool ok, const char* what);

class Input {
 public:
  Input(const uint8_t* data, size_t size);
  // Piece `i`, or the empty text when there are fewer pieces.
  std::string_view Piece(size_t i) const;
  size_t size() const { return pieces_.size(); }
  // Number `i` of the whitespace-separated numbers of piece 0, or 0.
  long Number(size_t i) const;
  // The same, folded into [lo, hi].
  long Number(size_t i, long lo, long hi) const;
  int16_t Int16(size_t i) const { return static_cast<int16_t>(Number(i, INT16_MIN, INT16_MAX)); }

 private:
  std::vector<std::string_view> pieces_;
  std::vector<long> numbers_;
};

// A NUL-terminated copy of `text` (cut at its first NUL) in a heap block of
// exactly its length plus one byte.
class ExactText {
 public:
  explicit ExactText(std::string_view text);
  char* data() { return bytes_.get(); }
  size_t length() const { return length_; }
  std::string_view view() const { return {bytes_.get(), length_}; }

 private:
  size_t length_;
  std::unique_ptr<char[]> bytes_;
};

// A result area of exactly `size` bytes, filled with a marker byte.
class Area {
 public:
  static constexpr char kMarker = static_cast<char>(0xA5);
  explicit Area(size_t size);
  char* data() { return bytes_.get(); }
  size_t size() const { return size_; }
  std::string_view view() const { return {bytes_.get(), size_}; }
  // True when no byte from `from` on was changed.
  bool UntouchedFrom(size_t from) const;

 private:
  size_t size_;
  std::unique_ptr<char[]> bytes_;
};

// Calls `call(area)` twice: first on a generous area, to learn the result and
// how many bytes the contract allows for it (`allowed(result, area)`), and
// checks that nothing behind them changed; then on an area of exactly that
// size, which must give the same result and the same bytes. `call` makes its
// own fresh copies of texts it changes in place.
template <class Call, class Allowed>
void CheckAreaContract(size_t generous, Call call, Allowed allowed, const char* name) {
  Area wide(generous);
  auto result = call(wide.data());
  size_t size = allowed(result, std::string_view(wide.data(), wide.size()));
  Check(size <= generous, name);
  Check(wide.UntouchedFrom(size), name);
  Area exact(size);
  auto again = call(exact.data());
  Check(again == result, name);
  Check(exact.view() == wide.view().substr(0, size), name);
}

// The length of the NUL-terminated text at the start of `area`, or the whole
// area when it holds no NUL.
size_t TextLength(std::string_view area);

// A folder of its own for the file functions, emptied by Reset().
class Folder {
 public:
  Folder();
  ~Folder();
  const std::string& path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string Read(std::string_view name) const;
  bool Has(std::string_view name) const;
  // The names in the folder, sorted.
  std::vector<std::string> Names() const;
  void Reset() const;

 private:
  std::string path_;
};

// The records of a file's bytes as the text reader must deliver them, read
// one byte at a time: CR LF arrives as LF, 0x1A ends the file, at most 1023
// bytes per record, the text of a record cut at a NUL.
std::vector<std::string> ReferenceRecords(std::string_view file);

// The bytes the text writer must store for `text`: every LF as CR LF.
std::string ReferenceStored(std::string_view text);

}  // namespace talvix::fuzz
