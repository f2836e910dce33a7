// SPDX-License-Identifier: MIT
// What stands at the name a call writes decides how it is written: every
// writing call against one table of names, at its result and, for the calls
// that rewrite their source, at the source. A missing name and a regular
// file get the new contents; a link stays a link and the file it leads to is
// replaced; a second hard link keeps sharing the file; a FIFO and a device
// are written into, and a FIFO nobody reads fails at once; a file the caller
// may not write is refused; owner, group, bits, attributes and access lists
// stay, and a set-user-ID bit never passes to another owner; a file in a
// folder that takes no new file is rewritten in place. Then two processes
// rewriting one source at once; then what stands at the file's own scratch
// name before a replacement.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "sysfiles.h"
#include "writers.h"

namespace talvix::testing {
namespace {

constexpr uid_t kNobody = 65534;
constexpr const char* kOld = "old contents\r\n";

constexpr uid_t kSelf = static_cast<uid_t>(-1);

// What a call run in a child process gave; nothing when the child did not
// finish within a few seconds or could not become the user asked for. The
// names of a failure stay in the child: a named failure comes back naming
// "the child's file".
using Result = std::optional<Outcome<int32_t>>;

// The result of `call` run in a child process, as user `as` unless that is
// kSelf.
Result InChild(const std::function<Outcome<int32_t>()>& call, uid_t as = kSelf) {
  struct Sent {
    int32_t value;
    int32_t kind;
    int32_t error;
    int32_t named;
  };
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return std::nullopt;
  pid_t child = ::fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    ::close(pipe_fds[0]);
    ::alarm(10);
    if (as != kSelf && (::setgroups(0, nullptr) != 0 || ::setresgid(as, as, as) != 0 ||
                        ::setresuid(as, as, as) != 0))
      ::_exit(3);
    const Outcome<int32_t> result = call();
    const Sent sent = {result.value, static_cast<int32_t>(result.failure.kind),
                       result.failure.error, result.failure.name != nullptr};
    ssize_t put = ::write(pipe_fds[1], &sent, sizeof sent);
    ::_exit(put == sizeof sent ? 0 : 2);
  }
  ::close(pipe_fds[1]);
  Sent sent{};
  ssize_t got = ::read(pipe_fds[0], &sent, sizeof sent);
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != sizeof sent) return std::nullopt;
  const char* name = sent.named ? "the child's file" : nullptr;
  Failure failure = {static_cast<Failure::Kind>(sent.kind), sent.error, name, nullptr};
  if (failure.kind == Failure::Kind::kRefused) failure.reason = "refused in the child";
  return Outcome<int32_t>(sent.value, failure);
}

struct Stat {
  struct stat st {};
  bool ok = false;
};
Stat StatOf(const std::string& path, bool follow = true) {
  Stat s;
  s.ok = (follow ? ::stat(path.c_str(), &s.st) : ::lstat(path.c_str(), &s.st)) == 0;
  return s;
}

// What a clean run writes: the result's bytes and those of the rewritten
// source.
struct Clean {
  int32_t result = 0;
  std::string out;
  std::string source;
};
Clean CleanRun(const WriterCase& c) {
  TempDir dir;
  c.WriteInputs(dir);
  Clean clean;
  clean.result = c.call(dir, dir / "out.txt").value;
  clean.out = ReadFile(dir / "out.txt");
  if (!c.rewritten.empty()) clean.source = ReadFile(dir / c.rewritten[0]);
  return clean;
}

// One row: what stands at the name, made in the folder at `at` (the reason
// when it cannot be made here), and what must hold after the call. `at` is
// the result's name, or the source's for a row `at_source`.
struct Row {
  const char* name;
  bool at_source;
  std::function<std::string(const TempDir& dir, const std::string& at)> make;
  std::function<void(const TempDir& dir, const std::string& at, Result result, const WriterCase& c,
                     const std::string& want)>
      check;
  // The user the call runs as, when the test runs as root.
  uid_t as = kSelf;
  // The call's folder for temporary files is a folder "tmp" of the test's
  // own, which must be empty after the call.
  bool own_temporary = false;
};

void ExpectSuccess(Result result, const WriterCase& c) {
  ASSERT_TRUE(result.has_value()) << "the call did not end";
  EXPECT_EQ(result->value, c.success) << "error " << result->failure.error;
}
void ExpectRefused(Result result, const WriterCase& c) {
  ASSERT_TRUE(result.has_value()) << "the call did not end";
  EXPECT_TRUE(c.IsFailure(*result)) << "result " << result->value;
}
std::string NeedsRoot(const char* what) {
  return ::geteuid() == 0 ? "" : std::string("needs root to ") + what;
}

