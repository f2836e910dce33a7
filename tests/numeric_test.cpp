// SPDX-License-Identifier: MIT
// FormatDecimal against exact decimal arithmetic, the locale-free decimal
// reading, STATISTIC and STANDARDDEV.
#include "numeric.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "fixtures.h"
#include "sysfiles.h"
#include "talvixf.h"

namespace talvix {
namespace {

using testing::ReadFile;
using testing::TempDir;

// ---- Exact decimal reference ----------------------------------------------------

// The exact decimal digits of a finite |v|: value = 0.digits × 10^point, the
// digits without leading zeros ("" for zero).
struct Exact {
  std::string digits;
  int point = 0;
};

void TimesSmall(std::string& digits, int factor) {  // most significant first
  int carry = 0;
  for (size_t i = digits.size(); i-- > 0;) {
    int d = (digits[i] - '0') * factor + carry;
    digits[i] = static_cast<char>('0' + d % 10);
    carry = d / 10;
  }
  while (carry > 0) {
    digits.insert(digits.begin(), static_cast<char>('0' + carry % 10));
    carry /= 10;
  }
}

Exact ExactDecimal(double v) {
  int exponent = 0;
  double fraction = std::frexp(std::fabs(v), &exponent);  // v = fraction × 2^exponent
  uint64_t mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
  exponent -= 53;
  if (mantissa == 0) return {};
  std::string digits = std::to_string(mantissa);
  int point = static_cast<int>(digits.size());
  if (exponent >= 0) {
    for (int i = 0; i < exponent; ++i) TimesSmall(digits, 2);
    point = static_cast<int>(digits.size());
  } else {
    // m / 2^k = m × 5^k / 10^k.
    for (int i = 0; i < -exponent; ++i) TimesSmall(digits, 5);
    point = static_cast<int>(digits.size()) + exponent;
  }
  size_t first = digits.find_first_not_of('0');
  point -= static_cast<int>(first);
  digits.erase(0, first);
  return {digits, point};
}

// Adds one unit in the last place; a carry out of the front lengthens it.
void AddOne(std::string& digits, int& point) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  ++point;
}

// The expected text: the exact value rounded to 16 significant digits (to
// nearest, an exact tie to the even digit), then half up to `places`.
std::string ReferenceFormat(double v, int places) {
  Exact x = ExactDecimal(v);
  if (x.digits.size() > 16) {
    std::string kept = x.digits.substr(0, 16);
    char next = x.digits[16];
    bool beyond = x.digits.find_first_not_of('0', 17) != std::string::npos;
    bool up = next > '5' || (next == '5' && (beyond || (kept.back() - '0') % 2 == 1));
    x.digits = kept;
    if (up) AddOne(x.digits, x.point);
  }
  // Half up at `places` after the point: keep the first point + places digits.
  std::string scaled;
  int keep = x.point + places;
  if (keep >= static_cast<int>(x.digits.size())) {
    scaled = x.digits + std::string(static_cast<size_t>(keep) - x.digits.size(), '0');
  } else if (keep >= 0) {
    scaled = x.digits.substr(0, static_cast<size_t>(keep));
    int ignored = 0;
    if (x.digits[static_cast<size_t>(keep)] >= '5') AddOne(scaled, ignored);
  }
  while (scaled.size() > 1 && scaled[0] == '0') scaled.erase(0, 1);
  if (scaled.empty()) scaled = "0";
  if (scaled.size() <= static_cast<size_t>(places)) {
    scaled.insert(0, static_cast<size_t>(places) + 1 - scaled.size(), '0');
  }
  std::string text = v < 0 ? "-" : "";
  text += scaled.substr(0, scaled.size() - places) + "." + scaled.substr(scaled.size() - places);
  return text;
}

// ---- FormatDecimal ------------------------------------------------------------

struct FormatCase {
  double value;
  int places;
  const char* text;
};

TEST(FormatDecimal, Examples) {
  // clang-format off
  const FormatCase cases[] = {
      {2.675, 2, "2.68"},
      {0.125, 2, "0.13"},
      {9.9996, 3, "10.000"},
      {-2.675, 2, "-2.68"},
      {0.0, 2, "0.00"},
      {-0.0, 2, "0.00"},  // negative zero is not below zero
      {-0.001, 2, "-0.00"},
      {-0.0004, 3, "-0.000"},
      {0.0005, 3, "0.001"},
      {0.00049999, 3, "0.000"},
      {1e-5, 3, "0.000"},
      {5e-324, 2, "0.00"},
      {123.456, 2, "123.46"},
      {99.995, 2, "100.00"},
      {0.5, 0, "1."},
      {1e20, 2, "100000000000000000000.00"},
      {31.45, 2, "31.45"},
      {8.7440890302066772, 3, "8.744"},
      {1.0000000000000002, 3, "1.000"},
      // 17 significant digits exactly at a tie: to the even digit first.
      {1000000000000000.5, 2, "1000000000000000.00"},
      {1000000000000001.5, 2, "1000000000000002.00"},
      // Beyond 16 significant digits only zeros are written.
      {123456789012345678.0, 2, "123456789012345700.00"},
  };
  // clang-format on
  for (const FormatCase& c : cases) {
    EXPECT_EQ(FormatDecimal(c.value, c.places), c.text) << c.value;
    EXPECT_EQ(ReferenceFormat(c.value, c.places), c.text) << c.value;
  }
}

TEST(FormatDecimal, LargestDouble) {
  std::string text = FormatDecimal(DBL_MAX, 2);
  EXPECT_EQ(text, "1797693134862316" + std::string(293, '0') + ".00");
  EXPECT_EQ(FormatDecimal(-DBL_MAX, 3), "-1797693134862316" + std::string(293, '0') + ".000");
}

TEST(FormatDecimal, NotFinite) {
  EXPECT_EQ(FormatDecimal(std::numeric_limits<double>::infinity(), 2), "inf");
  EXPECT_EQ(FormatDecimal(-std::numeric_limits<double>::infinity(), 2), "-inf");
  EXPECT_EQ(FormatDecimal(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
}

// Decimal fractions k / 1000, k / 10000: the values whose last digit decides
// a half-up rounding, and their negatives.
TEST(FormatDecimal, DecimalFractionsAgreeWithExactArithmetic) {
  for (int k = 0; k <= 20000; ++k) {
    for (double v : {k / 1000.0, -k / 1000.0, k / 10000.0, k * 0.001 + 0.0005}) {
      for (int places : {2, 3}) {
        ASSERT_EQ(FormatDecimal(v, places), ReferenceFormat(v, places)) << v;
      }
    }
  }
}

// Random doubles over many magnitudes.
TEST(FormatDecimal, RandomValuesAgreeWithExactArithmetic) {
  std::mt19937_64 pick(2024);
  for (int round = 0; round < 20000; ++round) {
    uint64_t mantissa = (pick() >> 11) | (1ULL << 52);
    int exponent = static_cast<int>(pick() % 160) - 110;  // about 1e-17 to 1e32
    double v = std::ldexp(static_cast<double>(mantissa), exponent - 52);
    if (pick() % 2) v = -v;
    for (int places : {2, 3}) {
      ASSERT_EQ(FormatDecimal(v, places), ReferenceFormat(v, places)) << v;
    }
  }
  for (double v : {DBL_MIN, DBL_TRUE_MIN, DBL_MAX, 1e300, 1e-300, 0.1 + 0.2, 1.0 / 3.0}) {
    EXPECT_EQ(FormatDecimal(v, 3), ReferenceFormat(v, 3)) << v;
  }
}

// ---- ReadDecimal --------------------------------------------------------------

struct ReadCase {
  const char* text;
  double value;
};

TEST(ReadDecimal, Forms) {
  const double inf = std::numeric_limits<double>::infinity();
  // clang-format off
  const ReadCase cases[] = {
      {"12", 12},          {"  12", 12},       {"\t\n\v\f\r 7", 7}, {"+5", 5},
      {"-3.5e2", -350},    {"2.5E-1", 0.25},   {"1e", 1},           {"1e+", 1},
      {"1e-x", 1},         {".5", 0.5},        {"5.", 5},           {"-.5", -0.5},
      {".", 0},            {"-", 0},           {"+", 0},            {"", 0},
      {"inf", 0},          {"-inf", 0},        {"infinity", 0},     {"nan", 0},
      {"NAN(1)", 0},       {"0x10", 0},        {"0X1p3", 0},        {"12abc", 12},
      {"1,5", 1},          {"1 000", 1},       {"--5", 0},          {"+-5", 0},
      {"- 5", 0},          {"e5", 0},          {"1e400", inf},      {"-1e400", -inf},
      {"1e-400", 0},       {"0.0000e999", 0},  {"1e-310", 1e-310},  {"00012.50", 12.5},
      {"1e99999999999999999999", inf},         {"\x82\x4F", 0},     {"12\n", 12},
  };
  // clang-format on
  for (const ReadCase& c : cases) {
    EXPECT_EQ(ReadDecimal(c.text), c.value) << '"' << c.text << '"';
  }
  EXPECT_TRUE(std::signbit(ReadDecimal("-0")));
  EXPECT_TRUE(std::signbit(ReadDecimal("-1e-400")));
  // Only the text of the view is read.
  EXPECT_EQ(ReadDecimal(std::string_view("12345", 2)), 12);
}

// ---- The German locale -----------------------------------------------------------

// Sets a German locale, whose decimal separator is the comma; generates it
// into a private folder when the system has not installed it. False when
// neither works.
bool SetGermanLocale(const TempDir& dir) {
  for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
    if (std::setlocale(LC_ALL, name)) return true;
  }
  std::string command =
      "localedef -i de_DE -f UTF-8 '" + (dir / "de_DE.UTF-8") + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return false;
  ::setenv("LOCPATH", dir.path().c_str(), 1);
  bool set = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  ::unsetenv("LOCPATH");
  return set;
}

class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!SetGermanLocale(locale_dir_))
      GTEST_SKIP() << "no German locale can be set or generated here";
    ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
  TempDir locale_dir_;
};

