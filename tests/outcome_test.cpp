// SPDX-License-Identifier: MIT
// The core tells a failure from a count of 0 and says what failed: the
// argument it refused, or the file and the system's reason.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "columns.h"
#include "convert.h"
#include "fields.h"
#include "fileops.h"
#include "fixtures.h"
#include "merge.h"
#include "numeric.h"
#include "textfuncs.h"

namespace talvix::testing {
namespace {

// Paths in the test's folder that live as long as the outcome that may name
// them.
class Paths {
 public:
  explicit Paths(const TempDir& dir) : dir_(dir) {}
  // Each call adds a new string and returns a pointer into it, so a case may call this two or
  // three times in one argument list, in whatever order the compiler evaluates them.
  const char* operator()(const char* leaf) { return held_.emplace_back(dir_ / leaf).c_str(); }

 private:
  // Held by reference, so the folder must outlive this object; the test declares its TempDir first
  // for that reason.
  const TempDir& dir_;
  // Adding at the end of a deque leaves the strings already there in place. In a vector, growth
  // would move them, and the pointers handed out before could dangle.
  std::deque<std::string> held_;
};

struct OutcomeCase {
  const char* name;
  // Takes the paths as a parameter because the table is built before a test has made its folder.
  std::function<Outcome<int32_t>(Paths&)> call;
  // Expected on failure as well, where it is not one fixed number: rows expect 0, 1, -1, -2 or -3.
  // Since 0 also stands for a plain count, only `kind` tells the two apart.
  int32_t value;
  Failure::Kind kind;
  // The argument refused, or the leaf of the file that failed; empty when
  // the call did not fail.
  std::string names;
  // Compared only when `kind` is kSystem, so the other rows leave it out.
  int error = 0;  // for a system failure
};

std::vector<OutcomeCase> Cases() {
  using K = Failure::Kind;
  // Static, so the lambdas can use it without a capture and it is still there when they run, after
  // this function has returned. The cases share it as scratch space and no check reads it. The
  // Statistic rows pass it as two regions: 1025 bytes from the start and the 1023 that remain.
  static char area[2048];
  // clang-format off
  return {
      // Nothing to change is no failure.
      {"EditFilesNoMatch", [](Paths& d) { return EditFiles(d("in.txt"), d("o.txt"), "zz", "y"); }, 0, K::kNone, ""},
      {"PurgeOneLineFile", [](Paths& d) { return Purge(d("one.txt"), d("o.txt"), 0); }, 0, K::kNone, ""},
      {"CutColFilesEmptySource", [](Paths& d) { return CutColFiles(d("empty.txt"), d("o.txt"), 1, 1); }, 0, K::kNone, ""},
      {"QuoteFilesEmptySource", [](Paths& d) { return QuoteFiles(d("empty.txt"), d("o.txt"), "C", 1, 1, 0); }, 0, K::kNone, ""},
      {"DextractEmptySource", [](Paths& d) { return Dextract(d("empty.txt"), d("o.txt"), 1, 1); }, 0, K::kNone, ""},
      {"UnixDosEmptySource", [](Paths& d) { return UnixDos(d("empty.txt"), d("o.txt"), 1); }, 0, K::kNone, ""},
      {"ScopeFilesPastTheEnd", [](Paths& d) { return ScopeFiles(d("in.txt"), d("o.txt"), 50, 0, 60, 5, 1); }, 0, K::kNone, ""},
      {"StandardDevEmptyFile", [](Paths& d) { return StandardDev(d("empty.txt"), area); }, 0, K::kNone, ""},
      {"RenameFilesSameFile", [](Paths& d) { return RenameFiles(d("in.txt"), d("in.txt")); }, 0, K::kNone, ""},
      // Refused arguments.
      {"SelectFilesNumberZero", [](Paths& d) { return SelectFiles(d("in.txt"), 0, area); }, -1, K::kRefused, "number"},
      {"SelectFilesPastTheEnd", [](Paths& d) { return SelectFiles(d("in.txt"), 9, area); }, -1, K::kRefused, "number"},
      {"PurgeNumberTooLarge", [](Paths& d) { return Purge(d("in.txt"), d("o.txt"), 32767); }, 0, K::kRefused, "number"},
      {"PurgeSameFile", [](Paths& d) { return Purge(d("in.txt"), d("in.txt"), 0); }, 0, K::kRefused, "result"},
      {"ScopeFilesEmptyBytes", [](Paths& d) { return ScopeFiles(d("in.txt"), d("o.txt"), 0, 4, 1, 4, 1); }, 0, K::kRefused, "end_byte"},
      {"ScopeFilesRecordsReversed", [](Paths& d) { return ScopeFiles(d("in.txt"), d("o.txt"), 2, 0, 1, 4, 1); }, 0, K::kRefused, "end_record"},
      {"CutColFilesColumn129", [](Paths& d) { return CutColFiles(d("in.txt"), d("o.txt"), 129, 1); }, 0, K::kRefused, "column"},
      {"DextractMode4", [](Paths& d) { return Dextract(d("in.txt"), d("o.txt"), 1, 4); }, 0, K::kRefused, "mode"},
      {"DextractSameFile", [](Paths& d) { return Dextract(d("in.txt"), d("in.txt"), 1, 1); }, 0, K::kRefused, "clip"},
      {"QuoteFilesQuoteKind3", [](Paths& d) { return QuoteFiles(d("in.txt"), d("o.txt"), "C", 1, 3, 0); }, 0, K::kRefused, "quote_kind"},
      {"AddFilesResultIsInput", [](Paths& d) { return AddFiles(d("in.txt"), d("one.txt"), d("one.txt"), 0, 1); }, -3, K::kRefused, "result"},
      {"InsColFilesEmptyFirstRecord", [](Paths& d) { return InsColFiles(d("empty.txt"), 1); }, 0, K::kRefused, "empty.txt"},
      {"ExistsKind2", [](Paths& d) { return Exists(d("in.txt"), 2); }, -1, K::kRefused, "kind"},
      {"StandardDevTooManySamples", [](Paths& d) { return StandardDev(d("many.txt"), area); }, 0, K::kRefused, "many.txt"},
      {"EntryNameMode3", [](Paths&) { return EntryName("a\\b", area, 3); }, 0, K::kRefused, "mode"},
      {"ExtractNoSuchField", [](Paths&) { char text[] = "a,b"; return Extract(1, 3, text, area); }, 1, K::kRefused, "n"},
      {"StatisticNoValues", [](Paths&) { char data[] = " "; return Statistic(data, area, area + 1025, 2, 0); }, -1, K::kRefused, "data"},
      {"StatisticTotalZero", [](Paths&) { char data[] = "1,-1"; return Statistic(data, area, area + 1025, 1, 0); }, -1, K::kRefused, "data"},
      // The system's reason, with the file's name.
      {"SelectFilesMissing", [](Paths& d) { return SelectFiles(d("nosuch"), 1, area); }, -1, K::kSystem, "nosuch", ENOENT},
      {"PurgeSourceIsDirectory", [](Paths& d) { return Purge(d("dir"), d("o.txt"), 0); }, 0, K::kSystem, "dir", EISDIR},
      {"EditFilesResultIsDirectory", [](Paths& d) { return EditFiles(d("in.txt"), d("dir"), "a", "b"); }, 0, K::kSystem, "dir", EISDIR},
      {"CutColFilesResultFolderMissing", [](Paths& d) { return CutColFiles(d("in.txt"), d("no/o.txt"), 1, 1); }, 0, K::kSystem, "o.txt", ENOENT},
      {"AddFilesJoinMissing", [](Paths& d) { return AddFiles(d("in.txt"), d("nosuch"), d("o.txt"), 0, 1); }, -2, K::kSystem, "nosuch", ENOENT},
      {"UnixDosFullDevice", [](Paths& d) { return UnixDos(d("in.txt"), "/dev/full", 1); }, 0, K::kSystem, "full", ENOSPC},
      {"ExistsNoDirectory", [](Paths& d) { return Exists(d("in.txt"), 4); }, -1, K::kSystem, "in.txt", ENOTDIR},
      {"RenameFilesMissing", [](Paths& d) { return RenameFiles(d("nosuch"), d("o.txt")); }, -1, K::kSystem, "nosuch", ENOENT},
  };
  // clang-format on
}

// Test names and failures show a case by its name.
void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }

class Outcomes : public ::testing::TestWithParam<OutcomeCase> {};

// Builds the same small set of files for each case in a folder of its own, runs the call, then
// checks value, kind, name and reason in that order.
TEST_P(Outcomes, TellFailureFromZeroAndSayWhy) {
  const OutcomeCase& c = GetParam();
  TempDir dir;
  // Two records, so number 9 in SelectFilesPastTheEnd and records 50 to 60 in ScopeFilesPastTheEnd
  // lie beyond the end.
  dir.Write("in.txt", "a,b\r\nc,d\r\n");
  dir.Write("one.txt", "x\r\n");
  dir.Write("empty.txt", "");
  std::string many;
  // 501 lines of one value each, which StandardDevTooManySamples expects to be refused.
  for (int i = 0; i < 501; ++i) many += "1\r\n";
  dir.Write("many.txt", many);
  // The cases that expect EISDIR need a real directory here; without it they would fail for
  // another reason, so the test stops.
  ASSERT_EQ(::mkdir((dir / "dir").c_str(), 0700), 0);
  // Must stay in scope until the last check, because the failure's name may point into one of its
  // strings.
  Paths paths(dir);
  const Outcome<int32_t> got = c.call(paths);
  EXPECT_EQ(got.value, c.value);
  EXPECT_EQ(got.failure.kind, c.kind);
  // Rows without a failure give no name or reason to compare.
  if (c.kind == Failure::Kind::kNone) return;
  // Stops the test here, since building a std::string from a null pointer is undefined.
  ASSERT_NE(got.failure.name, nullptr);
  const std::string name = got.failure.name;
  // Leaves the part after the last slash, as the folder's path differs from run to run:
  // "/dev/full" gives "full". An argument name such as "number" has no slash; rfind then returns
  // npos, npos + 1 wraps to 0, and the name stays whole.
  const std::string leaf = name.substr(name.rfind('/') + 1);
  EXPECT_EQ(leaf, c.names);
  if (c.kind == Failure::Kind::kSystem) {
    EXPECT_EQ(got.failure.error, c.error) << std::strerror(got.failure.error);
  } else {
    // A refusal must come with some reason, but its wording is left open.
    EXPECT_NE(got.failure.reason, nullptr);
  }
}

// GoogleTest needs these names to be unique and free of spaces and punctuation, so a new row's
// name must be too.
INSTANTIATE_TEST_SUITE_P(Core, Outcomes, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace talvix::testing
