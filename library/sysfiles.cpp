// SPDX-License-Identifier: MIT
#include "sysfiles.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>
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

void File::Drop() {
  if (fd_ == kNoHandle) return;
  ::close(fd_);
  fd_ = kNoHandle;
}

bool File::Close() {
  if (fd_ == kNoHandle) return false;
  int fd = fd_;
  fd_ = kNoHandle;
  bool faulted = Faulted();
  bool closed = ::close(fd) == 0;
  return closed && !faulted;
}

namespace {

// True for the errors of a lock that the file system does not offer: the
// work goes on without the lock.
bool LockUnavailable(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP || error == EINVAL ||
         error == ENOSYS;
}

// Takes an advisory lock on the open file, waiting for it; false on an error
// other than a lock the system does not offer.
bool LockFile(int fd, int how) {
  if (Faulted()) return false;
  int r;
  do {
    r = ::flock(fd, how);
  } while (r != 0 && errno == EINTR);
  return r == 0 || LockUnavailable(errno);
}

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Opens `path` with `flags` and locks it with `how` (or not, when 0). The lock
// is granted only when the one before has gone, and that writer may have given
// the name to a new file meanwhile: then the new file is opened and locked.
// `held` receives what was opened.
int OpenLocked(const char* path, int flags, int how, struct stat& held) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = OpenFd(path, flags, 0);
    if (fd < 0) return fd;
    if (how == 0) {
      if (::fstat(fd, &held) == 0) return fd;
      const int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    struct stat named;
    if (!LockFile(fd, how) || ::fstat(fd, &held) != 0) {
      int error = errno;
      ::close(fd);
      errno = error;
      return -1;
    }
    if (!S_ISREG(held.st_mode) || (::stat(path, &named) == 0 && SameIdentity(held, named)))
      return fd;
    ::close(fd);
  }
  errno = EAGAIN;
  return -1;
}

