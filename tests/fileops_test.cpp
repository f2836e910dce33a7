// SPDX-License-Identifier: MIT
// Record and file operations, through the exports: SELECTFILES, PURGE,
// RENAMEFILES, EXISTS, SCOPEFILES, EDITFILES.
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

using testing::FileExists;
using testing::Filler;
using testing::ReadFile;
using testing::TempDir;

const std::string k1023 = Filler(1023);
const std::string k1500 = Filler(1500);

// ---- SELECTFILES ----------------------------------------------------------

struct SelectCase {
  const char* name;
  std::string file;
  int32_t number;
  int result;
  std::string area;  // up to its NUL; "<untouched>" when the area must stay as it was
};

// Test names and failures show a case by its name.
void PrintTo(const SelectCase& c, std::ostream* os) { *os << c.name; }

class SelectFilesTest : public ::testing::TestWithParam<SelectCase> {};

TEST_P(SelectFilesTest, ReadsRecord) {
  const SelectCase& c = GetParam();
  TempDir dir;
  std::string path = dir.Write("f.txt", c.file);
  std::vector<char> area(1024, '\0');
  std::string untouched = "<untouched>";
  std::copy(untouched.begin(), untouched.end(), area.begin());
  EXPECT_EQ(SELECTFILES(path.c_str(), c.number, area.data()), c.result);
  EXPECT_EQ(std::string(area.data()), c.area);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectFilesTest,
    ::testing::Values(
        SelectCase{"FirstRecordCrLf", "abc\r\ndef\r\n", 1, 3, "abc"},
        SelectCase{"SecondRecord", "abc\r\ndef\r\n", 2, 3, "def"},
        SelectCase{"BlankLine", "abc\r\n\r\nx\r\n", 2, 0, ""},
        SelectCase{"NumberZero", "abc\r\n", 0, -1, "<untouched>"},
        SelectCase{"NumberNegative", "abc\r\n", -5, -1, "<untouched>"},
        SelectCase{"PastEndKeepsLastRecord", "a\nb\nc\n", 4, -1, "c\n"},
        SelectCase{"EmptyFile", "", 1, -1, "<untouched>"},
        SelectCase{"LongLineFirstPiece", k1500 + "\n", 1, 1023, k1500.substr(0, 1023)},
        SelectCase{"LongLineSecondPiece", k1500 + "\n", 2, 477, k1500.substr(1023)},
        SelectCase{"LoneCrCuts", "ab\rcd\r\n", 1, 2, "ab"},
        SelectCase{"NulCuts", std::string("ab\0cd\r\n", 7), 1, 2, "ab"},
        SelectCase{"LastLineWithoutLf", "a\nlast", 2, 4, "last"},
        SelectCase{"SubEndsFile", "a\n\x1a" "b\n", 2, -1, "a\n"}),
    [](const ::testing::TestParamInfo<SelectCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(SelectFiles, MissingFileAndDirectory) {
  TempDir dir;
  char area[1024];
  EXPECT_EQ(SELECTFILES((dir / "missing").c_str(), 1, area), -1);
  EXPECT_EQ(SELECTFILES(dir.path().c_str(), 1, area), -1);
}

TEST(SelectFiles, ManyCallsLeaveNoFileOpen) {
  TempDir dir;
  std::string path = dir.Write("f.txt", "abc\r\n");
  char area[1024];
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(SELECTFILES(path.c_str(), 1, area), 3);
}

TEST(SelectFiles, RecordBeyond32767) {
  TempDir dir;
  std::string file;
  for (int i = 1; i <= 40000; ++i) file += std::to_string(i) + "\r\n";
  std::string path = dir.Write("f.txt", file);
  char area[1024];
  EXPECT_EQ(SELECTFILES(path.c_str(), 39999, area), 5);
  EXPECT_EQ(std::string(area), "39999");
}

// ---- PURGE ----------------------------------------------------------------

struct PurgeCase {
  const char* name;
  std::string file;
  int16_t number;
  int result;
  std::string written;
};

// Test names and failures show a case by its name.
void PrintTo(const PurgeCase& c, std::ostream* os) { *os << c.name; }

class PurgeTest : public ::testing::TestWithParam<PurgeCase> {};

TEST_P(PurgeTest, CopiesWithoutRecord) {
  const PurgeCase& c = GetParam();
  TempDir dir;
  std::string source = dir.Write("in.txt", c.file);
  std::string result = dir / "out.txt";
  EXPECT_EQ(PURGE(source.c_str(), result.c_str(), c.number), c.result);
  EXPECT_EQ(ReadFile(result), c.written);
  EXPECT_EQ(ReadFile(source), c.file);
}

const std::string kFive = "1\r\n2\r\n3\r\n4\r\n5\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, PurgeTest,
    ::testing::Values(
        PurgeCase{"First", kFive, 0, 4, "2\r\n3\r\n4\r\n5\r\n"},
        PurgeCase{"Last", kFive, 4, 4, "1\r\n2\r\n3\r\n4\r\n"},
        PurgeCase{"PastEndIsFullCopy", kFive, 5, 5, kFive},
        PurgeCase{"LfBecomesCrLf", "a\nb\n", 0, 1, "b\r\n"},
        PurgeCase{"NoFinalLf", "a\nb", 0, 1, "b"},
        PurgeCase{"OnlyRecordDeleted", "a\r\n", 0, 0, ""},
        PurgeCase{"EmptySource", "", 0, 0, ""},
        PurgeCase{"LongLinePiece", "x\n" + k1500 + "\ny\n", 1, 3, "x\r\n" + k1500.substr(1023) +
                                                                   "\r\ny\r\n"},
        PurgeCase{"LastPieceJoinsNextLine", k1500 + "\ny\n", 1, 2, k1500.substr(0, 1023) +
                                                                   "y\r\n"},
        PurgeCase{"NulDropsRestOfLine", std::string("a\0b\nc\n", 6), 5, 2, "ac\r\n"}),
    [](const ::testing::TestParamInfo<PurgeCase>& p) { return std::string(p.param.name); });
// clang-format on

TEST(Purge, RefusedNumbersOpenNothing) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  for (int16_t number : {int16_t{32767}, int16_t{-1}}) {
    EXPECT_EQ(PURGE(source.c_str(), (dir / "out.txt").c_str(), number), 0);
    EXPECT_FALSE(FileExists(dir / "out.txt"));
  }
  EXPECT_EQ(PURGE(source.c_str(), (dir / "out.txt").c_str(), 32766), 5);
}

