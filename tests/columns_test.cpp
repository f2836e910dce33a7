// SPDX-License-Identifier: MIT
// CUTCOLFILES, QUOTEFILES and DEXTRACT: the files they write, byte for byte,
// their failure values, and that no failure loses a line of the source. The
// calls on small files are rows of the case table; here are long and many
// lines, permissions, the fault seam and the field-by-field references.
#include "columns.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "fields.h"
#include "fixtures.h"
#include "records.h"
#include "reference.h"
#include "sysfiles.h"
#include "talvixf.h"

namespace talvix {
namespace {

using testing::ForEachTier;
using testing::ReadFile;
using testing::TempDir;

// ---- CUTCOLFILES ----------------------------------------------------------

// A rebuilt line far beyond 1024 bytes is written whole.
TEST(CutCol, LongRebuiltLineIsWhole) {
  TempDir dir;
  std::string line;
  std::string expected;
  for (int i = 1; i <= 128; ++i) {
    std::string field(6, static_cast<char>('A' + i % 26));
    line += (i > 1 ? " " : "") + field;
    if (i != 64) expected += (expected.empty() ? "" : "    ") + field;
  }
  std::string source = dir.Write("src.txt", line + "\r\n" + line + "\r\n");
  std::string result = dir / "res.txt";
  ASSERT_GT(expected.size(), 1024u);
  EXPECT_EQ(CUTCOLFILES(source.c_str(), result.c_str(), 64, 3), 2);
  EXPECT_EQ(ReadFile(result), expected + "\r\n" + expected + "\r\n");
}

// The count is the number of lines written, in 32 bits.
TEST(CutCol, CountsBeyondSixteenBits) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 40000; ++i) lines += "a,b\n";
  std::string source = dir.Write("src.txt", lines);
  std::string result = dir / "res.txt";
  EXPECT_EQ(CUTCOLFILES(source.c_str(), result.c_str(), 2, 1), 40000);
}

// ---- Refusals and failures of all three -----------------------------------

// A result that cannot be written completely gives 0; with overwrite the
// source is then left as it was.
TEST(ColumnRefusals, FullDiskGivesZero) {
  TempDir dir;
  const std::string bytes = "a,b\r\nc,d\r\n";
  std::string source = dir.Write("src.txt", bytes);
  EXPECT_EQ(CUTCOLFILES(source.c_str(), "/dev/full", 1, 1), 0);
  EXPECT_EQ(QUOTEFILES(source.c_str(), "/dev/full", "C#", 1, 1, 0), 0);
  EXPECT_EQ(QUOTEFILES(source.c_str(), "/dev/full", "C#", 1, 1, 1), 0);
  EXPECT_EQ(ReadFile(source), bytes);
  EXPECT_EQ(dir.Listing(), "src.txt\n");
}

// Runs `call` with the n-th file-system operation failing, for every n until
// a run in which the fault is never reached; `failed` checks each failing
// run, `succeeded` the last one.
template <class Setup, class Call, class Failed, class Succeeded>
void WalkFaults(Setup setup, Call call, Failed failed, Succeeded succeeded) {
  for (long n = 0;; ++n) {
    TempDir dir;
    setup(dir);
    sys::FaultPlan plan{n};
    int32_t result;
    {
      sys::ScopedFaultPlan seam(plan);
      result = call(dir);
    }
    if (plan.seen <= n) {
      succeeded(dir, result);
      ASSERT_GT(n, 4) << "the walk reached too few operations";
      return;
    }
    SCOPED_TRACE("operation " + std::to_string(n) + " failing");
    failed(dir, result);
  }
}

TEST(ColumnFaults, CutColFailureAtAnyStepGivesZero) {
  const std::string bytes = "a,b\r\nc,d\r\n";
  WalkFaults([&](TempDir& dir) { dir.Write("src.txt", bytes); },
             [](TempDir& dir) {
               return CutColFiles((dir / "src.txt").c_str(), (dir / "res.txt").c_str(), 1, 1).value;
             },
             [&](TempDir& dir, int32_t result) {
               EXPECT_EQ(result, 0);
               EXPECT_EQ(ReadFile(dir / "src.txt"), bytes);
             },
             [](TempDir& dir, int32_t result) {
               EXPECT_EQ(result, 2);
               EXPECT_EQ(ReadFile(dir / "res.txt"), "b\r\nd\r\n");
             });
}