// A FIFO, or a device node with the null device's numbers, in the place of
// whatever stood at `at`; the reason when it cannot be made.
std::string MakeFifo(const TempDir&, const std::string& at) {
  std::filesystem::remove(at);
  return ::mkfifo(at.c_str(), 0600) == 0 ? "" : std::string("no FIFO");
}
std::string MakeNullDevice(const TempDir&, const std::string& at) {
  std::string why = NeedsRoot("make a device");
  std::filesystem::remove(at);
  if (why.empty() && ::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0)
    why = "mknod failed";
  return why;
}
// The call failed and left the name as it was: of the `kind` it had.
template <mode_t kind>
void ExpectRefusedAndStill(const TempDir&, const std::string& at, Result result,
                           const WriterCase& c, const std::string&) {
  ExpectRefused(result, c);
  EXPECT_EQ(StatOf(at, false).st.st_mode & S_IFMT, kind);
}

// The call succeeded, the name is still a symbolic link, and the file `file`
// it leads to holds the new contents.
template <const char* file>
void ExpectLinkKept(const TempDir& d, const std::string& at, Result result, const WriterCase& c,
                    const std::string& want) {
  ExpectSuccess(result, c);
  EXPECT_TRUE(std::filesystem::is_symlink(at));
  EXPECT_EQ(ReadFile(d / file), want);
}
constexpr char kReal[] = "real.txt";
constexpr char kMade[] = "made.txt";

// A file at `at` (the old result where none is there yet) with the
// permission bits `bits`; then the new contents at `at`, with those bits and
// the same owner.
template <mode_t bits>
std::string WithBits(const TempDir& d, const std::string& at) {
  if (!FileExists(at)) d.Write(std::filesystem::path(at).filename().string(), kOld);
  ::chmod(at.c_str(), bits);
  return std::string();
}
template <mode_t bits>
void ExpectReplacedWithBits(const TempDir&, const std::string& at, Result result,
                            const WriterCase& c, const std::string& want) {
  ExpectSuccess(result, c);
  EXPECT_EQ(ReadFile(at), want);
  EXPECT_EQ(StatOf(at).st.st_mode & 07777, bits);
  EXPECT_EQ(StatOf(at).st.st_uid, ::geteuid());
}

// An access list giving user 65534 reading and writing, as the system keeps
// it in the attribute system.posix_acl_access: a version, then entries of a
// tag, the permissions and an id, sorted by tag.
std::string AccessList() {
  struct Entry {
    uint16_t tag, perm;
    uint32_t id;
  };
  constexpr uint32_t kAny = static_cast<uint32_t>(-1);
  // clang-format off
  const Entry entries[] = {
      {0x01, 6, kAny},     // the owner
      {0x02, 6, kNobody},  // user 65534
      {0x04, 4, kAny},     // the group
      {0x10, 6, kAny},     // the mask
      {0x20, 4, kAny},     // others
  };
  // clang-format on
  std::string bytes;
  const uint32_t version = 2;
  bytes.append(reinterpret_cast<const char*>(&version), sizeof version);
  for (const Entry& e : entries) {
    bytes.append(reinterpret_cast<const char*>(&e.tag), sizeof e.tag);
    bytes.append(reinterpret_cast<const char*>(&e.perm), sizeof e.perm);
    bytes.append(reinterpret_cast<const char*>(&e.id), sizeof e.id);
  }
  return bytes;
}
std::string AccessListOf(const std::string& path) {
  std::string value(256, '\0');
  ssize_t n = ::getxattr(path.c_str(), "system.posix_acl_access", value.data(), value.size());
  value.resize(n < 0 ? 0 : static_cast<size_t>(n));
  return value;
}
// The access list on the file at `at` (the old result where none is there
// yet); the reason when the file system refuses it.
std::string WithAccessList(const TempDir& d, const std::string& at) {
  if (!FileExists(at)) d.Write(std::filesystem::path(at).filename().string(), kOld);
  const std::string list = AccessList();
  if (::setxattr(at.c_str(), "system.posix_acl_access", list.data(), list.size(), 0) != 0)
    return std::string("the file system refuses access lists: ") + std::strerror(errno);
  return AccessListOf(at) == list ? "" : std::string("the file system changes access lists");
}
void ExpectAccessListKept(const TempDir&, const std::string& at, Result result, const WriterCase& c,
                          const std::string& want) {
  ExpectSuccess(result, c);
  EXPECT_EQ(ReadFile(at), want);
  EXPECT_TRUE(AccessListOf(at) == AccessList()) << "the access list was lost";
  EXPECT_EQ(StatOf(at).st.st_mode & 070, 060u);  // the group bits show the mask
}

