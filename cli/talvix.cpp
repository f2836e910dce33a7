// SPDX-License-Identifier: MIT
// talvix FUNCTION ARG...: calls one function of the library from a shell.
//
// The arguments are those of the function in its own order, without its
// result areas, which the tool supplies zero-filled and prints after the
// return value. Exit status 0 when the function did its work, 1 when it
// failed (with one line saying why), 2 on a usage error. help.cpp holds the
// conventions as the user reads them.
#include <signal.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "commands.h"
#include "cpu.h"
#include "help.h"
#include "streams.h"
#include "talvixf.h"
#include "textcodes.h"

namespace talvix::cli {
namespace {

int Usage(const std::string& message) {
  std::fprintf(stderr, "talvix: %s\n", message.c_str());
  return 2;
}

// A failure of the call: one line, exit status 1.
int Failed(const std::string& message) {
  std::fprintf(stderr, "talvix: %s\n", message.c_str());
  return 1;
}

std::string SystemReason(const std::string& name, int error) {
  return name + ": " + std::strerror(error);
}

void Version() {
  // The tool carries the library's core, so the two versions are one; the
  // tier is the one the speed paths of this process take.
  std::printf("talvix %s\nlibrary talvixf %s\nspeed paths: %s\n", TALVIXF_VERSION_STRING,
              TALVIXF_VERSION_STRING, cpu::TierName(cpu::ProcessTier()));
}

bool ParseNumber(std::string_view s, int64_t low, int64_t high, int64_t& value) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  return ec == std::errc() && end == s.data() + s.size() && value >= low && value <= high;
}

void Print(FILE* to, std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), to);
  std::fputc('\n', to);
}

// Parses the arguments of `command`, calls it and reports.
int Run(const Command& command, const std::vector<std::string_view>& given, bool utf8) {
  const std::vector<Param>& params = command.params;
  const size_t wanted = std::count_if(params.begin(), params.end(),
                                      [](const Param& p) { return p.kind != Kind::kArea; });
  if (given.size() != wanted)
    return Usage("wrong number of arguments; usage: talvix " + Synopsis(command));

  const size_t count = params.size();
  Call call(count);
  std::vector<std::string> raw(count);  // each argument as it was given
  size_t text_bytes = 0;
  size_t next = 0;
  for (size_t i = 0; i < count; ++i) {
    const Param& p = params[i];
    if (p.kind == Kind::kArea) continue;
    raw[i] = std::string(given[next++]);
    if (p.kind == Kind::kInt || p.kind == Kind::kLong) {
      const bool wide = p.kind == Kind::kLong;
      int64_t value = 0;
      if (!ParseNumber(raw[i], wide ? INT32_MIN : INT16_MIN, wide ? INT32_MAX : INT16_MAX, value))
        return Usage(std::string(p.name) + ": not a number from " +
                     (wide ? "-2147483648 to 2147483647" : "-32768 to 32767") + ": " + raw[i]);
      call.SetNumber(i, value);
    } else if (p.kind == Kind::kText) {
      std::string value = raw[i];
      if (utf8) {
        auto recoded = Recode(value, p.encoding, "UTF-8");
        if (!recoded)
          return Usage(std::string(p.name) + ": cannot be converted from UTF-8 to " + p.encoding);
        value = *recoded;
      }
      text_bytes += value.size();
      call.SetText(i, value);
    }
  }

  // "-" for standard input and standard output, once each, and never for a
  // file that the function rewrites or renames.
  Streams streams;
  bool reads_stdin = false;
  bool writes_stdout = false;
  const bool rewrites = command.rewrites_input && command.rewrites_input(call);
  for (size_t i = 0; i < count; ++i) {
    const Param& p = params[i];
    if (!IsFile(p.kind)) continue;
    std::string name = raw[i];
    if (name == "-") {
      const bool input = p.kind == Kind::kInput && !rewrites;
      const bool output = p.kind == Kind::kOutput || p.kind == Kind::kMoved;
      if (!input && !output)
        return Usage(std::string(p.name) + ": - is not taken for a file that is " +
                     (p.kind == Kind::kName ? "renamed" : "rewritten"));
      if (input ? reads_stdin : writes_stdout)
        return Usage(std::string("- stands for standard ") + (input ? "input" : "output") +
                     " once only");
      (input ? reads_stdin : writes_stdout) = true;
      name = input ? streams.Input() : streams.Output(p.kind == Kind::kMoved);
      if (name.empty())
        return Failed(SystemReason(input ? "standard input" : "standard output", errno));
    }
    text_bytes += name.size();
    call.SetText(i, name);
  }
  for (size_t i = 0; i < count; ++i)
    if (params[i].kind == Kind::kArea)
      call.SetArea(i, params[i].area_base + params[i].area_per_byte * text_bytes);

  const Outcome<int32_t> outcome = command.call(call);
  if (!outcome.failed() && !streams.Deliver())
    return Failed(SystemReason("standard output", errno));

  // With a result on standard output, the data stream holds only the result.
  FILE* info = writes_stdout ? stderr : stdout;
  std::fprintf(info, "%d\n", static_cast<int>(outcome.value));
  if (!outcome.failed()) {
    for (size_t i = 0; i < count; ++i) {
      const Param& p = params[i];
      if (p.kind != Kind::kArea) continue;
      std::string text(call.AreaText(i));
      if (utf8) {
        if (auto recoded = Recode(text, "UTF-8", p.encoding)) {
          text = *recoded;
        } else {
          std::fprintf(stderr, "talvix: %s: not valid %s; printed as it stands\n", p.name,
                       p.encoding);
        }
      }
      Print(info, text);
    }
  }
  if (std::fflush(stdout) != 0) return Failed(SystemReason("standard output", errno));
  if (!outcome.failed()) return 0;

  const Failure& f = outcome.failure;
  std::string name = f.name != nullptr ? f.name : "?";
  // A failure may name an argument: a file shows as the file, a number with
  // its value.
  for (size_t i = 0; i < count; ++i) {
    if (name != params[i].name) continue;
    if (IsFile(params[i].kind)) {
      name = std::string(call.text(i));
    } else if (params[i].kind == Kind::kInt || params[i].kind == Kind::kLong) {
      name += "=" + raw[i];
    }
    break;
  }
  name = streams.Display(name);
  if (f.kind == Failure::Kind::kSystem) return Failed(SystemReason(name, f.error));
  return Failed(name + ": " + (f.reason != nullptr ? f.reason : "refused"));
}

