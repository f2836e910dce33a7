// SPDX-License-Identifier: MIT
// Scratch files and planted links. A scratch file is made exclusively, under
// a fresh name beside the file it will replace, readable and writable by its
// owner only; no call writes through a symbolic link that someone planted at
// a fixed or likely scratch name, here or in the current directory.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>
#include <set>
#include <string>

#include "sysfiles.h"
#include "writers.h"

namespace talvix::testing {
namespace {

// Sets the process's umask for a while.
class Umask {
 public:
  explicit Umask(mode_t mask) : saved_(::umask(mask)) {}
  ~Umask() { ::umask(saved_); }

 private:
  mode_t saved_;
};

// Makes `path` the current directory for a while.
class InDirectory {
 public:
  explicit InDirectory(const std::string& path) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(path);
  }
  ~InDirectory() { std::filesystem::current_path(saved_); }

 private:
  std::filesystem::path saved_;
};

TEST(ScratchFile, FreshOwnerOnlyFileBesideItsTarget) {
  TempDir dir;
  Umask open_to_all(0);
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    std::string name;
    sys::File file = sys::CreateScratchBeside((dir / "result.txt").c_str(), name);
    ASSERT_TRUE(file.IsOpen());
    EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
    std::filesystem::path path(name);
    EXPECT_EQ(path.parent_path().string(), dir.path());
    EXPECT_TRUE(
        std::regex_match(path.filename().string(), std::regex(R"(\.talvix-[0-9a-f]{16}\.tmp)")))
        << name;
    struct stat st;
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_uid, ::geteuid());
  }
}

TEST(ScratchFile, BesideANameWithoutFolderIsInTheCurrentDirectory) {
  TempDir dir;
  InDirectory here(dir.path());
  std::string name;
  sys::File file = sys::CreateScratchBeside("result.txt", name);
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(name.rfind("./.talvix-", 0), 0u) << name;
  EXPECT_TRUE(FileExists(dir / std::filesystem::path(name).filename().string()));
}

TEST(ScratchFile, FailsInAFolderThatCannotBeWritten) {
  std::string name = "unchanged";
  EXPECT_FALSE(sys::CreateScratchBeside("/proc/self/result.txt", name).IsOpen());
  EXPECT_TRUE(name.empty());
}

// Names a scratch file could be given by a careless implementation.
const char* const kLikelyNames[] = {
    "temp.tmp", "out.txt.tmp", "a.txt.tmp",   "out.tmp",   "a.tmp",        ".talvix.tmp",
    "out.txt~", "a.txt~",      "out.txt.bak", "a.txt.bak", ".out.txt.swp", "b.txt.tmp",
};

class PlantedLinks : public ::testing::TestWithParam<WriterCase> {};

// Half of the links lead to a file of someone else's, half lead nowhere (a
// create through them would make the file they name). After the call every
// link is still a link, the file is unchanged, and nothing was created.
TEST_P(PlantedLinks, AreNeverWrittenThrough) {
  const WriterCase& c = GetParam();
  TempDir dir, current, elsewhere;
  const std::string victim = elsewhere.Write("victim.txt", "someone else's\r\n");
  c.WriteInputs(dir);
  std::vector<std::pair<std::string, std::string>> links;  // link → what it names
  int i = 0;
  for (const char* name : kLikelyNames) {
    std::string target = i++ % 2 ? victim : elsewhere / ("nothing-" + std::to_string(i));
    links.emplace_back(dir / name, target);
  }
  links.emplace_back(current / "temp.tmp", victim);
  links.emplace_back(current / "statis.tmp", elsewhere / "nothing-here");
  for (const auto& [link, target] : links) ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

  int32_t result;
  {
    InDirectory here(current.path());
    result = c.call(dir, dir / "out.txt").value;
  }
  EXPECT_EQ(result, c.success);
  for (const auto& [link, target] : links) {
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << link;
    EXPECT_EQ(std::filesystem::read_symlink(link).string(), target) << link;
  }
  EXPECT_EQ(ReadFile(victim), "someone else's\r\n");
  EXPECT_EQ(elsewhere.Listing(), "victim.txt\n");
  EXPECT_EQ(current.Listing(), "statis.tmp\ntemp.tmp\n");
}

// A file that a call rewrites keeps its permission bits (a scratch file
// taking its name is given them), and every file left is a plain file.
class Rewritten : public ::testing::TestWithParam<WriterCase> {};

TEST_P(Rewritten, FilesKeepTheirPermissions) {
  const WriterCase& c = GetParam();
  TempDir dir;
  c.WriteInputs(dir);
  for (const std::string& name : c.rewritten) ASSERT_EQ(::chmod((dir / name).c_str(), 0640), 0);
  ASSERT_EQ(c.call(dir, dir / "out.txt").value, c.success);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
    struct stat st;
    ASSERT_EQ(::lstat(entry.path().c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << entry.path();
  }
  for (const std::string& name : c.rewritten) {
    struct stat st;
    if (::stat((dir / name).c_str(), &st) != 0) continue;  // moved away
    EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
  }
}

// A FIFO that nobody writes: a test for existence answers, and the reading
// functions find no records, instead of waiting for a writer forever. Each
// call runs in a child process that an alarm ends should it wait.
TEST(SpecialFiles, FifoWithoutWriterNeverHoldsACall) {
  TempDir dir;
  const std::string fifo = dir / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::string out = dir / "out.txt";
  // clang-format off
  const std::vector<std::pair<const char*, std::function<bool()>>> calls = {
      {"EXISTS", [&] { return Exists(fifo.c_str(), 1).value == 0; }},
      {"SELECTFILES", [&] {
         char area[1024];
         return SelectFiles(fifo.c_str(), 1, area).value == -1;
       }},
      {"PURGE", [&] { return Purge(fifo.c_str(), out.c_str(), 0).value == 0; }},
  };
  // clang-format on
  for (const auto& [name, call] : calls) {
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::alarm(20);
      ::_exit(call() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status)) << name << " was still waiting";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << name;
  }
}

INSTANTIATE_TEST_SUITE_P(Writers, PlantedLinks, ::testing::ValuesIn(WriterCases()), WriterName);

std::vector<WriterCase> RewritingCases() {
  std::vector<WriterCase> cases;
  for (const WriterCase& c : WriterCases())
    if (!c.rewritten.empty()) cases.push_back(c);
  return cases;
}
INSTANTIATE_TEST_SUITE_P(Writers, Rewritten, ::testing::ValuesIn(RewritingCases()), WriterName);

}  // namespace
}  // namespace talvix::testing