// ---- SCOPEFILES ----------------------------------------------------------

TEST(BoxPiece, DoubleByteEdges) {
  struct Case {
    const char* name;
    std::string content;
    int start, end;
    bool within;
    std::string piece;
  };
  const std::string kanji = "\x82\xa0";  // one double-byte character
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
  static const std::string alphabet =
      "A5\\@\x81\x9f\xe0\xef\xf0\xf9\xfa\xfb\xfc\xfd\xff\xb1\x40\x80";
  std::string record;
  while (record.size() < length) record += alphabet[pick() % alphabet.size()];
  return record;
}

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
        for (std::string content : records) {
          if (!content.empty() && content.back() == '\n') content.pop_back();
          expected += model::BoxPiece(content, start, start + width, option == 1) + "\r\n";
        }
        EXPECT_EQ(SCOPEFILES(source.c_str(), result.c_str(), 0, start, 32767,
                             static_cast<int16_t>(start + width), option),
                  static_cast<int>(records.size()));
        EXPECT_TRUE(testing::SameBytes(ReadFile(result), expected))
            << start << " " << width << " " << option;
      }
    }
  }
}

struct ScopeCase {
  const char* name;
  std::string file;
  int16_t r0, b0, r1, b1, option;
  int result;
  std::string written;  // "<missing>" when no file may be created
};

