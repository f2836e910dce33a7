// SPDX-License-Identifier: MIT
// Small helpers shared by the tests: a private temporary folder, files written
// and read back as exact bytes.
#pragma once

#include <string>
#include <string_view>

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

}  // namespace talvix::testing