// An old result, and every input, that the caller may write, in a folder
// where it may not make a file.
std::string InFolderWithoutRoom(const TempDir& d, const std::string&) {
  d.Write("out.txt", kOld);
  for (const auto& entry : std::filesystem::directory_iterator(d.path()))
    ::chmod(entry.path().c_str(), 0666);
  if (::mkdir((d / "tmp").c_str(), 0777) != 0 || ::chmod((d / "tmp").c_str(), 0777) != 0)
    return std::string("no folder for temporary files");
  ::chmod(d.path().c_str(), 0555);
  return std::string();
}
// Rewritten in place (no other file could take the name): the new contents,
// the bits as they were.
void ExpectRewrittenInPlace(const TempDir& d, const std::string& at, Result result,
                            const WriterCase& c, const std::string& want) {
  ::chmod(d.path().c_str(), 0755);
  ExpectSuccess(result, c);
  EXPECT_EQ(ReadFile(at), want);
  EXPECT_EQ(StatOf(at).st.st_mode & 07777, 0666u);
}

// The bytes a FIFO holds, read without waiting; the read end is opened
// before the call so that the call finds a reader.
class FifoReader {
 public:
  explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
  ~FifoReader() {
    if (fd_ >= 0) ::close(fd_);
  }
  std::string Drain() const {
    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd_, chunk, sizeof chunk)) > 0;) bytes.append(chunk, n);
    return bytes;
  }

 private:
  int fd_;
};

