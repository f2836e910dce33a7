// SPDX-License-Identifier: MIT
// The field splitter and its blank helpers. What EXTRACT gives for a text
// is a row of the case table; here are the delivery into the area, long
// fields and the helpers.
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
