// SPDX-License-Identifier: MIT
#include "declarations.h"

#include <dlfcn.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <array>
#include <cctype>
#include <type_traits>
#include <utility>

#include "codepage.h"
#include "platform.h"
#include "talvixf.h"

namespace talvixvf {

// Argument kinds as types, so that a line is checked against the C
// signature it calls through when it is compiled.
namespace kind {
// Turns a declared name and a list of loosely typed arguments into a real C call in a library
// loaded at run time. These kind types pair with the C signatures in kTable, where a mismatch
// stops compilation. At run time LibraryDeclarations finds the line, loads the library, looks up
// the symbol, prepares the arguments, enlarges the areas and calls through the line's invoker.
// RecordingDeclarations goes through the same lookup and argument check but answers from a script.
// Arguments, kinds and prepared buffers share one index, the position in the C call.
struct Text {
  static constexpr ArgSpec spec{ArgKind::Text};
};
struct File {
  static constexpr ArgSpec spec{ArgKind::FileName};
};
struct Short {
  static constexpr ArgSpec spec{ArgKind::Short};
};
struct Long {
  static constexpr ArgSpec spec{ArgKind::Long};
};
template <int N>
struct Area {
  static constexpr ArgSpec spec{ArgKind::Area, N};
};
}  // namespace kind

namespace {

// Tells whether a kind may stand where the C function takes a parameter of type P. Integer widths
// must agree exactly, and a parameter type not handled here fits no kind.
template <typename K, typename P>
constexpr bool Fits() {
  constexpr ArgKind k = K::spec.kind;
  if constexpr (std::is_pointer_v<P>) {
    // Texts may be changed in place by some exports (char*), areas always.
    if (k == ArgKind::Area) return std::is_same_v<P, char*>;
    return k == ArgKind::Text || k == ArgKind::FileName;
  } else if constexpr (std::is_same_v<P, std::int16_t>) {
    return k == ArgKind::Short;
  } else if constexpr (std::is_same_v<P, std::int32_t>) {
    return k == ArgKind::Long;
  }
  return false;
}

// Fetches argument `i` as the C type P: pointers from `bytes`, integers from `numbers`. The
// pointer leads into the PreparedCall itself, so it must outlive the call, and what the function
// writes there is read back afterwards.
template <typename P>
P Pass(PreparedCall& call, size_t i) {
  if constexpr (std::is_pointer_v<P>)
    return call.bytes[i].data();
  else
    return static_cast<P>(call.numbers[i]);
}

using Invoker = std::int32_t (*)(void* entry, PreparedCall& call);

// Left undefined, so that only function types, taken apart by the specialization below, can be
// used in a line.
template <typename F>
struct Signature;
template <typename R, typename... P>
struct Signature<R(P...)> {
  // The index pack runs alongside P, so parameter 0 takes position 0, and so on. A 16-bit result
  // is widened to 32 bits here, which gives every signature the same Invoker type.
  template <size_t... I>
  static std::int32_t Invoke(void* entry, PreparedCall& call, std::index_sequence<I...>) {
    // dlsym gives an untyped address, so nothing checks at run time that the export really has
    // this signature; the line's F must be right.
    auto* function = reinterpret_cast<R (*)(P...)>(entry);
    return static_cast<std::int32_t>(function(Pass<P>(call, I)...));
  }
  static std::int32_t Invoke(void* entry, PreparedCall& call) {
    return Invoke(entry, call, std::index_sequence_for<P...>{});
  }
  template <typename... K>
  static constexpr bool Matches() {
    // The counts are compared first because expanding two packs of different lengths together
    // would not compile.
    if constexpr (sizeof...(K) != sizeof...(P))
      return false;
    else
      return (Fits<K, P>() && ...);
  }
};

}  // namespace

// How much room a line's areas need beyond their declared size.
enum class Room { Declared, TextPlus3, TwiceTextPlus1 };

// One line of the table. `arguments` points into the static kSpecs array of the same kinds, so
// copying a line copies no specs and the span stays valid throughout.
struct Declaration {
  std::string_view declared;
  int resultBits;
  std::span<const ArgSpec> arguments;
  Invoker invoke;
  Room room;
};

namespace {

template <typename... K>
inline constexpr std::array<ArgSpec, sizeof...(K)> kSpecs = {K::spec...};

// One line: the C signature called through, then the argument kinds.
template <typename F, typename... K>
constexpr Declaration Line(std::string_view declared, int resultBits, Room room = Room::Declared) {
  // Both checks happen while compiling: one kind too many, or a Long where the signature has a
  // 16-bit integer, stops the build at this line.
  static_assert(Signature<F>::template Matches<K...>(), "kinds do not fit the signature");
  return {declared, resultBits, kSpecs<K...>, &Signature<F>::Invoke, room};
}

using namespace kind;

// No export matches `ASC2ebc`; its line keeps the shape of its pair
// `EBC2ASC`, and binding it fails.
using Asc2EbcShape = std::int16_t(const char*, char*);

// clang-format off
constexpr Declaration kTable[] = {
    Line<decltype(ADDFILES), File, File, File, Short, Short>("AddFiles", 16),
    Line<decltype(AFTER), Text, Text, Area<256>>("after", 16, Room::TextPlus3),
    Line<Asc2EbcShape, Text, Area<256>>("ASC2ebc", 16),
    Line<decltype(BEFORE), Text, Text, Area<256>>("before", 16, Room::TextPlus3),
    Line<decltype(CUTCOLFILES), File, File, Short, Short>("CutColFiles", 16),
    Line<decltype(DEXTRACT), File, File, Short, Short>("Dextract", 16),
    Line<decltype(EBC2ASC), Text, Area<256>>("EBC2ASC", 16, Room::TextPlus3),
    Line<decltype(EDITFILES), File, File, Text, Text>("EditFiles", 16),
    Line<decltype(ENTRYNAME), Text, Area<256>, Short>("entryname", 16, Room::TextPlus3),
    Line<decltype(EUC2SJ), Text, Area<256>>("EUC2SJ", 16, Room::TextPlus3),
    Line<decltype(EXISTS), File, Short>("Exists", 16),
    Line<decltype(EXTRACT), Short, Short, Text, Area<256>>("EXtract", 16, Room::TextPlus3),
    Line<decltype(PURGE), File, File, Short>("Purge", 16),
    Line<decltype(QUOTEFILES), File, File, Text, Short, Short, Short>("QuoteFiles", 32),
    Line<decltype(RENAMEFILES), File, File>("RenameFiles", 16),
    Line<decltype(SCOPEFILES), File, File, Short, Short, Short, Short, Short>("ScopeFiles", 16),
    Line<decltype(SELECTFILES), File, Long, Area<1024>>("SelectFiles", 16),
    Line<decltype(SJ2EUC), Text, Area<256>>("SJ2EUC", 16, Room::TwiceTextPlus1),
    Line<decltype(STANDARDDEV), File, Area<1025>>("StandardDev", 16),
    Line<decltype(STATISTIC), Text, Area<1025>, Area<1025>, Short, Short>("Statistic", 16),
    Line<decltype(TYPES), Text>("Types", 16),
    Line<decltype(UNIXDOS), File, File, Short>("UnixDos", 16),
};
// clang-format on

std::int32_t AtWidth(const Declaration& line, std::int32_t value) {
  // Keeps the low 16 bits and extends their sign: 65535 reads as -1 and 65537 as 1. A 32-bit line
  // passes the value unchanged.
  return line.resultBits == 16 ? static_cast<std::int16_t>(value) : value;
}

// Areas get their declared size even when nothing was called, so a window may read `areas[0]`
// after a failure. Without a line there are no areas. An empty `failure` makes called() true,
// which is what the recorder relies on.
CallResult EmptyResult(const Declaration* line, QString failure = {}) {
  CallResult result;
  result.failure = std::move(failure);
  if (!line) return result;
  for (const ArgSpec& spec : line->arguments)
    if (spec.kind == ArgKind::Area) result.areas.emplace_back(spec.size, '\0');
  return result;
}

}  // namespace

// The pointer leads into the static table, so it stays valid and needs no freeing. The comparison
// is exact: "addfiles" finds nothing, "AddFiles" does.
const Declaration* FindDeclaration(std::string_view declared) {
  for (const Declaration& line : kTable)
    if (line.declared == declared) return &line;
  return nullptr;
}

std::vector<std::string_view> DeclaredNames() {
  std::vector<std::string_view> names;
  for (const Declaration& line : kTable) names.push_back(line.declared);
  return names;
}

std::span<const ArgSpec> DeclaredArguments(const Declaration& line) { return line.arguments; }
int DeclaredResultBits(const Declaration& line) { return line.resultBits; }

std::string ExportName(std::string_view declared) {
  std::string name(declared);
  // toupper is only defined for values of unsigned char and EOF, hence the inner cast.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

// Walks the line's kinds and takes one argument for each position that is not an area. For
// SelectFiles with a name and 3, position 0 holds the name, position 1 the number 3 and position 2
// holds 1024 zero bytes. After false, `prepared` is only partly filled and must not be used.
bool PrepareArguments(const Declaration& line, const std::vector<Argument>& arguments,
                      PreparedCall& prepared) {
  prepared = {};
  size_t next = 0;
  for (const ArgSpec& spec : line.arguments) {
    QByteArray bytes;
    std::int32_t number = 0;
    if (spec.kind == ArgKind::Area) {
      bytes = QByteArray(spec.size, '\0');
    } else {
      if (next >= arguments.size()) return false;
      const Argument& argument = arguments[next++];
      switch (spec.kind) {
        // Raw bytes skip the conversion: an area from an earlier call is already in the library's
        // encoding, and converting it again would garble it.
        case ArgKind::Text:
          if (const auto* text = std::get_if<QString>(&argument))
            bytes = ToShiftJis(*text);
          else if (const auto* raw = std::get_if<QByteArray>(&argument))
            bytes = *raw;
          else
            return false;
          break;
        case ArgKind::FileName:
          if (const auto* text = std::get_if<QString>(&argument))
            bytes = ToFileName(*text);
          else if (const auto* raw = std::get_if<QByteArray>(&argument))
            bytes = *raw;
          else
            return false;
          break;
        case ArgKind::Short:
        case ArgKind::Long:
          // A Short wraps silently to 16 bits, so 70000 crosses as 4464; a range check is up to
          // the caller.
          if (const auto* value = std::get_if<std::int32_t>(&argument))
            number = spec.kind == ArgKind::Short ? static_cast<std::int16_t>(*value) : *value;
          else
            return false;
          break;
        case ArgKind::Area:
          break;
      }
    }
    // Every pointer crosses NUL-terminated, whatever its bytes hold.
    bytes.detach();
    // Both vectors grow at every position, with empty bytes for a number and 0 for a text or area,
    // so that one index serves both.
    prepared.bytes.push_back(bytes);
    prepared.numbers.push_back(number);
  }
  // Arguments left over do not fit either; too few were caught inside the loop.
  return next == arguments.size();
}

// Must follow PrepareArguments, since it measures converted bytes, not characters. The longest
// Text counts and file names do not. With a declared 256, TextPlus3 keeps 256 for a text of 100
// bytes and gives 303 for 300; TwiceTextPlus1 gives 401 for 200.
int AreaSize(const Declaration& line, size_t i, const PreparedCall& prepared) {
  qsizetype text = 0;
  for (size_t k = 0; k < line.arguments.size() && k < prepared.bytes.size(); ++k)
    if (line.arguments[k].kind == ArgKind::Text) text = std::max(text, prepared.bytes[k].size());
  qsizetype size = line.arguments[i].size;
  if (line.room == Room::TextPlus3) size = std::max(size, text + 3);
  if (line.room == Room::TwiceTextPlus1) size = std::max(size, 2 * text + 1);
  return static_cast<int>(size);
}

LibraryDeclarations::LibraryDeclarations(std::vector<QString> candidates)
    : candidates_(std::move(candidates)) {
  // With an empty list, applicationDirPath needs the application object to exist already. The bare
  // name comes last: having no slash, it makes dlopen search the system's path.
  if (candidates_.empty()) {
    const QString beside =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kLibraryName));
    if (QFileInfo::exists(beside)) candidates_.push_back(beside);
    candidates_.push_back(QString::fromLatin1(kLibraryName));
  }
}

