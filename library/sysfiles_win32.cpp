// SPDX-License-Identifier: MIT
// The file layer on Windows. Names are byte strings in the ANSI code page and
// go to the ...A functions of the system unchanged, so a Shift-JIS name is
// found as the caller wrote it. Every file is a raw HANDLE without any
// translation; the record layer above does the buffering.
#include <windows.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "sysfiles.h"

namespace talvix::sys {
namespace {

bool Faulted() {
  if (!FaultedOperation()) return false;
  SetLastError(ERROR_IO_DEVICE);
  return true;
}

// A drive that is not ready (an empty floppy or card reader) answers with an
// error instead of a dialog box while this is alive.
class QuietDriveErrors {
 public:
  QuietDriveErrors() {
    if (!SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_)) {
      restore_ = false;
    }
  }
  ~QuietDriveErrors() {
    if (restore_) SetThreadErrorMode(previous_, nullptr);
  }
  QuietDriveErrors(const QuietDriveErrors&) = delete;
  QuietDriveErrors& operator=(const QuietDriveErrors&) = delete;

 private:
  DWORD previous_ = 0;
  bool restore_ = true;
};

Handle Open(const char* path, DWORD access, DWORD share, DWORD disposition, DWORD flags) {
  if (Faulted()) return kNoHandle;
  QuietDriveErrors quiet;
  HANDLE h = CreateFileA(path, access, share, nullptr, disposition, flags, nullptr);
  return h == INVALID_HANDLE_VALUE ? kNoHandle : h;
}

// Others may read and write a file while we use it, as with the C runtime's
// streams, but neither delete nor rename it.
constexpr DWORD kShareReadWrite = FILE_SHARE_READ | FILE_SHARE_WRITE;

// The part of `path` up to and including its last separator ('\', '/' or the
// colon of a drive), or "" for a bare name. The path is walked character by
// character: the second byte of a double-byte character may be 0x5C and is
// not a separator.
std::string_view FolderPrefix(std::string_view path) {
  size_t end = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    char c = path[i];
    if (IsDBCSLeadByte(static_cast<BYTE>(c)) && i + 1 < path.size()) {
      ++i;
      continue;
    }
    if (c == '\\' || c == '/' || c == ':') end = i + 1;
  }
  return path.substr(0, end);
}

bool IsDriveAlone(std::string_view path) {
  if (path.size() != 2 || path[1] != ':') return false;
  char c = path[0];
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

struct Identity {
  DWORD volume = 0;
  DWORD high = 0;
  DWORD low = 0;
};

bool IdentityOf(const char* path, Identity& id) {
  QuietDriveErrors quiet;
  HANDLE h = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool ok = GetFileInformationByHandle(h, &info) != 0;
  CloseHandle(h);
  if (!ok) return false;
  id = {info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow};
  return true;
}

}  // namespace

long File::Read(char* buffer, size_t size) {
  if (fd_ == kNoHandle || Faulted()) return -1;
  DWORD want = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
  DWORD got = 0;
  if (!ReadFile(fd_, buffer, want, &got, nullptr)) {
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
  }
  return static_cast<long>(got);
}

bool File::Write(const char* data, size_t size) {
  if (fd_ == kNoHandle || Faulted()) return false;
  while (size > 0) {
    DWORD want = size > (DWORD{1} << 30) ? (DWORD{1} << 30) : static_cast<DWORD>(size);
    DWORD put = 0;
    if (!WriteFile(fd_, data, want, &put, nullptr) || put == 0) return false;
    data += put;
    size -= put;
  }
  return true;
}

void File::Drop() {
  if (fd_ == kNoHandle) return;
  CloseHandle(fd_);
  fd_ = kNoHandle;
}

bool File::Close() {
  if (fd_ == kNoHandle) return false;
  Handle h = fd_;
  fd_ = kNoHandle;
  bool faulted = Faulted();
  bool closed = CloseHandle(h) != 0;
  return closed && !faulted;
}

