// SPDX-License-Identifier: MIT
#include "fixtures.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "records.h"

namespace talvix::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "talvix-test-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's, so it needs the string's own writable buffer.
  // If it fails, the constructor throws, no object exists and the destructor has nothing to
  // remove.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The overload with an error code reports a failed removal there instead of throwing, which
  // would end the program from a destructor.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::operator/(std::string_view name) const {
  return path_ + "/" + std::string(name);
}

std::string TempDir::Write(std::string_view name, std::string_view bytes) const {
  std::string full = *this / name;
  std::ofstream out(full, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return full;
}

std::string TempDir::Listing() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, so the names are sorted to make listings comparable.
  std::sort(names.begin(), names.end());
  std::string listing;
  for (const std::string& name : names) listing += name + "\n";
  return listing;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  struct stat st;
  // lstat doesn't follow symbolic links, so a link whose target is gone still counts as existing.
  return ::lstat(path.c_str(), &st) == 0;
}

std::string Filler(size_t n, char first) {
  std::string s(n, ' ');
  // The 94 characters run from ! to ~, without the blank. Starting at a, offset 64, index 29 gives
  // ~ and index 30 wraps to !. `first` must itself lie in that range.
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>('!' + (first - '!' + i) % 94);
  return s;
}

std::vector<std::string> RecordsLeft(TextReader& in) {
  std::vector<std::string> records;
  std::string_view record;
  while (in.Next(record)) records.emplace_back(record);
  return records;
}

const std::vector<ColumnShape>& ColumnShapes() {
  // clang-format off
  static const std::vector<ColumnShape> shapes = {
      {",", {1}},       // plain comma lines
      {" ", {2, 3}},    // blank-separated lines
      {" , ", {1, 2}},  // blanks around the commas
  };
  // clang-format on
  return shapes;
}

}  // namespace talvix::testing
