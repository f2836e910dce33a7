// SPDX-License-Identifier: MIT
#include "streams.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace talvix::cli {
namespace {

// Hands out file names that stand for descriptors 0 and 1, and copies bytes between these and
// scratch files where needed. Input and Output come before the library call, Deliver after it, and
// the destructor last. The stored names and output_scratch_ tell the later steps what was handed
// out. Failures come back as an empty name or false.
constexpr size_t kCopyBuffer = 256 * 1024;

// Copies all of `from` to `to`; false (errno set) on a read or write error.
bool CopyAll(int from, int to) {
  std::unique_ptr<char[]> buffer(new char[kCopyBuffer]);
  for (;;) {
    ssize_t n = ::read(from, buffer.get(), kCopyBuffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    // write may take only part: after 1000 of 4000 bytes, the next call starts at offset 1000 with
    // 3000 left.
    for (ssize_t done = 0; done < n;) {
      ssize_t w = ::write(to, buffer.get() + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) return false;
      done += w;
    }
  }
}

mode_t ModeOf(int fd) {
  // Mode 0 matches no file type, so after a failed fstat Input gives /dev/stdin and Output a
  // scratch file.
  struct stat st;
  return ::fstat(fd, &st) == 0 ? st.st_mode : 0;
}

}  // namespace

Streams::~Streams() {
  if (folder_.empty()) return;
  // The prefix test spares /dev/stdin and /dev/stdout, which are not ours to remove; rmdir needs
  // the folder empty.
  for (const std::string* name : {&input_, &output_})
    if (name->rfind(folder_, 0) == 0) ::unlink(name->c_str());
  ::rmdir(folder_.c_str());
}

bool Streams::MakeFolder() {
  if (!folder_.empty()) return true;
  const char* tmp = std::getenv("TMPDIR");
  std::string pattern =
      std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/talvix-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) return false;
  folder_ = pattern;
  return true;
}

std::string Streams::Input() {
  if (!S_ISSOCK(ModeOf(0))) return input_ = "/dev/stdin";
  if (!MakeFolder()) return {};
  input_ = folder_ + "/input";
  int fd = ::open(input_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return {};
  const bool copied = CopyAll(0, fd);
  const bool closed = ::close(fd) == 0;
  if (!copied || !closed) return {};
  return input_;
}

std::string Streams::Output(bool moved) {
  const mode_t mode = ModeOf(1);
  if (!moved && (S_ISFIFO(mode) || S_ISCHR(mode))) return output_ = "/dev/stdout";
  if (!MakeFolder()) return {};
  output_scratch_ = true;
  return output_ = folder_ + "/output";
}

bool Streams::Deliver() {
  if (!output_scratch_) return true;
  int fd = ::open(output_.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool copied = CopyAll(fd, 1);
  // close may overwrite errno, which the caller reads for the reason of a failed copy.
  const int error = errno;
  ::close(fd);
  errno = error;
  return copied;
}

std::string Streams::Display(const std::string& name) const {
  if (!input_.empty() && name == input_) return "standard input";
  if (!output_.empty() && name == output_) return "standard output";
  return name;
}

}  // namespace talvix::cli
