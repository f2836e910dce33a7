// SPDX-License-Identifier: MIT
// The record-by-record join against its plain reference path: raw records
// read one byte at a time (up to LF or 0x1A, CR kept, more than 1024 bytes
// ending the file), cut at their first CR, LF or NUL, and zipped from the
// signed start position with the separator byte on each part's side.
//
// Input: "start mode preset edge" ~~ base file ~~ join file. `preset` (1 to
// 3) sets the separator byte with INSCOLFILES first, so that any other mode
// of the join has a known byte to keep. `edge` other than 0 puts the base
// file's bytes `edge % 2100` bytes before the edge of the reader's buffer,
// behind records of letters.
#include <string>

#include "support.h"
#include "talvixf.h"

namespace {

using talvix::fuzz::Check;
using talvix::fuzz::Folder;

const Folder& Here() {
  static const Folder folder;
  return folder;
}

class RawRecords {
 public:
  explicit RawRecords(std::string bytes) : bytes_(std::move(bytes)) {}
  // > 0 with the record cut at its line end; 0 or less ends the file.
  int Read(std::string& part) {
    std::string record;
    for (;;) {
      if (at_ == bytes_.size()) break;
      char b = bytes_[at_++];
      if (b == '\n' || b == '\x1a') break;
      record += b;
      if (record.size() > 1024) return -4;
    }
    part = record.substr(0, record.find_first_of(std::string("\r\n\0", 3)));
    return static_cast<int>(record.size());
  }

 private:
  std::string bytes_;
  size_t at_ = 0;
};

struct Joined {
  int count = 0;
  std::string bytes;
  size_t longest = 0;
};

Joined Join(const std::string& base_bytes, const std::string& join_bytes, int start, bool sep_on,
            char sep) {
  RawRecords base(base_bytes), join(join_bytes);
  bool base_end = false, join_end = false;
  Joined out;
  const std::string s = sep_on ? std::string(1, sep) : std::string();
  auto write = [&](const std::string& record) {
    out.bytes += record + "\r\n";
    out.longest = std::max(out.longest, record.size());
    ++out.count;
  };
  std::string b, j;
  for (int step = 0; step < -start; ++step) {
    if (!join_end && join.Read(j) > 0) {
      write(s + j);
    } else {
      join_end = true;
      write(s);
    }
  }
  for (int step = 0; step < start; ++step) {
    if (!base_end && base.Read(b) > 0) {
      write(b + s);
    } else {
      base_end = true;
      write(s);
    }
  }
  while (!(base_end && join_end)) {
    if (!base_end) {
      if (base.Read(b) <= 0) {
        base_end = true;
      } else if (join_end) {
        write(b + s);
      } else if (join.Read(j) <= 0) {
        join_end = true;
        write(b + s);
      } else {
        write(b + s + j);
      }
    } else if (join.Read(j) <= 0) {
      join_end = true;
    } else {
      write(s + j);
    }
  }
  return out;
}

constexpr size_t kReaderBuffer = 256 * 1024;

// `size` bytes of LF-ended records of letters, none of them empty.
std::string Padding(size_t size) {
  std::string line(96, 'p');
  line += '\n';
  std::string pad;
  pad.reserve(size);
  while (size - pad.size() > 98) pad += line;
  pad += std::string(size - pad.size() - 1, 'p') + '\n';
  return pad;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Folder& dir = Here();
  dir.Reset();
  talvix::fuzz::Input input(data, size);
  const int16_t start = static_cast<int16_t>(input.Number(0, -300, 300));
  const int16_t mode = input.Int16(1);
  const auto preset = static_cast<int16_t>(input.Number(2, 1, 3));
  const long edge = input.Number(3, 0, 2099);
  const std::string base =
      (edge == 0 ? std::string() : Padding(kReaderBuffer - edge)) + std::string(input.Piece(1));
  const std::string join(input.Piece(2));
  const std::string base_path = dir.Write("base.txt", base);
  const std::string join_path = dir.Write("join.txt", join);
  const std::string out = dir / "out.txt";

  const char kBytes[] = {',', ' ', '\t'};
  Check(INSCOLFILES(base_path.c_str(), 0, 0, 0, preset, 0) != -1, "INSCOLFILES opens");
  char sep = mode >= 1 && mode <= 3 ? kBytes[mode - 1] : kBytes[preset - 1];
  Joined want = Join(base, join, start, mode != 0, sep);

  int32_t r = ADDFILES(base_path.c_str(), join_path.c_str(), out.c_str(), start, mode);
  if (want.longest + 3 <= 1024) {
    Check(r == want.count, "ADDFILES count");
    Check(dir.Read("out.txt") == want.bytes, "ADDFILES records");
  } else {
    Check(r >= 0 || r == -3, "ADDFILES with records beyond the output area");
  }
  Check(dir.Read("base.txt") == base && dir.Read("join.txt") == join, "ADDFILES keeps its inputs");
  return 0;
}