TEST_F(GermanLocale, NumbersIgnoreTheLocale) {
  char printed[16];
  std::snprintf(printed, sizeof printed, "%.2f", 2.5);
  ASSERT_STREQ(printed, "2,50") << "the locale is in effect for the C library";
  EXPECT_EQ(FormatDecimal(2.675, 2), "2.68");
  EXPECT_EQ(FormatDecimal(-1234567.125, 2), "-1234567.13");
  EXPECT_EQ(ReadDecimal("2.5"), 2.5);
  EXPECT_EQ(ReadDecimal("2,5"), 2);

  TempDir dir;
  std::string data = dir.Write("d.txt", "2.5\n4,5\n");
  char out[64];
  EXPECT_EQ(STANDARDDEV(data.c_str(), out), 2);
  EXPECT_STREQ(out, "3.250,1.061");
  char text[] = "1.5,2.5";
  char ratios[1025];
  char summary[1025];
  EXPECT_EQ(STATISTIC(text, ratios, summary, 1, 0), 0);
  EXPECT_STREQ(ratios, "37.500,62.500");
  EXPECT_STREQ(summary, "2.50,1.50,2.00,4.00");
}

// ---- STATISTIC --------------------------------------------------------------------

// Runs each test in a folder of its own, since the log goes to the current
// directory.
class InTempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(previous_); }
  std::string Log() const { return ReadFile(dir_ / "statis.txt"); }
  TempDir dir_;
  std::filesystem::path previous_;
};

