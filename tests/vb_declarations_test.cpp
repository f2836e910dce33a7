// SPDX-License-Identifier: MIT
// The Visual Basic declaration module: one Declare per export in each of its
// two forms (PtrSafe for VBA 7, plain for VB6), bound through Alias to the
// export's upper-case name, with the argument and result widths of the
// header, under the names the callers' programs use; and the Byte forms of
// the conversions whose EUC or EBCDIC side would not survive a String.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cases/exports.h"
#include "talvixf.h"

namespace {

struct Signature {
  std::string result;
  std::vector<std::string> arguments;
  bool operator==(const Signature&) const = default;
};

template <typename T>
std::string VbType() = delete;
template <>
std::string VbType<const char*>() {
  return "String";
}
template <>
std::string VbType<char*>() {
  return "String";
}
template <>
std::string VbType<int16_t>() {
  return "Integer";
}
template <>
std::string VbType<int32_t>() {
  return "Long";
}

template <typename R, typename... A>
Signature SignatureOf(R (*)(A...)) {
  return {VbType<R>(), {VbType<A>()...}};
}

// What the header says, in Visual Basic's words.
std::map<std::string, Signature> HeaderSignatures() {
  std::map<std::string, Signature> table;
#define TVX_SIGNATURE(ordinal, NAME) table[#NAME] = SignatureOf(&NAME);
  TVX_EXPORTS(TVX_SIGNATURE)
#undef TVX_SIGNATURE
  return table;
}

std::string ModuleText(const std::string& name = "TALVIXF") {
  std::string here = __FILE__;
  std::string path = here.substr(0, here.rfind('/')) + "/../vb/" + name + ".bas";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Declaration {
  std::string declared;
  std::string alias;
  bool ptr_safe = false;
  Signature signature;
  std::vector<size_t> byte_arguments;  // 1-origin places of "ByRef ... As Byte"
};

struct Branches {
  // Of each branch, "VBA7" and "else": the String forms by export, the Byte
  // forms by declared name.
  std::map<std::string, std::map<std::string, Declaration>> strings, bytes;
};

Branches Parse(const std::string& text, std::vector<std::string>& faults) {
  Branches branches;
  std::string branch = "none";
  std::istringstream lines(text);
  std::string line, logical;
  const std::regex declare(
      R"re(^Public Declare (PtrSafe )?Function (\w+) Lib "TALVIXF\.DLL" Alias "(\w+)" \((.*)\) As (\w+)$)re");
  const std::regex argument(R"(^ByVal \w+ As (\w+)$)");
  const std::regex byte_argument(R"(^ByRef \w+ As Byte$)");
  while (std::getline(lines, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() >= 2 && line.compare(line.size() - 2, 2, " _") == 0) {
      logical += line.substr(0, line.size() - 2);
      continue;
    }
    logical += line;
    // Continuation lines start with blanks; one blank stands for them.
    logical = std::regex_replace(logical, std::regex("  +"), " ");
    logical = std::regex_replace(logical, std::regex(R"(\( )"), "(");
    if (logical == "#If VBA7 Then") branch = "VBA7";
    if (logical == "#Else") branch = "else";
    if (logical == "#End If") branch = "none";
    std::smatch m;
    if (logical.find("Declare") != std::string::npos && logical[0] != '\'') {
      if (!std::regex_match(logical, m, declare)) {
        faults.push_back("not a declaration of ours: " + logical);
      } else {
        Declaration d;
        d.ptr_safe = m[1].matched;
        d.declared = m[2];
        d.signature.result = m[5];
        std::string args = m[4];
        std::stringstream list(args);
        for (std::string piece; std::getline(list, piece, ',');) {
          piece = std::regex_replace(piece, std::regex("^ +| +$"), "");
          std::smatch a;
          if (std::regex_match(piece, a, argument)) {
            d.signature.arguments.push_back(a[1]);
          } else if (std::regex_match(piece, byte_argument)) {
            // b(0) of a Byte array: the address of its bytes, as a String
            // passes the address of its converted copy.
            d.signature.arguments.push_back("String");
            d.byte_arguments.push_back(d.signature.arguments.size());
          } else {
            faults.push_back("argument neither by value nor a Byte array: " + piece);
          }
        }
        d.alias = m[3];
        auto& forms = d.byte_arguments.empty() ? branches.strings : branches.bytes;
        const std::string& key = d.byte_arguments.empty() ? d.alias : d.declared;
        if (forms[branch].count(key)) faults.push_back("declared twice: " + key);
        forms[branch][key] = d;
      }
    }
    logical.clear();
  }
  return branches;
}

TEST(VbDeclarations, EveryExportInBothForms) {
  std::string text = ModuleText();
  ASSERT_FALSE(text.empty());
  std::vector<std::string> faults;
  auto branches = Parse(text, faults).strings;
  for (const std::string& f : faults) ADD_FAILURE() << f;
  EXPECT_EQ(branches.count("none"), 0u) << "a declaration outside #If VBA7";

  const auto header = HeaderSignatures();
  std::map<std::string, std::string> declared_as;
#define TVX_DECLARED(declared, NAME) declared_as[#NAME] = declared;
  TVX_DECLARED_NAMES(TVX_DECLARED)
#undef TVX_DECLARED
  for (const char* branch : {"VBA7", "else"}) {
    const auto& declarations = branches[branch];
    for (const auto& [alias, d] : declarations) {
      EXPECT_TRUE(header.count(alias)) << branch << ": " << d.declared << " names no export";
    }
    for (const auto& [name, signature] : header) {
      auto it = declarations.find(name);
      if (it == declarations.end()) {
        ADD_FAILURE() << branch << ": no declaration of " << name;
        continue;
      }
      const Declaration& d = it->second;
      EXPECT_EQ(d.ptr_safe, std::string(branch) == "VBA7") << branch << ": " << name;
      EXPECT_EQ(d.signature, signature) << branch << ": " << name << " has other widths";
      if (declared_as.count(name)) {
        EXPECT_EQ(d.declared, declared_as[name]) << branch << ": " << name;
      }
    }
  }
}

// The EUC side of SJ2EUC and EUC2SJ and the EBCDIC input of EBC2ASC, each as
// a Byte array in place of the String, the rest as the header has it.
TEST(VbDeclarations, ByteFormsOfTheConversions) {
  std::vector<std::string> faults;
  auto branches = Parse(ModuleText(), faults).bytes;
  for (const std::string& f : faults) ADD_FAILURE() << f;
  struct Form {
    std::string declared, alias;
    std::vector<size_t> byte_arguments;
  };
  // clang-format off
  const std::vector<Form> expected = {
      {"EBC2ASCFromBytes", "EBC2ASC", {1}},
      {"EUC2SJFromBytes",  "EUC2SJ",  {1}},
      {"SJ2EUCToBytes",    "SJ2EUC",  {2}},
  };
  // clang-format on
  const auto header = HeaderSignatures();
  for (const char* branch : {"VBA7", "else"}) {
    std::vector<Form> found;
    for (const auto& [declared, d] : branches[branch]) {
      found.push_back({declared, d.alias, d.byte_arguments});
      EXPECT_EQ(d.ptr_safe, std::string(branch) == "VBA7") << branch << ": " << declared;
      ASSERT_TRUE(header.count(d.alias)) << branch << ": " << declared << " names no export";
      EXPECT_EQ(d.signature, header.at(d.alias))
          << branch << ": " << declared << " has other widths";
    }
    ASSERT_EQ(found.size(), expected.size()) << branch;
    for (size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(found[i].declared, expected[i].declared) << branch;
      EXPECT_EQ(found[i].alias, expected[i].alias) << branch << ": " << found[i].declared;
      EXPECT_EQ(found[i].byte_arguments, expected[i].byte_arguments)
          << branch << ": " << found[i].declared;
    }
  }
}

// The helpers call only what the declaration module declares, and declare
// nothing of the library themselves.
TEST(VbDeclarations, HelpersCallDeclaredFunctions) {
  std::vector<std::string> faults;
  const auto declared = Parse(ModuleText(), faults);
  std::set<std::string> names;
  for (const auto& forms : {declared.strings, declared.bytes}) {
    for (const auto& [branch, table] : forms) {
      for (const auto& [key, d] : table) names.insert(d.declared);
    }
  }
  const std::string helpers = ModuleText("TALVIXFHelpers");
  ASSERT_FALSE(helpers.empty());
  EXPECT_EQ(helpers.find("TALVIXF.DLL\" Alias"), std::string::npos) << "a Declare of the library";
  // clang-format off
  const char* called[] = {"EXtract", "before", "after", "entryname",
                          "SJ2EUCToBytes", "EUC2SJFromBytes", "EBC2ASCFromBytes"};
  // clang-format on
  for (const char* name : called) {
    EXPECT_TRUE(names.count(name)) << name << " is not declared";
    EXPECT_NE(helpers.find(std::string(name) + "("), std::string::npos) << name << " is not called";
  }
  for (const char* wrapper :
       {"Function LoadTalvixf(", "Function NewArea(", "Function AreaText(", "Function ExtractText(",
        "Function BeforeText(", "Function AfterText(", "Function EntryNameText(",
        "Function SJ2EUCBytes(", "Function EUC2SJBytes(", "Function EBC2ASCBytes("}) {
    EXPECT_NE(helpers.find(std::string("Public ") + wrapper), std::string::npos) << wrapper;
  }
  // One workbook for both widths: the DLL of the running Office's width.
  EXPECT_NE(helpers.find("#If Win64 Then"), std::string::npos);
  EXPECT_NE(helpers.find("x64\\TALVIXF.DLL"), std::string::npos);
  EXPECT_NE(helpers.find("x86\\TALVIXF.DLL"), std::string::npos);
}

class VbModule : public ::testing::TestWithParam<const char*> {};

TEST_P(VbModule, IsPlainAsciiWithCrLf) {
  std::string text = ModuleText(GetParam());
  ASSERT_FALSE(text.empty());
  size_t lines = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    ASSERT_TRUE(c == '\r' || c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << i;
    if (c == '\n') {
      ++lines;
      ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "line " << lines << " ends without CR";
    }
  }
  EXPECT_EQ(text.rfind("Attribute VB_Name = \"" + std::string(GetParam()) + "\"\r\n", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
}

INSTANTIATE_TEST_SUITE_P(Modules, VbModule, ::testing::Values("TALVIXF", "TALVIXFHelpers"));

}  // namespace
