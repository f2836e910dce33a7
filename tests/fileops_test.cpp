// SPDX-License-Identifier: MIT
// Record and file operations, through the exports: SELECTFILES, PURGE,
// RENAMEFILES, EXISTS, SCOPEFILES, EDITFILES. The calls on small files are
// rows of the case table; here are the generated and large files, the
// character-walk models, other names for one file and the fault seam.
#include "fileops.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <random>
#include <string>
#include <vector>

#include "box_check.h"
#include "fixtures.h"
#include "reference.h"
#include "sjis_model.h"
#include "sysfiles.h"
#include "talvixf.h"

namespace talvix {
namespace {

using testing::ReadFile;
using testing::TempDir;

// ---- SELECTFILES ----------------------------------------------------------

TEST(SelectFiles, ManyCallsLeaveNoFileOpen) {
  TempDir dir;
  std::string path = dir.Write("f.txt", "abc\r\n");
  char area[1024];
  // A usual limit of 1024 open descriptors is passed long before 5000 calls, so a call that kept
  // its file open would start to fail inside the loop. ASSERT stops at the first such failure.
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(SELECTFILES(path.c_str(), 1, area), 3);
}

// Record numbers count from 1 and may exceed the 16-bit range, while the result is the length of
// the record. Each line holds its own number, so record 39999 must give the text 39999 and the
// length 5; a number cut to 16 bits would give another text or a failure.
TEST(SelectFiles, RecordBeyond32767) {
  TempDir dir;
  std::string file;
  for (int i = 1; i <= 40000; ++i) file += std::to_string(i) + "\r\n";
  std::string path = dir.Write("f.txt", file);
  char area[1024];
  EXPECT_EQ(SELECTFILES(path.c_str(), 39999, area), 5);
  EXPECT_EQ(std::string(area), "39999");
}

// Five records of three bytes each, a digit and CR LF. The expected counts further down follow
// from this: deleting one record leaves 4, a box over all of them writes 5, and replacing "1"
// changes 1 place.
const std::string kFive = "1\r\n2\r\n3\r\n4\r\n5\r\n";

// ---- SCOPEFILES ----------------------------------------------------------

TEST(BoxPiece, DoubleByteEdges) {
  // Positions count from 0, and a single-byte character at `end` is left out: bytes 2 to 5 of
  // ABCDEFGH give CDE. A double-byte character with either of its bytes at `start` or `end` is
  // dropped when `within` is true and kept whole when it is false. In ab, a double-byte character,
  // cd, another one, ef, the edges 3 and 7 hit both double-byte characters: "within" gives cd, the
  // other mode cd with both around it.
  struct Case {
    const char* name;
    std::string content;
    int start, end;
    bool within;
    std::string piece;
  };
  const std::string kanji = "\x82\xa0";  // one double-byte character
  // Some literals are split because a hex escape runs on through all following hex digits. Written
  // as one literal, \x40AB would be a single escape, while two adjacent literals keep the byte
  // 0x40 and the letters A and B apart.
  for (const Case& c : std::vector<Case>{
           {"Plain", "ABCDEFGH", 2, 5, true, "CDE"},
           {"StartCutsWithin", kanji + "AB", 1, 4, true, "AB"},
           {"StartCutsPassthru", kanji + "AB", 1, 4, false, kanji + "AB"},
           {"EndCutsWithin", "AB" + kanji + "C", 0, 3, true, "AB"},
           {"EndCutsPassthru", "AB" + kanji + "C", 0, 3, false, "AB" + kanji},
           {"CharAtStartByteWithin", "A" + kanji + "BC", 1, 5, true, "BC"},
           {"CharAtStartBytePassthru", "A" + kanji + "BC", 1, 5, false, kanji + "BC"},
           {"CharAtEndByteWithin", "AB" + kanji, 0, 2, true, "AB"},
           {"CharAtEndBytePassthru", "AB" + kanji, 0, 2, false, "AB" + kanji},
           {"RecordShorterThanStart", "AB", 5, 9, true, ""},
           {"RecordShorterThanEnd", "ABCD", 1, 9, true, "BCD"},
           // User-defined and IBM extension characters (leads 0xF0-0xFC) are
           // double-byte characters too: 'ab髙cd' and a user-defined one, 'ef'.
           {"UserDefinedCutWithin",
            "\xf0\x40"
            "AB",
            1, 3, true, "A"},
           {"UserDefinedCutPassthru",
            "\xf0\x40"
            "AB",
            1, 3, false,
            "\xf0\x40"
            "A"},
           {"ExtensionCutBothWithin",
            "ab\xfb\xfc"
            "cd\xf0\x40"
            "ef",
            3, 7, true, "cd"},
           {"ExtensionCutBothPassthru",
            "ab\xfb\xfc"
            "cd\xf0\x40"
            "ef",
            3, 7, false,
            "\xfb\xfc"
            "cd\xf0\x40"},
           {"ExtensionAtBothEdgesWithin",
            "ab\xfb\xfc"
            "cd\xf9\xfc"
            "ef",
            2, 6, true, "cd"},
           {"ExtensionAtBothEdgesPassthru",
            "ab\xfb\xfc"
            "cd\xf9\xfc"
            "ef",
            2, 6, false,
            "\xfb\xfc"
            "cd\xf9\xfc"},
           {"SecondBytesThatAreLeadsWithin", "\xfc\xfc\xfa\xfa", 1, 3, true, ""},
           {"SecondBytesThatAreLeadsPassthru", "\xfc\xfc\xfa\xfa", 1, 3, false, "\xfc\xfc\xfa\xfa"},
           {"FDIsSingleByte",
            "\xfd\x40"
            "AB",
            1, 3, true,
            "\x40"
            "A"},
           {"LeadAsLastByteWithin", "AB\x82", 0, 3, true, "AB"},
           {"LeadAsLastBytePassthru", "AB\x82", 0, 3, false, "AB\x82"},
           {"HalfWidthKanaSingle", "\xb1\xb2\xb3", 1, 2, true, "\xb2"}}) {
    EXPECT_EQ(BoxPiece(c.content, c.start, c.end, c.within), c.piece) << c.name;
  }
}

// Records of bytes that matter to the edges: every kind of lead byte, second
// bytes that are leads themselves, half-width katakana, bytes beyond 0xFC.
std::string EdgeRecord(std::mt19937& pick, size_t length) {
  // There is no CR, LF or NUL here, so a generated record never holds a line end of its own and
  // can be passed as a C string. 0x40 stands in the list twice, as @ and as an escape, and is
  // therefore drawn twice as often as the others.
  static const std::string alphabet =
      "A5\\@\x81\x9f\xe0\xef\xf0\xf9\xfa\xfb\xfc\xfd\xff\xb1\x40\x80";
  std::string record;
  while (record.size() < length) record += alphabet[pick() % alphabet.size()];
  return record;
}

// The table above fixes single cases; this compares the box cut with the model on random ones. The
// fixed seed makes every run draw the same records, and a failure names the record in hex. Lengths
// run from 0 to 39, so empty records are covered too.
TEST(BoxPiece, AgreesWithCharacterWalkAtEveryEdge) {
  std::mt19937 pick(20261220);
  for (int round = 0; round < 400; ++round) {
    const std::string content = EdgeRecord(pick, pick() % 40);
    ASSERT_NO_FATAL_FAILURE(testing::ExpectEveryBoxPieceAsModel(content, model::Hex(content)));
  }
}

// Whole files of such records, which the box cut takes in bulk, and a few
// lines longer than a record.
TEST(ScopeFiles, ExtensionCharactersAgreeWithCharacterWalk) {
  std::mt19937 pick(7);
  std::string file;
  for (int line = 0; line < 3000; ++line) {
    file += EdgeRecord(pick, line % 500 == 7 ? 1100 : pick() % 60);
    file += line % 3 == 0 ? "\n" : "\r\n";
  }
  TempDir dir;
  const std::string source = dir.Write("in.txt", file);
  const std::string result = dir / "out.txt";
  const std::vector<std::string> records = testing::ReferenceRecords(file);
  for (int16_t start : {0, 1, 2, 5, 13}) {
    for (int16_t width : {1, 2, 3, 8, 31}) {
      for (int16_t option : {0, 1}) {
        std::string expected;
        // The record is copied because its line end is taken off. The test before pop_back lets
        // records without an LF through unchanged. Each piece is then expected with CR LF,
        // whatever ended the source line.
        for (std::string content : records) {
          if (!content.empty() && content.back() == '\n') content.pop_back();
          expected += model::BoxPiece(content, start, start + width, option == 1) + "\r\n";
        }
        // End record 32767 lies beyond the last record, so the whole file is cut and the result is
        // the number of all records. The largest end byte is 13 + 31 = 44, so many of the lines
        // end before or inside the box.
        EXPECT_EQ(SCOPEFILES(source.c_str(), result.c_str(), 0, start, 32767,
                             static_cast<int16_t>(start + width), option),
                  static_cast<int>(records.size()));
        EXPECT_TRUE(testing::SameBytes(ReadFile(result), expected))
            << start << " " << width << " " << option;
      }
    }
  }
}

// ---- EDITFILES ------------------------------------------------------------

// Generated files, searched in bulk and, for the lines longer than a record,
// piece by piece, against the walk one character at a time, with keys whose
// first byte can be a second byte and keys whose first byte cannot.
TEST(EditFiles, MatchesAtCharacterStartsAgreeWithCharacterWalk) {
  std::mt19937 pick(99);
  std::string file;
  for (int line = 0; line < 4000; ++line) {
    file += EdgeRecord(pick, line % 700 == 3 ? 1500 : pick() % 50);
    file += line % 2 == 0 ? "\r\n" : "\n";
  }
  TempDir dir;
  const std::string source = dir.Write("in.txt", file);
  const std::string result = dir / "out.txt";
  const std::vector<std::string> records = testing::ReferenceRecords(file);
  for (const std::string key : {"@", "\\", "A", "\x80", "\x81", "\x9f", "\xe0", "\xfc", "\xfa\xfb",
                                "\xfc\x40", "@\x81\x40", "\xb1", "5", "\xfd", "\xff\x40", "A\\A"}) {
    // The count starts again for each key, and model::Edited adds to it record by record. It is
    // compared without clipping: the file has roughly 107,000 generated bytes, and even 0x40, the
    // likeliest, is about one in nine of them, so the count stays well below 32767, where results
    // stop growing. The replacement <> uses bytes outside the alphabet, so it can't be confused
    // with source text.
    size_t count = 0;
    std::string expected;
    for (const std::string& record : records)
      expected += testing::Stored(model::Edited(record, key, "<>", count));
    EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), key.c_str(), "<>"), static_cast<int>(count))
        << model::Hex(key);
    EXPECT_TRUE(testing::SameBytes(ReadFile(result), expected)) << model::Hex(key);
  }
}

