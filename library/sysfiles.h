// SPDX-License-Identifier: MIT
// The library's layer over the system's files: open, create, read, write,
// close, rename and remove, and nothing else. Every other part of the library
// reaches the file system through here, so that one place knows the platform
// and one seam lets a test make any single operation fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace talvix::sys {

// What the system opens a file as: a descriptor, or on Windows a HANDLE.
#ifdef _WIN32
using Handle = void*;
inline constexpr Handle kNoHandle = nullptr;
#else
using Handle = int;
inline constexpr Handle kNoHandle = -1;
#endif

// One open file. Moves, never copies; the destructor closes what is still open.
class File {
 public:
  File() = default;
  explicit File(Handle fd) : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.fd_) { other.fd_ = kNoHandle; }
  File& operator=(File&& other) noexcept {
    if (this != &other) {
      Close();
      fd_ = other.fd_;
      other.fd_ = kNoHandle;
    }
    return *this;
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File() { Close(); }

  bool IsOpen() const { return fd_ != kNoHandle; }
  Handle Descriptor() const { return fd_; }

  // Bytes read (0 at the end of the file), or -1 on an error.
  long Read(char* buffer, size_t size);
  // Writes all `size` bytes; false when any of them could not be written.
  bool Write(const char* data, size_t size);
  // False when the close reported an error (or nothing was open).
  bool Close();

 private:
  Handle fd_ = kNoHandle;
};

// Opens an existing file for reading. Fails for a missing file and for a name
// that is a directory. `deny_write` asks that others may not write the file
// while it is open, where the system offers that.
File OpenRead(const char* path, bool deny_write = false);

// Creates `path` for writing, or empties it when it exists.
File CreateWrite(const char* path);

// Opens `path` for appending, creating it when it is missing.
File OpenAppend(const char* path);

// Creates a new scratch file in the directory of `beside`, with a unique name,
// exclusively (never through an existing name or a symbolic link) and
// readable and writable by its owner only. `name` receives its path.
File CreateScratchBeside(const char* beside, std::string& name);

// Gives the file at `to` the permission bits of the file at `from`, where
// both exist; used before a scratch file takes the name of a caller's file.
void CopyPermissions(const char* from, const File& to);

// Renames `from` to `to` in one step, replacing a file of the name `to`.
bool Rename(const char* from, const char* to);

// Removes the file `path`.
bool Remove(const char* path);

// The system's reason for the last file operation of this thread that failed,
// as an errno value (ENOENT, EACCES, EISDIR, ENOSPC ...), for a caller that
// reports it. A name that is a directory where a file is wanted gives EISDIR,
// one that is no directory where a directory is wanted ENOTDIR.
int LastError();

// True when both names exist and denote the same file.
bool SameFile(const char* a, const char* b);

// True when `path` is a directory that the caller may enter. Never changes
// the current directory. On Windows a drive letter and colon alone ("A:")
// names no directory, while "A:\" is the drive's root when it is ready.
bool IsEnterableDirectory(const char* path);

// The test seam. While a FaultPlan is installed on a thread, every file-system
// operation of that thread (open, create, read, write, close, rename, remove)
// is counted, and the one whose number is `fail_at` (0 is the first) fails as
// the system would fail it. Nothing else in the library keeps state between
// calls: the plan belongs to the test that installs it, on its own thread.
struct FaultPlan {
  long fail_at = -1;
  long seen = 0;
};

// Counts one file-system operation against the plan of this thread; true
// when it is the one that must fail.
bool FaultedOperation();

class ScopedFaultPlan {
 public:
  explicit ScopedFaultPlan(FaultPlan& plan);
  ~ScopedFaultPlan();
  ScopedFaultPlan(const ScopedFaultPlan&) = delete;
  ScopedFaultPlan& operator=(const ScopedFaultPlan&) = delete;

 private:
  FaultPlan* previous_;
};

}  // namespace talvix::sys
