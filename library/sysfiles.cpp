// SPDX-License-Identifier: MIT
#include "sysfiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>
#include <string_view>

namespace talvix::sys {
namespace {

// Counts one operation against the installed plan; true when it must fail.
bool Faulted() {
  if (!FaultedOperation()) return false;
  errno = EIO;
  return true;
}

int OpenFd(const char* path, int flags, mode_t mode) {
  if (Faulted()) return -1;
  int fd;
  do {
    fd = ::open(path, flags | O_CLOEXEC, mode);
  } while (fd < 0 && errno == EINTR);
  return fd;
}

std::string DirectoryOf(const char* path) {
  std::string_view p(path);
  size_t slash = p.rfind('/');
  if (slash == std::string_view::npos) return ".";
  if (slash == 0) return "/";
  return std::string(p.substr(0, slash));
}

}  // namespace

long File::Read(char* buffer, size_t size) {
  if (fd_ == kNoHandle || Faulted()) return -1;
  ssize_t n;
  do {
    n = ::read(fd_, buffer, size);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

bool File::Write(const char* data, size_t size) {
  if (fd_ == kNoHandle || Faulted()) return false;
  while (size > 0) {
    ssize_t n = ::write(fd_, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool File::Close() {
  if (fd_ == kNoHandle) return false;
  int fd = fd_;
  fd_ = kNoHandle;
  bool faulted = Faulted();
  bool closed = ::close(fd) == 0;
  return closed && !faulted;
}

File OpenRead(const char* path, bool /*deny_write*/) {
  // A FIFO without a writer would hold the open forever; opened without
  // waiting, it reads as an empty file. Reads wait again as usual.
  int fd = OpenFd(path, O_RDONLY | O_NONBLOCK, 0);
  if (fd < 0) return File();
  File file(fd);
  struct stat st;
  if (::fstat(fd, &st) != 0) return File();
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return File();
  }
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return File();
  return file;
}

File CreateWrite(const char* path) {
  return File(OpenFd(path, O_WRONLY | O_CREAT | O_TRUNC, 0666));
}

File OpenAppend(const char* path) {
  return File(OpenFd(path, O_WRONLY | O_CREAT | O_APPEND, 0666));
}

File CreateScratchBeside(const char* beside, std::string& name) {
  std::string dir = DirectoryOf(beside);
  std::random_device seed;
  std::mt19937_64 pick(seed() ^ (static_cast<uint64_t>(::getpid()) << 32));
  for (int attempt = 0; attempt < 64; ++attempt) {
    char leaf[40];
    std::snprintf(leaf, sizeof leaf, "/.talvix-%016llx.tmp",
                  static_cast<unsigned long long>(pick()));
    std::string candidate = dir + leaf;
    int fd = OpenFd(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, 0600);
    if (fd >= 0) {
      name = std::move(candidate);
      return File(fd);
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return File();
}

void CopyPermissions(const char* from, const File& to) {
  struct stat st;
  if (to.IsOpen() && ::stat(from, &st) == 0) ::fchmod(to.Descriptor(), st.st_mode & 07777);
}

bool Rename(const char* from, const char* to) {
  if (Faulted()) return false;
  return ::rename(from, to) == 0;
}

bool Remove(const char* path) {
  if (Faulted()) return false;
  return ::unlink(path) == 0;
}

int LastError() { return errno; }

bool SameFile(const char* a, const char* b) {
  struct stat sa, sb;
  if (::stat(a, &sa) != 0 || ::stat(b, &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool IsEnterableDirectory(const char* path) {
  struct stat st;
  if (::stat(path, &st) != 0) return false;
  if (!S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return ::access(path, X_OK) == 0;
}

}  // namespace talvix::sys
