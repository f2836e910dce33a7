// SPDX-License-Identifier: MIT
// Small helpers shared by the tests: a private temporary folder, files written
// and read back as exact bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talvix {
class TextReader;
}

namespace talvix::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // The full path of `name` inside the folder.
  std::string operator/(std::string_view name) const;
  // Writes `bytes` to `name` and returns its full path.
  std::string Write(std::string_view name, std::string_view bytes) const;
  // The names in the folder, sorted, one per line.
  std::string Listing() const;

 private:
  std::string path_;
};

// The bytes of a file, or "<missing>" when it cannot be read.
std::string ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// `n` bytes cycling through printable ASCII, starting with `first`.
std::string Filler(size_t n, char first = 'a');

// The records an opened reader gives from where it stands to the end, one
// call of Next each; the caller asks the reader whether it failed.
std::vector<std::string> RecordsLeft(TextReader& in);

// The shapes of column lines, by what stands between their fields, each with
// the modes of the column functions that read it.
struct ColumnShape {
  const char* separator;
  std::vector<int16_t> modes;
};
const std::vector<ColumnShape>& ColumnShapes();

}  // namespace talvix::testing
