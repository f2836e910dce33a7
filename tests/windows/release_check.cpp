// SPDX-License-Identifier: MIT
// Checks a released TALVIXF.DLL as a Visual Basic program meets it. Run in the
// folder of the DLL:
//   - its version resource reads back with the header's version numbers, the
//     product name, the copyright and the licence;
//   - texts that hold bytes outside Shift-JIS (EUC, EBCDIC) go through the
//     conversions that a Declare "ByVal ... As String" makes, code page 932
//     to Unicode and back: those forms change some of the bytes, while the
//     Byte-array forms ("ByRef ... As Byte", passing b(0)) hand the library
//     the bytes themselves and keep them.
// Prints one line per check and ends with 0 only when every check passed.
#include <windows.h>

#include <cstdio>
#include <string>

#include "check_report.h"
#include "talvixf.h"
#include "talvixf_version.h"

namespace {

using check::Report;

std::string Hex(const std::string& bytes) {
  std::string out;
  char two[4];
  for (unsigned char c : bytes) {
    std::snprintf(two, sizeof two, "%02X ", c);
    out += two;
  }
  if (!out.empty()) out.pop_back();
  return out;
}

// ---- The version resource ---------------------------------------------------

std::string VersionString(const std::string& block, const char* name) {
  void* value = nullptr;
  UINT size = 0;
  std::string path = "\\StringFileInfo\\040904B0\\" + std::string(name);
  if (!VerQueryValueA(block.data(), path.c_str(), &value, &size) || size == 0) return "";
  return std::string(static_cast<const char*>(value));
}

void CheckVersionResource(const char* file) {
  const std::string what = std::string(file) + " version resource";
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(file, &ignored);
  std::string block(size, '\0');
  if (size == 0 || !GetFileVersionInfoA(file, 0, size, block.data())) {
    Report(false, what, "none (error " + std::to_string(GetLastError()) + ")");
    return;
  }
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT fixed_size = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &fixed_size) ||
      fixed_size < sizeof *fixed) {
    Report(false, what, "no fixed part");
    return;
  }
  const DWORD high = MAKELONG(TALVIXF_VERSION_MINOR, TALVIXF_VERSION_MAJOR);
  const DWORD low = MAKELONG(0, TALVIXF_VERSION_PATCH);
  auto numbers = [](DWORD ms, DWORD ls) {
    return std::to_string(HIWORD(ms)) + "." + std::to_string(LOWORD(ms)) + "." +
           std::to_string(HIWORD(ls)) + "." + std::to_string(LOWORD(ls));
  };
  Report(fixed->dwFileVersionMS == high && fixed->dwFileVersionLS == low, what + ": file version",
         numbers(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
  Report(fixed->dwProductVersionMS == high && fixed->dwProductVersionLS == low,
         what + ": product version", numbers(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
  Report(fixed->dwFileType == VFT_DLL, what + ": a DLL");

  struct Expected {
    const char* name;
    std::string text;
    bool whole;  // the whole value, or a part of it
  };
  // clang-format off
  const Expected strings[] = {
      {"FileVersion",      TALVIXF_VERSION_STRING, true},
      {"ProductVersion",   TALVIXF_VERSION_STRING, true},
      {"ProductName",      "talvixf",              true},
      {"OriginalFilename", "TALVIXF.DLL",          true},
      {"LegalCopyright",   "The talvixf authors",  false},
      {"LegalCopyright",   "MIT",                  false},
      {"Comments",         "MIT",                  true},
  };
  // clang-format on
  for (const Expected& e : strings) {
    std::string value = VersionString(block, e.name);
    bool ok = e.whole ? value == e.text : value.find(e.text) != std::string::npos;
    Report(ok, what + ": " + e.name, "\"" + value + "\"");
  }
}

// ---- What a Declare does to a String ------------------------------------------

// A String of Visual Basic holds Unicode. A Declare with "ByVal ... As String"
// hands the library the text in the ANSI code page and turns the area back
// into Unicode after the call; a program that then writes the text out or
// takes its bytes turns it into the code page once more.
std::wstring ToUnicode(const std::string& bytes) {
  if (bytes.empty()) return L"";
  int n = MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
  std::wstring text(n, L'\0');
  MultiByteToWideChar(932, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
  return text;
}

std::string ToCodePage(const std::wstring& text) {
  if (text.empty()) return "";
  int n = WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                              nullptr, nullptr);
  std::string bytes(n, '\0');
  WideCharToMultiByte(932, 0, text.data(), static_cast<int>(text.size()), bytes.data(), n, nullptr,
                      nullptr);
  return bytes;
}

std::string ThroughString(const std::string& bytes) { return ToCodePage(ToUnicode(bytes)); }

using Conversion = int16_t(TALVIXF_CALL*)(const char*, char*);

// The library's result for exactly these bytes: what the Byte-array forms get.
std::string Convert(Conversion convert, const std::string& input) {
  std::string area(2 * input.size() + 3, '\0');
  int16_t n = convert(input.c_str(), area.data());
  return n > 0 ? area.substr(0, static_cast<size_t>(n)) : "";
}

struct Case {
  const char* what;
  std::string input;     // the bytes the program holds
  std::string expected;  // the library's result for them
  bool string_keeps;     // whether the String form gives the same bytes
};

// Each form's result for each case: the Byte-array form must give the
// expected bytes; the String form gives them only where the bytes survive
// code page 932 (EUC pairs whose first byte is a half-width katakana of
// Shift-JIS survive; a Shift-JIS lead byte with no partner, or a pair that
// Shift-JIS does not define, comes back as another byte).
void CheckForms(const char* function, Conversion convert, bool euc_in_area, const Case* begin,
                const Case* end) {
  int changed = 0, cases = 0;
  for (const Case* c = begin; c != end; ++c, ++cases) {
    const std::string name = std::string(function) + " " + c->what;
    std::string byte_form = Convert(convert, c->input);
    Report(byte_form == c->expected, name + ": Byte form keeps the bytes", Hex(byte_form));
    // The String form: the input through the Declare, the area back.
    std::string string_form = Convert(convert, euc_in_area ? c->input : ThroughString(c->input));
    if (euc_in_area) string_form = ThroughString(string_form);
    if (string_form != c->expected) ++changed;
    Report(
        (string_form == c->expected) == c->string_keeps,
        name + (c->string_keeps ? ": String form keeps the bytes" : ": String form changes them"),
        Hex(string_form));
  }
  std::printf("note %s: the String form changed %d of %d texts\n", function, changed, cases);
}

// clang-format off
// Shift-JIS and EUC of realistic texts.
const Case kToEuc[] = {
    {"漢字",            "\x8A\xBF\x8E\x9A",                 "\xB4\xC1\xBB\xFA",                 false},
    {"日本語",          "\x93\xFA\x96\x7B\x8C\xEA",         "\xC6\xFC\xCB\xDC\xB8\xEC",         false},
    {"東京都",          "\x93\x8C\x8B\x9E\x93\x73",         "\xC5\xEC\xB5\xFE\xC5\xD4",         false},
    {"売上,1200",       "\x94\x84\x8F\xE3,1200",            "\xC7\xE4\xBE\xE5,1200",            false},
    {"あいう",          "\x82\xA0\x82\xA2\x82\xA4",         "\xA4\xA2\xA4\xA4\xA4\xA6",         true},
    {"half-width ﾃｽﾄ",  "\xC3\xBD\xC4",                     "\x8E\xC3\x8E\xBD\x8E\xC4",         true},
    {"ＡＢＣ全角",      "\x82\x60\x82\x61\x82\x62\x91\x53\x8A\x70",
                        "\xA3\xC1\xA3\xC2\xA3\xC3\xC1\xB4\xB3\xD1",                             true},
    {"株式会社",        "\x8A\x94\x8E\xAE\x89\xEF\x8E\xD0", "\xB3\xF4\xBC\xB0\xB2\xF1\xBC\xD2", true},
};
// EBCDIC texts and their ASCII.
const Case kEbcdic[] = {
    {"HELLO",   "\xC8\xC5\xD3\xD3\xD6",         "HELLO",   true},
    {"abc",     "\x81\x82\x83",                 "abc",     false},
    {"12345",   "\xF1\xF2\xF3\xF4\xF5",         "12345",   false},
    {"CODE 42", "\xC3\xD6\xC4\xC5\x40\xF4\xF2", "CODE 42", true},
    {"ORDER",   "\xD6\xD9\xC4\xC5\xD9",         "ORDER",   true},
};
// clang-format on

}  // namespace

int main() {
  CheckVersionResource("TALVIXF.DLL");

  HMODULE library = LoadLibraryA("TALVIXF.DLL");
  if (library == nullptr) {
    std::printf("FAIL load TALVIXF.DLL: error %lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  auto bind = [library](const char* name) {
    return reinterpret_cast<Conversion>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  };
  Conversion sj2euc = bind("SJ2EUC"), euc2sj = bind("EUC2SJ"), ebc2asc = bind("EBC2ASC");
  Report(sj2euc && euc2sj && ebc2asc, "bind SJ2EUC, EUC2SJ and EBC2ASC");
  if (sj2euc && euc2sj && ebc2asc) {
    // SJ2EUC: the EUC result comes back through the area.
    CheckForms("SJ2EUC", sj2euc, true, std::begin(kToEuc), std::end(kToEuc));
    // EUC2SJ: the EUC text goes in; the same texts the other way.
    Case back[std::size(kToEuc)];
    for (size_t i = 0; i < std::size(kToEuc); ++i) {
      back[i] = {kToEuc[i].what, kToEuc[i].expected, kToEuc[i].input, kToEuc[i].string_keeps};
    }
    CheckForms("EUC2SJ", euc2sj, false, std::begin(back), std::end(back));
    CheckForms("EBC2ASC", ebc2asc, false, std::begin(kEbcdic), std::end(kEbcdic));
  }
  FreeLibrary(library);
  return check::Summary();
}