// Test names and failures show a case by its name.
void PrintTo(const ScopeCase& c, std::ostream* os) { *os << c.name; }

class ScopeFilesTest : public ::testing::TestWithParam<ScopeCase> {};

TEST_P(ScopeFilesTest, CutsBox) {
  const ScopeCase& c = GetParam();
  TempDir dir;
  std::string source = dir.Write("in.txt", c.file);
  std::string result = dir / "out.txt";
  EXPECT_EQ(SCOPEFILES(source.c_str(), result.c_str(), c.r0, c.b0, c.r1, c.b1, c.option), c.result);
  EXPECT_EQ(ReadFile(result), c.written);
}

const std::string kBox = "ABCDEFGH\r\nIJKLMNOP\r\nQRSTUVWX\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ScopeFilesTest,
    ::testing::Values(
        ScopeCase{"TwoRecords", kBox, 0, 2, 1, 5, 1, 2, "CDE\r\nKLM\r\n"},
        ScopeCase{"OneRecord", kBox, 2, 0, 2, 3, 0, 1, "QRS\r\n"},
        ScopeCase{"EndByteEqualStart", kBox, 0, 3, 1, 3, 1, 0, "<missing>"},
        ScopeCase{"EndRecordBelowStart", kBox, 2, 0, 1, 3, 1, 0, "<missing>"},
        ScopeCase{"NegativeStartsAreZero", kBox, -4, -3, 0, 2, 1, 1, "AB\r\n"},
        ScopeCase{"SourceEndsInRange", kBox, 1, 0, 9, 2, 1, 2, "IJ\r\nQR\r\n"},
        ScopeCase{"NoRecordInRange", kBox, 5, 0, 9, 2, 1, 0, ""},
        ScopeCase{"ShortRecordsGiveLines", "ABCDEF\r\nAB\r\nABC", 0, 2, 2, 5, 1, 3,
                  "CDE\r\n\r\nC\r\n"},
        ScopeCase{"LongLinePieces", k1500 + "\n", 0, 0, 5, 2, 1, 2,
                  k1500.substr(0, 2) + "\r\n" + k1500.substr(1023, 2) + "\r\n"}),
    [](const ::testing::TestParamInfo<ScopeCase>& p) { return std::string(p.param.name); });
// clang-format on

// ---- EDITFILES ------------------------------------------------------------

struct EditCase {
  const char* name;
  std::string file;
  std::string search;
  std::string replacement;
  int result;
  std::string written;
};

// Test names and failures show a case by its name.
void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

class EditFilesTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EditFilesTest, Replaces) {
  const EditCase& c = GetParam();
  TempDir dir;
  std::string source = dir.Write("in.txt", c.file);
  std::string result = dir / "out.txt";
  EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), c.search.c_str(), c.replacement.c_str()),
            c.result);
  EXPECT_EQ(ReadFile(result), c.written);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, EditFilesTest,
    ::testing::Values(
        EditCase{"Basic", "99 bottles, 99 cans\r\n", "99", "XX", 2, "XX bottles, XX cans\r\n"},
        EditCase{"NoOverlap", "aaaa\naaa\n", "aa", "b", 3, "bb\r\nba\r\n"},
        EditCase{"ReplacementNotSearchedAgain", "ab\n", "a", "aa", 1, "aab\r\n"},
        EditCase{"EmptyReplacementDeletes", "a-b-c\n", "-", "", 2, "abc\r\n"},
        EditCase{"DoubleByteAnywhere", "\x82\xa0\x82\xa2x\x82\xa0\n", "\x82\xa0", "A", 2,
                 "A\x82\xa2xA\r\n"},
        // A match counts only where it begins a character: keys whose first
        // byte can be a second byte.
        EditCase{"NoMatchAtSecondByteOfKanji", "\x82\x61\n", "a", "Z", 0, "\x82\x61\r\n"},
        EditCase{"LetterAfterKanji", "\x82\x61" "a\n", "a", "Z", 1, "\x82\x61Z\r\n"},
        EditCase{"FullWidthBlankIsNoAt", "\x8e\x52\x93\x63\x81\x40\x91\xbe\x98\x59@\n", "@", "_", 1,
                 "\x8e\x52\x93\x63\x81\x40\x91\xbe\x98\x59_\r\n"},
        EditCase{"BackslashesOfPath", "C:\\\x95\x5c\\\x94\x5c\x97\xcd.txt\n", "\\", "/", 2,
                 "C:/\x95\x5c/\x94\x5c\x97\xcd.txt\r\n"},
        EditCase{"BarAndTilde", "\x83\x7c|\x81\x7e~\n", "|", "!", 1, "\x83\x7c!\x81\x7e~\r\n"},
        EditCase{"TildeKey", "\x83\x7c|\x81\x7e~\n", "~", "-", 1, "\x83\x7c|\x81\x7e-\r\n"},
        EditCase{"KanjiKeyInsideKanji", "\x81\x82\xa0\x82\xa0\n", "\x82\xa0", "X", 1,
                 "\x81\x82\xa0X\r\n"},
        EditCase{"HighKeyInsideKanji", "\xe0\xfc\x40\xfc\x40\n", "\xfc\x40", "X", 1,
                 "\xe0\xfc\x40X\r\n"},
        EditCase{"ExtensionLeadTakesSecondByte", "\xfa\x5c\\\n", "\\", "/", 1, "\xfa\x5c/\r\n"},
        EditCase{"Key80AfterLead", "\x81\x80\x80\n", "\x80", "X", 1, "\x81\x80X\r\n"},
        // A byte that is never a second byte is found wherever it stands.
        EditCase{"KeyThatIsNoSecondByte", "\x82 x\n", " ", "_", 1, "\x82_x\r\n"},
        EditCase{"EachLineFromItsStart", "\x82\n@\r\n\x82\r\n@\n", "@", "_", 2,
                 "\x82\r\n_\r\n\x82\r\n_\r\n"},
        EditCase{"SearchWithLfMatchesLineEnd", "ab\nab x\n", "ab\n", "Q\n", 1, "Q\r\nab x\r\n"},
        EditCase{"NoMatchAcrossPieces", k1023.substr(0, 1022) + "\x01\x02\n", "\x01\x02", "-", 0,
                 k1023.substr(0, 1022) + "\x01\x02\r\n"},
        EditCase{"EmptySearchCopies", "a\nb", "", "z", 0, "a\r\nb"},
        EditCase{"NothingFound", "abc\n", "zz", "y", 0, "abc\r\n"},
        EditCase{"GrowsPast1023Whole", std::string(600, 'a') + "\n", "a", "bb", 600,
                 std::string(1200, 'b') + "\r\n"}),
    [](const ::testing::TestParamInfo<EditCase>& p) { return std::string(p.param.name); });
// clang-format on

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

TEST(RenameFiles, ReplacesExistingNewName) {
  TempDir dir;
  std::string old_name = dir.Write("old.txt", "old");
  std::string new_name = dir.Write("new.txt", "new");
  EXPECT_EQ(RENAMEFILES(old_name.c_str(), new_name.c_str()), 0);
  EXPECT_EQ(ReadFile(new_name), "old");
  EXPECT_FALSE(FileExists(old_name));
}

TEST(RenameFiles, MissingOldFileKeepsNewName) {
  TempDir dir;
  std::string new_name = dir.Write("new.txt", "precious");
  EXPECT_EQ(RENAMEFILES((dir / "missing").c_str(), new_name.c_str()), -1);
  EXPECT_EQ(ReadFile(new_name), "precious");
}