// A directory cannot be opened this way (that needs FILE_FLAG_BACKUP_SEMANTICS),
// so a folder's name fails here as it must. Windows has no advisory locks:
// its share modes do that work.
File OpenRead(const char* path, ReadLock lock) {
  DWORD share = lock == ReadLock::kSharedDenyWrite ? FILE_SHARE_READ : kShareReadWrite;
  return File(Open(path, GENERIC_READ, share, OPEN_EXISTING,
                   FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN));
}

// CREATE_NEW never opens an existing name, a link included, and no other
// opener may share the file while it is ours. The name mixes the process,
// the thread and the clock; a name that is taken is simply tried again.
File CreateScratchBeside(const char* beside, std::string& name) {
  std::string prefix(FolderPrefix(beside));
  LARGE_INTEGER clock;
  QueryPerformanceCounter(&clock);
  uint64_t seed = static_cast<uint64_t>(clock.QuadPart) ^
                  (static_cast<uint64_t>(GetCurrentProcessId()) << 40) ^
                  (static_cast<uint64_t>(GetCurrentThreadId()) << 20);
  for (uint64_t attempt = 0; attempt < 64; ++attempt) {
    // One step of a 64-bit mixing function per attempt.
    uint64_t x = seed + attempt * 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    x ^= x >> 31;
    char leaf[40];
    std::snprintf(leaf, sizeof leaf, ".talvix-%016llx.tmp", static_cast<unsigned long long>(x));
    std::string candidate = prefix + leaf;
    Handle h =
        Open(candidate.c_str(), GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
    if (h != kNoHandle) {
      name = std::move(candidate);
      return File(h);
    }
    DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
  }
  name.clear();
  return File();
}

namespace {

// The scratch file already has the security of its folder, as a new file of
// the caller's would; what it lacks are the attributes that the caller set on
// the file it replaces.
void CopyPermissions(const char* from, const File& to) {
  if (!to.IsOpen()) return;
  DWORD attributes = GetFileAttributesA(from);
  if (attributes == INVALID_FILE_ATTRIBUTES) return;
  constexpr DWORD kCarried =
      FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
  FILE_BASIC_INFO info{};
  if (!GetFileInformationByHandleEx(to.Descriptor(), FileBasicInfo, &info, sizeof info)) return;
  info.FileAttributes = (info.FileAttributes & ~kCarried) | (attributes & kCarried);
  if (info.FileAttributes == 0) info.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  SetFileInformationByHandle(to.Descriptor(), FileBasicInfo, &info, sizeof info);
}

}  // namespace

Replacement::~Replacement() { Abandon(); }

bool Replacement::Fail(Step step, const std::string& name) {
  failure_ = {step, LastError(), name};
  Abandon();
  return false;
}

void Replacement::WriteFailed() {
  failure_ = {Step::kWrite, LastError(), target_};
  Abandon();
}

void Replacement::Abandon() {
  out_.Drop();
  if (!scratch_.empty()) DeleteFileA(scratch_.c_str());
  scratch_.clear();
  held_.Drop();
  mode_ = Mode::kNone;
}

// A name that opens as something other than a file on a disk (NUL, CON, a
// pipe) is written into directly; any other goes through a scratch file
// beside it that takes its name once complete. The old file must open for
// writing; it is closed again at once, since a file held open could not be
// replaced.
bool Replacement::Begin(const char* path, Target target, const char* /*model*/) {
  Abandon();
  failure_ = {};
  target_ = path;
  Handle h = Open(path, GENERIC_WRITE, kShareReadWrite, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL);
  existed_ = h != kNoHandle;
  if (!existed_) {
    if (target == Target::kSource || GetLastError() != ERROR_FILE_NOT_FOUND)
      return Fail(Step::kOpen, target_);
  } else if (GetFileType(h) != FILE_TYPE_DISK) {
    out_ = File(h);
    if (target == Target::kSource) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return Fail(Step::kOpen, target_);
    }
    mode_ = Mode::kDirect;
    return true;
  } else {
    CloseHandle(h);
  }
  return OpenNew(false);
}

