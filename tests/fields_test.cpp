// SPDX-License-Identifier: MIT
// The field splitter and its blank helpers.
#include "fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace talvix {
namespace {

// Runs ExtractField on a copy of `text` in a buffer of exactly its size and
// returns what a caller's area receives and what the text becomes.
struct Extracted {
  int result;
  std::string area;  // up to the first NUL
  std::string text_after;
};

Extracted Extract(int16_t mode, int16_t n, const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  std::vector<char> out(text.size() + 8, '\x7f');
  Field field = ExtractField(mode, n, buffer.data());
  DeliverField(field, out.data());
  return {field.result, std::string(out.data()), std::string(buffer.data())};
}

struct FieldCase {
  const char* name;
  int16_t mode;
  int16_t n;
  std::string text;
  int result;
  std::string field;
  std::string text_after;  // empty: unchanged
};

// Test names and failures show a case by its name.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.name; }

class ExtractFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(ExtractFieldTest, DeliversField) {
  const FieldCase& c = GetParam();
  Extracted got = Extract(c.mode, c.n, c.text);
  EXPECT_EQ(got.result, c.result);
  EXPECT_EQ(got.area, c.field);
  EXPECT_EQ(got.text_after, c.text_after.empty() ? c.text : c.text_after);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractFieldTest,
    ::testing::Values(
        // Comma mode.
        FieldCase{"CommaSecond", 1, 2, "aaa,www,ddd", 0, "www", ""},
        FieldCase{"CommaMissing", 1, 4, "aaa,www,ddd", 1, "", ""},
        FieldCase{"CommaTrimsOuterBlanks", 1, 2, "DD, A A ,CC", 0, "A A", ""},
        FieldCase{"CommaBlanksOnlyKept", 1, 2, "a,   ,b", 0, "   ", ""},
        FieldCase{"CommaEmptyField", 1, 2, "a,,b", 0, "", ""},
        FieldCase{"CommaStopsBeforeLf", 1, 2, "a,b\n", 0, "b", ""},
        FieldCase{"CommaTextEndsAtLf", 1, 2, "a\nb,c", 1, "", ""},
        FieldCase{"CommaTextEndsAtCr", 1, 2, "a\rb,c", 1, "", ""},
        FieldCase{"CommaBlankTextIsOneField", 1, 1, "   ", 0, "   ", ""},
        FieldCase{"CommaFullWidthBlankKept", 1, 1, "\x81\x40 ", 0, "\x81\x40", ""},
        FieldCase{"CommaLastFieldEmpty", 1, 3, "a,b,", 0, "", ""},
        FieldCase{"CommaFieldZeroIsFirst", 1, 0, "x,y", 0, "x", ""},
        FieldCase{"CommaShiftJis", 1, 2, "\x82\xa0,\x8a\xbf\x8e\x9a", 0, "\x8a\xbf\x8e\x9a", ""},
        FieldCase{"EmptyText", 1, 1, "", 1, "", ""},
        FieldCase{"EmptyTextBlankMode", 2, 1, "", 1, "", ""},
        // Blank mode: the text is normalised in place.
        FieldCase{"BlankFirst", 2, 1, "  12   34 5", 0, "12", "12   34 5"},
        FieldCase{"BlankSecond", 2, 2, "  12   34 5", 0, "34", "12   34 5"},
        FieldCase{"BlankThird", 2, 3, "  12   34 5", 0, "5", "12   34 5"},
        FieldCase{"BlankMissingGivesBlank", 2, 4, "  12   34 5", 1, " ", "12   34 5"},
        FieldCase{"BlankBeforeLf", 2, 1, "ab  \n", 0, "ab", ""},
        FieldCase{"BlankAfterTrailingBlanks", 2, 2, "ab  \n", 1, " ", ""},
        FieldCase{"BlankTabIsPartOfField", 2, 1, "a\tb c", 0, "a\tb", ""},
        FieldCase{"BlankOnlyBlanks", 2, 1, "    ", 1, "", ""},
        FieldCase{"BlankTrailingBlanksRemoved", 2, 2, "  ab cd  ", 0, "cd", "ab cd"},
        FieldCase{"BlankSingleByteUnchanged", 2, 1, "  x  ", 0, "x", ""},
        FieldCase{"BlankKeepsBlanksBeforeLf", 2, 1, "  ab  \n", 0, "ab", "ab  \n"},
        FieldCase{"Mode3IsBlankMode", 3, 2, "  12   34 5", 0, "34", "12   34 5"},
        FieldCase{"Mode0IsBlankMode", 0, 1, "  12   34 5", 0, "12", "12   34 5"},
        FieldCase{"BlankFieldZeroIsFirst", 2, 0, "a b", 0, "a", ""},
        FieldCase{"BlankFieldZeroSingleField", 2, -3, "a", 0, "a", ""},
        FieldCase{"BlankFinalFieldEndedByLf", 2, 2, "a b\nc", 0, "b", ""},
        FieldCase{"BlankFieldAfterBlankLf", 2, 2, "a \nb", 0, "b", ""},
        // The walk ends at the NUL that normalising writes: a field followed
        // only by blanks leaves no next field, and the bytes behind that NUL
        // hold none.
        FieldCase{"BlankNothingBehindNul", 2, 2, "    a \n", 1, " ", "a \n"},
        FieldCase{"BlankNoGhostField", 2, 3, "     a b \n", 1, " ", "a b \n"},
        FieldCase{"BlankGhostTextFirst", 2, 1, "          12 34 \n", 0, "12", "12 34 \n"},
        FieldCase{"BlankGhostTextSecond", 2, 2, "          12 34 \n", 0, "34", "12 34 \n"},
        FieldCase{"BlankGhostTextThird", 2, 3, "          12 34 \n", 1, " ", "12 34 \n"},
        FieldCase{"BlankGhostTextFourth", 2, 4, "          12 34 \n", 1, " ", "12 34 \n"}),
    [](const ::testing::TestParamInfo<FieldCase>& param) { return std::string(param.param.name); });
// clang-format on

TEST(ExtractField, PaddedDeliveryWritesThreeZeroBytes) {
  std::string text = "ab," + std::string(253, 'x');
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  std::vector<char> out(256, '\x7f');
  out.push_back('#');  // one byte past the caller's 256-byte area
  DeliverField(ExtractField(1, 2, buffer.data()), out.data());
  EXPECT_EQ(std::string(out.data(), 253), std::string(253, 'x'));
  EXPECT_EQ(out[253], '\0');
  EXPECT_EQ(out[254], '\0');
  EXPECT_EQ(out[255], '\0');
  EXPECT_EQ(out[256], '#');
}

// Fields and texts beyond the old working-area limits are handled whole.
TEST(ExtractField, LongFieldsAreWhole) {
  std::string big(5000, 'q');
  EXPECT_EQ(Extract(1, 2, "a, " + big + " ,b").area, big);
  EXPECT_EQ(Extract(2, 2, std::string(300, ' ') + "a " + big + "   ").area, big);
}

TEST(ExtractField, CommaModeNeverWritesText) {
  Extracted got = Extract(1, 1, "  a  ,b");
  EXPECT_EQ(got.area, "a");
  EXPECT_EQ(got.text_after, "  a  ,b");
}

struct TrimCase {
  std::string text;
  size_t length;
  std::string after;
};

TEST(TrimBlanks, Cases) {
  for (const TrimCase& c : std::vector<TrimCase>{{"   ", 0, "   "},
                                                 {"  a b  ", 3, "a b"},
                                                 {"", 0, ""},
                                                 {"ab", 2, "ab"},
                                                 {" x\n ", 2, "x\n"},
                                                 {std::string(400, ' ') + "z", 1, "z"}}) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    buffer.push_back('\0');
    EXPECT_EQ(TrimBlanks(buffer.data()), c.length) << c.text;
    EXPECT_EQ(std::string(buffer.data()), c.after) << c.text;
  }
}

TEST(NormaliseBlankText, Cases) {
  struct Case {
    std::string text;
    std::string after;  // up to the NUL
  };
  for (const Case& c : std::vector<Case>{{"  ab cd  ", "ab cd"},
                                         {"  x  ", "  x  "},
                                         {"x", "x"},
                                         {"   ", "   "},
                                         {"  ab  \n", "ab  \n"},
                                         {"ab  ", "ab"}}) {
    std::vector<char> buffer(c.text.begin(), c.text.end());
    buffer.push_back('\0');
    EXPECT_EQ(NormaliseBlankText(buffer.data()), c.after.size()) << c.text;
    EXPECT_EQ(std::string(buffer.data()), c.after) << c.text;
  }
}

TEST(CopyPadded, EmptySourceLeavesAreaUntouched) {
  char area[4] = {'z', 'z', 'z', 'z'};
  CopyPadded("", area);
  EXPECT_EQ(std::string(area, 4), "zzzz");
}

}  // namespace
}  // namespace talvix
