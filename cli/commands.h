// SPDX-License-Identifier: MIT
// The functions that talvix calls: one table that parses the arguments of
// each, calls the core and explains the function in the help and the manual
// page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "outcome.h"

namespace talvix::cli {

enum class Kind {
  kInput,      // a file the function reads; "-" is standard input
  kOutput,     // a file it writes; "-" is standard output
  kMoved,      // a file it writes by moving a finished file onto the name
  kRewritten,  // a file it reads and replaces; "-" is refused
  kName,       // a name it renames; "-" is refused
  kText,       // a text, converted from the terminal's encoding
  kInt,        // a 16-bit number
  kLong,       // a 32-bit number
  kArea,       // a result area, supplied by the tool and printed
};

inline bool IsFile(Kind kind) { return kind <= Kind::kName; }

struct Param {
  Kind kind;
  const char* name;
  const char* help;  // what the argument is and its values
  // An area holds area_base + area_per_byte * (bytes of the texts).
  size_t area_base = 0;
  size_t area_per_byte = 0;
  // What a text or an area holds, for the conversion from and to UTF-8.
  const char* encoding = "CP932";
};

enum class Group { kRecords, kColumns, kMerging, kStrings, kConversions, kNumbers, kFrame };

// The groups in the order of the help, with their titles.
struct GroupTitle {
  Group group;
  const char* title;
};
const std::vector<GroupTitle>& Groups();

// The arguments of one call, addressed by their position in the table.
class Call {
 public:
  explicit Call(size_t count) : texts_(count), numbers_(count), areas_(count) {}

  char* text(size_t i) { return texts_[i].data(); }
  int16_t i16(size_t i) const { return static_cast<int16_t>(numbers_[i]); }
  int32_t i32(size_t i) const { return static_cast<int32_t>(numbers_[i]); }
  char* area(size_t i) { return areas_[i].data(); }

  void SetText(size_t i, std::string_view bytes) {
    texts_[i].assign(bytes.begin(), bytes.end());
    texts_[i].push_back('\0');
  }
  void SetNumber(size_t i, int64_t value) { numbers_[i] = value; }
  void SetArea(size_t i, size_t size) { areas_[i].assign(size, '\0'); }
  // The text of an area up to its first NUL.
  std::string_view AreaText(size_t i) const { return areas_[i].data(); }

 private:
  std::vector<std::vector<char>> texts_;  // NUL-terminated
  std::vector<int64_t> numbers_;
  std::vector<std::vector<char>> areas_;
};

struct Command {
  const char* name;  // the export's name; the tool takes it in any case
  Group group;
  const char* purpose;  // one line
  std::vector<Param> params;
  const char* returns;
  const char* example;
  std::function<Outcome<int32_t>(Call&)> call;
  // True when the call replaces its input file (whose "-" is then refused).
  std::function<bool(const Call&)> rewrites_input = nullptr;
};

const std::vector<Command>& Commands();

// The command of this name in any letter case, or nullptr.
const Command* FindCommand(std::string_view name);

// The name as the shell user writes it: in lower case.
std::string Lower(std::string_view name);

// "cutcolfiles SOURCE RESULT COLUMN MODE": the arguments without the areas.
std::string Synopsis(const Command& command);

}  // namespace talvix::cli