// clang-format off
const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"MissingName", false,
       [](const TempDir&, const std::string&) { return std::string(); },
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
         EXPECT_TRUE(S_ISREG(StatOf(at, false).st.st_mode));
       }},
      {"RegularFile", false,
       [](const TempDir& d, const std::string& at) { d.Write(std::filesystem::path(at).filename().string(), kOld); return std::string(); },
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
       }},
      {"SymbolicLink", false,
       [](const TempDir& d, const std::string& at) {
         d.Write("real.txt", kOld);
         return ::symlink("real.txt", at.c_str()) == 0 ? "" : std::string("no link");
       },
       ExpectLinkKept<kReal>},
      {"SymbolicLinkToSource", true,
       [](const TempDir& d, const std::string& at) {
         std::filesystem::rename(at, d / "real.txt");
         return ::symlink("real.txt", at.c_str()) == 0 ? "" : std::string("no link");
       },
       ExpectLinkKept<kReal>},
      {"DanglingLink", false,
       [](const TempDir& d, const std::string& at) {
         return ::symlink((d / "made.txt").c_str(), at.c_str()) == 0 ? "" : std::string("no link");
       },
       ExpectLinkKept<kMade>},
      {"SecondHardLink", false,
       [](const TempDir& d, const std::string& at) {
         d.Write("first.txt", kOld);
         return ::link((d / "first.txt").c_str(), at.c_str()) == 0 ? "" : std::string("no hard link");
       },
       [](const TempDir& d, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
         EXPECT_EQ(ReadFile(d / "first.txt"), want);
         EXPECT_EQ(StatOf(at).st.st_ino, StatOf(d / "first.txt").st.st_ino);
       }},
      {"SourceWithSecondHardLink", true,
       [](const TempDir& d, const std::string& at) {
         return ::link(at.c_str(), (d / "first.txt").c_str()) == 0 ? "" : std::string("no hard link");
       },
       [](const TempDir& d, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
         EXPECT_EQ(ReadFile(d / "first.txt"), want);
         EXPECT_EQ(StatOf(at).st.st_nlink, 2u);
       }},
      {"FifoWithReader", false, MakeFifo, nullptr},  // read while the call runs, below
      {"FifoWithoutReader", false, MakeFifo, ExpectRefusedAndStill<S_IFIFO>},
      {"FifoAsSource", true, MakeFifo, ExpectRefusedAndStill<S_IFIFO>},
      // A device of the test's own, never the system's: the null device's
      // numbers, in the folder.
      {"CharacterDevice", false, MakeNullDevice,
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string&) {
         ExpectSuccess(result, c);
         Stat s = StatOf(at, false);
         EXPECT_TRUE(S_ISCHR(s.st.st_mode));
         EXPECT_EQ(s.st.st_rdev, ::makedev(1, 3));
       }},
      {"CharacterDeviceAsSource", true, MakeNullDevice, ExpectRefusedAndStill<S_IFCHR>},
      // Mode 0444 for its owner: the caller may not write it, although the
      // folder would let a new file take its name.
      {"ReadOnlyResult", false,
       [](const TempDir& d, const std::string& at) {
         d.Write("out.txt", kOld);
         ::chmod(at.c_str(), 0444);
         if (::geteuid() == 0) {
           ::chmod(d.path().c_str(), 0777);
           if (::chown(at.c_str(), kNobody, kNobody) != 0) return std::string("chown failed");
         }
         return std::string();
       },
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string&) {
         ExpectRefused(result, c);
         EXPECT_EQ(ReadFile(at), kOld);
         EXPECT_EQ(StatOf(at).st.st_mode & 07777, 0444u);
       },
       kNobody},
      {"ReadOnlySource", true,
       [](const TempDir& d, const std::string& at) {
         ::chmod(at.c_str(), 0444);
         if (::geteuid() == 0) {
           ::chmod(d.path().c_str(), 0777);
           if (::chown(at.c_str(), kNobody, kNobody) != 0) return std::string("chown failed");
         }
         return std::string();
       },
       [](const TempDir& d, const std::string& at, auto result, const WriterCase& c, const std::string&) {
         ExpectRefused(result, c);
         EXPECT_EQ(ReadFile(at), c.inputs.at(std::filesystem::path(at).filename().string()));
         EXPECT_EQ(StatOf(at).st.st_mode & 07777, 0444u);
         EXPECT_FALSE(FileExists(d / "out.txt"));
       },
       kNobody},
      {"SetUserIdSameOwner", false, WithBits<04750>, ExpectReplacedWithBits<04750>},
      {"SetUserIdSource", true, WithBits<06750>, ExpectReplacedWithBits<06750>},
      // A set-user-ID file of root's that others may write, in a folder they
      // may write: replaced by another user, whose file it becomes, without
      // the bit.
      {"SetUserIdOtherOwner", false,
       [](const TempDir& d, const std::string& at) {
         std::string why = NeedsRoot("give a file to another user");
         d.Write("out.txt", kOld);
         for (const auto& entry : std::filesystem::directory_iterator(d.path()))
           ::chmod(entry.path().c_str(), 0666);  // a source is rewritten too
         ::chmod(at.c_str(), 06777);
         ::chmod(d.path().c_str(), 0777);
         return why;
       },
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
         Stat s = StatOf(at);
         if (s.st.st_uid != 0) {
           EXPECT_EQ(s.st.st_mode & 04000, 0u) << std::oct << s.st.st_mode;
         }
         if (s.st.st_gid != 0) {
           EXPECT_EQ(s.st.st_mode & 02000, 0u) << std::oct << s.st.st_mode;
         }
       },
       kNobody},
      {"OwnerGroupAndAttributes", false,
       [](const TempDir& d, const std::string& at) {
         std::string why = NeedsRoot("give a file to another user");
         d.Write("out.txt", kOld);
         ::chmod(at.c_str(), 0640);
         if (why.empty() && ::chown(at.c_str(), kNobody, kNobody) != 0) why = "chown failed";
         if (why.empty() && ::setxattr(at.c_str(), "user.talvix", "kept", 4, 0) != 0)
           why = "no extended attributes here";
         return why;
       },
       [](const TempDir&, const std::string& at, auto result, const WriterCase& c, const std::string& want) {
         ExpectSuccess(result, c);
         EXPECT_EQ(ReadFile(at), want);
         Stat s = StatOf(at);
         EXPECT_EQ(s.st.st_uid, kNobody);
         EXPECT_EQ(s.st.st_gid, kNobody);
         EXPECT_EQ(s.st.st_mode & 07777, 0640u);
         char value[16] = {};
         EXPECT_EQ(::getxattr(at.c_str(), "user.talvix", value, sizeof value), 4);
         EXPECT_STREQ(value, "kept");
       }},
      {"AccessList", false, WithAccessList, ExpectAccessListKept},
      {"SourceWithAccessList", true, WithAccessList, ExpectAccessListKept},
      // Run as user 65534, who may write the files but not the folder.
      {"FolderWithoutRoom", false, InFolderWithoutRoom, ExpectRewrittenInPlace, kNobody, true},
      {"SourceInFolderWithoutRoom", true, InFolderWithoutRoom, ExpectRewrittenInPlace, kNobody, true},
  };
  return rows;
}
// clang-format on