LibraryDeclarations::~LibraryDeclarations() {
  if (handle_) dlclose(handle_);
}

// Loads at the first call and keeps the handle. A failure is not remembered, so each later call
// tries all candidates again; `loadError_` then holds the message of the last one tried.
bool LibraryDeclarations::Load() {
  if (handle_) return true;
  for (const QString& candidate : candidates_) {
    // RTLD_NOW reports unresolved symbols here, where they become an ordinary failure, instead of
    // in the middle of a call.
    handle_ = dlopen(QFile::encodeName(candidate).constData(), RTLD_NOW | RTLD_LOCAL);
    if (handle_) return true;
    const char* error = dlerror();
    loadError_ = error ? QString::fromLocal8Bit(error) : QString();
  }
  return false;
}

// The order matters: the line is needed for the shape of every failure result, and the library
// must be loaded before its symbol can be looked up. Each early return happens before any library
// function is entered.
CallResult LibraryDeclarations::Call(std::string_view declared,
                                     const std::vector<Argument>& arguments) {
  const Declaration* line = FindDeclaration(declared);
  const QString library = QString::fromLatin1(kLibraryName);
  const QString entry = QString::fromStdString(ExportName(declared));
  if (!line)
    return EmptyResult(line, QStringLiteral("%1 の %2 は宣言されていません。").arg(library, entry));
  if (!Load())
    return EmptyResult(line,
                       QStringLiteral("ライブラリ %1 を読み込めませんでした（%2 の呼び出し）。\r%3")
                           .arg(library, entry, loadError_));
  dlerror();
  void* symbol = dlsym(handle_, entry.toLatin1().constData());
  if (!symbol)
    return EmptyResult(
        line, QStringLiteral("ライブラリ %1 にエントリ %2 が見つかりません。").arg(library, entry));
  PreparedCall prepared;
  if (!PrepareArguments(*line, arguments, prepared))
    return EmptyResult(
        line, QStringLiteral("%1 の %2 に渡す引数が宣言と合いません。").arg(library, entry));
  // No export writes more than twice its texts' bytes and a few more: the
  // buffer gets that much room behind the area, whatever the area's size.
  qsizetype room = 8;
  // Numbers have empty bytes and add nothing. Texts of 300 and 5 bytes give 8 + 600 + 10 = 618
  // spare bytes.
  for (size_t i = 0; i < line->arguments.size(); ++i)
    if (line->arguments[i].kind != ArgKind::Area) room += 2 * prepared.bytes[i].size();
  std::vector<int> sizes(line->arguments.size(), 0);
  for (size_t i = 0; i < line->arguments.size(); ++i)
    if (line->arguments[i].kind == ArgKind::Area) {
      // The reported size is kept apart from the buffer's: with those two texts and Area<256>
      // under TextPlus3, `sizes` holds 303 and the buffer 921 bytes, all zero beyond what the
      // function writes.
      sizes[i] = AreaSize(*line, i, prepared);
      prepared.bytes[i].resize(sizes[i] + room, '\0');
    }
  CallResult result;
  result.value = AtWidth(*line, line->invoke(symbol, prepared));
  // Only the reported size is handed back; the spare room behind it is dropped.
  for (size_t i = 0; i < line->arguments.size(); ++i)
    if (line->arguments[i].kind == ArgKind::Area)
      result.areas.push_back(prepared.bytes[i].left(sizes[i]));
  return result;
}

