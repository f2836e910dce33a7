// SPDX-License-Identifier: MIT
// The shared cases of tests/cases, run against the library in this process.
// The Windows test program runs the same tables against TALVIXF.DLL.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "cases/all_cases.h"
#include "cases/exports.h"
#include "cases/runner.h"
#include "fixtures.h"

namespace {

// The macro turns each entry of TVX_EXPORTS into one comparison with the entry's spelled name; the
// ordinal is ignored here. A name outside the list gives null. The address loses its type, so the
// caller must cast it back to the exact signature.
void* Bind(const char* function) {
#define TVX_BIND(ordinal, NAME) \
  if (std::strcmp(function, #NAME) == 0) return reinterpret_cast<void*>(&NAME);
  TVX_EXPORTS(TVX_BIND)
#undef TVX_BIND
  return nullptr;
}

// A folder that cannot be opened gives the same empty list as an empty one. Names come in
// readdir's order, unsorted.
std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (dirent* entry = ::readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat st;
    // lstat does not follow links, so a symbolic link to a folder gets no trailing slash.
    if (::lstat((folder + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) name += '/';
    names.push_back(name);
  }
  ::closedir(dir);
  return names;
}

std::string CurrentDirectory() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.data()) : std::string();
}

// The current directory belongs to the whole process, so a change outlasts the call.
bool ChangeDirectory(const std::string& folder) { return ::chdir(folder.c_str()) == 0; }
bool MakeFolder(const std::string& folder) { return ::mkdir(folder.c_str(), 0700) == 0; }

// A run of `count` consecutive rows starting at `first`; it points into the table and owns
// nothing.
struct Case {
  const TvxCall* first;
  size_t count;
};

std::vector<Case> AllCases() {
  std::vector<Case> cases;
// Case lengths 2 and 3 in a five-row table give {row 0, 2} and {row 2, 3}. A length of 0 would
// loop forever.
#define TVX_ADD(table)                                                \
  for (const TvxCall* c = std::begin(table); c != std::end(table);) { \
    size_t n = tvx::CaseLength(c, std::end(table));                   \
    cases.push_back({c, n});                                          \
    c += n;                                                           \
  }
  TVX_TABLES(TVX_ADD)
  TVX_ADD(tvx_sjis_names_cases)
#undef TVX_ADD
  return cases;
}

// Named by the case, not by its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.first->name; }

class SharedCaseTest : public ::testing::TestWithParam<Case> {};

TEST_P(SharedCaseTest, AnswersAsTheTableSays) {
  talvix::testing::TempDir dir;
  tvx::Host host;
  host.folder = dir.path();
  host.separator = '/';
  host.bind = Bind;
  host.list = List;
  host.current_directory = CurrentDirectory;
  host.change_directory = ChangeDirectory;
  host.make_folder = MakeFolder;
  for (const std::string& fault : tvx::RunCase(GetParam().first, GetParam().count, host)) {
    // Not fatal, so every fault of the case is reported.
    ADD_FAILURE() << fault;
  }
}

INSTANTIATE_TEST_SUITE_P(Tables, SharedCaseTest, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // GoogleTest needs these names unique, in letters, digits and
                           // underscores.
                           return std::string(info.param.first->name);
                         });

}  // namespace