std::string Repeat(const std::string& item, size_t n, const std::string& separator) {
  std::string s;
  for (size_t i = 0; i < n; ++i) s += (i ? separator : "") + item;
  return s;
}

// 170 ratios of 0.588 take 1019 characters; 171 would take 1025, more than
// the area holds.
TEST_F(InTempDir, ManyValues) {
  std::vector<char> ratios(1025, '#');
  std::vector<char> summary(1025, '#');
  std::string data = Repeat("1", 170, ",");
  EXPECT_EQ(STATISTIC(data.data(), ratios.data(), summary.data(), 1, 1), 0);
  EXPECT_EQ(std::string(ratios.data()), Repeat("0.588", 170, ","));
  EXPECT_EQ(std::string(summary.data()), "1.00,1.00,1.00,170.00\r\n");
  for (size_t count : {171, 2000}) {
    std::vector<char> untouched(1025, '#');
    data = Repeat("1", count, " ");
    EXPECT_EQ(STATISTIC(data.data(), untouched.data(), untouched.data(), 2, 1), -1) << count;
    EXPECT_EQ(untouched, std::vector<char>(1025, '#'));
  }
  EXPECT_EQ(Log(), "1.00,1.00,1.00,170.00\r\n");
}

TEST_F(InTempDir, BlankModeNormalisesTheData) {
  char data[] = "  1 2  ";
  char ratios[1025];
  char summary[1025];
  EXPECT_EQ(STATISTIC(data, ratios, summary, 2, 0), 0);
  EXPECT_STREQ(data, "1 2");
  EXPECT_STREQ(ratios, "33.333 66.667");
  char comma[] = "  1, 2  ";
  EXPECT_EQ(STATISTIC(comma, ratios, summary, 1, 0), 0);
  EXPECT_STREQ(comma, "  1, 2  ");
}

TEST_F(InTempDir, LoggedCallsAppendOneLineEach) {
  dir_.Write("statis.txt", "old line\r\n");
  char ratios[1025];
  char summary[1025];
  char first[] = "1,3";
  char second[] = "2 2";
  EXPECT_EQ(STATISTIC(first, ratios, summary, 1, 1), 0);
  EXPECT_EQ(STATISTIC(second, ratios, summary, 2, 1), 0);
  EXPECT_EQ(Log(), "old line\r\n3.00,1.00,2.00,4.00\r\n2.00 2.00 2.00 4.00\r\n");
}