// Results for one name queue up and are used in the order they were scripted.
void RecordingDeclarations::Script(std::string_view declared, CallResult result) {
  scripted_.emplace_back(std::string(declared), std::move(result));
}

// Every call is recorded, even one with an unknown name or arguments that do not fit, and it still
// receives its scripted result. A test therefore has to look at `fits` to notice a bad call.
CallResult RecordingDeclarations::Call(std::string_view declared,
                                       const std::vector<Argument>& arguments) {
  const Declaration* line = FindDeclaration(declared);
  PreparedCall prepared;
  const bool fits = line && PrepareArguments(*line, arguments, prepared);
  calls_.push_back(
      {std::string(declared), arguments, fits, CurrentPointer() == Pointer::Hourglass});

  CallResult result = EmptyResult(line);
  for (auto it = scripted_.begin(); it != scripted_.end(); ++it) {
    if (it->first != declared) continue;
    // Narrowed as a real call would be, so a test cannot receive a value the 16-bit line could
    // never give.
    result.value = line ? AtWidth(*line, it->second.value) : it->second.value;
    result.failure = it->second.failure;
    // Scripted areas beyond those of the line are ignored; for an unknown name that means all of
    // them.
    for (size_t i = 0; i < it->second.areas.size() && i < result.areas.size(); ++i) {
      QByteArray area = it->second.areas[i];
      // Padded to the declared size, never cut: a longer scripted area keeps its length.
      area.resize(std::max(area.size(), result.areas[i].size()), '\0');
      result.areas[i] = area;
    }
    // Each script serves one call. The erase invalidates `it`, so the loop has to end here.
    scripted_.erase(it);
    break;
  }
  return result;
}

}  // namespace talvixvf
