// SPDX-License-Identifier: MIT
// The library's layer over the system's files: open, create, read, write,
// close, rename and remove, and nothing else. Every other part of the library
// reaches the file system through here, so that one place knows the platform
// and one seam lets a test make any single operation fail.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
  // Closes without a report (and outside the test seam), for a file whose
  // writes no longer matter: a lock given up, contents dropped.
  void Drop();

 private:
  Handle fd_ = kNoHandle;
};

// How a reader shares the file it opens with the file's writers.
enum class ReadLock {
  // A shared advisory lock, so that a rewrite by a cooperating process
  // (another call of this library, say) waits until the reading is done, and
  // the file read is the one at the name once the lock is granted.
  kShared,
  // The same, and on Windows others may not write the file while it is open.
  kSharedDenyWrite,
  // No lock: the caller holds the exclusive lock of this very name already,
  // or only asks whether the file opens.
  kNone,
};

// Opens an existing file for reading. Fails for a missing file and for a name
// that is a directory. A FIFO without a writer reads as an empty file instead
// of holding the call.
File OpenRead(const char* path, ReadLock lock = ReadLock::kShared);

// Creates a new scratch file in the directory of `beside`, with a unique name,
// exclusively (never through an existing name or a symbolic link) and
// readable and writable by its owner only. `name` receives its path.
File CreateScratchBeside(const char* beside, std::string& name);

// The steps of writing a file, so that a failure can say which one failed.
enum class Step {
  kNone,
  kResolve,    // following the symbolic links at the name
  kOpen,       // opening what stands at the name
  kLock,       // the advisory lock
  kScratch,    // making the file that takes the new contents
  kWrite,      // writing the new contents
  kOwnership,  // owner, group, permission bits, attributes
  kLink,       // giving the new contents a name
  kRename,     // the new contents taking the name
  kCopy,       // copying the new contents into the file in place
  kClose,
};

// Why a write failed: the step, the system's error number and the name the
// step worked on.
struct StepFailure {
  Step step = Step::kNone;
  int error = 0;
  std::string name;
};

// What a replacement writes: a result, which may be missing and is then
// created, or a source that the call rewrites, which must be a regular file
// the caller could open for writing.
enum class Target { kResult, kSource };

// The one way the library writes a file. What stands at the name decides how:
//
// - A missing name or a regular file with one link: the new contents go to a
//   file of their own in the same directory (a file without a name where the
//   system has them, so that a killed process leaves nothing behind; else an
//   exclusive scratch name), which takes the name in one atomic step once
//   every byte is written. A reader of the name sees the old file or the new
//   one, never a part; of two writers at once, one wins whole; every failure
//   leaves the old file as it was. The new file gets the old one's owner,
//   group, permission bits, access lists and extended attributes, as far as
//   the system allows; set-user-ID and set-group-ID bits only stay with the
//   same owner and group.
// - A symbolic link stays a link: the file it leads to is replaced, in that
//   file's directory. A dangling link gets the file it names.
// - A regular file with several links, or in a directory that cannot take
//   another file, is rewritten in place, copied from the finished new
//   contents. Should the copy fail half-way, the finished contents are kept
//   in a scratch file, whose name the failure gives.
// - A device, a FIFO or a terminal is written into directly; a FIFO without a
//   reader fails instead of waiting. As a source it is refused.
// - An existing file that the caller cannot open for writing is refused.
//
// A source is locked exclusively (advisory) from Begin until the replacement
// ends, after the name has been checked to still name the locked file; the
// readers of the other calls take a shared lock, so two rewrites of one file
// run one after the other.
//
// The destructor drops new contents that were not committed.
class Replacement {
 public:
  Replacement() = default;
  ~Replacement();
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;

  // Looks at the name and opens where the new contents go; false, with the
  // old file untouched, when it cannot be written. A missing name is created
  // with the permission bits of the file `model` where one is given (and
  // exists), else with those of any new file.
  bool Begin(const char* path, Target target, const char* model = nullptr);
  // Where the new contents are written.
  File& file() { return out_; }
  // Makes the written contents the file's. False when a step failed.
  bool Commit();
  // Drops what was written; the old file stays as it was.
  void Abandon();
  // Records that a write of the new contents failed (with the system's error
  // of that moment), and drops them.
  void WriteFailed();
  const StepFailure& failure() const { return failure_; }
  // True when Commit has the system start writing all the new contents out
  // to the disk as they take the name, and the release of the old file then
  // waits behind that write: ext4 does so when a rename replaces a file.
  // Contents written out while they are written leave the commit little to
  // wait for (StartWriteOut).
  bool FlushedAtCommit() const;
  // The old file that Commit releases, opened for reading so that what the
  // system caches of it may go before (DropCached); nothing for a source
  // (read while it is replaced), when no old file goes, or when it does not
  // open.
  File OpenReplaced() const;

 private:
  enum class Mode { kNone, kDirect, kAnonymous, kScratch, kInPlace };

  bool Fail(Step step, const std::string& name);
  bool HoldOld(int how);
  bool OpenNew(bool in_place);
  bool CarryIdentity();
  bool TakeName();
  bool CopyInPlace();
  void KeepScratch();

  Mode mode_ = Mode::kNone;
  std::string target_;   // the name replaced, links followed
  std::string scratch_;  // the scratch file's name, while it has one
  File out_;             // the new contents
  File held_;            // the old file: its lock, and where an in-place copy goes
  bool existed_ = false;
  bool modelled_ = false;  // a new file takes bits_
  unsigned owner_ = 0;
  unsigned group_ = 0;
  unsigned bits_ = 0;  // permission bits, set-ID bits included
  StepFailure failure_;
};

#ifndef _WIN32
// The name under which the new contents of the file `target` (its links
// followed) stand for an instant before they take its name: the same for
// every writer of that name, so that what a writer killed in that instant
// left there is found and removed by the next replacement of the file.
std::string ScratchNameOf(const std::string& target);
#endif

// Appends `bytes` to the file, creating it when missing, whole or not at all:
// a write that fails is cut back to the old length. Appenders that lock are
// held off meanwhile.
enum class Appended { kWritten, kNotOpened, kFailed };
Appended AppendWhole(const char* path, std::string_view bytes);

// Starts the system's write of the `size` bytes from `offset` of the file
// out to the disk, without waiting for it. False when the system reports
// that an earlier write-out of the file failed, with the reason in errno; a
// file or system that has no such start is no failure.
bool StartWriteOut(const File& file, int64_t offset, int64_t size);

// Lets the system drop what it caches of the `size` bytes from `offset` of
// the file (0 bytes: to its end); the file itself stays as it is.
void DropCached(const File& file, int64_t offset, int64_t size);

// Renames `from` to `to` in one step, replacing a file of the name `to`.
bool Rename(const char* from, const char* to);

// Removes the file `path`.
bool Remove(const char* path);

// The size of an open regular file, or -1 for anything else (a pipe, a
// device) or when the system cannot tell.
int64_t RegularFileSize(const File& file);

// The processors this process may run on, at least 1.
int UsableProcessors();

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
// operation of that thread (open, create, read, write, close, lock, change of
// owner or mode, link, rename, truncate, remove) is counted, and the one whose number is `fail_at`
// (0 is the first) fails as the system would fail it. Nothing else in the library keeps state
// between calls: the plan belongs to the test that installs it, on its own thread.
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