// ---- RENAMEFILES and EXISTS ---------------------------------------------------

TEST(RenameFiles, TwoNamesForOneFileChangeNothing) {
  TempDir dir;
  std::string name = dir.Write("a.txt", "data");
  // A hard link is a second directory entry for the same file, and POSIX rename does nothing and
  // succeeds for such a pair. The second call names one entry by two spellings. Both must give 0
  // and leave both names in place.
  ASSERT_EQ(::link(name.c_str(), (dir / "b.txt").c_str()), 0);
  EXPECT_EQ(RENAMEFILES(name.c_str(), (dir / "b.txt").c_str()), 0);
  EXPECT_EQ(RENAMEFILES(name.c_str(), (dir.path() + "/./a.txt").c_str()), 0);
  EXPECT_EQ(ReadFile(name), "data");
  EXPECT_EQ(ReadFile(dir / "b.txt"), "data");
}

// ---- Shared decisions: same file, full disk, large counts -----------------------

TEST(FileOps, SameFileForSourceAndResultIsRefused) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  std::string alias = dir.path() + "/./in.txt";
  ASSERT_EQ(::link(source.c_str(), (dir / "hard.txt").c_str()), 0);
  // One result is the same entry spelled differently, the other a separate entry for the same
  // file, so comparing the path texts would catch neither. With a distinct result these calls
  // would give 4, 5 and 1, so each 0 is the refusal. The content check afterwards matters because
  // opening the result for writing could empty the source.
  for (const std::string& result : {alias, dir / "hard.txt"}) {
    EXPECT_EQ(PURGE(source.c_str(), result.c_str(), 0), 0);
    EXPECT_EQ(SCOPEFILES(source.c_str(), result.c_str(), 0, 0, 9, 9, 1), 0);
    EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), "1", "X"), 0);
  }
  EXPECT_EQ(ReadFile(source), kFive);
}