// A log that cannot be opened costs the line, not the figures.
TEST_F(InTempDir, LogThatCannotBeOpenedIsSkipped) {
  std::filesystem::create_directory(dir_ / "statis.txt");
  char data[] = "1,3";
  char ratios[1025];
  char summary[1025];
  EXPECT_EQ(STATISTIC(data, ratios, summary, 1, 1), 0);
  EXPECT_STREQ(summary, "3.00,1.00,2.00,4.00\r\n");
  std::filesystem::remove(dir_ / "statis.txt");
  sys::FaultPlan plan{0};
  sys::ScopedFaultPlan seam(plan);
  summary[0] = '\0';
  EXPECT_EQ(Statistic(data, ratios, summary, 1, 1).value, 0);
  EXPECT_STREQ(summary, "3.00,1.00,2.00,4.00\r\n");
}

// A log line is written whole or not at all: a failure of the lock or the
// write, once the log is open, gives -1 with both areas
// untouched, and the log keeps its old lines (the fault seam sees the core's
// operations, so the core is called).
TEST_F(InTempDir, LogLineWrittenWholeOrNotAtAll) {
  std::filesystem::remove(dir_ / "statis.txt");
  char data[] = "1,3";
  for (long fail_at = 1; fail_at < 3; ++fail_at) {
    dir_.Write("statis.txt", "old line\r\n");
    char ratios[1025] = "ratios";
    char summary[1025] = "summary";
    sys::FaultPlan plan{fail_at};
    {
      sys::ScopedFaultPlan seam(plan);
      EXPECT_EQ(Statistic(data, ratios, summary, 1, 1).value, -1) << fail_at;
    }
    EXPECT_GT(plan.seen, fail_at);
    EXPECT_STREQ(ratios, "ratios");
    EXPECT_STREQ(summary, "summary");
    EXPECT_EQ(Log(), "old line\r\n");
  }
}

// A short write is cut back: a log on a file-size limit just above its old
// length.
TEST_F(InTempDir, ShortLogWriteIsCutBack) {
  dir_.Write("statis.txt", "old line\r\n");
  char data[] = "1,3";
  char ratios[1025] = "ratios";
  char summary[1025] = "summary";
  struct rlimit saved;
  ::getrlimit(RLIMIT_FSIZE, &saved);
  auto previous = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit limit = {14, saved.rlim_max};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  const int16_t result = Statistic(data, ratios, summary, 1, 1).value;
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::signal(SIGXFSZ, previous);
  EXPECT_EQ(result, -1);
  EXPECT_STREQ(summary, "summary");
  EXPECT_EQ(Log(), "old line\r\n");
}

// ---- STANDARDDEV ------------------------------------------------------------------

std::string Lines(int from, int to) {
  std::string s;
  for (int i = from; i <= to; ++i) s += std::to_string(i) + "\r\n";
  return s;
}

// 500 samples are the most a file may hold; one more leaves the area as it
// was.
TEST(StandardDev, FiveHundredSamplesAtMost) {
  TempDir dir;
  std::vector<char> out(1025, '#');
  EXPECT_EQ(STANDARDDEV(dir.Write("data.txt", Lines(1, 500)).c_str(), out.data()), 500);
  EXPECT_EQ(std::string(out.data()), "250.500,144.482");
  std::vector<char> untouched(1025, '#');
  EXPECT_EQ(STANDARDDEV(dir.Write("data.txt", Lines(1, 501)).c_str(), untouched.data()), 0);
  EXPECT_EQ(untouched, std::vector<char>(1025, '#'));
}

TEST(StandardDev, ReadFailureGivesZero) {
  TempDir dir;
  char out[32] = "untouched";
  std::string path = dir.Write("data.txt", "1\n3\n");
  // Open, read, read at the end, close: a failure of any of them gives 0
  // (the fault seam sees the core's operations, so the core is called).
  for (long fail_at = 0;; ++fail_at) {
    sys::FaultPlan plan{fail_at};
    sys::ScopedFaultPlan seam(plan);
    int result = StandardDev(path.c_str(), out).value;
    if (plan.seen <= fail_at) {
      EXPECT_EQ(result, 2);
      EXPECT_STREQ(out, "2.000,1.414");
      EXPECT_GE(fail_at, 4);
      break;
    }
    EXPECT_EQ(result, 0) << "failing operation " << fail_at;
    EXPECT_STREQ(out, "untouched");
  }
}

}  // namespace
}  // namespace talvix