// ---- QUOTEFILES -----------------------------------------------------------

// A long quoted line, beyond 1024 bytes after quoting, comes back whole in
// the source as well.
TEST(Quote, LongLineOverwritesWhole) {
  TempDir dir;
  std::string line;
  std::string expected;
  std::string selection;
  for (int i = 0; i < 100; ++i) {
    line += (i ? "," : "") + std::string(9, 'k');
    expected += (i ? "," : "") + std::string("'") + std::string(9, 'k') + "'";
    selection += 'C';
  }
  std::string source = dir.Write("src.txt", line + "\r\n");
  std::string result = dir / "res.txt";
  ASSERT_GT(expected.size(), 1024u);
  EXPECT_EQ(QUOTEFILES(source.c_str(), result.c_str(), selection.c_str(), 1, 1, 1), 1);
  EXPECT_EQ(ReadFile(source), expected + "\r\n");
}

// A line longer than a room of the writer's buffer, built apart, comes out
// whole in the result and in the source it replaces.
TEST(Quote, LineBeyondTheWritersRoomIsWhole) {
  TempDir dir;
  const std::string selection(30000, 'C');
  std::string source = dir.Write("src.txt", "a,b\r\nc\r\n");
  std::string result = dir / "res.txt";
  std::string first = "'a','b'";
  std::string second = "'c'";
  for (size_t i = 2; i < selection.size(); ++i) first += ",''";
  for (size_t i = 1; i < selection.size(); ++i) second += ",''";
  ASSERT_GT(first.size(), TextWriter::kRoomMax);
  const std::string expected = first + "\r\n" + second + "\r\n";
  EXPECT_EQ(QUOTEFILES(source.c_str(), result.c_str(), selection.c_str(), 1, 1, 1), 2);
  EXPECT_TRUE(testing::SameBytes(ReadFile(result), expected));
  EXPECT_TRUE(testing::SameBytes(ReadFile(source), expected));
}