TEST(FileOps, FullDiskGivesFailure) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  // On Linux /dev/full can be opened, but each write to it fails with ENOSPC. The output is only a
  // few bytes, so the failure has to reach the result even if it shows up only when buffered bytes
  // are written out.
  EXPECT_EQ(PURGE(source.c_str(), "/dev/full", 1), 0);
  EXPECT_EQ(SCOPEFILES(source.c_str(), "/dev/full", 0, 0, 9, 9, 1), 0);
  EXPECT_EQ(EDITFILES(source.c_str(), "/dev/full", "1", "X"), 0);
}

TEST(FileOps, CountsBeyond32767AreTheLargestValue) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 40000; ++i) file += "a9\r\n";
  std::string source = dir.Write("in.txt", file);
  std::string result = dir / "out.txt";
  // Deleting record 0 leaves 39999 records, which the result gives as 32767. The file must still
  // be complete: all but its first four bytes.
  EXPECT_EQ(PURGE(source.c_str(), result.c_str(), 0), 32767);
  EXPECT_EQ(ReadFile(result), file.substr(4));
  EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), "9", "99"), 32767);
  // Each of the 40000 replacements adds one byte, so 160000 bytes become 200000. This shows that
  // editing goes on after the count has reached its limit.
  EXPECT_EQ(ReadFile(result).size(), file.size() + 40000);
}

