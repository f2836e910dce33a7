// SPDX-License-Identifier: MIT
// talvix FUNCTION ARG...: calls one export of the library from a shell.
//
// The arguments are those of the export in its own order, without its result
// areas, which the tool supplies zero-filled and prints after the result: the
// return value on the first line, then the text of each area up to its first
// NUL. Exit status 0 on success, 1 when the function returns its failure
// value, 2 on a usage error.
#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "talvixf.h"

namespace {

enum class Kind { Path, Text, Int, Long, Area };

struct Param {
  Kind kind;
  const char* name;
  size_t area_base = 0;  // an area holds area_base + area_per_byte * (bytes of the texts)
  size_t area_per_byte = 0;
  const char* encoding = "CP932";  // what --utf8 converts a text or an area from and to
};

Param PathArg(const char* name) { return {Kind::Path, name}; }
Param TextArg(const char* name, const char* encoding = "CP932") {
  return {Kind::Text, name, 0, 0, encoding};
}
Param IntArg(const char* name) { return {Kind::Int, name}; }
Param LongArg(const char* name) { return {Kind::Long, name}; }
Param AreaArg(const char* name, size_t base, size_t per_byte = 0,
              const char* encoding = "CP932") {
  return {Kind::Area, name, base, per_byte, encoding};
}

// The arguments of one call, in the export's order.
class Call {
 public:
  char* text(size_t i) { return texts_[i].data(); }
  int16_t i16(size_t i) const { return static_cast<int16_t>(numbers_[i]); }
  int32_t i32(size_t i) const { return static_cast<int32_t>(numbers_[i]); }
  char* area(size_t i) { return areas_[i].data(); }

