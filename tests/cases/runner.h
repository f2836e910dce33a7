// SPDX-License-Identifier: MIT
// Runs the cases of calls.h through exports bound by name, on any platform:
// the host supplies the case folder, the binding and the few folder
// operations that differ between systems.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "calls.h"
#include "talvixf.h"

namespace tvx {

struct Host {
  std::string folder;  // the case folder: exists, is empty, full name
  char separator = '/';
  void* (*bind)(const char* function) = nullptr;
  // The entries of a folder, a folder's name ending in '/'.
  std::vector<std::string> (*list)(const std::string& folder) = nullptr;
  std::string (*current_directory)() = nullptr;
  bool (*change_directory)(const std::string& folder) = nullptr;
  bool (*make_folder)(const std::string& folder) = nullptr;
  // Optional: run just before and just after each call (another program
  // holding a file open, say).
  std::function<void(size_t step)> before_call;
  std::function<void(size_t step)> after_call;
};

// The bytes as C would write them, so that a failure report shows them.
inline std::string Escaped(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c == '\\' || c == '"') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      out += hex;
    }
  }
  return out + "\"";
}

// The pieces one after the other.
inline std::string Join(std::initializer_list<std::string_view> pieces) {
  std::string out;
  for (std::string_view piece : pieces) out.append(piece);
  return out;
}

// Number of entries from `first` that make one case: the named one and the
// unnamed ones after it.
inline size_t CaseLength(const TvxCall* first, const TvxCall* end) {
  size_t n = 1;
  while (first + n != end && first[n].name == nullptr) ++n;
  return n;
}