int Main(int argc, char** argv) {
  // A file-size limit makes a write fail (and the call report it) instead
  // of ending the process.
  ::signal(SIGXFSZ, SIG_IGN);

  const char* forced = nullptr;  // --utf8 or --bytes, when given
  int first = 1;
  for (; first < argc && argv[first][0] == '-'; ++first) {
    const std::string_view option = argv[first];
    if (option == "--") {
      ++first;
      break;
    }
    if (option == "--utf8" || option == "--bytes") {
      if (forced != nullptr && option != forced)
        return Usage("--utf8 and --bytes exclude each other");
      forced = argv[first];
    } else if (option == "--help" || option == "-h") {
      std::fputs(GeneralHelp().c_str(), stdout);
      return 0;
    } else if (option == "--version") {
      Version();
      return 0;
    } else {
      return Usage("unknown option: " + std::string(option) + " (see talvix --help)");
    }
  }
  const bool utf8 = forced != nullptr ? std::string_view(forced) == "--utf8"
                                      : LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"),
                                                     std::getenv("LANG"));
  if (first >= argc) return Usage("no function given (see talvix --help)");

  std::vector<std::string_view> given(argv + first + 1, argv + argc);
  if (std::string_view(argv[first]) == "help") {
    if (given.empty()) {
      std::fputs(GeneralHelp().c_str(), stdout);
      return 0;
    }
    const Command* command = given.size() == 1 ? FindCommand(given[0]) : nullptr;
    if (command == nullptr)
      return Usage("no function " + std::string(given[0]) + " (see talvix --help)");
    std::fputs(FunctionHelp(*command).c_str(), stdout);
    return 0;
  }
  const Command* command = FindCommand(argv[first]);
  if (command == nullptr)
    return Usage("unknown function: " + std::string(argv[first]) + " (see talvix --help)");
  if (given.size() == 1 && (given[0] == "--help" || given[0] == "-h")) {
    std::fputs(FunctionHelp(*command).c_str(), stdout);
    return 0;
  }
  // "--" right after the function lets an argument be "--help".
  if (!given.empty() && given[0] == "--") given.erase(given.begin());
  return Run(*command, given, utf8);
}

}  // namespace
}  // namespace talvix::cli

int main(int argc, char** argv) { return talvix::cli::Main(argc, argv); }
