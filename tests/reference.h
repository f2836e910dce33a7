// SPDX-License-Identifier: MIT
// For comparing the library's fast paths with plain reference paths: record
// files of random shape, the same for a given seed on every machine, and the
// record model applied one byte at a time.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cpu.h"

namespace talvix::testing {

enum class Shape {
  // Comma-separated lines ended by CR LF, as most files are, with now and
  // then an odd line among them.
  kCsv,
  // The same with LF alone at the end of every line.
  kUnix,
  // Anything the record model has rules for: LF alone, lone CR, CR CR LF,
  // NUL bytes, empty lines, lines just below, at and above the 1023-byte
  // record limit and beyond twice that, and on some seeds a 0x1A near the end.
  kRough,
};

inline std::string ShapeName(Shape shape) {
  return shape == Shape::kCsv ? "Csv" : shape == Shape::kUnix ? "Unix" : "Rough";
}

// One generated file of a parametrised test: its seed and its shape.
struct Generated {
  uint64_t seed;
  Shape shape;
};

// Files of every shape for the seeds `first` to `last`.
inline std::vector<Generated> GeneratedFiles(uint64_t first, uint64_t last) {
  std::vector<Generated> files;
  for (uint64_t seed = first; seed <= last; ++seed)
    for (Shape shape : {Shape::kCsv, Shape::kUnix, Shape::kRough}) files.push_back({seed, shape});
  return files;
}

// The test name of a generated file: its shape and seed.
inline std::string GeneratedName(const ::testing::TestParamInfo<Generated>& info) {
  return ShapeName(info.param.shape) + std::to_string(info.param.seed);
}

inline std::string GeneratedFile(uint64_t seed, size_t bytes, Shape shape) {
  std::mt19937_64 random(seed);
  auto below = [&](uint64_t n) { return static_cast<size_t>(random() % n); };
  // A 40-byte phrase that recurs, for search texts longer than one block.
  const std::string phrase = "<phrase:0123456789abcdefghijklmnopqrst>";
  auto text_byte = [&](std::string& out) {
    switch (below(10)) {
      case 0: out += "99"; break;
      case 1:
        out += static_cast<char>(below(2) ? 0x81 + below(31) : 0xE0 + below(16));
        out += static_cast<char>(0x40 + below(0xBD));
        break;
      case 2: out += static_cast<char>(0xA1 + below(63)); break;
      case 3: out += ','; break;
      case 4: out += ' '; break;
      default: out += static_cast<char>('0' + below(75)); break;
    }
  };
  std::string file;
  while (file.size() < bytes) {
    const bool odd = shape == Shape::kRough || below(40) == 0;
    size_t length = below(70);
    if (odd && below(12) == 0) {
      static constexpr size_t kLong[] = {1000, 1021, 1022, 1023, 1024, 1025, 2046, 2047, 2100};
      length = kLong[below(sizeof kLong / sizeof kLong[0])];
    }
    std::string line;
    while (line.size() < length) {
      if (below(200) == 0) line += phrase;
      if (odd && below(60) == 0) {
        line += below(2) ? '\r' : '\0';
        continue;
      }
      text_byte(line);
    }
    file += line;
    if (shape == Shape::kUnix) {
      file += "\n";
      continue;
    }
    switch (odd ? below(6) : 0) {
      case 1: file += "\n"; break;
      case 2: file += "\r\r\n"; break;
      case 3: file += "\r"; break;
      default: file += "\r\n"; break;
    }
  }
  if (shape == Shape::kRough && seed % 3 == 0) file.insert(file.size() - below(2000) - 1, 1, '\x1a');
  if (seed % 2 == 0) file += "last line without its line end";
  return file;
}

// The file cut at its first 0x1A, every CR before an LF dropped, then cut
// after each LF and after every 1023 bytes; each record's text ends at a NUL.
inline std::vector<std::string> ReferenceRecords(const std::string& file) {
  std::string bytes = file.substr(0, file.find('\x1a'));
  std::string text;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
    text += bytes[i];
  }
  std::vector<std::string> records;
  std::string record;
  for (char c : text) {
    record += c;
    if (c == '\n' || record.size() == 1023) {
      records.push_back(record);
      record.clear();
    }
  }
  if (!record.empty()) records.push_back(record);
  for (std::string& r : records) r = r.substr(0, r.find('\0'));
  return records;
}

// What the writer stores for a text: every LF as CR LF.
inline std::string Stored(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// Equal bytes, or a short report of where they first differ: files of many
// lines are compared, and a full difference of them would be unreadable.
inline ::testing::AssertionResult SameBytes(const std::string& got, const std::string& want) {
  if (got == want) return ::testing::AssertionSuccess();
  size_t at = 0;
  while (at < got.size() && at < want.size() && got[at] == want[at]) ++at;
  auto around = [at](const std::string& s) {
    std::string shown;
    const size_t from = at > 20 ? at - 20 : 0;
    for (size_t i = from; i < std::min(s.size(), at + 20); ++i) {
      const unsigned char c = static_cast<unsigned char>(s[i]);
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += (c >= 0x20 && c < 0x7F && c != '\\') ? std::string(1, static_cast<char>(c)) : hex;
    }
    return shown;
  };
  return ::testing::AssertionFailure()
         << got.size() << " bytes against " << want.size() << ", first difference at byte " << at
         << ":\n  got  \"" << around(got) << "\"\n  want \"" << around(want) << "\"";
}

// Runs `check` once under each tier of the speed paths that the machine has,
// on this thread and in the core the test links; failures name the tier.
template <class Check>
void ForEachTier(Check&& check) {
  for (cpu::Tier tier : cpu::UsableTiers()) {
    SCOPED_TRACE(std::string("tier ") + cpu::TierName(tier));
    const cpu::ScopedTier scope(tier);
    check();
  }
}

}  // namespace talvix::testing