struct Pairing {
  WriterCase c;
  const Row* row;
};

std::vector<Pairing> Pairings() {
  std::vector<Pairing> all;
  for (const WriterCase& c : WriterCases()) {
    if (!c.writes_bytes) continue;  // a rename writes nothing
    for (const Row& row : Rows())
      if (!row.at_source || !c.rewritten.empty()) all.push_back({c, &row});
  }
  return all;
}

class Names : public ::testing::TestWithParam<Pairing> {};

TEST_P(Names, AreWrittenAsWhatStandsThere) {
  const WriterCase& c = GetParam().c;
  const Row& row = *GetParam().row;
  static std::map<std::string, Clean> cleans;
  if (!cleans.count(c.name)) cleans[c.name] = CleanRun(c);
  const Clean& clean = cleans[c.name];
  ASSERT_EQ(clean.result, c.success);

  TempDir dir;
  c.WriteInputs(dir);
  const std::string at = row.at_source ? dir / c.rewritten[0] : dir / "out.txt";
  const std::string want = row.at_source ? clean.source : clean.out;
  if (std::string why = row.make(dir, at); !why.empty()) GTEST_SKIP() << why;
  const uid_t as = ::geteuid() == 0 ? row.as : kSelf;
  const std::string temporary = dir / "tmp";
  auto call = [&] {
    if (row.own_temporary) ::setenv("TMPDIR", temporary.c_str(), 1);  // in the child only
    return c.call(dir, dir / "out.txt");
  };
  if (row.check == nullptr) {
    // The FIFO's reader gets the bytes of a clean run, and the FIFO stays.
    FifoReader reader(at);
    const Result result = InChild(call, as);
    ExpectSuccess(result, c);
    EXPECT_EQ(reader.Drain(), want);
    EXPECT_TRUE(S_ISFIFO(StatOf(at, false).st.st_mode));
  } else {
    row.check(dir, at, InChild(call, as), c, want);
  }
  // No scratch file stays behind.
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().rfind(".talvix-", 0), std::string::npos)
        << entry.path();
  if (row.own_temporary) {
    EXPECT_TRUE(std::filesystem::is_empty(temporary)) << temporary;
  }
}

void PrintTo(const Pairing& p, std::ostream* os) { *os << p.c.name << " " << p.row->name; }

std::string PairingName(const ::testing::TestParamInfo<Pairing>& info) {
  return std::string(info.param.c.name) + "_" + info.param.row->name;
}

INSTANTIATE_TEST_SUITE_P(Writers, Names, ::testing::ValuesIn(Pairings()), PairingName);

