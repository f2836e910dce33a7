// The record model of text files.
//
// Reading: a CR LF pair arrives as LF; a CR not followed by LF is an ordinary
// byte; the byte 0x1A ends the file; a record is a line up to and including
// its LF, but never more than 1023 bytes, so a longer line arrives as pieces
// of 1023 bytes of which only the last ends with LF; the last line may end
// without LF. A NUL byte ends the text of its record: the bytes after it, up
// to the record's end, are read and dropped.
//
// Writing: every LF written is stored as CR LF; no other byte changes, so a
// text ending in CR LF is stored as CR CR LF.
//
// Both sides go through large buffers: one system call per buffer, never one
// per line or per byte, and memory that does not grow with the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "sysfiles.h"

namespace talvix {

inline constexpr size_t kRecordMax = 1023;

// The largest value of a 16-bit result; larger counts are given as this.
inline int16_t Saturate16(int64_t count) {
  return static_cast<int16_t>(count > INT16_MAX ? INT16_MAX : count);
}
inline int32_t Saturate32(int64_t count) {
  return static_cast<int32_t>(count > INT32_MAX ? INT32_MAX : count);
}

class TextReader {
 public:
  TextReader();
  // False for a missing or unreadable file and for a directory.
  bool Open(const char* path);
  // The next record's text (cut at a NUL), or false at the end of the file or
  // after a read error. The view lives until the next call.
  bool Next(std::string_view& record);
  // True when the file could not be read to its end (a read or close error):
  // the records delivered are then not the whole file.
  bool failed() const { return failed_; }
  // Stops reading before the end of the file and closes it; false when a
  // read or the close failed.
  bool Close();

 private:
  bool Fill();

  sys::File file_;
  std::unique_ptr<char[]> buffer_;
  size_t begin_ = 0;  // next undelivered byte
  size_t end_ = 0;    // end of the translated bytes
  bool ended_ = false;
  bool held_cr_ = false;  // a CR that ended the last read, its partner unknown
  bool failed_ = false;
};

class TextWriter {
 public:
  TextWriter();
  ~TextWriter();
  // Creates the file, or empties it when it exists.
  bool Create(const char* path);
  // Opens the file for appending, creating it when it is missing.
  bool Append(const char* path);
  // Takes over a file opened elsewhere (a scratch file, say).
  void Adopt(sys::File file);
  const sys::File& file() const { return file_; }

  // Writes the text with each LF stored as CR LF.
  void Write(std::string_view text);
  // Writes the bytes as they are.
  void WriteRaw(std::string_view bytes);
  // Flushes and closes; false when any write or the close failed.
  bool Close();
  bool failed() const { return failed_; }

 private:
  void Flush();
  void Put(const char* data, size_t size);

  sys::File file_;
  std::unique_ptr<char[]> buffer_;
  size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace talvix