// The directory part of a path with its last slash, or "" for a bare name.
std::string FolderPrefix(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Follows the symbolic links at the last part of `path` to the name they lead
// to; a name that is no link (or is missing) is its own end. False for a loop
// or a name too long.
bool FollowLinks(const char* path, std::string& name) {
  name = path;
  char target[PATH_MAX];
  for (int hops = 0; hops < 40; ++hops) {
    ssize_t n = ::readlink(name.c_str(), target, sizeof target);
    if (n < 0) return errno == EINVAL || errno == ENOENT;
    if (n == 0) {
      errno = ENOENT;
      return false;
    }
    if (static_cast<size_t>(n) == sizeof target) {
      errno = ENAMETOOLONG;
      return false;
    }
    std::string next(target, static_cast<size_t>(n));
    name = next[0] == '/' ? next : FolderPrefix(name) + next;
  }
  errno = ELOOP;
  return false;
}

// A name of the form /proc/self/fd/N, for giving a file without a name a name.
std::string DescriptorName(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

// Gives the open file `fd` the name `name`, which must not exist yet. The
// system links the descriptor itself for a caller that may (a privileged
// one, the quicker way); for others it goes by the descriptor's name in /proc.
bool LinkAt(int fd, const std::string& name) {
  if (Faulted()) return false;
  if (::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) return true;
  if (errno != ENOENT) return false;
  return ::linkat(AT_FDCWD, DescriptorName(fd).c_str(), AT_FDCWD, name.c_str(),
                  AT_SYMLINK_FOLLOW) == 0;
}

// A fresh name for a scratch file in the folder `prefix` (with its slash).
std::string ScratchName(const std::string& prefix, std::mt19937_64& pick) {
  char leaf[40];
  std::snprintf(leaf, sizeof leaf, ".talvix-%016llx.tmp", static_cast<unsigned long long>(pick()));
  return prefix + leaf;
}

std::mt19937_64 ScratchPicker() {
  std::random_device seed;
  return std::mt19937_64(seed() ^ (static_cast<uint64_t>(::getpid()) << 32));
}

}  // namespace

std::string ScratchNameOf(const std::string& target) {
  const std::string prefix = FolderPrefix(target);
  uint64_t hash = 14695981039346656037ull;  // FNV-1a over the last part
  for (size_t i = prefix.size(); i < target.size(); ++i) {
    hash ^= static_cast<unsigned char>(target[i]);
    hash *= 1099511628211ull;
  }
  char leaf[40];
  std::snprintf(leaf, sizeof leaf, ".talvix-%016llx.tmp", static_cast<unsigned long long>(hash));
  return prefix + leaf;
}

namespace {

// True for the file systems whose locks only the holder's own open file
// shares: local ones, where a lock that no process holds any more is gone.
bool LocksAreLocal(int fd) {
  struct statfs fs;
  if (::fstatfs(fd, &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // xfs
    case 0x9123683E:  // btrfs
    case 0x01021994:  // tmpfs
      return true;
    default:
      return false;
  }
}

// What became of a scratch name found taken.
enum class Stale {
  kGone,    // nothing stands there now: the name may be taken
  kKept,    // a writer still holds it, or it is no leftover of ours
  kFailed,  // the system failed (errno tells)
};

// Removes a scratch file that a writer killed between its link and its
// rename left: only a plain file of the caller's with that one name, which
// no process holds locked (a writer locks its new file before the file gets
// the name, and the lock goes with the last process that has it open), and
// which still stands at the name once the lock is granted. Only a holder of
// the lock of the file at a scratch name removes that name, so nobody else's
// file can take the name in between.
Stale RemoveStaleScratch(const std::string& name) {
  struct stat named, held;
  if (Faulted()) return Stale::kFailed;
  if (::lstat(name.c_str(), &named) != 0) return errno == ENOENT ? Stale::kGone : Stale::kFailed;
  if (!S_ISREG(named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink != 1)
    return Stale::kKept;
  const int fd = OpenFd(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0);
  if (fd < 0) {
    if (errno == ENOENT) return Stale::kGone;
    return errno == EIO ? Stale::kFailed : Stale::kKept;
  }
  File file(fd);
  if (::fstat(fd, &held) != 0) return Stale::kFailed;
  if (!SameIdentity(held, named) || !LocksAreLocal(fd)) return Stale::kKept;
  if (Faulted()) return Stale::kFailed;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    return errno == EWOULDBLOCK || LockUnavailable(errno) ? Stale::kKept : Stale::kFailed;
  if (::lstat(name.c_str(), &named) != 0) return errno == ENOENT ? Stale::kGone : Stale::kFailed;
  if (!SameIdentity(held, named)) return Stale::kKept;
  if (!Remove(name.c_str())) return errno == ENOENT ? Stale::kGone : Stale::kFailed;
  file.Drop();
  return Stale::kGone;
}

// Creates a scratch file with a fresh name in the folder `prefix`,
// exclusively, with the permission bits `mode` (less the umask).
int CreateScratchIn(const std::string& prefix, mode_t mode, std::string& name) {
  std::mt19937_64 pick = ScratchPicker();
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string candidate = ScratchName(prefix, pick);
    int fd = OpenFd(candidate.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, mode);
    if (fd >= 0) {
      name = std::move(candidate);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  name.clear();
  return -1;
}

// True when the system cannot make a file without a name in that folder (an
// old kernel, a file system without them) and a named scratch file may.
bool NoAnonymousFiles(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL || error == ENOSYS;
}

// The file whose attributes are copied: an open one, or else a name.
struct AttributeSource {
  int fd;
  const char* path;
  ssize_t List(char* names, size_t size) const {
    return fd >= 0 ? ::flistxattr(fd, names, size) : ::llistxattr(path, names, size);
  }
  ssize_t Get(const char* name, void* value, size_t size) const {
    return fd >= 0 ? ::fgetxattr(fd, name, value, size) : ::lgetxattr(path, name, value, size);
  }
};

// The attributes of `from` on `to`, access lists included (they are the
// system.posix_acl_* attributes), as far as the system allows; an access list
// that the new file took from its folder, and the old file had not, goes.
// True when the new file's attributes may have changed, its permission bits
// with them (an access list's mask is the group's bits).
bool CopyAttributes(const AttributeSource& from, int to) {
  std::string names(4096, '\0');
  ssize_t n = from.List(names.data(), names.size());
  if (n < 0 && errno == ERANGE) {
    n = from.List(nullptr, 0);
    if (n > 0) {
      names.resize(static_cast<size_t>(n));
      n = from.List(names.data(), names.size());
    }
  }
  bool had_acl = false;
  bool changed = false;
  std::string value;
  for (size_t at = 0; n > 0 && at < static_cast<size_t>(n);) {
    const char* name = names.c_str() + at;
    at += std::strlen(name) + 1;
    if (std::strcmp(name, "system.posix_acl_access") == 0) had_acl = true;
    ssize_t size = from.Get(name, nullptr, 0);
    if (size < 0) continue;
    value.resize(static_cast<size_t>(size));
    size = from.Get(name, value.data(), value.size());
    if (size >= 0) ::fsetxattr(to, name, value.data(), static_cast<size_t>(size), 0);
    changed = true;
  }
  if (had_acl) return true;
  // The new file's own list, where its folder gave it one, is there alone.
  char own[4096];
  n = ::flistxattr(to, own, sizeof own);
  if (n < 0 || static_cast<size_t>(n) == sizeof own ||
      std::string_view(own, static_cast<size_t>(n)).find("system.posix_acl_access") !=
          std::string_view::npos)
    return ::fremovexattr(to, "system.posix_acl_access") == 0 || changed;
  return changed;
}

}  // namespace

File OpenRead(const char* path, ReadLock lock) {
  // A FIFO without a writer would hold the open forever; opened without
  // waiting, it reads as an empty file. Reads wait again as usual.
  struct stat st;
  int fd = OpenLocked(path, O_RDONLY | O_NONBLOCK, lock == ReadLock::kNone ? 0 : LOCK_SH, st);
  if (fd < 0) return File();
  File file(fd);
  if (S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return File();
  }
  // The status flags the open gave were O_NONBLOCK alone.
  if (::fcntl(fd, F_SETFL, 0) != 0) return File();
  return file;
}

File CreateScratchBeside(const char* beside, std::string& name) {
  std::string prefix = FolderPrefix(beside);
  return File(CreateScratchIn(prefix.empty() ? "./" : prefix, 0600, name));
}

Replacement::~Replacement() { Abandon(); }

bool Replacement::Fail(Step step, const std::string& name) {
  failure_ = {step, errno, name};
  Abandon();
  return false;
}

void Replacement::WriteFailed() {
  failure_ = {Step::kWrite, errno, target_};
  Abandon();
}

void Replacement::Abandon() {
  out_.Drop();
  if (!scratch_.empty()) ::unlink(scratch_.c_str());
  scratch_.clear();
  held_.Drop();
  mode_ = Mode::kNone;
}

bool Replacement::Begin(const char* path, Target target, const char* model) {
  Abandon();
  failure_ = {};
  modelled_ = false;
  // A name that is no link is its own end, and its status is the file's.
  struct stat st;
  existed_ = ::lstat(path, &st) == 0;
  if (existed_ && S_ISLNK(st.st_mode)) {
    if (!FollowLinks(path, target_)) return Fail(Step::kResolve, path);
    existed_ = ::stat(path, &st) == 0;
  } else {
    target_ = path;
  }
  if (!existed_ && (errno != ENOENT || target == Target::kSource)) return Fail(Step::kOpen, path);
  struct stat like;
  if (!existed_ && model != nullptr && ::stat(model, &like) == 0) {
    modelled_ = true;
    bits_ = like.st_mode & 0777;
  }
  if (existed_ && S_ISDIR(st.st_mode)) {
    errno = EISDIR;
    return Fail(Step::kOpen, path);
  }
  // A name that the system follows elsewhere than its links' texts say (the
  // descriptors of /proc/self/fd, /dev/stdout among them) names an open file
  // of some process: it is written into as it stands, like a device.
  struct stat named;
  const bool elsewhere = existed_ && target_ != path &&
                         (::stat(target_.c_str(), &named) != 0 || !SameIdentity(st, named));
  if (existed_ && (!S_ISREG(st.st_mode) || elsewhere)) {
    if (target == Target::kSource) {
      errno = EINVAL;
      return Fail(Step::kOpen, path);
    }
    // Without waiting: a FIFO that nobody reads fails here (ENXIO).
    int fd = OpenFd(path, O_WRONLY | O_NOCTTY | O_NONBLOCK | (elsewhere ? O_TRUNC : 0), 0);
    if (fd < 0) return Fail(Step::kOpen, path);
    out_ = File(fd);
    // The status flags the open gave were O_NONBLOCK alone.
    if (::fcntl(fd, F_SETFL, 0) != 0) return Fail(Step::kOpen, path);
    mode_ = Mode::kDirect;
    return true;
  }
  if (existed_) {
    owner_ = st.st_uid;
    group_ = st.st_gid;
    bits_ = st.st_mode & 07777;
    // A source is locked from here on; a file rewritten in place is held
    // open. Any other old file need only be one that the caller could open
    // for writing: the new one takes its name.
    if (target == Target::kSource || st.st_nlink > 1) {
      if (!HoldOld(target == Target::kSource ? LOCK_EX : 0)) return false;
    } else if (Faulted() || ::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0) {
      return Fail(Step::kOpen, target_);
    }
  }
  return OpenNew(existed_ && st.st_nlink > 1);
}

// Opens the old file for writing, as it would be for a rewrite in place, and
// locks it with `how` (or not, when 0); its identity is the file opened.
bool Replacement::HoldOld(int how) {
  struct stat st;
  int fd = OpenLocked(target_.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK, how, st);
  if (fd < 0) return Fail(errno == EAGAIN ? Step::kLock : Step::kOpen, target_);
  held_ = File(fd);
  if (!S_ISREG(st.st_mode)) {
    errno = EINVAL;
    return Fail(Step::kOpen, target_);
  }
  owner_ = st.st_uid;
  group_ = st.st_gid;
  bits_ = st.st_mode & 07777;
  return true;
}

// Opens the file that takes the new contents: without a name in the target's
// folder where the system can, else under a scratch name there. A file to be
// rewritten in place may have its scratch file in the folder for temporary
// files when its own folder cannot take one.
bool Replacement::OpenNew(bool in_place) {
  const std::string prefix = FolderPrefix(target_);
  const std::string folder = prefix.empty() ? "." : prefix;
  // A file without a name takes the old file's permission bits (as far as
  // the umask lets it) from the start: nobody can open it before it has its
  // owner and group. A scratch file with a name is readable by its owner
  // only until it is complete: its bits are given at the end. A new name
  // gets those of a new file.
  const mode_t mode = existed_ ? 0600 : 0666;
  int fd = OpenFd(folder.c_str(), O_TMPFILE | O_RDWR, existed_ ? bits_ & 0777 : mode);
  if (fd < 0 && NoAnonymousFiles(errno)) fd = CreateScratchIn(prefix, mode, scratch_);
  if (fd < 0 && existed_ && (errno == EACCES || errno == EPERM)) {
    const int error = errno;
    if (!held_.IsOpen() && !HoldOld(0)) return false;
    const char* temporary = std::getenv("TMPDIR");
    std::string elsewhere = temporary != nullptr && *temporary != '\0' ? temporary : "/tmp";
    fd = OpenFd(elsewhere.c_str(), O_TMPFILE | O_RDWR, 0600);
    if (fd < 0 && NoAnonymousFiles(errno)) fd = CreateScratchIn(elsewhere + "/", 0600, scratch_);
    if (fd >= 0)
      in_place = true;
    else
      errno = error;
  }
  if (fd < 0) return Fail(Step::kScratch, folder);
  out_ = File(fd);
  if (in_place) {
    mode_ = Mode::kInPlace;
  } else {
    mode_ = scratch_.empty() ? Mode::kAnonymous : Mode::kScratch;
  }
  return true;
}
// Owner and group first (a change of owner clears the set-ID bits), then the
// attributes, then the permission bits: the set-user-ID bit only where the
// owner is the old one, the set-group-ID bit only where the group is.
bool Replacement::CarryIdentity() {
  const int fd = out_.Descriptor();
  struct stat now;
  if (::fstat(fd, &now) != 0) return Fail(Step::kOwnership, target_);
  if (now.st_uid != owner_ || now.st_gid != group_) {
    if (Faulted() || (::fchown(fd, owner_, group_) != 0 && errno != EPERM)) {
      return Fail(Step::kOwnership, target_);
    }
    // Where the owner may not be given away, the group may still be one of
    // the caller's.
    if (::fstat(fd, &now) != 0) return Fail(Step::kOwnership, target_);
    if (now.st_gid != group_ && ::fchown(fd, static_cast<uid_t>(-1), group_) == 0)
      ::fstat(fd, &now);
  }
  const bool changed = CopyAttributes({held_.Descriptor(), target_.c_str()}, fd);
  mode_t bits = bits_;
  if (now.st_uid != owner_) bits &= ~static_cast<mode_t>(S_ISUID);
  if (now.st_gid != group_) bits &= ~static_cast<mode_t>(S_ISGID);
  if ((changed || (now.st_mode & 07777) != bits) && (Faulted() || ::fchmod(fd, bits) != 0))
    return Fail(Step::kOwnership, target_);
  return true;
}

// Gives the complete new file the target's name in one step. A file without
// a name is linked straight to a missing name; over an existing one it gets
// a scratch name first (a link cannot replace a name) and is renamed at once,
// so that only a process killed between those two steps leaves anything: the
// complete new file, under the target's own scratch name, which the next
// replacement of the target removes. (A kill that arrives during the rename
// lets it finish: the instant is the link's own time.) The new file is
// locked before it gets that name, so that a file there that nobody holds
// locked is known to be such a leftover; where the system offers no lock, a
// scratch name of its own is taken instead. It is closed once it has its
// name: on the local file systems that have files without a name, a close
// reports nothing that the writes did not. A named scratch file is closed,
// and its close checked, before the rename.
bool Replacement::TakeName() {
  if (mode_ == Mode::kAnonymous) {
    const int fd = out_.Descriptor();
    if (!existed_) {
      if (LinkAt(fd, target_)) {
        out_.Drop();
        return true;
      }
      // Someone made the name meanwhile: the new file replaces theirs whole.
      if (errno != EEXIST) return Fail(Step::kLink, target_);
    }
    if (Faulted()) return Fail(Step::kLock, target_);
    int locked;
    do {
      locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0 && !LockUnavailable(errno)) return Fail(Step::kLock, target_);
    std::string name = locked == 0 ? ScratchNameOf(target_) : std::string();
    bool cleared = false;  // a leftover at the target's scratch name was looked at
    std::mt19937_64 pick;
    bool seeded = false;
    for (int attempt = 0;; ++attempt) {
      if (name.empty()) {
        if (!seeded) pick = ScratchPicker();
        seeded = true;
        name = ScratchName(FolderPrefix(target_), pick);
      }
      if (LinkAt(fd, name)) {
        scratch_ = std::move(name);
        break;
      }
      if (errno != EEXIST || attempt == 63) return Fail(Step::kLink, name);
      if (!cleared && locked == 0) {
        cleared = true;
        const Stale stale = RemoveStaleScratch(name);
        if (stale == Stale::kFailed) return Fail(Step::kLink, name);
        if (stale == Stale::kGone) continue;
      }
      name.clear();
    }
  } else if (!out_.Close()) {
    return Fail(Step::kClose, scratch_);
  }
  if (!Rename(scratch_.c_str(), target_.c_str())) return Fail(Step::kRename, target_);
  scratch_.clear();
  out_.Drop();
  return true;
}

// Copies the new contents over the old ones from the start, then cuts the
// file to their length. Every byte of the new contents is in their own file
// all the while.
bool Replacement::CopyInPlace() {
  const int from = out_.Descriptor();
  if (::lseek(from, 0, SEEK_SET) != 0) return false;
  constexpr size_t kChunk = 256 * 1024;
  std::unique_ptr<char[]> chunk(new char[kChunk]);
  off_t length = 0;
  for (;;) {
    long n = out_.Read(chunk.get(), kChunk);
    if (n < 0) return false;
    if (n == 0) break;
    if (!held_.Write(chunk.get(), static_cast<size_t>(n))) return false;
    length += n;
  }
  if (Faulted() || ::ftruncate(held_.Descriptor(), length) != 0) return false;
  return held_.Close();
}

// After a failed copy in place the new contents stay, under a name, for the
// caller to take.
void Replacement::KeepScratch() {
  if (scratch_.empty()) {
    std::mt19937_64 pick = ScratchPicker();
    std::string name = ScratchName(FolderPrefix(target_), pick);
    if (::linkat(AT_FDCWD, DescriptorName(out_.Descriptor()).c_str(), AT_FDCWD, name.c_str(),
                 AT_SYMLINK_FOLLOW) != 0) {
      name = ScratchName(P_tmpdir "/", pick);
      if (::linkat(AT_FDCWD, DescriptorName(out_.Descriptor()).c_str(), AT_FDCWD, name.c_str(),
                   AT_SYMLINK_FOLLOW) != 0)
        return;
    }
    scratch_ = std::move(name);
  }
  failure_.name = scratch_;
  scratch_.clear();  // kept
}

bool Replacement::FlushedAtCommit() const {
  if (!existed_ || (mode_ != Mode::kAnonymous && mode_ != Mode::kScratch)) return false;
  struct statfs fs;
  return ::fstatfs(out_.Descriptor(), &fs) == 0 && static_cast<unsigned long>(fs.f_type) == 0xEF53;
}

// A source is read while it is replaced: what it caches stays. The open is
// no step of the replacement, and outside the test seam.
File Replacement::OpenReplaced() const {
  if (!existed_ || held_.IsOpen() || (mode_ != Mode::kAnonymous && mode_ != Mode::kScratch))
    return File();
  return File(::open(target_.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
}

bool Replacement::Commit() {
  switch (mode_) {
    case Mode::kNone:
      return false;
    case Mode::kDirect:
      mode_ = Mode::kNone;
      if (!out_.Close()) return Fail(Step::kClose, target_);
      return true;
    case Mode::kInPlace:
      if (!CopyInPlace()) {
        failure_ = {Step::kCopy, errno, target_};
        KeepScratch();
        Abandon();
        return false;
      }
      Abandon();  // the scratch file goes only now
      return true;
    case Mode::kAnonymous:
    case Mode::kScratch:
      break;
  }
  if (existed_ && !CarryIdentity()) return false;
  if (modelled_ && (Faulted() || ::fchmod(out_.Descriptor(), bits_) != 0))
    return Fail(Step::kOwnership, target_);
  if (!TakeName()) return false;
  // A source stays locked until the replacement ends.
  mode_ = Mode::kNone;
  return true;
}

Appended AppendWhole(const char* path, std::string_view bytes) {
  File file(OpenFd(path, O_WRONLY | O_CREAT | O_APPEND | O_NOCTTY | O_NONBLOCK, 0666));
  if (!file.IsOpen()) return Appended::kNotOpened;
  const int fd = file.Descriptor();
  struct stat st;
  if (!LockFile(fd, LOCK_EX) || ::fstat(fd, &st) != 0) return Appended::kFailed;
  if (file.Write(bytes.data(), bytes.size())) {
    // The line is whole once written; the close cannot take it back.
    file.Drop();
    return Appended::kWritten;
  }
  // A line written in part is cut off again; the write's reason stays.
  const int error = errno;
  if (S_ISREG(st.st_mode)) {
    int r;
    do {
      r = ::ftruncate(fd, st.st_size);
    } while (r != 0 && errno == EINTR);
  }
  errno = error;
  return Appended::kFailed;
}

bool StartWriteOut(const File& file, int64_t offset, int64_t size) {
  int r;
  do {
    r = ::sync_file_range(file.Descriptor(), offset, size, SYNC_FILE_RANGE_WRITE);
  } while (r != 0 && errno == EINTR);
  return r == 0 || errno == ESPIPE || errno == EINVAL || errno == ENOSYS;
}

void DropCached(const File& file, int64_t offset, int64_t size) {
  if (file.IsOpen()) ::posix_fadvise(file.Descriptor(), offset, size, POSIX_FADV_DONTNEED);
}

bool Rename(const char* from, const char* to) {
  if (Faulted()) return false;
  return ::rename(from, to) == 0;
}

bool Remove(const char* path) {
  if (Faulted()) return false;
  return ::unlink(path) == 0;
}

int64_t RegularFileSize(const File& file) {
  struct stat st;
  if (!file.IsOpen() || ::fstat(file.Descriptor(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  return static_cast<int64_t>(st.st_size);
}

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  const long online = ::sysconf(_SC_NPROCESSORS_ONLN);
  return online > 0 ? static_cast<int>(online) : 1;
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
