// SPDX-License-Identifier: MIT
// The column functions against their plain reference path: every line taken
// apart field by field with ExtractField, rescanning the line for each field
// as the field model describes, and built again. Whatever splitter the
// library uses per line must give the same files and counts, on every tier
// of the speed paths the machine has.
//
// Input: "function column mode quote_kind overwrite" ~~ file ~~ selection.
// function 0 CUTCOLFILES, 1 QUOTEFILES, 2 DEXTRACT.
#include <optional>
#include <string>
#include <vector>

#include "columns.h"
#include "cpu.h"
#include "fields.h"
#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Check;
using talvix::fuzz::Folder;
using talvix::fuzz::ReferenceRecords;

const Folder& Here() {
  static const Folder folder;
  return folder;
}

// A line area: the record and its NUL, reused for every field as the
// splitter may change it in blank mode.
struct Line {
  explicit Line(const std::string& record) : bytes(record.begin(), record.end()) {
    bytes.push_back('\0');
  }
  // Field k as ExtractField delivers it (its text after a result 1 too).
  talvix::Field Take(int16_t mode, int k) {
    talvix::Field f = talvix::ExtractField(mode, static_cast<int16_t>(k), bytes.data());
    held = std::string(f.text);
    return {f.result, held};
  }
  std::vector<char> bytes;
  std::string held;
};

int ColumnCount(const std::string& first, int16_t mode) {
  Line line(first);
  int k = 0;
  while (k < 128 && line.Take(mode, k + 1).result == 0) ++k;
  return k;
}

const char* JoinText(int16_t mode) { return mode == 1 ? "," : mode == 2 ? " " : "    "; }

// The rebuilt line without the column, and the column's field when it is
// among the first k.
std::string Rebuild(const std::string& record, int k, int column, int16_t mode,
                    std::string* clipped) {
  Line line(record);
  std::string r;
  for (int i = 1; i <= k; ++i) {
    std::string piece(line.Take(mode, i).text);
    if (i == column) {
      // The removed column adds nothing, not even its join text.
      if (clipped != nullptr) *clipped = piece;
      continue;
    }
    r = i == 1 ? piece : r + JoinText(mode) + piece;
  }
  if (column == 1 && mode == 1 && !r.empty()) r.erase(0, 1);
  return r;
}

std::string Quote(const std::string& record, std::string_view selection, int16_t mode, char quote) {
  Line line(record);
  std::string r;
  for (size_t i = 1; i <= selection.size(); ++i) {
    std::string piece(line.Take(mode, static_cast<int>(i)).text);
    if (selection[i - 1] == 'C' || selection[i - 1] == 'c') piece = quote + piece + quote;
    r = i == 1 ? piece : r + "," + piece;
  }
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folder& dir = Here();
  talvix::fuzz::Input input(data, size);
  const long function = input.Number(0, 0, 2);
  const int column = static_cast<int>(input.Number(1, 1, 130));
  const auto mode = static_cast<int16_t>(input.Number(2, 1, 3));
  const std::string file(input.Piece(1));
  const std::vector<std::string> records = ReferenceRecords(file);
  const int k = records.empty() ? 0 : ColumnCount(records[0], mode);
  if ((function == 0 || function == 2) && column > 128) return 0;  // beyond a line's columns

  std::string rebuilt, clips, quoted, selection;
  int16_t kind = 1, overwrite = 0;
  if (function == 0 || function == 2) {
    for (const std::string& record : records) {
      std::string clip;
      rebuilt += Rebuild(record, k, column, mode, &clip) + "\r\n";
      if (column <= k) clips += clip + "\r\n";
    }
  } else {
    selection = std::string(talvix::fuzz::ExactText(input.Piece(2)).view());
    kind = static_cast<int16_t>(input.Number(3, 1, 2));
    overwrite = static_cast<int16_t>(input.Number(4, 0, 1));
    for (const std::string& record : records)
      quoted += Quote(record, selection, mode, kind == 1 ? '\'' : '"') + "\r\n";
  }

  // The export once, then the core on every tier.
  for (int run = -1; run < static_cast<int>(talvix::cpu::UsableTiers().size()); ++run) {
    std::optional<talvix::cpu::ScopedTier> tier;
    if (run >= 0) tier.emplace(talvix::cpu::UsableTiers()[static_cast<size_t>(run)]);
    dir.Reset();
    const std::string source = dir.Write("a.txt", file);
    const std::string out = dir / "out.txt";
    const auto col = static_cast<int16_t>(column);
    if (function == 0) {
      int32_t r = run < 0 ? CUTCOLFILES(source.c_str(), out.c_str(), col, mode)
                          : talvix::CutColFiles(source.c_str(), out.c_str(), col, mode).value;
      Check(r == static_cast<int32_t>(records.size()), "CUTCOLFILES count");
      Check(dir.Read("out.txt") == rebuilt, "CUTCOLFILES lines");
      Check(dir.Read("a.txt") == file, "CUTCOLFILES keeps the source");
    } else if (function == 2) {
      int32_t r = run < 0 ? DEXTRACT(source.c_str(), out.c_str(), col, mode)
                          : talvix::Dextract(source.c_str(), out.c_str(), col, mode).value;
      size_t lines = records.size() * (column <= k ? 2 : 1);
      Check(r == static_cast<int32_t>(lines), "DEXTRACT count");
      if (r > 0) {
        Check(dir.Read("a.txt") == rebuilt, "DEXTRACT shortened source");
        Check(dir.Read("out.txt") == clips, "DEXTRACT clipped values");
      } else {
        // A source without records may be left as it was or emptied.
        Check(dir.Read("a.txt") == file || (records.empty() && dir.Read("a.txt").empty()),
              "DEXTRACT keeps a source it did not rewrite");
      }
    } else {
      talvix::fuzz::ExactText sel(selection);
      int32_t r =
          run < 0
              ? QUOTEFILES(source.c_str(), out.c_str(), sel.data(), mode, kind, overwrite)
              : talvix::QuoteFiles(source.c_str(), out.c_str(), sel.view(), mode, kind, overwrite)
                    .value;
      Check(r == static_cast<int32_t>(records.size()), "QUOTEFILES count");
      Check(dir.Read("out.txt") == quoted, "QUOTEFILES lines");
      const std::string after = dir.Read("a.txt");
      Check(after == (overwrite == 1 && r > 0 ? quoted : file) ||
                (overwrite == 1 && records.empty() && after.empty()),
            "QUOTEFILES source");
    }
    for (const std::string& name : dir.Names())
      Check(name == "a.txt" || name == "out.txt", "no scratch file is left");
  }
  return 0;
}
