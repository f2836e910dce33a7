// SPDX-License-Identifier: MIT
// The file functions on arbitrary file contents and arguments, in a folder
// of their own. After every call: no scratch file is left, the inputs are
// unchanged unless the function rewrites them, a directory in the result's
// place keeps its content, and the result lies in its documented range. The
// record functions and UNIXDOS are also compared with the plain record model
// and the string conversions, and the matches of EDITFILES and the edges of
// SCOPEFILES with a walk one Shift-JIS character at a time.
//
// Input: "function a b c d e place" ~~ first file ~~ second file ~~ text ~~ text.
// `place` puts the result at a fresh name, the source's own name, another
// name for the source, a directory, or a missing directory.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../sjis_model.h"
#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Area;
using talvix::fuzz::Check;
using talvix::fuzz::ExactText;
using talvix::fuzz::Folder;
using talvix::fuzz::ReferenceRecords;
using talvix::fuzz::ReferenceStored;

const Folder& Here() {
  static const Folder folder;
  return folder;
}

enum class Place { kFresh, kSource, kAlias, kDirectory, kMissingDirectory, kCount };

int16_t Saturated(size_t n) { return static_cast<int16_t>(std::min<size_t>(n, 32767)); }

std::string Stored(const std::vector<std::string>& records) {
  std::string all;
  for (const std::string& r : records) all += ReferenceStored(r);
  return all;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folder& dir = Here();
  dir.Reset();
  talvix::fuzz::Input input(data, size);
  const long function = input.Number(0, 0, 12);
  const int16_t a = input.Int16(1), b = input.Int16(2), c = input.Int16(3), d = input.Int16(4),
                e = input.Int16(5);
  const auto place = static_cast<Place>(input.Number(6, 0, static_cast<long>(Place::kCount) - 1));
  const std::string first(input.Piece(1)), second(input.Piece(2));
  ExactText text1(input.Piece(3)), text2(input.Piece(4));

  const std::string source = dir.Write("a.txt", first);
  const std::string other = dir.Write("b.txt", second);
  Check(::mkdir((dir / "d").c_str(), 0700) == 0, "mkdir");
  dir.Write("d/keep.txt", "kept\n");
  Check(::link(source.c_str(), (dir / "h.txt").c_str()) == 0, "link");
  std::string result_name = "r.txt";
  switch (place) {
    case Place::kFresh:
      break;
    case Place::kSource:
      result_name = "a.txt";
      break;
    case Place::kAlias:
      result_name = input.Number(6) % 2 ? "d/../a.txt" : "h.txt";
      break;
    case Place::kDirectory:
      result_name = "d";
      break;
    case Place::kMissingDirectory:
      result_name = "missing/r.txt";
      break;
    case Place::kCount:
      break;
  }
  const std::string result_path = dir / result_name;
  const char* result = result_path.c_str();
  const char* a_txt = source.c_str();
  const bool same_as_source = place == Place::kSource || place == Place::kAlias;
  const bool writable = place == Place::kFresh;
  const std::vector<std::string> records = ReferenceRecords(first);
  bool source_rewritten = false;

  switch (function) {
    case 0: {  // SELECTFILES: the record of number a into 1024 bytes
      Area area(1024);
      int32_t number = static_cast<int32_t>(input.Number(1));
      int16_t r = SELECTFILES(a_txt, number, area.data());
      if (number < 1 || static_cast<size_t>(number) > records.size()) {
        Check(r == -1, "SELECTFILES past the records");
      } else {
        const std::string& rec = records[static_cast<size_t>(number) - 1];
        std::string cut = rec.substr(0, std::min(rec.find_first_of("\r\n"), rec.size()));
        Check(r == static_cast<int16_t>(cut.size()), "SELECTFILES length");
        Check(std::string_view(area.data()) == cut, "SELECTFILES record");
      }
      break;
    }
    case 1: {  // PURGE: a copy without record a
      int16_t r = PURGE(a_txt, result, a);
      if (a < 0 || a > 32766 || !writable) {
        Check(r == 0, "PURGE failure value");
        break;
      }
      std::vector<std::string> kept = records;
      if (static_cast<size_t>(a) < kept.size()) kept.erase(kept.begin() + a);
      Check(r == Saturated(kept.size()), "PURGE count");
      Check(dir.Read(result_name) == Stored(kept), "PURGE result");
      break;
    }
    case 2: {  // SCOPEFILES: one line per record of the range
      int16_t r = SCOPEFILES(a_txt, result, a, b, c, d, e);
      size_t from = static_cast<size_t>(std::max<int16_t>(a, 0));
      size_t lines = 0;
      if (d > std::max<int16_t>(b, 0) && c >= std::max<int16_t>(a, 0) && writable &&
          from < records.size())
        lines = std::min<size_t>(records.size(), static_cast<size_t>(c) + 1) - from;
      Check(r == Saturated(lines), "SCOPEFILES count");
      if (lines == 0) break;
      // Every character cut by an edge is left out (option 1) or taken in.
      std::string want;
      for (size_t i = from; i < from + lines; ++i) {
        std::string content = records[i];
        if (!content.empty() && content.back() == '\n') content.pop_back();
        want += talvix::model::BoxPiece(content, std::max<int16_t>(b, 0), d, e == 1) + "\r\n";
      }
      Check(dir.Read(result_name) == want, "SCOPEFILES pieces");
      break;
    }
    case 3: {  // EDITFILES: search and replace record by record
      int16_t r = EDITFILES(a_txt, result, text1.data(), text2.data());
      if (!writable) {
        Check(r == 0, "EDITFILES failure value");
        break;
      }
      // Matches only where they begin a character.
      std::string want;
      size_t count = 0;
      for (const std::string& rec : records)
        want += ReferenceStored(talvix::model::Edited(rec, text1.view(), text2.view(), count));
      Check(r == Saturated(count), "EDITFILES count");
      Check(dir.Read(result_name) == want, "EDITFILES result");
      break;
    }
    case 4: {
      int32_t r = CUTCOLFILES(a_txt, result, a, b);
      Check(r >= 0 && (writable || r == 0), "CUTCOLFILES result");
      break;
    }
    case 5: {
      int16_t overwrite = c == 1 ? 1 : 0;
      int32_t r = QUOTEFILES(a_txt, result, text1.data(), a, b, overwrite);
      Check(r >= 0 && (writable || r == 0), "QUOTEFILES result");
      source_rewritten = overwrite == 1 && r > 0;
      if (source_rewritten)
        Check(dir.Read("a.txt") == dir.Read(result_name), "QUOTEFILES overwrite");
      break;
    }
    case 6: {
      int32_t r = DEXTRACT(a_txt, result, a, b);
      Check(r >= 0 && (writable || r == 0), "DEXTRACT result");
      source_rewritten = r > 0;
      break;
    }
    case 7: {
      const char* join = e % 3 == 0 ? a_txt : other.c_str();
      int32_t r = ADDFILES(a_txt, join, result, a, b);
      Check(r >= -3 && (writable || r == -3), "ADDFILES result");
      break;
    }
    case 8: {
      int32_t r = INSCOLFILES(a_txt, 0, 0, 0, b, 0);
      Check(r == 999 || r == 0 || r == -1, "INSCOLFILES result");
      break;
    }
    case 9: {
      int16_t r = UNIXDOS(a_txt, result, a);
      Check(r >= 0 && (writable || r == 0), "UNIXDOS result");
      if (!writable) break;
      // Each record cut at its line end and converted on its own; DOS form
      // ends every line with CR LF, UNIX form puts LF between lines.
      std::string want;
      for (size_t i = 0; i < records.size(); ++i) {
        std::string line = records[i].substr(0, records[i].find_first_of("\r\n"));
        std::string area(2 * line.size() + 2, '\0');
        int16_t n = a == 1 ? EUC2SJ(line.c_str(), area.data()) : SJ2EUC(line.c_str(), area.data());
        if (a != 1 && i > 0) want += '\n';
        // Written up to the first NUL of the conversion (an invalid pair can
        // convert to one); in DOS form through the text writer, so an LF that
        // an invalid pair converts to is stored as CR LF as well.
        std::string converted = area.substr(0, static_cast<size_t>(n));
        converted = converted.substr(0, converted.find('\0'));
        want += a == 1 ? ReferenceStored(converted + "\n") : converted;
      }
      Check(r == Saturated(records.size()), "UNIXDOS count");
      Check(dir.Read(result_name) == want, "UNIXDOS lines");
      break;
    }
    case 10: {
      Area out(1025);
      int16_t r = STANDARDDEV(a_txt, out.data());
      Check(r >= 0 && r <= 500, "STANDARDDEV result");
      if (r > 0) Check(talvix::fuzz::TextLength(out.view()) < 1025, "STANDARDDEV text");
      break;
    }
    case 11: {
      // Renaming to another name for the same file changes nothing.
      int16_t r = RENAMEFILES(a_txt, result);
      Check(r == 0 || r == -1, "RENAMEFILES result");
      if (same_as_source) Check(r == 0 && dir.Read("a.txt") == first, "RENAMEFILES same file");
      if (r == -1) Check(dir.Read("a.txt") == first, "RENAMEFILES failure keeps the file");
      if (r == 0 && !same_as_source) {
        Check(dir.Read(result_name) == first, "RENAMEFILES moved the bytes");
        source_rewritten = true;
      }
      break;
    }
    case 12: {
      int16_t r = EXISTS(text1.data(), a);
      Check(r == 0 || r == -1, "EXISTS result");
      const std::string sub = dir / "d";
      Check(EXISTS(a_txt, 1) == 0 && EXISTS(sub.c_str(), 4) == 0 && EXISTS(sub.c_str(), 1) == -1,
            "EXISTS");
      break;
    }
  }

  // A source without records (empty, or 0x1A at its start) that a call
  // rewrites from its records may be left empty: it had no line to lose.
  const bool may_empty =
      ((function == 5 && c == 1) || function == 6) && records.empty() && writable;
  if (!source_rewritten) {
    Check(dir.Read("a.txt") == first || (may_empty && dir.Read("a.txt").empty()),
          "the source is unchanged");
  }
  Check(dir.Read("b.txt") == second, "the second input is unchanged");
  Check(dir.Read("d/keep.txt") == "kept\n", "a directory in the result's place keeps its files");
  for (const std::string& name : dir.Names()) {
    Check(name.rfind(".talvix-", 0) != 0, "no scratch file is left");
    Check(name != "temp.tmp", "no fixed scratch name is used");
  }
  Check(::access("temp.tmp", F_OK) != 0, "no scratch file in the current directory");
  return 0;
}
