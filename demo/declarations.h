// SPDX-License-Identifier: MIT
// The declaration table: how the windows call the library.
//
// One line per declared name: the name in the windows' own letter case, the
// argument kinds in call order (a text in Shift-JIS, a file name in the file
// system's encoding, a 16- or 32-bit integer, a result area of n bytes) and
// the width at which the result is read. Each name binds to the export of
// the same name in upper case, loaded by name ("libtalvixf.so.1") at the
// first call.
//
// A window passes its texts and numbers in call order, without the areas;
// the table adds each area, zero-filled and of its declared size, at its
// place, and hands the areas back after the call:
//
//   CallResult r = calls.Call("SelectFiles", {Field(0), number});
//   r.value     // the result, read at its declared width
//   r.areas[0]  // the record area, 1024 bytes
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace talvixvf {

// The library file, found beside the program first, then on the system's
// search path.
inline constexpr char kLibraryName[] = "libtalvixf.so.1";

enum class ArgKind { Text, FileName, Short, Long, Area };

struct ArgSpec {
  ArgKind kind;
  int size = 0;  // areas only: bytes
};

// A text (converted to Shift-JIS), raw bytes passed as they are (an area
// handed on to a further call), or a number.
using Argument = std::variant<QString, QByteArray, std::int32_t>;

struct CallResult {
  std::int32_t value = 0;
  std::vector<QByteArray> areas;  // in call order
  // Why the function could not be called (no library, no entry, arguments
  // that do not fit), or empty when it was called.
  QString failure;
  bool called() const { return failure.isEmpty(); }
};

struct Declaration;

// The line of `declared` (exact letter case), or nullptr.
const Declaration* FindDeclaration(std::string_view declared);
// Every declared name, in the table's order.
std::vector<std::string_view> DeclaredNames();
// The argument kinds of a line, the areas included.
std::span<const ArgSpec> DeclaredArguments(const Declaration& line);
// 16 or 32.
int DeclaredResultBits(const Declaration& line);
// The export a declared name binds to: the name in upper case.
std::string ExportName(std::string_view declared);

// The arguments of a call as they cross: texts in CP932, file names in the
// file system's encoding, each area zero-filled at its size (AreaSize). Numbers are
// kept in `numbers` at the same positions. False when the arguments do not
// fit the line (count or kind).
struct PreparedCall {
  std::vector<QByteArray> bytes;
  std::vector<std::int32_t> numbers;
};
bool PrepareArguments(const Declaration& line, const std::vector<Argument>& arguments,
                      PreparedCall& prepared);

// The size of the area at argument `i` of a call with `prepared` texts: the
// declared size, or more where the library's header says the result may
// take more for texts that long (twice the text and a NUL for SJ2EUC, the
// text and three bytes for the other string functions), so that no result
// is ever cut.
int AreaSize(const Declaration& line, size_t i, const PreparedCall& prepared);

// What the windows call.
class Declarations {
 public:
  virtual ~Declarations() = default;
  virtual CallResult Call(std::string_view declared, const std::vector<Argument>& arguments) = 0;
};

// The real table over the loaded library. A library that cannot be loaded or
// an entry that cannot be bound gives a result whose `failure` names both,
// with 0 and zero-filled areas; the window reports it (Program::Call) and
// the program goes on.
class LibraryDeclarations final : public Declarations {
 public:
  // `candidates`: the files tried in order; empty means the program's own
  // folder, then the search path.
  explicit LibraryDeclarations(std::vector<QString> candidates = {});
  ~LibraryDeclarations() override;
  LibraryDeclarations(const LibraryDeclarations&) = delete;
  LibraryDeclarations& operator=(const LibraryDeclarations&) = delete;

  CallResult Call(std::string_view declared, const std::vector<Argument>& arguments) override;

 private:
  bool Load();

  std::vector<QString> candidates_;
  void* handle_ = nullptr;
  QString loadError_;
};

// A stand-in for tests: records every call and returns what the test
// scripted (by default 0 and zero-filled areas; a scripted failure is
// returned as it is). Calls whose arguments do
// not fit the table are recorded with `fits` false.
class RecordingDeclarations final : public Declarations {
 public:
  struct Record {
    std::string name;
    std::vector<Argument> arguments;
    bool fits = true;
    bool hourglass = false;  // the pointer was the hourglass during the call
  };

  // The next call of `declared` returns `result` (areas not given are
  // zero-filled; a given area is padded with zeros to its size).
  void Script(std::string_view declared, CallResult result);
  CallResult Call(std::string_view declared, const std::vector<Argument>& arguments) override;

  const std::vector<Record>& calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<Record> calls_;
  std::vector<std::pair<std::string, CallResult>> scripted_;
};

}  // namespace talvixvf