TEST(RenameFiles, TwoNamesForOneFileChangeNothing) {
  TempDir dir;
  std::string name = dir.Write("a.txt", "data");
  ASSERT_EQ(::link(name.c_str(), (dir / "b.txt").c_str()), 0);
  EXPECT_EQ(RENAMEFILES(name.c_str(), (dir / "b.txt").c_str()), 0);
  EXPECT_EQ(RENAMEFILES(name.c_str(), (dir.path() + "/./a.txt").c_str()), 0);
  EXPECT_EQ(ReadFile(name), "data");
  EXPECT_EQ(ReadFile(dir / "b.txt"), "data");
}

TEST(RenameFiles, IntoMissingDirectoryFails) {
  TempDir dir;
  std::string name = dir.Write("a.txt", "data");
  EXPECT_EQ(RENAMEFILES(name.c_str(), (dir / "no/such.txt").c_str()), -1);
  EXPECT_EQ(ReadFile(name), "data");
}

TEST(Exists, Kinds) {
  TempDir dir;
  std::string file = dir.Write("f.txt", "x");
  char cwd_before[4096];
  ASSERT_NE(::getcwd(cwd_before, sizeof cwd_before), nullptr);
  struct Case {
    std::string name;
    int16_t kind;
    int result;
  };
  for (const Case& c : std::vector<Case>{{file, 1, 0},
                                         {file, 4, -1},
                                         {dir.path(), 1, -1},
                                         {dir.path(), 4, 0},
                                         {dir / "missing", 1, -1},
                                         {dir / "missing", 4, -1},
                                         {file, 2, -1},
                                         {dir.path(), 0, -1},
                                         {"A:", 4, -1},
                                         {"", 4, -1},
                                         {"", 1, -1}}) {
    EXPECT_EQ(EXISTS(c.name.c_str(), c.kind), c.result) << c.name << " kind " << c.kind;
  }
  char cwd_after[4096];
  ASSERT_NE(::getcwd(cwd_after, sizeof cwd_after), nullptr);
  EXPECT_STREQ(cwd_before, cwd_after);
}

// ---- Shared decisions: same file, full disk, large counts -----------------------

TEST(FileOps, SameFileForSourceAndResultIsRefused) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  std::string alias = dir.path() + "/./in.txt";
  ASSERT_EQ(::link(source.c_str(), (dir / "hard.txt").c_str()), 0);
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
  EXPECT_EQ(PURGE(source.c_str(), "/dev/full", 1), 0);
  EXPECT_EQ(SCOPEFILES(source.c_str(), "/dev/full", 0, 0, 9, 9, 1), 0);
  EXPECT_EQ(EDITFILES(source.c_str(), "/dev/full", "1", "X"), 0);
}

TEST(FileOps, ResultInMissingDirectoryOrDirectoryGivesFailure) {
  TempDir dir;
  std::string source = dir.Write("in.txt", kFive);
  for (const std::string& result : {dir / "no/out.txt", dir.path()}) {
    EXPECT_EQ(PURGE(source.c_str(), result.c_str(), 1), 0);
    EXPECT_EQ(SCOPEFILES(source.c_str(), result.c_str(), 0, 0, 9, 9, 1), 0);
    EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), "1", "X"), 0);
  }
}

TEST(FileOps, CountsBeyond32767AreTheLargestValue) {
  TempDir dir;
  std::string file;
  for (int i = 0; i < 40000; ++i) file += "a9\r\n";
  std::string source = dir.Write("in.txt", file);
  std::string result = dir / "out.txt";
  EXPECT_EQ(PURGE(source.c_str(), result.c_str(), 0), 32767);
  EXPECT_EQ(ReadFile(result), file.substr(4));
  EXPECT_EQ(EDITFILES(source.c_str(), result.c_str(), "9", "99"), 32767);
  EXPECT_EQ(ReadFile(result).size(), file.size() + 40000);
}

// Makes each file-system operation of `call` fail in turn, until a run
// completes untouched; every faulted run must give `failure`.
template <class Call>
void WalkFaults(const char* name, Call call, int failure, int success, const std::string& source,
                const std::string& content) {
  for (long n = 0;; ++n) {
    sys::FaultPlan plan{n};
    int result;
    {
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
