// SPDX-License-Identifier: MIT
// Every export that writes a file, as one table that the reliability tests
// share (faults, full disks, missing folders, planted links, threads). Each
// case names the files it reads, how it is called with the path of the file
// it writes (its "target"), its failure values and the result of a clean run.
//
// The cases call the core, not the exports: the fault seam is installed in
// the tests' own copy of the core, which the shared library does not share.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "columns.h"
#include "convert.h"
#include "fileops.h"
#include "fixtures.h"
#include "merge.h"

namespace talvix::testing {

struct WriterCase {
  const char* name;
  // Name → bytes, written into the folder before each run.
  std::map<std::string, std::string> inputs;
  std::function<Outcome<int32_t>(const TempDir&, const std::string& target)> call;
  std::vector<int32_t> failures;
  int32_t success;
  // Inputs that a successful run rewrites or moves (their lines must survive
  // every failure unchanged all the same).
  std::vector<std::string> rewritten = {};
  // False for a call that only renames: it writes no bytes.
  bool writes_bytes = true;

  // One of the failure values, reported as a failure that names its file or
  // argument.
  bool IsFailure(const Outcome<int32_t>& result) const {
    return result.failed() && result.failure.name != nullptr &&
           std::find(failures.begin(), failures.end(), result.value) != failures.end();
  }
  void WriteInputs(const TempDir& dir) const {
    for (const auto& [file, bytes] : inputs) dir.Write(file, bytes);
  }
};

inline std::string In(const TempDir& dir, const char* name) { return dir / name; }

inline const std::vector<WriterCase>& WriterCases() {
  static const std::string lines = "l1\r\nline 2\r\n\x82\xa0\x82\xa2\r\n";
  static const std::string csv = "aaa,bbb,ccc\r\nddd,eee,fff\r\n";
  static const std::string euc = "\xa4\xa2 x\nab\n";
  // clang-format off
  static const std::vector<WriterCase> cases = {
      {"Purge", {{"a.txt", lines}},
       [](const TempDir& d, const std::string& t) {
         return Purge(In(d, "a.txt").c_str(), t.c_str(), 1);
       },
       {0}, 2},
      {"ScopeFiles", {{"a.txt", lines}},
       [](const TempDir& d, const std::string& t) {
         return ScopeFiles(In(d, "a.txt").c_str(), t.c_str(), 0, 0, 9, 3, 1);
       },
       {0}, 3},
      {"EditFiles", {{"a.txt", lines}},
       [](const TempDir& d, const std::string& t) {
         return EditFiles(In(d, "a.txt").c_str(), t.c_str(), "l", "LL");
       },
       {0}, 2},
      {"CutColFiles", {{"a.txt", csv}},
       [](const TempDir& d, const std::string& t) {
         return CutColFiles(In(d, "a.txt").c_str(), t.c_str(), 2, 1);
       },
       {0}, 2},
      {"QuoteFiles", {{"a.txt", csv}},
       [](const TempDir& d, const std::string& t) {
         return QuoteFiles(In(d, "a.txt").c_str(), t.c_str(), "#C#", 1, 1, 0);
       },
       {0}, 2},
      {"QuoteFilesOverwrite", {{"a.txt", csv}},
       [](const TempDir& d, const std::string& t) {
         return QuoteFiles(In(d, "a.txt").c_str(), t.c_str(), "C#C", 1, 2, 1);
       },
       {0}, 2, {"a.txt"}},
      {"Dextract", {{"a.txt", csv}},
       [](const TempDir& d, const std::string& t) {
         return Dextract(In(d, "a.txt").c_str(), t.c_str(), 2, 1);
       },
       {0}, 4, {"a.txt"}},
      {"AddFiles", {{"a.txt", "a\r\nb\r\nc\r\n"}, {"b.txt", "1\r\n2\r\n"}},
       [](const TempDir& d, const std::string& t) {
         return AddFiles(In(d, "a.txt").c_str(), In(d, "b.txt").c_str(), t.c_str(), 0, 1);
       },
       {-1, -2, -3}, 3},
      {"UnixDosToDos", {{"a.txt", euc}},
       [](const TempDir& d, const std::string& t) {
         return UnixDos(In(d, "a.txt").c_str(), t.c_str(), 1);
       },
       {0}, 2},
      {"UnixDosToUnix", {{"a.txt", lines}},
       [](const TempDir& d, const std::string& t) {
         return UnixDos(In(d, "a.txt").c_str(), t.c_str(), 0);
       },
       {0}, 3},
      {"RenameFiles", {{"a.txt", lines}},
       [](const TempDir& d, const std::string& t) {
         return RenameFiles(In(d, "a.txt").c_str(), t.c_str());
       },
       {-1}, 0, {"a.txt"}, false},
  };
  // clang-format on
  return cases;
}

// The inputs of a case, each repeated until it is larger than `at_least`
// bytes (0: as they are).
inline std::map<std::string, std::string> RepeatedInputs(const WriterCase& c, size_t at_least) {
  std::map<std::string, std::string> inputs = c.inputs;
  for (auto& [file, bytes] : inputs) {
    std::string once = bytes;
    while (bytes.size() <= at_least) bytes += once;
  }
  return inputs;
}

// The cases that write contents (a rename writes none).
inline std::vector<WriterCase> WritingCases() {
  std::vector<WriterCase> cases;
  for (const WriterCase& c : WriterCases())
    if (c.writes_bytes) cases.push_back(c);
  return cases;
}

inline void PrintTo(const WriterCase& c, std::ostream* os) { *os << c.name; }

inline std::string WriterName(const ::testing::TestParamInfo<WriterCase>& info) {
  return info.param.name;
}

}  // namespace talvix::testing
