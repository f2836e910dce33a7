// SPDX-License-Identifier: MIT
// Lines spread over worker threads against lines done by the call alone:
// CUTCOLFILES, QUOTEFILES (with and without its new source), DEXTRACT,
// UNIXDOS and EDITFILES write the same bytes and give the same counts, on files with long lines,
// NULs, lone CRs, a last line without LF and lines at the edges of batches
// and buffers; a failure at any step gives what it gives without workers,
// and loses no file. The batches themselves cover the lines in order, and
// the larger blocks read ahead for them give the same records.
#include "batches.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "columns.h"
#include "convert.h"
#include "fileops.h"
#include "fixtures.h"
#include "records.h"
#include "sysfiles.h"

namespace talvix {
namespace {

using testing::ReadFile;
using testing::TempDir;

// A reader buffer far smaller than the usual one: a file of some tens of KB
// crosses many of its edges.
constexpr size_t kBuffer = 4096;

// Lines of every shape the loop meets, in comma, blank or " , " form: plain
// lines, CP932 text, near misses the splitter treats apart, lines of about a
// record's length and far beyond it, lone CRs, NULs, empty lines, a first line
// of many fields (the rebuilt later lines grow), and at the end a last line
// without LF.
std::string GeneratedFile(std::mt19937& rng, const std::string& sep, size_t first_fields) {
  // clang-format off
  static const std::vector<std::string> texts = {
      "a", "bc", "0123", "\x81\x40", "\x93\xfa\x96\x7b", "\x83\x5c", "\xb1\xb2", "\t", ""};
  static const std::vector<std::string> odd = {
      " ", "  ", "\r", std::string(1, '\0'), "\r\r", " , ", std::string("x\0y", 3)};
  // clang-format on
  std::uniform_int_distribution<size_t> text(0, texts.size() - 1);
  std::uniform_int_distribution<size_t> fault(0, odd.size() - 1);
  std::uniform_int_distribution<int> percent(0, 999);
  std::string file;
  for (int line = 0; file.size() < 60 * 1000; ++line) {
    const size_t fields =
        line == 0 ? first_fields : std::uniform_int_distribution<size_t>(1, 6)(rng);
    std::string bytes;
    for (size_t f = 0; f < fields; ++f) {
      if (f > 0) bytes += sep;
      bytes += texts[text(rng)] + texts[text(rng)];
    }
    const int kind = percent(rng);
    if (kind < 60) {
      bytes.insert(std::uniform_int_distribution<size_t>(0, bytes.size())(rng), odd[fault(rng)]);
    } else if (kind < 75) {
      bytes.clear();
    } else if (kind < 95) {
      bytes += sep + std::string(std::uniform_int_distribution<size_t>(1010, 1030)(rng), 'L');
    } else if (kind < 100) {
      bytes += sep + std::string(std::uniform_int_distribution<size_t>(2000, 9000)(rng), 'M');
    }
    file += bytes + (percent(rng) < 900 ? "\r\n" : "\n");
  }
  return file + "last" + sep + "line";
}

// Lines of 64 bytes: with batches and buffers a multiple of that, every cut
// falls just behind an LF.
std::string EvenLines() {
  std::string file;
  while (file.size() < 40 * 1024)
    file += std::string(30, 'e') + "," + std::string(31, 'f') + "\r\n";
  return file;
}

struct Written {
  int32_t count = 0;
  std::vector<std::string> files;
  bool operator==(const Written& other) const {
    return count == other.count && files == other.files;
  }
};

// Every column call on `bytes` in `mode`, under `plan`, in a fresh folder.
std::vector<Written> AllCalls(const std::string& bytes, int16_t mode, const BatchPlan& plan) {
  const ScopedBatchPlan forced(plan);
  std::vector<Written> all;
  TempDir dir;
  const std::string source = dir.Write("src", bytes);
  for (int16_t column : {1, 3, 9}) {
    Written cut;
    cut.count = CutColFiles(source.c_str(), (dir / "cut").c_str(), column, mode).value;
    cut.files = {ReadFile(dir / "cut")};
    all.push_back(cut);
    const std::string work = dir.Write("work", bytes);
    Written clipped;
    clipped.count = Dextract(work.c_str(), (dir / "clip").c_str(), column, mode).value;
    clipped.files = {ReadFile(work), ReadFile(dir / "clip")};
    all.push_back(clipped);
  }
  // The last selection is too long for any line to fit in a batch's areas.
  for (const std::string& selection :
       {std::string("C#C"), std::string("#c"), std::string(900, 'C')}) {
    for (int16_t overwrite : {0, 1}) {
      const std::string copy = dir.Write("copy", bytes);
      Written quoted;
      quoted.count =
          QuoteFiles(copy.c_str(), (dir / "quoted").c_str(), selection, mode, 2, overwrite).value;
      quoted.files = {ReadFile(dir / "quoted"), ReadFile(copy)};
      all.push_back(quoted);
    }
  }
  return all;
}

TEST(Batches, SameBytesAsOneThread) {
  // clang-format off
  const BatchPlan spread[] = {
      {1, 64, kBuffer},      // batches of a line or two, one worker
      {3, 200, kBuffer},     // several batches a buffer, three workers
      {2, 1100, kBuffer},    // batches about a record long
      {3, 4096, kBuffer},    // a batch a buffer
      {3, 32 * 1024, 0},     // the usual batches and buffer
      {5, 512, kBuffer},     // as many workers as the column loop has
      {5, 32 * 1024, 0},     // five workers, the usual batches and buffer
  };
  // clang-format on
  std::mt19937 rng(20);
  for (const testing::ColumnShape& shape : testing::ColumnShapes()) {
    for (size_t first_fields : {size_t{3}, size_t{128}}) {
      const std::string bytes = GeneratedFile(rng, shape.separator, first_fields);
      for (int16_t mode : shape.modes) {
        const std::vector<Written> alone = AllCalls(bytes, mode, {0, 0, kBuffer});
        for (const BatchPlan& plan : spread) {
          SCOPED_TRACE(std::string("\"") + shape.separator + "\" lines, first of " +
                       std::to_string(first_fields) + " fields, mode " + std::to_string(mode) +
                       ", " + std::to_string(plan.workers) + " workers, batches of " +
                       std::to_string(plan.batch));
          const std::vector<Written> spread_out = AllCalls(bytes, mode, plan);
          ASSERT_EQ(spread_out.size(), alone.size());
          for (size_t i = 0; i < alone.size(); ++i) EXPECT_TRUE(spread_out[i] == alone[i]) << i;
        }
      }
    }
  }
  const std::string even = EvenLines();
  const std::vector<Written> alone = AllCalls(even, 1, {0, 0, kBuffer});
  for (size_t batch : {size_t{64}, size_t{256}, kBuffer}) {
    SCOPED_TRACE("even lines, batches of " + std::to_string(batch));
    EXPECT_TRUE(AllCalls(even, 1, {3, batch, kBuffer}) == alone);
  }
}

// UNIXDOS both ways, on DOS lines of Shift-JIS and UNIX lines of EUC with
// bytes the walk of lines leaves to the caller: lone CRs, NULs, invalid
// pairs, lines beyond a record, and a last line without LF.
TEST(Batches, UnixDosSameBytesAsOneThread) {
  // clang-format off
  const std::vector<std::string> pieces = {
      "abc", "\x93\xfa\x96\x7b", "\xb1\xb2", "\xa4\xa2\xa4\xa4", "\x8e\xb1", "\r",
      std::string(1, '\0'), "\x81", "\xff\xfe", "\t", std::string(1030, 'L')};
  // clang-format on
  std::mt19937 rng(9);
  std::uniform_int_distribution<size_t> pick(0, pieces.size() - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  for (int16_t direction : {1, 2}) {
    std::string bytes;
    while (bytes.size() < 60 * 1000) {
      for (int n = percent(rng) % 6; n > 0; --n) {
        const std::string& piece = pieces[pick(rng)];
        if (piece.size() > 1 && piece[0] == 'L' && percent(rng) < 90) continue;
        bytes += piece;
      }
      bytes += direction == 1 || percent(rng) < 10 ? "\n" : "\r\n";
    }
    bytes += "last";
    const auto convert = [&](const BatchPlan& plan) {
      const ScopedBatchPlan forced(plan);
      TempDir dir;
      const std::string source = dir.Write("src", bytes);
      Written written;
      written.count = UnixDos(source.c_str(), (dir / "res").c_str(), direction).value;
      written.files = {ReadFile(dir / "res")};
      return written;
    };
    const Written alone = convert({0, 0, kBuffer});
    for (const BatchPlan& plan : {BatchPlan{1, 64, kBuffer}, BatchPlan{3, 300, kBuffer},
                                  BatchPlan{3, 4096, kBuffer}, BatchPlan{2, 1 << 20, 0}}) {
      SCOPED_TRACE("direction " + std::to_string(direction) + ", batches of " +
                   std::to_string(plan.batch));
      EXPECT_TRUE(convert(plan) == alone);
    }
  }
}

// EDITFILES on lines of every shape, CR LF and lone LF among them, for
// replacements as long as the search text, shorter, forty times as long (a
// worker then takes only part of a batch) and holding an LF, and for search
// texts that may stand as the second byte of a character there.
TEST(Batches, EditFilesSameBytesAsOneThread) {
  std::mt19937 rng(31);
  const std::string bytes = GeneratedFile(rng, ",", 4);
  // clang-format off
  const std::pair<std::string, std::string> edits[] = {
      {"bc", "XY"},
      {"0123", "9"},
      {"a", std::string(40, 'A')},
      {"L", "l\nl"},
      {"@", "<at>"},          // 0x40, the second byte of the full-width blank
      {"\x5c", "/"},          // 0x5C, the second byte of 0x83 0x5C
      {"\x93\xfa", "\x8e\x9e"},
      {", ", ""},
  };
  // clang-format on
  for (const auto& e : edits) {
    const std::string& search = e.first;
    const std::string& replacement = e.second;
    const auto edit = [&](const BatchPlan& plan) {
      const ScopedBatchPlan forced(plan);
      TempDir dir;
      const std::string source = dir.Write("src", bytes);
      Written written;
      written.count = EditFiles(source.c_str(), (dir / "res").c_str(), search, replacement).value;
      written.files = {ReadFile(dir / "res")};
      return written;
    };
    const Written alone = edit({0, 0, kBuffer});
    EXPECT_GT(alone.count, 0) << search;
    for (const BatchPlan& plan : {BatchPlan{1, 64, kBuffer}, BatchPlan{3, 300, kBuffer},
                                  BatchPlan{3, 4096, kBuffer}, BatchPlan{2, 1 << 20, 0}}) {
      SCOPED_TRACE("\"" + search + "\", batches of " + std::to_string(plan.batch));
      EXPECT_TRUE(edit(plan) == alone);
    }
  }
}

// A failure at any step, workers or not: the call gives 0, and the source
// keeps its lines; the run in which no step fails writes what the call alone
// writes.
TEST(Batches, FailureAtAnyStepKeepsTheSource) {
  using Call = int32_t (*)(const char* source, const char* other);
  // clang-format off
  const Call calls[] = {
      [](const char* s, const char* o) { return CutColFiles(s, o, 3, 1).value; },
      [](const char* s, const char* o) { return Dextract(s, o, 3, 1).value; },
      [](const char* s, const char* o) { return QuoteFiles(s, o, "C#C", 1, 2, 1).value; },
      [](const char* s, const char* o) { return int32_t{UnixDos(s, o, 2).value}; },
      [](const char* s, const char* o) { return int32_t{UnixDos(s, o, 1).value}; },
      [](const char* s, const char* o) { return int32_t{EditFiles(s, o, "bc", "XYZ").value}; },
  };
  // clang-format on
  std::mt19937 rng(5);
  const std::string bytes = GeneratedFile(rng, ",", 4);
  const BatchPlan plan{3, 300, kBuffer};
  for (size_t c = 0; c < std::size(calls); ++c) {
    SCOPED_TRACE("call " + std::to_string(c));
    // What the call writes alone: its count, the source and the other file.
    const auto run = [&](const BatchPlan& with, long fail_at, sys::FaultPlan& faults) {
      TempDir dir;
      const std::string source = dir.Write("src", bytes);
      faults.fail_at = fail_at;
      Written written;
      {
        const ScopedBatchPlan forced(with);
        const sys::ScopedFaultPlan seam(faults);
        written.count = calls[c](source.c_str(), (dir / "other").c_str());
      }
      written.files = {ReadFile(source), ReadFile(dir / "other")};
      return written;
    };
    sys::FaultPlan none;
    const Written alone = run({0, 0, kBuffer}, -1, none);
    for (long n = 0;; ++n) {
      sys::FaultPlan faults;
      const Written got = run(plan, n, faults);
      if (faults.seen <= n) {
        EXPECT_TRUE(got == alone);
        EXPECT_GT(n, 20) << "the reads and writes of the file are counted";
        break;
      }
      SCOPED_TRACE("operation " + std::to_string(n) + " failing");
      EXPECT_EQ(got.count, 0);
      ASSERT_EQ(got.files[0], bytes);
    }
  }
}

// Read ahead in blocks larger than the buffer, for the workers, a file
// gives the records it gives read plain, whatever the lines at the edges.
TEST(Batches, LargerBlocksReadAheadGiveTheSameRecords) {
  std::mt19937 rng(3);
  TempDir dir;
  const std::string path = dir.Write("src", GeneratedFile(rng, ",", 3));
  const auto records = [&](Reading reading, size_t block) {
    TextReader in(kBuffer, reading);
    in.ReadAheadInBlocksOf(block);
    EXPECT_TRUE(in.Open(path.c_str()));
    std::vector<std::string> all = testing::RecordsLeft(in);
    EXPECT_FALSE(in.failed());
    return all;
  };
  const std::vector<std::string> plain = records(Reading::kPlain, 0);
  for (size_t block : {kBuffer + 1, 3 * kBuffer - 5, 8 * kBuffer}) {
    SCOPED_TRACE("blocks of " + std::to_string(block));
    EXPECT_EQ(records(Reading::kAhead, block), plain);
    EXPECT_EQ(records(Reading::kChosen, block), plain);
  }
}

// A work that copies its lines and leaves every line starting with "!" and
// all after it in the batch to the caller.
class CopyUntilBang final : public BatchWork {
 public:
  size_t Take(std::string_view lines, BatchOut& out) override {
    size_t at = 0;
    out.lines = 0;
    while (at < lines.size() && lines[at] != '!') {
      at = lines.find('\n', at) + 1;
      ++out.lines;
    }
    lines.copy(out.area[0], at);
    out.used[0] = at;
    return at;
  }
};

// A call has no more workers than it asks for, nor than the processors
// beside its own; a forced plan holds whatever it asks for.
TEST(Batches, ChosenPlanKeepsToItsBounds) {
  const int processors = sys::UsableProcessors();
  const size_t spare = processors > 1 ? static_cast<size_t>(processors - 1) : 0;
  for (size_t most : {size_t{0}, size_t{1}, kMostWorkers, kMostFieldWorkers, size_t{1000}}) {
    SCOPED_TRACE(most);
    const BatchPlan plan = ChosenBatchPlan(most);
    EXPECT_EQ(plan.workers, std::min(most, spare));
    EXPECT_GT(plan.batch, 0u);
    EXPECT_EQ(plan.buffer, 0u);
    const ScopedBatchPlan forced({2, 64, kBuffer});
    EXPECT_EQ(ChosenBatchPlan(most).workers, 2u);
    EXPECT_EQ(ChosenBatchPlan(most).batch, 64u);
  }
  EXPECT_EQ(ChosenBatchPlan().workers, std::min(kMostWorkers, spare));
}

// The batches cover the lines up to the last LF, in order, each cut behind
// an LF and no longer than a batch unless one line is; what a worker leaves
// comes back to the caller with its batch.
TEST(Batches, CutBehindLinefeedsAndCollectedInOrder) {
  // clang-format off
  const std::vector<std::string> cases = {
      "",
      "no line feed",
      "a\nbb\nccc\n",
      "a\nbb\nccc\ntail without LF",
      std::string(300, 'x') + "\nshort\n" + std::string(70, 'y') + "\n",
      "!left\nkept\n!left too\n" + std::string(100, 'z') + "\n",
  };
  // clang-format on
  for (size_t workers : {size_t{1}, size_t{3}}) {
    for (size_t batch : {size_t{1}, size_t{5}, size_t{64}, size_t{1000}}) {
      auto batches = Batches::Start({workers, batch, 0}, 1, 2 * batch + 512,
                                    [] { return std::make_unique<CopyUntilBang>(); });
      ASSERT_NE(batches, nullptr);
      for (const std::string& bytes : cases) {
        SCOPED_TRACE(std::to_string(workers) + " workers, batches of " + std::to_string(batch) +
                     ": " + bytes);
        std::string covered;
        const size_t size = batches->Spread(bytes, [&](std::string_view part, const BatchOut& out) {
          EXPECT_EQ(part.data(), bytes.data() + covered.size()) << "in order, without a gap";
          EXPECT_EQ(part.back(), '\n');
          EXPECT_TRUE(part.size() <= batch || part.find('\n') + 1 == part.size()) << part;
          covered += part;
          // What the worker did, then what it left, is the batch.
          const std::string_view left = part.substr(out.taken);
          EXPECT_EQ(std::string(out.Written(0)) + std::string(left), part);
          EXPECT_TRUE(left.empty() || left[0] == '!') << left;
          const std::string_view done = part.substr(0, out.taken);
          EXPECT_EQ(out.lines, std::count(done.begin(), done.end(), '\n'));
          return true;
        });
        const size_t last_lf = bytes.rfind('\n');
        EXPECT_EQ(size, last_lf == std::string::npos ? 0 : last_lf + 1);
        EXPECT_EQ(covered, bytes.substr(0, size));
      }
    }
  }
}

}  // namespace
}  // namespace talvix