namespace detail {

inline std::string Local(const Host& host, const char* name) {
  std::string path = host.folder;
  if (*name == '\0') return path;
  path += host.separator;
  for (const char* p = name; *p; ++p) path += *p == '/' ? host.separator : *p;
  return path;
}

inline bool WriteBytes(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

inline bool ReadBytes(const std::string& path, std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  bytes.clear();
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return true;
}

// Every entry below the case folder, by its name relative to the folder.
inline void ListAll(const Host& host, const std::string& prefix, std::vector<std::string>& out) {
  std::string folder = Local(host, prefix.c_str());
  for (const std::string& entry : host.list(folder)) {
    out.push_back(prefix + entry);
    if (!entry.empty() && entry.back() == '/') ListAll(host, prefix + entry, out);
  }
}

// One argument, prepared as the export receives it.
struct Slot {
  std::vector<char> bytes;  // TEXT, PATH, AREA
  long value = 0;           // INT
  bool null = false;
};

struct Slots {
  std::vector<Slot> slot;
  char* p(size_t i) { return slot[i].null ? nullptr : slot[i].bytes.data(); }
  int16_t s(size_t i) const { return static_cast<int16_t>(slot[i].value); }
  int32_t l(size_t i) const { return static_cast<int32_t>(slot[i].value); }
};

// One line per export: the arguments in its order, through a pointer of the
// export's own type (and so its calling convention).
inline bool Invoke(const char* function, void* fn, Slots& a, long& result) {
#define TVX_INVOKE(NAME, ...)                                      \
  if (std::strcmp(function, #NAME) == 0) {                         \
    result = reinterpret_cast<decltype(&::NAME)>(fn)(__VA_ARGS__); \
    return true;                                                   \
  }
  TVX_INVOKE(WEP, a.s(0))
  TVX_INVOKE(___EXPORTEDSTUB)
  TVX_INVOKE(SELECTFILES, a.p(0), a.l(1), a.p(2))
  TVX_INVOKE(PURGE, a.p(0), a.p(1), a.s(2))
  TVX_INVOKE(RENAMEFILES, a.p(0), a.p(1))
  TVX_INVOKE(EXISTS, a.p(0), a.s(1))
  TVX_INVOKE(SCOPEFILES, a.p(0), a.p(1), a.s(2), a.s(3), a.s(4), a.s(5), a.s(6))
  TVX_INVOKE(EDITFILES, a.p(0), a.p(1), a.p(2), a.p(3))
  TVX_INVOKE(EXTRACT, a.s(0), a.s(1), a.p(2), a.p(3))
  TVX_INVOKE(CUTCOLFILES, a.p(0), a.p(1), a.s(2), a.s(3))
  TVX_INVOKE(QUOTEFILES, a.p(0), a.p(1), a.p(2), a.s(3), a.s(4), a.s(5))
  TVX_INVOKE(DEXTRACT, a.p(0), a.p(1), a.s(2), a.s(3))
  TVX_INVOKE(ADDFILES, a.p(0), a.p(1), a.p(2), a.s(3), a.s(4))
  TVX_INVOKE(INSCOLFILES, a.p(0), a.l(1), a.l(2), a.s(3), a.s(4), a.s(5))
  TVX_INVOKE(BEFORE, a.p(0), a.p(1), a.p(2))
  TVX_INVOKE(AFTER, a.p(0), a.p(1), a.p(2))
  TVX_INVOKE(ENTRYNAME, a.p(0), a.p(1), a.s(2))
  TVX_INVOKE(TYPES, a.p(0))
  TVX_INVOKE(HIGHBYTE, a.s(0))
  TVX_INVOKE(LOWBYTE, a.s(0))
  TVX_INVOKE(PACKINT, a.s(0), a.s(1))
  TVX_INVOKE(SJ2EUC, a.p(0), a.p(1))
  TVX_INVOKE(EUC2SJ, a.p(0), a.p(1))
  TVX_INVOKE(EBC2ASC, a.p(0), a.p(1))
  TVX_INVOKE(UNIXDOS, a.p(0), a.p(1), a.s(2))
  TVX_INVOKE(STATISTIC, a.p(0), a.p(1), a.p(2), a.s(3), a.s(4))
  TVX_INVOKE(STANDARDDEV, a.p(0), a.p(1))
#undef TVX_INVOKE
  return false;
}

inline void Prepare(const Host& host, const TvxArg* args, Slots& a) {
  for (const TvxArg* arg = args; arg != args + 7 && arg->kind != TVX_ARG_END; ++arg) {
    Slot slot;
    switch (arg->kind) {
      case TVX_ARG_INT:
        slot.value = arg->value;
        break;
      case TVX_ARG_TEXT:
        slot.bytes.assign(arg->bytes, arg->bytes + std::strlen(arg->bytes) + 1);
        break;
      case TVX_ARG_PATH: {
        std::string path = Local(host, arg->bytes);
        slot.bytes.assign(path.c_str(), path.c_str() + path.size() + 1);
        break;
      }
      case TVX_ARG_AREA:
      case TVX_ARG_AREA_ONLY:
        slot.bytes.assign(static_cast<size_t>(arg->value), static_cast<char>(TVX_FILL_BYTE));
        break;
      default:
        slot.null = true;
        break;
    }
    a.slot.push_back(std::move(slot));
  }
}

}  // namespace detail

// Runs the `count` calls of one case in the host's folder; returns what went
// wrong, one line per fault (nothing when the case passed).
inline std::vector<std::string> RunCase(const TvxCall* call, size_t count, const Host& host) {
  using namespace detail;
  std::vector<std::string> faults;
  auto fault = [&](size_t step, const std::string& what) {
    faults.push_back(
        Join({"call ", std::to_string(step + 1), " (", call[step].function, "): ", what}));
  };
  std::map<std::string, std::string> known;  // the folder as it must be
  const std::string home = host.current_directory();
  if (!host.change_directory(host.folder)) {
    faults.push_back(Join({"cannot enter the case folder ", host.folder}));
    return faults;
  }
  const std::string inside = host.current_directory();
  for (size_t step = 0; step < count; ++step) {
    const TvxCall& c = call[step];
    for (const TvxFile& f : c.given) {
      if (f.name == nullptr) continue;
      std::string bytes(f.bytes, f.size);
      std::string path = Local(host, f.name);
      bool folder = std::strlen(f.name) > 0 && f.name[std::strlen(f.name) - 1] == '/';
      if (folder ? !host.make_folder(path) : !WriteBytes(path, bytes)) {
        fault(step, Join({"cannot create ", f.name}));
      }
      known[f.name] = bytes;
    }
    Slots a;
    Prepare(host, c.args, a);
    void* fn = host.bind(c.function);
    long result = 0;
    if (fn == nullptr) {
      fault(step, "not bound");
      continue;
    }
    if (host.before_call) host.before_call(step);
    bool invoked = Invoke(c.function, fn, a, result);
    if (host.after_call) host.after_call(step);
    if (!invoked) {
      fault(step, "no calling line for this export");
      continue;
    }
    if (result != c.result) {
      fault(step,
            Join({"result ", std::to_string(result), ", expected ", std::to_string(c.result)}));
    }
    if (host.current_directory() != inside) fault(step, "the current directory changed");
    for (size_t i = 0; i < a.slot.size(); ++i) {
      const TvxArg& arg = c.args[i];
      if (arg.after == nullptr) continue;
      const std::vector<char>& b = a.slot[i].bytes;
      std::string got(b.data(), std::min(b.size(), arg.after_size));
      std::string want(arg.after, arg.after_size);
      if (got != want) {
        fault(step, Join({"argument ", std::to_string(i + 1), " holds ", Escaped(got),
                          ", expected ", Escaped(want)}));
      }
      if (arg.kind != TVX_ARG_AREA_ONLY) continue;
      for (size_t k = arg.after_size; k < b.size(); ++k) {
        if (static_cast<unsigned char>(b[k]) != TVX_FILL_BYTE) {
          fault(step, Join({"argument ", std::to_string(i + 1), " changed at byte ",
                            std::to_string(k + 1), " of ", std::to_string(b.size()),
                            ", behind the expected bytes"}));
          break;
        }
      }
    }
    for (const TvxFile& f : c.expect) {
      if (f.name == nullptr) continue;
      if (f.bytes == nullptr) {
        known.erase(f.name);
      } else {
        known[f.name] = std::string(f.bytes, f.size);
      }
    }
    std::vector<std::string> present;
    ListAll(host, "", present);
    std::sort(present.begin(), present.end());
    for (const std::string& name : present) {
      if (!known.count(name)) fault(step, Join({"unexpected file ", Escaped(name)}));
    }
    for (const auto& [name, bytes] : known) {
      if (!std::binary_search(present.begin(), present.end(), name)) {
        fault(step, Join({"missing file ", Escaped(name)}));
        continue;
      }
      if (name.back() == '/') continue;
      std::string got;
      if (!ReadBytes(Local(host, name.c_str()), got)) {
        fault(step, Join({"cannot read ", Escaped(name)}));
      } else if (got != bytes) {
        fault(step, Join({Escaped(name), " holds ", Escaped(got), ", expected ", Escaped(bytes)}));
      }
    }
  }
  host.change_directory(home);
  return faults;
}

}  // namespace tvx