// Makes each file-system operation of `call` fail in turn, until a run
// completes untouched; every faulted run must give `failure`.
template <class Call>
void WalkFaults(const char* name, Call call, int failure, int success, const std::string& source,
                const std::string& content) {
  // Operations are numbered from 0. If a call makes five, runs 0 to 4 each meet the fault, and in
  // run 5 `seen` is 5, not above n, so nothing was faulted and the result must be `success`. The
  // loop has no other end, so `call` must make a finite number of operations and be repeatable
  // over the result file of earlier runs.
  for (long n = 0;; ++n) {
    sys::FaultPlan plan{n};
    int result;
    {
      // The inner block ends the seam before the source is read back and `seen` is examined, so
      // the faults cover the call alone.
      sys::ScopedFaultPlan seam(plan);
      result = call();
    }
    EXPECT_EQ(ReadFile(source), content) << name << ", fault at operation " << n;
    if (plan.seen <= n) {
      EXPECT_EQ(result, success) << name;
      return;
    }
    EXPECT_EQ(result, failure) << name << ", fault at operation " << n;
  }
}

TEST(FileOps, FaultAtEveryOperationGivesFailure) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  std::string result = dir / "out.txt";
  WalkFaults(
      "PURGE", [&] { return Purge(source.c_str(), result.c_str(), 1).value; }, 0, 4, source, kFive);
  WalkFaults(
      "EDITFILES", [&] { return EditFiles(source.c_str(), result.c_str(), "1", "X").value; }, 0, 1,
      source, kFive);
  WalkFaults(
      "SCOPEFILES", [&] { return ScopeFiles(source.c_str(), result.c_str(), 0, 0, 9, 9, 1).value; },
      0, 5, source, kFive);
  // A failed rename changes neither name.
  std::string kept = dir.Write("kept.txt", "kept");
  // Plan 0 fails the very first operation. The target already exists here, so the test also shows
  // that its content survives the failed rename.
  sys::FaultPlan plan{0};
  {
    sys::ScopedFaultPlan seam(plan);
    EXPECT_EQ(RenameFiles(source.c_str(), kept.c_str()).value, -1);
  }
  EXPECT_EQ(ReadFile(kept), "kept");
  EXPECT_EQ(ReadFile(source), kFive);
}

}  // namespace
}  // namespace talvix