TEST(Quote, OverwriteKeepsSourcePermissions) {
  TempDir dir;
  std::string source = dir.Write("src.txt", "a,b\r\n");
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  std::string result = dir / "res.txt";
  EXPECT_EQ(QUOTEFILES(source.c_str(), result.c_str(), "#C", 1, 1, 1), 1);
  struct stat st;
  ASSERT_EQ(::stat(source.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// Every step of an overwrite run failing in turn: 0, the source keeps its
// exact bytes, and no scratch file is left.
TEST(ColumnFaults, QuoteOverwriteFailureAtAnyStepKeepsSource) {
  const std::string bytes = "a b c\r\nd e f\r\n";
  WalkFaults([&](TempDir& dir) { dir.Write("src.txt", bytes); },
             [](TempDir& dir) {
               return QuoteFiles((dir / "src.txt").c_str(), (dir / "res.txt").c_str(), "#C#", 2, 2,
                                 1)
                   .value;
             },
             [&](TempDir& dir, int32_t result) {
               EXPECT_EQ(result, 0);
               EXPECT_EQ(ReadFile(dir / "src.txt"), bytes);
               std::string listing = dir.Listing();
               EXPECT_TRUE(listing == "src.txt\n" || listing == "res.txt\nsrc.txt\n") << listing;
             },
             [](TempDir& dir, int32_t result) {
               EXPECT_EQ(result, 2);
               const std::string expected = "a,\"b\",c\r\nd,\"e\",f\r\n";
               EXPECT_EQ(ReadFile(dir / "res.txt"), expected);
               EXPECT_EQ(ReadFile(dir / "src.txt"), expected);
               EXPECT_EQ(dir.Listing(), "res.txt\nsrc.txt\n");
             });
}

// ---- DEXTRACT -------------------------------------------------------------

// The clip file need not exist; it gets the source's permission bits, and
// the source keeps its own.
TEST(Dextract, NewClipFileAndPermissions) {
  TempDir dir;
  std::string source = dir.Write("src.txt", "x,y\r\n");
  ASSERT_EQ(::chmod(source.c_str(), 0640), 0);
  std::string clip = dir / "clip.txt";
  EXPECT_EQ(DEXTRACT(source.c_str(), clip.c_str(), 2, 1), 2);
  EXPECT_EQ(ReadFile(clip), "y\r\n");
  struct stat st;
  ASSERT_EQ(::stat(source.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(::stat(clip.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(Dextract, ClipInAnotherDirectory) {
  TempDir dir;
  TempDir other;
  std::string source = dir.Write("src.txt", "x,y\r\n");
  std::string clip = other / "clip.txt";
  EXPECT_EQ(DEXTRACT(source.c_str(), clip.c_str(), 1, 1), 2);
  EXPECT_EQ(ReadFile(source), "y\r\n");
  EXPECT_EQ(ReadFile(clip), "x\r\n");
  EXPECT_EQ(dir.Listing(), "src.txt\n");
  EXPECT_EQ(other.Listing(), "clip.txt\n");
}

// Every file-system step of DEXTRACT failing in turn: 0, the source keeps
// its exact bytes, and no scratch file is left behind.
TEST(ColumnFaults, DextractFailureAtAnyStepKeepsSource) {
  const std::string bytes = "aaa,bbb,ccc\r\nddd,eee,fff\r\n";
  const std::string old_clip = "old\r\n";
  const std::string new_clip = "bbb\r\neee\r\n";
  WalkFaults(
      [&](TempDir& dir) {
        dir.Write("src.txt", bytes);
        dir.Write("clip.txt", old_clip);
      },
      [](TempDir& dir) {
        return Dextract((dir / "src.txt").c_str(), (dir / "clip.txt").c_str(), 2, 1).value;
      },
      [&](TempDir& dir, int32_t result) {
        EXPECT_EQ(result, 0);
        EXPECT_EQ(ReadFile(dir / "src.txt"), bytes);
        std::string clip = ReadFile(dir / "clip.txt");
        EXPECT_TRUE(clip == old_clip || clip == new_clip) << clip;
        EXPECT_EQ(dir.Listing(), "clip.txt\nsrc.txt\n");
      },
      [&](TempDir& dir, int32_t result) {
        EXPECT_EQ(result, 4);
        EXPECT_EQ(ReadFile(dir / "src.txt"), "aaa,ccc\r\nddd,fff\r\n");
        EXPECT_EQ(ReadFile(dir / "clip.txt"), new_clip);
        EXPECT_EQ(dir.Listing(), "clip.txt\nsrc.txt\n");
      });
}

// Runs the calls inside `dir` as the current directory.
class InDirectory {
 public:
  explicit InDirectory(const std::string& dir) : previous_(::getcwd(nullptr, 0)) {
    EXPECT_EQ(::chdir(dir.c_str()), 0);
  }
  ~InDirectory() {
    EXPECT_EQ(::chdir(previous_), 0);
    ::free(previous_);
  }

 private:
  char* previous_;
};

// A user's "temp.tmp" in the current directory is neither used nor touched,
// not even when it is a symbolic link.
TEST(Dextract, UserTempFileUntouched) {
  TempDir dir;
  dir.Write("temp.tmp", "mine\r\n");
  dir.Write("target.txt", "target\r\n");
  dir.Write("src.txt", "a,b\r\n");
  InDirectory here(dir.path());
  EXPECT_EQ(DEXTRACT("src.txt", "clip.txt", 1, 1), 2);
  EXPECT_EQ(QUOTEFILES("src.txt", "res.txt", "C", 1, 1, 1), 1);
  EXPECT_EQ(ReadFile(dir / "temp.tmp"), "mine\r\n");
  ASSERT_EQ(::unlink((dir / "temp.tmp").c_str()), 0);
  ASSERT_EQ(::symlink("target.txt", (dir / "temp.tmp").c_str()), 0);
  EXPECT_EQ(DEXTRACT("src.txt", "clip2.txt", 1, 1), 2);
  EXPECT_EQ(ReadFile(dir / "target.txt"), "target\r\n");
  EXPECT_EQ(dir.Listing(), "clip.txt\nclip2.txt\nres.txt\nsrc.txt\ntarget.txt\ntemp.tmp\n");
}

// Calls on different files of one directory at the same time do not meet:
// every scratch name is unique.
TEST(Dextract, ConcurrentCallsInOneDirectory) {
  TempDir dir;
  constexpr int kCalls = 8;
  for (int i = 0; i < kCalls; ++i) dir.Write("src" + std::to_string(i), "a,b\r\nc,d\r\n");
  std::vector<int32_t> results(kCalls);
  std::vector<std::thread> threads;
  for (int i = 0; i < kCalls; ++i) {
    threads.emplace_back([&, i] {
      std::string source = dir / ("src" + std::to_string(i));
      std::string clip = dir / ("clip" + std::to_string(i));
      for (int round = 0; round < 5 && results[i] >= 0; ++round) {
        results[i] = Dextract(source.c_str(), clip.c_str(), 1, 1).value == 4 ? 0 : -1;
        if (ReadFile(source) != "b\r\nd\r\n") results[i] = -1;
        if (ReadFile(clip) != "a\r\nc\r\n") results[i] = -1;
        // Restore the source for the next round.
        dir.Write("src" + std::to_string(i), "a,b\r\nc,d\r\n");
      }
    });
  }
  for (std::thread& t : threads) t.join();
  for (int i = 0; i < kCalls; ++i) EXPECT_EQ(results[i], 0) << i;
}

// ---- Against the field-by-field algorithms, on generated files ------------

// The three operations written out with ExtractField called for each field
// on one buffer per line, as the column operations were first described.
struct Reference {
  static std::vector<std::string> Lines(const std::string& path) {
    TextReader in;
    EXPECT_TRUE(in.Open(path.c_str()));
    return testing::RecordsLeft(in);
  }
  static size_t Count(int16_t mode, std::string line) {
    size_t k = 0;
    while (k < 128 && ExtractField(mode, static_cast<int16_t>(k + 1), line.data()).result == 0) ++k;
    return k;
  }
  // The rebuilt line, and the removed column's field when it is among the
  // first k.
  static std::string Rebuild(int16_t mode, std::string line, size_t k, int column,
                             std::string* clipped) {
    const std::string join = mode == 1 ? "," : mode == 2 ? " " : "    ";
    std::string r;
    for (size_t i = 1; i <= k; ++i) {
      std::string field(ExtractField(mode, static_cast<int16_t>(i), line.data()).text);
      bool removed = static_cast<int>(i) == column;
      if (removed && clipped) *clipped += field + "\r\n";
      std::string piece = removed ? "" : field;
      if (i == 1) {
        r = piece;
      } else if (!removed) {
        r += join + piece;
      }
    }
    if (column == 1 && mode == 1 && !r.empty()) r.erase(0, 1);
    return r;
  }
  static std::string Quote(int16_t mode, std::string line, const std::string& selection,
                           char quote) {
    std::string r;
    for (size_t i = 1; i <= selection.size(); ++i) {
      std::string field(ExtractField(mode, static_cast<int16_t>(i), line.data()).text);
      std::string piece =
          selection[i - 1] == 'C' || selection[i - 1] == 'c' ? quote + field + quote : field;
      r += (i == 1 ? "" : ",") + piece;
    }
    return r;
  }
};

std::string GenerateFile(std::mt19937& rng) {
  static const std::vector<std::string> pieces = {" ",
                                                  "   ",
                                                  ",",
                                                  "a",
                                                  "bc",
                                                  "\t",
                                                  "\r",
                                                  "\x81\x40",
                                                  "\x93\xfa\x96\x7b",
                                                  " , ",
                                                  std::string(9, ' '),
                                                  "\r\n",
                                                  "\n"};
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<size_t> length(0, 30);
  std::string file;
  for (int line = 0; line < 120; ++line) {
    for (size_t n = length(rng); n > 0; --n) file += pieces[pick(rng)];
    file += "\r\n";
  }
  return file;
}

TEST(ColumnReference, GeneratedFilesMatchFieldByFieldAlgorithms) {
  ForEachTier([] {
    std::mt19937 rng(42);
    TempDir dir;
    for (int round = 0; round < 10; ++round) {
      std::string bytes = GenerateFile(rng);
      // New names throughout: emptying and replacing files is slow on some file
      // systems.
      const std::string tag = std::to_string(round);
      std::string source = dir.Write("src" + tag, bytes);
      std::vector<std::string> lines = Reference::Lines(source);
      for (int16_t mode : {1, 2, 3}) {
        size_t k = lines.empty() ? 0 : Reference::Count(mode, lines[0]);
        for (int16_t column : {1, 2, 3, 5}) {
          std::string shortened, clipped;
          for (const std::string& line : lines)
            shortened += Reference::Rebuild(mode, line, k, column, &clipped) + "\r\n";
          const std::string name = tag + "-" + std::to_string(mode) + "-" + std::to_string(column);
          std::string result = dir / ("res" + name);
          EXPECT_EQ(CutColFiles(source.c_str(), result.c_str(), column, mode).value,
                    static_cast<int32_t>(lines.size()));
          EXPECT_EQ(ReadFile(result), shortened) << "mode " << mode << " column " << column;
          std::string clip = dir / ("clip" + name);
          std::string work = dir.Write("work" + name, bytes);
          int32_t expected_count =
              static_cast<int32_t>(lines.size() * (static_cast<size_t>(column) <= k ? 2 : 1));
          EXPECT_EQ(Dextract(work.c_str(), clip.c_str(), column, mode).value, expected_count);
          EXPECT_EQ(ReadFile(work), shortened);
          EXPECT_EQ(ReadFile(clip), clipped);
        }
        for (const char* selection : {"C", "#C#", "CC#cC", ""}) {
          std::string quoted;
          for (const std::string& line : lines)
            quoted += Reference::Quote(mode, line, selection, '"') + "\r\n";
          std::string result = dir / ("quoted" + tag + "-" + std::to_string(mode) + selection);
          EXPECT_EQ(QuoteFiles(source.c_str(), result.c_str(), selection, mode, 2, 0).value,
                    static_cast<int32_t>(lines.size()));
          EXPECT_EQ(ReadFile(result), quoted) << "mode " << mode << " selection " << selection;
        }
      }
    }
  });
}

// Comma lines that are mostly plain (no blank next to a comma or at the
// ends, no CR) with one of the faults that must send a line down the general
// path now and then: a blank next to a comma or at an end, a CR, a NUL, a
// tab, an empty field, fewer or more fields than the first line, no LF at
// the end of the file, and lines longer than a record, read as pieces.
std::string GeneratePlainishFile(std::mt19937& rng, size_t first_fields) {
  static const std::vector<std::string> texts = {
      "a", "bc", "0123", "\x81\x40", "\x93\xfa\x96\x7b", "\x83\x5c", "x y", "\t", ""};
  static const std::vector<std::string> faults = {" ",  "  ", "\r", std::string(1, '\0'),
                                                  "\t", ",",  ", ", " ,"};
  std::uniform_int_distribution<size_t> pick_text(0, texts.size() - 1);
  std::uniform_int_distribution<size_t> pick_fault(0, faults.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  std::uniform_int_distribution<size_t> pieces(1, 3);
  std::string file;
  for (int line = 0; line < 300; ++line) {
    size_t fields = first_fields;
    if (line > 0 && percent(rng) < 30) fields = std::uniform_int_distribution<size_t>(1, 10)(rng);
    std::string text;
    for (size_t f = 0; f < fields; ++f) {
      if (f > 0) text += ',';
      for (size_t n = pieces(rng); n > 0; --n) text += texts[pick_text(rng)];
    }
    if (percent(rng) < 25) {
      size_t at = std::uniform_int_distribution<size_t>(0, text.size())(rng);
      text.insert(at, faults[pick_fault(rng)]);
    }
    if (percent(rng) < 2) text = std::string(1023 * 2 - 5, 'L') + "," + text;
    file += text;
    if (line < 299 || percent(rng) < 50) file += percent(rng) < 90 ? "\r\n" : "\n";
  }
  return file;
}

TEST(ColumnReference, PlainCommaLinesMatchFieldByFieldAlgorithms) {
  ForEachTier([] {
    std::mt19937 rng(7);
    TempDir dir;
    for (size_t first_fields : {1, 2, 3, 6, 8}) {
      for (int round = 0; round < 3; ++round) {
        std::string bytes = GeneratePlainishFile(rng, first_fields);
        const std::string tag = std::to_string(first_fields) + "-" + std::to_string(round);
        std::string source = dir.Write("src" + tag, bytes);
        std::vector<std::string> lines = Reference::Lines(source);
        size_t k = Reference::Count(1, lines[0]);
        for (int16_t column = 1; column <= static_cast<int16_t>(k + 1); ++column) {
          std::string shortened, clipped;
          for (const std::string& line : lines)
            shortened += Reference::Rebuild(1, line, k, column, &clipped) + "\r\n";
          const std::string name = tag + "-" + std::to_string(column);
          std::string result = dir / ("res" + name);
          EXPECT_EQ(CutColFiles(source.c_str(), result.c_str(), column, 1).value,
                    static_cast<int32_t>(lines.size()));
          EXPECT_EQ(ReadFile(result), shortened) << tag << " column " << column;
          std::string clip = dir / ("clip" + name);
          std::string work = dir.Write("work" + name, bytes);
          int32_t expected_count =
              static_cast<int32_t>(lines.size() * (static_cast<size_t>(column) <= k ? 2 : 1));
          EXPECT_EQ(Dextract(work.c_str(), clip.c_str(), column, 1).value, expected_count);
          EXPECT_EQ(ReadFile(work), shortened) << tag << " column " << column;
          EXPECT_EQ(ReadFile(clip), clipped) << tag << " column " << column;
        }
        for (const char* selection : {"C", "#C", "##C#####", "C#C#C#C#C#C", "cccccccc"}) {
          std::string quoted;
          for (const std::string& line : lines)
            quoted += Reference::Quote(1, line, selection, '\'') + "\r\n";
          std::string result = dir / ("quoted" + tag + selection);
          std::string copy = dir.Write("copy" + tag + selection, bytes);
          EXPECT_EQ(QuoteFiles(copy.c_str(), result.c_str(), selection, 1, 1, 1).value,
                    static_cast<int32_t>(lines.size()));
          EXPECT_EQ(ReadFile(result), quoted) << tag << " selection " << selection;
          EXPECT_EQ(ReadFile(copy), quoted) << tag << " selection " << selection;
        }
      }
    }
  });
}

// Files of a few hundred kilobytes, more than the reader holds at a time, so
// that whole lines are taken in bulk across many blocks of 64 bytes and over
// the refills of the reader's buffer. Most lines are plain comma lines; now
// and then one is a near miss that must be taken apart the general way: a
// blank at its start, before its line end or next to a comma, a lone CR, CR
// CR LF, a NUL, an empty line, LF alone, fewer or more fields than the first
// line, lines of about a record's length with CR LF or LF (raw lengths 1020
// to 1026 bytes, on either side of what is taken in bulk), lines over two
// records, and at the very end a 0x1A or a last line without its line end.
std::string GenerateBulkFile(std::mt19937& rng, size_t first_fields) {
  static const std::vector<std::string> texts = {
      "a",        "bc",  "0123", "\x81\x40",     "99", "\x93\xfa\x96\x7b",
      "\x83\x5c", "x y", "\t",   "\xb1\xb2\xb3", ""};
  static const std::vector<std::string> faults = {" ",  "  ", "\r",  std::string(1, '\0'),
                                                  ", ", " ,", " , ", "\r\r"};
  std::uniform_int_distribution<size_t> pick_text(0, texts.size() - 1);
  std::uniform_int_distribution<size_t> pick_fault(0, faults.size() - 1);
  std::uniform_int_distribution<int> percent(0, 999);
  std::uniform_int_distribution<size_t> pieces(1, 4);
  std::string file;
  bool first = true;
  while (file.size() < 320 * 1000) {
    size_t fields = first_fields;
    if (!first && percent(rng) < 300) fields = std::uniform_int_distribution<size_t>(1, 10)(rng);
    std::string text;
    for (size_t f = 0; f < fields; ++f) {
      if (f > 0) text += ',';
      for (size_t n = pieces(rng); n > 0; --n) text += texts[pick_text(rng)];
    }
    const int odd = percent(rng);
    if (odd < 40) {
      // At the start, at the end or anywhere in between.
      const size_t at = odd < 8    ? 0
                        : odd < 16 ? text.size()
                                   : std::uniform_int_distribution<size_t>(0, text.size())(rng);
      text.insert(at, faults[pick_fault(rng)]);
    } else if (odd < 45) {
      text.clear();
    } else if (odd < 55) {
      const size_t raw = std::uniform_int_distribution<size_t>(1020, 1026)(rng);
      text = text.substr(0, 10) + ",";
      text += std::string(raw - 2 - text.size(), 'L');
    } else if (odd < 57) {
      text += "," + std::string(2100, 'M');
    }
    file += text;
    file += percent(rng) < 950 ? "\r\n" : "\n";
    first = false;
  }
  switch (percent(rng) % 3) {
    case 0:
      file.insert(file.size() - 3000, 1, '\x1a');
      break;
    case 1:
      file += "a,b,c";
      break;
    default:
      break;
  }
  return file;
}

// The separators of a generated comma file written in another shape: blank
// runs for blank-separated files, and blanks on either side of the commas.
std::string InShape(const std::string& file, const std::string& shape, std::mt19937& rng) {
  if (shape == ",") return file;
  std::string out;
  std::uniform_int_distribution<int> percent(0, 99);
  for (char c : file) {
    if (c != ',') {
      out += c;
    } else if (shape == " ") {
      out += percent(rng) < 80 ? " " : percent(rng) < 50 ? "  " : "    ";
    } else {
      out += percent(rng) < 80 ? " , " : percent(rng) < 50 ? ", " : "  ,";
    }
  }
  return out;
}

// One generated file in every shape, each in the modes that read it, cut,
// clipped and quoted under every tier.
TEST(ColumnReference, BulkLinesMatchFieldByFieldAlgorithms) {
  std::mt19937 rng(11);
  TempDir dir;
  for (size_t first_fields : {1, 3, 8}) {
    const std::string comma_file = GenerateBulkFile(rng, first_fields);
    for (const testing::ColumnShape& reading : testing::ColumnShapes()) {
      const std::string bytes = InShape(comma_file, reading.separator, rng);
      for (int16_t mode : reading.modes) {
        const std::string tag = std::to_string(first_fields) + "-" +
                                std::string(reading.separator == std::string(",") ? "c" : "b") +
                                std::to_string(std::string(reading.separator).size()) + "-" +
                                std::to_string(mode);
        std::string source = dir.Write("src" + tag, bytes);
        std::vector<std::string> lines = Reference::Lines(source);
        size_t k = Reference::Count(mode, lines[0]);
        std::vector<std::pair<int16_t, std::string>> cuts;  // column, the shortened file
        std::vector<std::string> clips;
        for (int16_t column : {1, 2, 3, 9}) {
          if (static_cast<size_t>(column) > k + 1) continue;
          std::string shortened, clipped;
          for (const std::string& line : lines)
            shortened += Reference::Rebuild(mode, line, k, column, &clipped) + "\r\n";
          cuts.emplace_back(column, shortened);
          clips.push_back(clipped);
        }
        std::vector<std::pair<const char*, std::string>> quotes;
        for (const char* selection : {"C", "##C#####", "C#C#C#C#C#C", "cccccccc"}) {
          std::string quoted;
          for (const std::string& line : lines)
            quoted += Reference::Quote(mode, line, selection, '"') + "\r\n";
          quotes.emplace_back(selection, quoted);
        }
        ForEachTier([&] {
          for (size_t c = 0; c < cuts.size(); ++c) {
            const int16_t column = cuts[c].first;
            const std::string name = tag + "-" + std::to_string(column);
            std::string result = dir / ("res" + name);
            EXPECT_EQ(CutColFiles(source.c_str(), result.c_str(), column, mode).value,
                      static_cast<int32_t>(lines.size()));
            EXPECT_TRUE(testing::SameBytes(ReadFile(result), cuts[c].second)) << name;
            std::string clip = dir / ("clip" + name);
            std::string work = dir.Write("work" + name, bytes);
            int32_t expected_count =
                static_cast<int32_t>(lines.size() * (static_cast<size_t>(column) <= k ? 2 : 1));
            EXPECT_EQ(Dextract(work.c_str(), clip.c_str(), column, mode).value, expected_count);
            EXPECT_TRUE(testing::SameBytes(ReadFile(work), cuts[c].second)) << name;
            EXPECT_TRUE(testing::SameBytes(ReadFile(clip), clips[c])) << name;
          }
          for (const auto& [selection, quoted] : quotes) {
            std::string result = dir / ("quoted" + tag + selection);
            std::string copy = dir.Write("copy" + tag + selection, bytes);
            EXPECT_EQ(QuoteFiles(copy.c_str(), result.c_str(), selection, mode, 2, 1).value,
                      static_cast<int32_t>(lines.size()));
            EXPECT_TRUE(testing::SameBytes(ReadFile(result), quoted)) << tag << " " << selection;
            EXPECT_TRUE(testing::SameBytes(ReadFile(copy), quoted)) << tag << " " << selection;
          }
        });
      }
    }
  }
}

// Near misses at every offset of lines up to three blocks of 64 bytes long,
// so each falls on both sides of a block's edge, with the plain lines of
// their shape around them: a blank next to a comma, a CR or a doubled
// separator in comma lines; runs of blanks, a blank at either end, a CR, a
// tab and an empty line in blank-separated lines; in lines with one blank on
// either side of each comma, two blanks, a tab, a blank at either end, an
// empty field, a Shift-JIS character next to a blank or a comma, and a CR
// before the LF. Each fault stands at a line's start, inside, and at its end
// behind the fields that a quoted line takes.
TEST(ColumnReference, NearMissesAtEveryOffset) {
  struct Near {
    int16_t mode;
    const char* plain;  // a plain line of the shape: four fields
    std::vector<const char*> faults;
    const char* sep;
  };
  // clang-format off
  const Near shapes[] = {
      {1, "a,b,c,d\r\n", {" ,", ", ", "\r,", ",\r", ",,", " ", " , "}, ","},
      {2, "a b c d\r\n", {"  ", "   ", " \r", "\r ", "\t", " \r\n", "\r\n "}, " "},
      {3, "a b c d\r\n", {"  ", " \r ", "\t "}, " "},
      {1, "a , b , c , d\r\n",
       {"  , ", " ,  ", "\t, ", " ,\t", " , , ", ", ", " ,", ",", " ", " \r", " , \r",
        " , \x82\xa0", "\x82\xa0 , ", "\x82\xa0, ", " ,\x82\xa0", "\x81 , ", " , \x81"},
       " , "},
  };
  // clang-format on
  for (const Near& near : shapes) {
    std::string bytes = near.plain;
    const std::string sep = near.sep;
    for (size_t offset = 0; offset < 140; ++offset) {
      const std::string lead(offset, 'a');
      for (const char* fault : near.faults) {
        bytes += lead + fault + "b" + sep + "c\r\n";
        bytes += lead + sep + "b" + fault + "c" + sep + "d" + sep + "e\r\n";
        bytes += std::string(fault) + lead + sep + "b\r\n";
        bytes += lead + sep + "b" + sep + "c" + sep + "d" + sep + "e" + fault + "\r\n";
      }
      bytes += lead + sep + "b" + sep + "c" + sep + "d" + sep + "e\r\n";
      if (offset % 16 == 0) bytes += near.mode == 1 ? "\r\n" : "   \r\n";
    }
    TempDir dir;
    std::string source = dir.Write("src", bytes);
    std::vector<std::string> lines = Reference::Lines(source);
    ForEachTier([&] {
      for (int16_t column : {1, 2, 4, 5}) {
        std::string shortened, clipped;
        for (const std::string& line : lines)
          shortened += Reference::Rebuild(near.mode, line, 4, column, &clipped) + "\r\n";
        std::string result = dir / ("res" + std::to_string(column));
        EXPECT_EQ(CutColFiles(source.c_str(), result.c_str(), column, near.mode).value,
                  static_cast<int32_t>(lines.size()));
        EXPECT_TRUE(testing::SameBytes(ReadFile(result), shortened))
            << "mode " << near.mode << " column " << column;
        std::string work = dir.Write("work" + std::to_string(column), bytes);
        std::string clip = dir / ("clip" + std::to_string(column));
        EXPECT_EQ(Dextract(work.c_str(), clip.c_str(), column, near.mode).value,
                  static_cast<int32_t>(lines.size() * (column <= 4 ? 2 : 1)));
        EXPECT_TRUE(testing::SameBytes(ReadFile(work), shortened))
            << "mode " << near.mode << " column " << column;
        EXPECT_TRUE(testing::SameBytes(ReadFile(clip), clipped))
            << "mode " << near.mode << " column " << column;
      }
      std::string quoted;
      for (const std::string& line : lines)
        quoted += Reference::Quote(near.mode, line, "C#CC", '"') + "\r\n";
      std::string result = dir / "quoted";
      EXPECT_EQ(QuoteFiles(source.c_str(), result.c_str(), "C#CC", near.mode, 2, 0).value,
                static_cast<int32_t>(lines.size()));
      EXPECT_TRUE(testing::SameBytes(ReadFile(result), quoted)) << "mode " << near.mode;
    });
  }
}

}  // namespace
}  // namespace talvix