  std::vector<std::vector<char>> texts_;  // NUL-terminated
  std::vector<int64_t> numbers_;
  std::vector<std::vector<char>> areas_;
};

struct Command {
  const char* name;
  std::vector<Param> params;
  std::function<bool(int32_t)> failed;
  std::function<int32_t(Call&)> call;
};

std::function<bool(int32_t)> FailsAt(int32_t value) {
  return [value](int32_t r) { return r == value; };
}
std::function<bool(int32_t)> FailsBelowZero() {
  return [](int32_t r) { return r < 0; };
}
std::function<bool(int32_t)> NeverFails() {
  return [](int32_t) { return false; };
}

// One line per export, in the order of the export table.
std::vector<Command> Commands() {
  return {
      {"WEP", {IntArg("kind")}, NeverFails(), [](Call& c) { return WEP(c.i16(0)); }},
      {"EBC2ASC", {TextArg("ebcdic", "IBM500"), AreaArg("result", 256, 1, "ASCII")}, FailsAt(0),
       [](Call& c) { return EBC2ASC(c.text(0), c.area(1)); }},
      {"HIGHBYTE", {IntArg("value")}, NeverFails(), [](Call& c) { return HIGHBYTE(c.i16(0)); }},
      {"TYPES", {TextArg("text")}, NeverFails(), [](Call& c) { return TYPES(c.text(0)); }},
      {"SCOPEFILES",
       {PathArg("source"), PathArg("result"), IntArg("start_record"), IntArg("start_byte"),
        IntArg("end_record"), IntArg("end_byte"), IntArg("option")},
       FailsAt(0),
       [](Call& c) {
         return SCOPEFILES(c.text(0), c.text(1), c.i16(2), c.i16(3), c.i16(4), c.i16(5), c.i16(6));
       }},
      {"DEXTRACT", {PathArg("source"), PathArg("clip"), IntArg("column"), IntArg("mode")},
       FailsAt(0), [](Call& c) { return DEXTRACT(c.text(0), c.text(1), c.i16(2), c.i16(3)); }},
      {"LOWBYTE", {IntArg("value")}, NeverFails(), [](Call& c) { return LOWBYTE(c.i16(0)); }},
      {"STANDARDDEV", {PathArg("file"), AreaArg("result", 1025)}, FailsAt(0),
       [](Call& c) { return STANDARDDEV(c.text(0), c.area(1)); }},
      {"EDITFILES",
       {PathArg("source"), PathArg("result"), TextArg("search"), TextArg("replacement")},
       FailsAt(0),
       [](Call& c) { return EDITFILES(c.text(0), c.text(1), c.text(2), c.text(3)); }},
      {"RENAMEFILES", {PathArg("old_name"), PathArg("new_name")}, FailsAt(-1),
       [](Call& c) { return RENAMEFILES(c.text(0), c.text(1)); }},
      {"PACKINT", {IntArg("high"), IntArg("low")}, NeverFails(),
       [](Call& c) { return PACKINT(c.i16(0), c.i16(1)); }},
      {"___EXPORTEDSTUB", {}, NeverFails(), [](Call&) { return ___EXPORTEDSTUB(); }},
      {"EUC2SJ", {TextArg("euc", "EUC-JP"), AreaArg("result", 256, 1)}, FailsAt(0),
       [](Call& c) { return EUC2SJ(c.text(0), c.area(1)); }},
      {"BEFORE", {TextArg("text"), TextArg("key"), AreaArg("result", 256, 1)}, FailsAt(0),
       [](Call& c) { return BEFORE(c.text(0), c.text(1), c.area(2)); }},
      {"STATISTIC",
       {TextArg("data"), AreaArg("ratios", 1025), AreaArg("summary", 1025), IntArg("mode"),
        IntArg("log")},
       FailsAt(-1),
       [](Call& c) { return STATISTIC(c.text(0), c.area(1), c.area(2), c.i16(3), c.i16(4)); }},
      {"UNIXDOS", {PathArg("source"), PathArg("result"), IntArg("direction")}, FailsAt(0),
       [](Call& c) { return UNIXDOS(c.text(0), c.text(1), c.i16(2)); }},
      {"PURGE", {PathArg("source"), PathArg("result"), IntArg("number")}, FailsAt(0),
       [](Call& c) { return PURGE(c.text(0), c.text(1), c.i16(2)); }},
      {"SJ2EUC", {TextArg("shift_jis"), AreaArg("result", 256, 2, "EUC-JP")}, FailsAt(0),
       [](Call& c) { return SJ2EUC(c.text(0), c.area(1)); }},
      {"QUOTEFILES",
       {PathArg("source"), PathArg("result"), TextArg("selection"), IntArg("mode"),
        IntArg("quote_kind"), IntArg("overwrite")},
       FailsAt(0),
       [](Call& c) {
         return QUOTEFILES(c.text(0), c.text(1), c.text(2), c.i16(3), c.i16(4), c.i16(5));
       }},
      {"EXISTS", {PathArg("name"), IntArg("kind")}, FailsAt(-1),
       [](Call& c) { return EXISTS(c.text(0), c.i16(1)); }},
      {"CUTCOLFILES", {PathArg("source"), PathArg("result"), IntArg("column"), IntArg("mode")},
       FailsAt(0), [](Call& c) { return CUTCOLFILES(c.text(0), c.text(1), c.i16(2), c.i16(3)); }},
      {"ENTRYNAME", {TextArg("path"), AreaArg("result", 256, 1), IntArg("mode")}, FailsAt(0),
       [](Call& c) { return ENTRYNAME(c.text(0), c.area(1), c.i16(2)); }},
      {"AFTER", {TextArg("text"), TextArg("key"), AreaArg("result", 256, 1)}, FailsAt(0),
       [](Call& c) { return AFTER(c.text(0), c.text(1), c.area(2)); }},
      {"ADDFILES",
       {PathArg("base"), PathArg("join"), PathArg("result"), IntArg("start"), IntArg("mode")},
       FailsBelowZero(),
       [](Call& c) { return ADDFILES(c.text(0), c.text(1), c.text(2), c.i16(3), c.i16(4)); }},
      {"INSCOLFILES",
       {PathArg("file"), LongArg("unused2"), LongArg("unused3"), IntArg("unused4"),
        IntArg("mode"), IntArg("unused6")},
       [](int32_t r) { return r != 999; },
       [](Call& c) {
         return INSCOLFILES(c.text(0), c.i32(1), c.i32(2), c.i16(3), c.i16(4), c.i16(5));
       }},
      {"EXTRACT", {IntArg("mode"), IntArg("n"), TextArg("text"), AreaArg("result", 256, 1)},
       FailsAt(1), [](Call& c) { return EXTRACT(c.i16(0), c.i16(1), c.text(2), c.area(3)); }},
      {"SELECTFILES", {PathArg("file"), LongArg("number"), AreaArg("record", 1024)}, FailsAt(-1),
       [](Call& c) { return SELECTFILES(c.text(0), c.i32(1), c.area(2)); }},
  };
}

// Converts between UTF-8 and Shift-JIS (CP932) with the C library's iconv.
std::optional<std::string> Recode(std::string_view in, const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  std::string out(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out.data();
  size_t dst_left = out.size();
  size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
  iconv_close(cd);
  if (r == static_cast<size_t>(-1)) return std::nullopt;
  out.resize(out.size() - dst_left);
  return out;
}

int Usage(const std::string& message) {
  std::fprintf(stderr, "talvix: %s\n", message.c_str());
  return 2;
}

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& ch : u)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return u;
}

