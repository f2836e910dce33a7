// SPDX-License-Identifier: MIT
// The buffered text reader and writer against the plain byte-at-a-time
// record model. A run may put its bytes just before the reader's buffer edge
// (behind a padding of ordinary lines), so that CR LF pairs, 0x1A, NUL and
// the 1023-byte pieces meet the edge.
//
// Input: "edge chunk rawmask" ~~ file bytes. edge 0 places the bytes at the
// start of the file; any other value places them `edge % 2100` bytes before
// the edge. The writer stores the bytes in pieces of `chunk % 64 + 1` bytes,
// each piece raw where its bit of `rawmask` is set.
#include <string>
#include <vector>

#include "records.h"
#include "support.h"

namespace {

using talvix::fuzz::Check;

constexpr size_t kReaderBuffer = 256 * 1024;

// `size` bytes of LF-ended lines of 97 bytes, the last one shorter; its
// records are those lines.
constexpr size_t kPadLine = 97;
std::string Padding(size_t size) {
  std::string line(kPadLine - 1, 'p');
  line += '\n';
  std::string pad;
  pad.reserve(size);
  while (pad.size() + kPadLine <= size) pad += line;
  if (pad.size() < size) pad += line.substr(kPadLine - (size - pad.size()));
  return pad;
}

std::vector<std::string> PaddingRecords(size_t size) {
  std::vector<std::string> records(size / kPadLine, std::string(kPadLine - 1, 'p') + '\n');
  if (size % kPadLine != 0) records.push_back(std::string(size % kPadLine - 1, 'p') + '\n');
  return records;
}

const talvix::fuzz::Folder& Scratch() {
  static const talvix::fuzz::Folder folder;
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  talvix::fuzz::Input input(data, size);
  const long edge = input.Number(0, 0, 2099);
  const size_t chunk = static_cast<size_t>(input.Number(1, 0, 63)) + 1;
  const unsigned long rawmask = static_cast<unsigned long>(input.Number(2, 0, 1L << 30));
  const std::string_view bytes = input.Piece(1);
  const std::string padding = edge == 0 ? std::string() : Padding(kReaderBuffer - edge);
  const std::string file = padding + std::string(bytes);
  const std::string path = Scratch().Write("in.txt", file);

  talvix::TextReader reader;
  Check(reader.Open(path.c_str()), "TextReader::Open");
  std::vector<std::string> records;
  std::string_view record;
  while (reader.Next(record)) records.emplace_back(record);
  Check(!reader.failed(), "TextReader::failed");
  // The padding ends with an LF, so its records and those of the bytes follow
  // one another.
  std::vector<std::string> want = PaddingRecords(padding.size());
  for (std::string& r : talvix::fuzz::ReferenceRecords(bytes)) want.push_back(std::move(r));
  Check(records == want, "TextReader records");

  const std::string out = Scratch() / "out.txt";
  talvix::TextWriter writer;
  Check(writer.Create(out.c_str()), "TextWriter::Create");
  // The padding goes in one piece, larger than the writer's buffer.
  std::vector<std::string_view> pieces;
  if (!padding.empty()) pieces.push_back(padding);
  for (size_t at = 0; at < bytes.size(); at += chunk) pieces.push_back(bytes.substr(at, chunk));
  std::string expected;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if ((rawmask >> (i % 31)) & 1) {
      writer.WriteRaw(pieces[i]);
      expected += pieces[i];
    } else {
      writer.Write(pieces[i]);
      expected += talvix::fuzz::ReferenceStored(pieces[i]);
    }
  }
  Check(writer.Close(), "TextWriter::Close");
  Check(Scratch().Read("out.txt") == expected, "TextWriter bytes");
  return 0;
}
