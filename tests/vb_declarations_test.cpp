// SPDX-License-Identifier: MIT
// The Visual Basic declaration module: one Declare per export in each of its
// two forms (PtrSafe for VBA 7, plain for VB6), bound through Alias to the
// export's upper-case name, with the argument and result widths of the
// header, under the names the callers' programs use.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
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

std::string ModuleText() {
  std::string here = __FILE__;
  std::string path = here.substr(0, here.rfind('/')) + "/../vb/TALVIXF.bas";
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Declaration {
  std::string declared;
  bool ptr_safe = false;
  Signature signature;
};

// The declarations of each branch: "VBA7" and "else".
std::map<std::string, std::map<std::string, Declaration>> Parse(const std::string& text,
                                                                std::vector<std::string>& faults) {
  std::map<std::string, std::map<std::string, Declaration>> branches;
  std::string branch = "none";
  std::istringstream lines(text);
  std::string line, logical;
  const std::regex declare(
      R"re(^Public Declare (PtrSafe )?Function (\w+) Lib "TALVIXF\.DLL" Alias "(\w+)" \((.*)\) As (\w+)$)re");
  const std::regex argument(R"(^ByVal \w+ As (\w+)$)");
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
          } else {
            faults.push_back("argument not by value: " + piece);
          }
        }
        std::string alias = m[3];
        if (branches[branch].count(alias)) faults.push_back("declared twice: " + alias);
        branches[branch][alias] = d;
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
  auto branches = Parse(text, faults);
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

TEST(VbDeclarations, ModuleIsPlainAsciiWithCrLf) {
  std::string text = ModuleText();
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
  EXPECT_EQ(text.rfind("Attribute VB_Name = \"TALVIXF\"\r\n", 0), 0u);
  EXPECT_EQ(text.back(), '\n');
}

}  // namespace
