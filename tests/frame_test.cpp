// SPDX-License-Identifier: MIT
// The export frame: exactly the table's names are visible, the frame entries
// answer as documented, and NULL pointers never crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "cases/exports.h"
#include "talvixf.h"

namespace {

// The export table: ordinal and name.
#define TVX_EXPORT_ROW(ordinal, name) {ordinal, #name},
// The list in the exports header is expanded with the row macro, which turns each name into a
// string. An export added to that list is thus expected by the table test without a change here.
const std::pair<int, const char*> kExports[] = {TVX_EXPORTS(TVX_EXPORT_ROW)};
#undef TVX_EXPORT_ROW

std::string Output(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen(command.c_str(), "r");
  // If the command can't be started the output is empty, which the callers' comparisons then
  // report as a failure.
  if (pipe == nullptr) return output;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  ::pclose(pipe);
  return output;
}

TEST(Frame, SharedObjectExportsExactlyTheTable) {
  // The posix format prints the name first and the symbol type second. The filter keeps global
  // code symbols (T) and weak ones (W), so exported data objects play no part in the comparison.
  std::string symbols = Output("nm -D --defined-only --format=posix '" TALVIXF_SO
                               "' | awk '$2 ~ /^[TW]$/ {print $1}'");
  std::set<std::string> exported;
  size_t start = 0;
  for (size_t end; (end = symbols.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string name = symbols.substr(start, end - start);
    // nm may add a symbol version after an @; only the name before it is compared.
    name = name.substr(0, name.find('@'));
    exported.insert(name);
  }
  std::set<std::string> table;
  for (const auto& [ordinal, name] : kExports) table.insert(name);
  // Comparing whole sets catches both a table name that isn't exported and a function that is
  // visible without being in the table.
  EXPECT_EQ(exported, table);
}

TEST(Frame, SonameIsVersionOne) {
  std::string dynamic = Output("objdump -p '" TALVIXF_SO "'");
  // The blanks are the column padding of objdump and are matched literally.
  EXPECT_NE(dynamic.find("SONAME               libtalvixf.so.1"), std::string::npos) << dynamic;
}

// The header's version macros agree with one another and with the version of
// the library file they were built with.
TEST(Frame, HeaderVersionIsTheLibrarysVersion) {
  const std::string numbers = std::to_string(TALVIXF_VERSION_MAJOR) + "." +
                              std::to_string(TALVIXF_VERSION_MINOR) + "." +
                              std::to_string(TALVIXF_VERSION_PATCH);
  EXPECT_EQ(numbers, TALVIXF_VERSION_STRING);
  const std::string file = TALVIXF_SO;
  // The library path must end in the full three-part version, as in .so.1.2.3 for version 1.2.3.
  EXPECT_TRUE(file.ends_with(".so." + numbers)) << file;
  static_assert(TALVIXF_VERSION_MAJOR == 1, "the SONAME carries major version 1");
}

TEST(Frame, ExitProcedureAndStub) {
  for (int16_t kind : {int16_t{0}, int16_t{1}, int16_t{-1}, int16_t{32767}})
    EXPECT_EQ(WEP(kind), 1);
  EXPECT_EQ(___EXPORTEDSTUB(), 0);
}

// The failure value differs by function: 0 for many, -1 for others, 1 for EXTRACT and -4 for
// TYPES, while ADDFILES need only give something negative. Several calls pass just one NULL among
// usable arguments, so each pointer has to be checked by itself.
TEST(Frame, NullPointersGiveFailureValues) {
  char area[1025] = {};
  EXPECT_EQ(SELECTFILES(nullptr, 1, area), -1);
  EXPECT_EQ(SELECTFILES("x", 1, nullptr), -1);
  EXPECT_EQ(PURGE(nullptr, nullptr, 0), 0);
  EXPECT_EQ(RENAMEFILES(nullptr, nullptr), -1);
  EXPECT_EQ(EXISTS(nullptr, 1), -1);
  EXPECT_EQ(SCOPEFILES(nullptr, nullptr, 0, 0, 1, 1, 1), 0);
  EXPECT_EQ(EDITFILES(nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(EXTRACT(1, 1, nullptr, area), 1);
  // Writing to a string literal is undefined, so with a NULL area the text has to be left alone.
  EXPECT_EQ(EXTRACT(1, 1, const_cast<char*>("a"), nullptr), 1);
  EXPECT_EQ(CUTCOLFILES(nullptr, nullptr, 1, 1), 0);
  EXPECT_EQ(QUOTEFILES(nullptr, nullptr, nullptr, 1, 1, 0), 0);
  EXPECT_EQ(DEXTRACT(nullptr, nullptr, 1, 1), 0);
  EXPECT_LT(ADDFILES(nullptr, nullptr, nullptr, 0, 1), 0);
  EXPECT_EQ(INSCOLFILES(nullptr, 0, 0, 0, 1, 0), -1);
  EXPECT_EQ(BEFORE(nullptr, nullptr, area), 0);
  EXPECT_EQ(AFTER("ab", ",", nullptr), 0);
  EXPECT_EQ(ENTRYNAME(nullptr, area, 0), 0);
  EXPECT_EQ(TYPES(nullptr), -4);
  EXPECT_EQ(SJ2EUC(nullptr, area), 0);
  EXPECT_EQ(EUC2SJ("a", nullptr), 0);
  EXPECT_EQ(EBC2ASC(nullptr, area), 0);
  EXPECT_EQ(UNIXDOS(nullptr, nullptr, 1), 0);
  EXPECT_EQ(STATISTIC(nullptr, area, area, 1, 0), -1);
  EXPECT_EQ(STANDARDDEV(nullptr, area), 0);
}

// EXTRACT is the splitter itself: the caller's area gets the field and three
// zero bytes, and blank mode rewrites the caller's text.
TEST(Frame, ExtractExport) {
  char text[] = "  12   34 5";
  char out[16];
  // The filler makes the zero bytes after the field provable, since untouched bytes would still
  // read z.
  std::fill(out, out + sizeof out, 'z');
  EXPECT_EQ(EXTRACT(2, 3, text, out), 0);
  // The length is given explicitly because the compared bytes include NULs. Field 3 of 12, 34, 5
  // is the single byte 5, followed by its three zero bytes.
  EXPECT_EQ(std::string(out, 4), std::string("5\0\0\0", 4));
  // Only the leading blanks are gone from the text; the run of three between 12 and 34 stays.
  EXPECT_STREQ(text, "12   34 5");
  // This call works on the text as the first one left it. There is no fourth field, so the result
  // is 1 and the area holds a single blank.
  EXPECT_EQ(EXTRACT(2, 4, text, out), 1);
  EXPECT_STREQ(out, " ");
}

}  // namespace