std::string Synopsis(const Command& command) {
  std::string line = command.name;
  for (const Param& p : command.params) {
    if (p.kind == Kind::Area) continue;
    line += ' ';
    line += Upper(p.name);
  }
  return line;
}

void Help() {
  std::printf(
      "usage: talvix [--utf8] FUNCTION ARG...\n"
      "Calls one function of the library with its arguments, in the library's order,\n"
      "without its result areas: the tool supplies them and prints, on the first line,\n"
      "the return value, then the text of each result area. Function names may be\n"
      "written in any letter case. Texts pass as bytes (Shift-JIS); --utf8 converts\n"
      "texts from UTF-8 to Shift-JIS and printed texts back (EUC for the EUC side of\n"
      "sj2euc and euc2sj, EBCDIC for the input of ebc2asc). File names are never\n"
      "converted.\n"
      "Exit status: 0 success, 1 the function's failure value, 2 usage error.\n\nFunctions:\n");
  for (const Command& command : Commands()) std::printf("  %s\n", Synopsis(command).c_str());
}

bool ParseNumber(const char* text, int64_t low, int64_t high, int64_t& value) {
  std::string_view s(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value >= low && value <= high;
}

}  // namespace

int main(int argc, char** argv) {
  int first = 1;
  bool utf8 = false;
  if (first < argc && std::strcmp(argv[first], "--utf8") == 0) {
    utf8 = true;
    ++first;
  }
  if (first < argc &&
      (std::strcmp(argv[first], "--help") == 0 || std::strcmp(argv[first], "-h") == 0)) {
    Help();
    return 0;
  }
  if (first >= argc) return Usage("no function given (see talvix --help)");

  const std::vector<Command> commands = Commands();
  const std::string wanted = Upper(argv[first]);
  auto command = std::find_if(commands.begin(), commands.end(),
                              [&](const Command& c) { return wanted == c.name; });
  if (command == commands.end()) return Usage("unknown function: " + std::string(argv[first]));

  std::vector<const char*> given(argv + first + 1, argv + argc);
  size_t wanted_args = std::count_if(command->params.begin(), command->params.end(),
                                     [](const Param& p) { return p.kind != Kind::Area; });
  if (given.size() != wanted_args)
    return Usage(std::string("wrong number of arguments; usage: talvix ") + Synopsis(*command));

  // Arguments are addressed by their position in the export's list.
  const size_t count = command->params.size();
  Call call;
  call.texts_.resize(count);
  call.numbers_.resize(count);
  call.areas_.resize(count);
  size_t text_bytes = 0;
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    const Param& p = command->params[i];
    if (p.kind == Kind::Path || p.kind == Kind::Text) {
      std::string value = given[next++];
      if (utf8 && p.kind == Kind::Text) {
        auto recoded = Recode(value, p.encoding, "UTF-8");
        if (!recoded) return Usage(std::string("cannot convert to ") + p.encoding + ": " + p.name);
        value = *recoded;
      }
      text_bytes += value.size();
      call.texts_[i].assign(value.begin(), value.end());
      call.texts_[i].push_back('\0');
    } else if (p.kind == Kind::Int || p.kind == Kind::Long) {
      bool wide = p.kind == Kind::Long;
      if (!ParseNumber(given[next++], wide ? INT32_MIN : INT16_MIN, wide ? INT32_MAX : INT16_MAX,
                       call.numbers_[i]))
        return Usage(std::string("not a number of ") + (wide ? "32" : "16") + " bits: " + p.name);
    }
  }
  for (size_t i = 0; i < count; ++i) {
    const Param& p = command->params[i];
    if (p.kind == Kind::Area) call.areas_[i].assign(p.area_base + p.area_per_byte * text_bytes, '\0');
  }

  int32_t result = command->call(call);
  std::printf("%d\n", static_cast<int>(result));
  for (size_t i = 0; i < count; ++i) {
    if (command->params[i].kind != Kind::Area) continue;
    std::string text(call.areas_[i].data());
    if (utf8) {
      auto recoded = Recode(text, "UTF-8", command->params[i].encoding);
      if (recoded) text = *recoded;
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
  }
  if (std::fflush(stdout) != 0) return 2;
  return command->failed(result) ? 1 : 0;
}
