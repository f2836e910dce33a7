#include "records.h"

#include <cstring>

namespace talvix {
namespace {

constexpr size_t kBufferSize = 256 * 1024;

// Translates `n` freshly read bytes at `p` in place: stops at 0x1A and drops
// every CR that stands before an LF. A CR in the last byte is left for the
// caller, who cannot know yet what follows it. Returns the new byte count and
// sets `stop` when 0x1A was met.
size_t Translate(char* p, size_t n, bool& stop) {
  if (const void* sub = std::memchr(p, 0x1A, n)) {
    n = static_cast<size_t>(static_cast<const char*>(sub) - p);
    stop = true;
  }
  char* cr = static_cast<char*>(std::memchr(p, '\r', n));
  if (cr == nullptr) return n;
  char* out = cr;
  const char* in = cr;
  const char* end = p + n;
  while (in < end) {
    // `in` stands on a CR: dropped before an LF, kept otherwise.
    if (in + 1 < end && in[1] == '\n') {
      ++in;
    } else {
      *out++ = *in++;
    }
    const char* next = static_cast<const char*>(std::memchr(in, '\r', end - in));
    const char* stop_at = next ? next : end;
    size_t run = static_cast<size_t>(stop_at - in);
    std::memmove(out, in, run);
    out += run;
    in = stop_at;
  }
  return out - p;
}

}  // namespace

TextReader::TextReader() : buffer_(new char[kBufferSize]) {}

bool TextReader::Open(const char* path) {
  file_ = sys::OpenRead(path);
  begin_ = end_ = 0;
  ended_ = held_cr_ = failed_ = false;
  return file_.IsOpen();
}

// Moves what is left to the front and reads more. False when nothing new came.
bool TextReader::Fill() {
  if (ended_) return false;
  if (begin_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + begin_, end_ - begin_);
    end_ -= begin_;
    begin_ = 0;
  }
  size_t start = end_;
  if (held_cr_) buffer_[end_++] = '\r';
  long n = file_.Read(buffer_.get() + end_, kBufferSize - end_);
  if (n <= 0) {
    ended_ = true;
    if (!file_.Close() || n < 0) failed_ = true;
    held_cr_ = false;  // a CR at the very end is an ordinary byte
    return end_ > start;
  }
  bool stop = false;
  size_t fresh = end_ - start + static_cast<size_t>(n);
  size_t kept = Translate(buffer_.get() + start, fresh, stop);
  end_ = start + kept;
  held_cr_ = false;
  if (stop) {
    ended_ = true;
    if (!file_.Close()) failed_ = true;
  } else if (kept > 0 && buffer_[end_ - 1] == '\r') {
    held_cr_ = true;
    --end_;
  }
  return end_ > start || !ended_;
}

bool TextReader::Next(std::string_view& record) {
  for (;;) {
    size_t avail = end_ - begin_;
    size_t look = avail < kRecordMax ? avail : kRecordMax;
    const char* p = buffer_.get() + begin_;
    const void* lf = std::memchr(p, '\n', look);
    size_t len = 0;
    if (lf != nullptr) {
      len = static_cast<size_t>(static_cast<const char*>(lf) - p) + 1;
    } else if (avail >= kRecordMax) {
      len = kRecordMax;
    } else if (ended_) {
      if (avail == 0) return false;
      len = avail;
    } else {
      Fill();
      continue;
    }
    begin_ += len;
    const void* nul = std::memchr(p, '\0', len);
    if (nul != nullptr) len = static_cast<size_t>(static_cast<const char*>(nul) - p);
    record = std::string_view(p, len);
    return true;
  }
}

bool TextReader::Close() {
  if (file_.IsOpen() && !file_.Close()) failed_ = true;
  ended_ = true;
  begin_ = end_ = 0;
  return !failed_;
}

TextWriter::TextWriter() : buffer_(new char[kBufferSize]) {}

TextWriter::~TextWriter() {
  if (file_.IsOpen()) Close();
}

bool TextWriter::Create(const char* path) {
  file_ = sys::CreateWrite(path);
  used_ = 0;
  failed_ = !file_.IsOpen();
  return file_.IsOpen();
}

bool TextWriter::Append(const char* path) {
  file_ = sys::OpenAppend(path);
  used_ = 0;
  failed_ = !file_.IsOpen();
  return file_.IsOpen();
}

void TextWriter::Adopt(sys::File file) {
  file_ = std::move(file);
  used_ = 0;
  failed_ = !file_.IsOpen();
}

void TextWriter::Flush() {
  if (used_ > 0 && !failed_ && !file_.Write(buffer_.get(), used_)) failed_ = true;
  used_ = 0;
}

void TextWriter::Put(const char* data, size_t size) {
  if (size == 0) return;  // an empty view may have no data at all
  if (size >= kBufferSize) {
    Flush();
    if (!failed_ && !file_.Write(data, size)) failed_ = true;
    return;
  }
  if (used_ + size > kBufferSize) Flush();
  std::memcpy(buffer_.get() + used_, data, size);
  used_ += size;
}

void TextWriter::Write(std::string_view text) {
  const char* p = text.data();
  size_t n = text.size();
  while (n > 0) {
    const void* lf = std::memchr(p, '\n', n);
    if (lf == nullptr) {
      Put(p, n);
      return;
    }
    size_t run = static_cast<size_t>(static_cast<const char*>(lf) - p);
    Put(p, run);
    Put("\r\n", 2);
    p += run + 1;
    n -= run + 1;
  }
}

void TextWriter::WriteRaw(std::string_view bytes) { Put(bytes.data(), bytes.size()); }

bool TextWriter::Close() {
  Flush();
  bool closed = file_.Close();
  if (!closed) failed_ = true;
  return !failed_;
}

}  // namespace talvix