// Two processes remove a column of one source at once: the second waits for
// the first, reads its result, and removes the next column, so both changes
// arrive and each clip file holds a column.
TEST(TwoRewrites, OfOneSourceBothArrive) {
  TempDir dir;
  std::string lines;
  for (int i = 0; i < 100000; ++i)
    lines += "a" + std::to_string(i) + ",b" + std::to_string(i) + ",c" + std::to_string(i) + "\r\n";
  const std::string source = dir.Write("src.txt", lines);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  std::vector<pid_t> children;
  for (const char* clip : {"clip1.txt", "clip2.txt"}) {
    const std::string clip_path = dir / clip;
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      char go;
      ::close(ready[1]);
      if (::read(ready[0], &go, 1) != 0) ::_exit(3);  // both start when the pipe closes
      ::_exit(Dextract(source.c_str(), clip_path.c_str(), 1, 1).value == 200000 ? 0 : 1);
    }
    children.push_back(child);
  }
  ::close(ready[0]);
  ::close(ready[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::string rest, first, second;
  for (int i = 0; i < 100000; ++i) {
    rest += "c" + std::to_string(i) + "\r\n";
    first += "a" + std::to_string(i) + "\r\n";
    second += "b" + std::to_string(i) + "\r\n";
  }
  EXPECT_TRUE(ReadFile(source) == rest) << "a change was lost";
  const std::string clip1 = ReadFile(dir / "clip1.txt");
  const std::string clip2 = ReadFile(dir / "clip2.txt");
  EXPECT_TRUE((clip1 == first && clip2 == second) || (clip1 == second && clip2 == first));
  EXPECT_EQ(dir.Listing(), "clip1.txt\nclip2.txt\nsrc.txt\n");
}

// What stands at the file's own scratch name before it is replaced. A
// leftover of a writer killed between the new file's link and its rename (a
// plain file of the caller's, with no other name, that no process holds
// locked) goes; anything else stays as it was, and the replacement takes
// another scratch name, which it leaves behind no more than the first.
struct LeftoverRow {
  const char* name;
  // Makes what stands at `at`; the reason when it cannot be made here.
  std::function<std::string(const TempDir& dir, const std::string& at)> make;
  bool removed;
  bool held = false;  // a writer of this process holds it locked
};

// clang-format off
const std::vector<LeftoverRow>& LeftoverRows() {
  static const std::vector<LeftoverRow> rows = {
      {"OursNotHeld", [](const TempDir& d, const std::string& at) { d.Write(std::filesystem::path(at).filename().string(), "left\r\n"); return std::string(); }, true},
      {"HeldByALiveWriter", [](const TempDir& d, const std::string& at) { d.Write(std::filesystem::path(at).filename().string(), "left\r\n"); return std::string(); }, false, true},
      {"WithASecondName", [](const TempDir& d, const std::string& at) {
         d.Write(std::filesystem::path(at).filename().string(), "left\r\n");
         return ::link(at.c_str(), (d / "second.txt").c_str()) == 0 ? "" : std::string("no hard link");
       }, false},
      {"SymbolicLink", [](const TempDir& d, const std::string& at) {
         d.Write("aim.txt", "aim\r\n");
         return ::symlink("aim.txt", at.c_str()) == 0 ? "" : std::string("no link");
       }, false},
      {"Directory", [](const TempDir&, const std::string& at) { return ::mkdir(at.c_str(), 0700) == 0 ? "" : std::string("no folder"); }, false},
      {"Fifo", [](const TempDir&, const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0 ? "" : std::string("no FIFO"); }, false},
      {"AnotherUsers", [](const TempDir& d, const std::string& at) {
         std::string why = NeedsRoot("give a file to another user");
         d.Write(std::filesystem::path(at).filename().string(), "left\r\n");
         if (why.empty() && ::chown(at.c_str(), kNobody, kNobody) != 0) why = "chown failed";
         return why;
       }, false},
  };
  return rows;
}
// clang-format on

class Leftovers : public ::testing::TestWithParam<LeftoverRow> {};

TEST_P(Leftovers, OnlyOursAndUnheldGo) {
  const LeftoverRow& row = GetParam();
  TempDir dir;
  const std::string out = dir.Write("out.txt", kOld);
  const std::string at = sys::ScratchNameOf(out);
  ASSERT_EQ(std::filesystem::path(at).parent_path(), std::filesystem::path(out).parent_path());
  if (std::string why = row.make(dir, at); !why.empty()) GTEST_SKIP() << why;
  struct stat before {};
  ASSERT_EQ(::lstat(at.c_str(), &before), 0);
  const std::string was = S_ISREG(before.st_mode) ? ReadFile(at) : std::string();
  const int holder = row.held ? ::open(at.c_str(), O_RDONLY) : -1;
  if (row.held) {
    ASSERT_EQ(::flock(holder, LOCK_EX), 0);
  }
  sys::Replacement replacement;
  ASSERT_TRUE(replacement.Begin(out.c_str(), sys::Target::kResult));
  ASSERT_TRUE(replacement.file().Write("new\r\n", 5));
  EXPECT_TRUE(replacement.Commit()) << "error " << replacement.failure().error;
  if (holder >= 0) ::close(holder);
  EXPECT_EQ(ReadFile(out), "new\r\n");
  struct stat after {};
  const bool there = ::lstat(at.c_str(), &after) == 0;
  EXPECT_EQ(there, !row.removed);
  if (there) {
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(ReadFile(at), was);
    }
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    const std::string name = entry.path().string();
    EXPECT_TRUE(name == at || entry.path().filename().string().rfind(".talvix-", 0) != 0)
        << "left behind: " << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Replacement, Leftovers, ::testing::ValuesIn(LeftoverRows()),
                         [](const ::testing::TestParamInfo<LeftoverRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace talvix::testing