bool Replacement::OpenNew(bool /*in_place*/) {
  out_ = CreateScratchBeside(target_.c_str(), scratch_);
  if (!out_.IsOpen()) return Fail(Step::kScratch, target_);
  mode_ = Mode::kScratch;
  return true;
}

bool Replacement::CarryIdentity() {
  CopyPermissions(target_.c_str(), out_);
  return true;
}

bool Replacement::TakeName() {
  if (!Rename(scratch_.c_str(), target_.c_str())) return Fail(Step::kRename, target_);
  scratch_.clear();
  return true;
}

bool Replacement::CopyInPlace() { return false; }

void Replacement::KeepScratch() {}

// The system writes the new contents out on its own time.
bool Replacement::FlushedAtCommit() const { return false; }

File Replacement::OpenReplaced() const { return File(); }

bool Replacement::Commit() {
  if (mode_ == Mode::kNone) return false;
  if (mode_ == Mode::kDirect) {
    mode_ = Mode::kNone;
    if (!out_.Close()) return Fail(Step::kClose, target_);
    return true;
  }
  if (existed_) CarryIdentity();
  if (!out_.Close()) return Fail(Step::kClose, scratch_);
  if (!TakeName()) return false;
  mode_ = Mode::kNone;
  return true;
}

// Others may read the log meanwhile, but not write it; every line goes to
// its end.
Appended AppendWhole(const char* path, std::string_view bytes) {
  File file(Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL));
  if (!file.IsOpen()) return Appended::kNotOpened;
  LARGE_INTEGER size;
  const LARGE_INTEGER none{};
  if (!SetFilePointerEx(file.Descriptor(), none, &size, FILE_END)) return Appended::kFailed;
  if (file.Write(bytes.data(), bytes.size())) {
    // The line is whole once written; the close cannot take it back.
    file.Drop();
    return Appended::kWritten;
  }
  // A line written in part is cut off again; the write's reason stays.
  const DWORD error = GetLastError();
  if (SetFilePointerEx(file.Descriptor(), size, nullptr, FILE_BEGIN))
    SetEndOfFile(file.Descriptor());
  SetLastError(error);
  return Appended::kFailed;
}

bool StartWriteOut(const File&, int64_t, int64_t) { return true; }

void DropCached(const File&, int64_t, int64_t) {}

// A move on one volume is a rename in one step: the old file of the name `to`
// is replaced, never first removed. Across volumes it fails.
bool Rename(const char* from, const char* to) {
  if (Faulted()) return false;
  QuietDriveErrors quiet;
  return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0;
}

bool Remove(const char* path) {
  if (Faulted()) return false;
  QuietDriveErrors quiet;
  return DeleteFileA(path) != 0;
}

int64_t RegularFileSize(const File& file) {
  LARGE_INTEGER size;
  if (!file.IsOpen() || GetFileType(file.Descriptor()) != FILE_TYPE_DISK ||
      !GetFileSizeEx(file.Descriptor(), &size)) {
    return -1;
  }
  return static_cast<int64_t>(size.QuadPart);
}

int UsableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  int count = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
    for (; process != 0; process &= process - 1) ++count;
  return count > 0 ? count : 1;
}

bool SameFile(const char* a, const char* b) {
  Identity ia, ib;
  if (!IdentityOf(a, ia) || !IdentityOf(b, ib)) return false;
  return ia.volume == ib.volume && ia.high == ib.high && ia.low == ib.low;
}

// "A:" alone names the drive's current directory to the system, but a change
// of directory to it fails; so it is no directory here. "A:\" is the root and
// answers once the drive is ready. The test opens the folder for traversal
// and never changes the process's current drive or directory.
int LastError() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_NOT_READY:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
      return EACCES;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    default:
      return EIO;
  }
}

bool IsEnterableDirectory(const char* path) {
  if (IsDriveAlone(path)) return false;
  QuietDriveErrors quiet;
  DWORD attributes = GetFileAttributesA(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    SetLastError(ERROR_DIRECTORY);
    return false;
  }
  HANDLE h =
      CreateFileA(path, FILE_TRAVERSE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

}  // namespace talvix::sys
