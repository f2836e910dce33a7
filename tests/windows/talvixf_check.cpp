// SPDX-License-Identifier: MIT
// Checks TALVIXF.DLL the way a Visual Basic caller uses it: loads the file by
// name, binds every export by its upper-case name, by the mixed-case names of
// the declarations and by ordinal, then runs the shared tables of cases on
// real files in a temporary folder. Prints one line per check and ends with 0
// only when every check passed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "cases/all_cases.h"
#include "cases/exports.h"
#include "cases/runner.h"
#include "cases/windows_cases.h"
#include "check_report.h"

namespace {

// Set once in main before any check runs and freed there after the last one. Bind and BindOrdinal
// read it, so neither may be called outside that span.
HMODULE library = nullptr;
using check::Report;

void* Bind(const char* function) {
  return reinterpret_cast<void*>(GetProcAddress(library, function));
}

void* BindOrdinal(int ordinal) {
  // MAKEINTRESOURCEA puts the number in the low word of the name pointer, which GetProcAddress
  // takes as an ordinal instead of a string.
  return reinterpret_cast<void*>(GetProcAddress(library, MAKEINTRESOURCEA(ordinal)));
}

// The export table: every name, every ordinal, every declared spelling
// reaches the same function; nothing answers under a decorated name.
void CheckBinding() {
// The null test is repeated in the ordinal check because a missing name and a missing ordinal both
// give null and would otherwise compare equal.
#define TVX_CHECK_EXPORT(ordinal, NAME)                           \
  {                                                               \
    void* by_name = Bind(#NAME);                                  \
    Report(by_name != nullptr, "bind " #NAME);                    \
    Report(by_name != nullptr && BindOrdinal(ordinal) == by_name, \
           "bind " #NAME " by ordinal " #ordinal);                \
  }
  TVX_EXPORTS(TVX_CHECK_EXPORT)
#undef TVX_CHECK_EXPORT
#define TVX_CHECK_DECLARED(declared, NAME)                                            \
  Report(Bind(declared) != nullptr && Bind(declared) == Bind(#NAME), "bind " declared \
                                                                     " as"            \
                                                                     " " #NAME);
  TVX_DECLARED_NAMES(TVX_CHECK_DECLARED)
#undef TVX_CHECK_DECLARED
  Report(Bind(TVX_UNBOUND_NAME) == nullptr, "no export named " TVX_UNBOUND_NAME);
  const char* decorated[] = {"_WEP@2", "WEP@2", "_SELECTFILES@12", "SELECTFILES@12"};
  for (const char* name : decorated) {
    Report(Bind(name) == nullptr, std::string("no decorated export ") + name);
  }
// Turns each table entry into +1, so three exports and two declared names would give 0 +1 +1 +1 +1
// +1 = 5, and ordinal 6 must then be unbound.
#define TVX_ONE(a, b) +1
  constexpr int kEntries = 0 TVX_EXPORTS(TVX_ONE) TVX_DECLARED_NAMES(TVX_ONE);
#undef TVX_ONE
  Report(BindOrdinal(kEntries + 1) == nullptr, "no ordinal beyond the exports and their aliases");
}

// Names the entries of one folder, without descending. A folder's name gets a trailing '/', which
// no Windows file name can contain, so RemoveAll can tell the two kinds apart. A folder that
// cannot be searched gives an empty list.
std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileA has already filled in the first entry, so the body runs before the first
  // FindNextFileA. The continue still goes through that call.
  do {
    std::string name = found.cFileName;
    if (name == "." || name == "..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) name += '/';
    names.push_back(name);
  } while (FindNextFileA(h, &found));
  FindClose(h);
  return names;
}

std::string CurrentDirectory() {
  char buffer[MAX_PATH * 2];
  DWORD n = GetCurrentDirectoryA(sizeof buffer, buffer);
  // On success n leaves out the terminating null; when the buffer is too small it is the size
  // needed. Only 0 < n < 520 therefore means the buffer holds a path; anything else gives an empty
  // string.
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

bool ChangeDirectory(const std::string& folder) {
  return SetCurrentDirectoryA(folder.c_str()) != 0;
}
bool MakeFolder(const std::string& folder) {
  return CreateDirectoryA(folder.c_str(), nullptr) != 0;
}

void RemoveAll(const std::string& folder) {
  for (const std::string& name : List(folder)) {
    std::string path = folder + "\\" + name;
    if (name.back() == '/') {
      // Drops the '/' that List added, to get back the real path before descending.
      path.pop_back();
      RemoveAll(path);
    } else {
      // DeleteFileA refuses a read-only file, so the attributes are cleared first; otherwise the
      // file would also keep its folder from being removed.
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileA(path.c_str());
    }
  }
  RemoveDirectoryA(folder.c_str());
}

// A fresh empty folder under the temporary folder, for one case.
std::string NewCaseFolder(const std::string& root, int number) {
  std::string folder = root + "\\case" + std::to_string(number);
  RemoveAll(folder);
  // An empty string stands for failure; callers test for it before running a case.
  return MakeFolder(folder) ? folder : std::string();
}

// Shared by RunTable and RunHeld and never reset, so no two cases of a run get the same folder.
int case_number = 0;

void RunTable(const std::string& root, const char* table, const TvxCall* begin,
              const TvxCall* end) {
  // One case may span several consecutive entries. CaseLength gives their number, and c moves on
  // by that many at the end of the body, so the name reported is that of the case's first entry.
  for (const TvxCall* c = begin; c != end;) {
    size_t n = tvx::CaseLength(c, end);
    tvx::Host host;
    host.folder = NewCaseFolder(root, ++case_number);
    host.separator = '\\';
    host.bind = Bind;
    host.list = List;
    host.current_directory = CurrentDirectory;
    host.change_directory = ChangeDirectory;
    host.make_folder = MakeFolder;
    std::string what = std::string(table) + " " + c->name;
    if (host.folder.empty()) {
      Report(false, what, "cannot create the case folder");
    } else {
      std::vector<std::string> faults = tvx::RunCase(c, n, host);
      std::string detail;
      // Joins the faults into one line: "x" and "y" become "x; y".
      for (const std::string& f : faults) detail += (detail.empty() ? "" : "; ") + f;
      Report(faults.empty(), what, detail);
      RemoveAll(host.folder);
    }
    c += n;
  }
}

// The cases that need another program to hold a file open during the call.
void RunHeld(const std::string& root) {
  for (const TvxHeldCase& held : tvx_held_cases) {
    tvx::Host host;
    host.folder = NewCaseFolder(root, ++case_number);
    host.separator = '\\';
    host.bind = Bind;
    host.list = List;
    host.current_directory = CurrentDirectory;
    host.change_directory = ChangeDirectory;
    host.make_folder = MakeFolder;
    HANDLE h = INVALID_HANDLE_VALUE;
    std::string path = host.folder + "\\" + held.held;
    // Opens the file with OPEN_EXISTING, so it must already be in the case folder when the hook
    // runs. The handle goes into the outer h, captured by reference, where after_call and the
    // check below find it.
    host.before_call = [&](size_t) {
      DWORD access = held.hold == TVX_HOLD_WRITING ? GENERIC_WRITE : GENERIC_READ;
      // Sharing 0 makes every other open of the file fail while h is open; the other holds let
      // others read and write, though not delete.
      DWORD share = held.hold == TVX_HOLD_EXCLUSIVE ? 0 : FILE_SHARE_READ | FILE_SHARE_WRITE;
      h = CreateFileA(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                      nullptr);
    };
    host.after_call = [&](size_t) {
      if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    };
    std::string what = std::string("tvx_held_cases ") + held.call.name;
    std::vector<std::string> faults;
    if (host.folder.empty()) faults.push_back("cannot create the case folder");
    if (faults.empty()) faults = tvx::RunCase(&held.call, 1, host);
    // h keeps its value after being closed, so it still tells whether the open succeeded. Without
    // this check a case could pass with nothing holding the file.
    if (h == INVALID_HANDLE_VALUE) faults.push_back(std::string("could not hold ") + held.held);
    std::string detail;
    for (const std::string& f : faults) detail += (detail.empty() ? "" : "; ") + f;
    Report(faults.empty(), what, detail);
    RemoveAll(host.folder);
  }
}

// Folder tests on every other drive the system has: the root answers, the
// letter alone does not, and neither the current folder nor the drive's own
// current folder moves.
void CheckOtherDrives() {
  // decltype takes only the type from the declaration, so the call matches its signature without
  // linking the program to the DLL.
  auto exists = reinterpret_cast<decltype(&EXISTS)>(Bind("EXISTS"));
  if (!exists) return;
  const std::string here = CurrentDirectory();
  DWORD drives = GetLogicalDrives();
  int tried = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    // Bit 0 stands for A, so drive C is bit 2.
    if (!(drives & (1u << (letter - 'A'))) || letter == here[0]) continue;
    char root[] = {letter, ':', '\\', '\0'};
    char alone[] = {static_cast<char>(letter - 'A' + 'a'), ':', '\0'};
    if (GetDriveTypeA(root) != DRIVE_FIXED) continue;
    char before[MAX_PATH], after[MAX_PATH];
    // A bare "d:" resolves to that drive's own current folder, so comparing the results before and
    // after the calls shows whether it moved.
    GetFullPathNameA(alone, MAX_PATH, before, nullptr);
    bool ok = exists(root, 4) == 0 && exists(alone, 4) == -1;
    GetFullPathNameA(alone, MAX_PATH, after, nullptr);
    ok = ok && std::strcmp(before, after) == 0 && CurrentDirectory() == here;
    Report(ok, std::string("EXISTS on drive ") + letter + ": leaves every current folder");
    ++tried;
  }
  if (tried == 0) std::printf("note: no other fixed drive to test EXISTS on\n");
}

// Calls from several threads at once: each thread edits and reads its own
// files over and over, and every answer must be the one a lone call gives.
void CheckThreads(const std::string& root) {
  using Edit = decltype(&EDITFILES);
  using Select = decltype(&SELECTFILES);
  using Extract = decltype(&EXTRACT);
  auto edit = reinterpret_cast<Edit>(Bind("EDITFILES"));
  auto select = reinterpret_cast<Select>(Bind("SELECTFILES"));
  auto extract = reinterpret_cast<Extract>(Bind("EXTRACT"));
  if (!edit || !select || !extract) {
    Report(false, "calls from eight threads at once", "not bound");
    return;
  }
  constexpr int kThreads = 8;
  // One counter per thread, sized before any thread starts, so no lock is needed; the sum is taken
  // after the joins.
  std::vector<int> wrong(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop changes it while the threads run.
    threads.emplace_back([&, t] {
      std::string in = root + "\\thread" + std::to_string(t) + ".txt";
      std::string out = root + "\\thread" + std::to_string(t) + ".out";
      std::string line = "t" + std::to_string(t) + ",a,a,b";
      if (std::FILE* f = std::fopen(in.c_str(), "wb")) {
        std::fprintf(f, "first\r\n%s\r\n", line.c_str());
        std::fclose(f);
      }
      // For thread 3 the second line "t3,a,a,b" becomes "t3,Z,Z,b": EDITFILES must return 2 for
      // the two replacements, SELECTFILES 8 for the length, and EXTRACT must yield "t3".
      std::string want = "t" + std::to_string(t) + ",Z,Z,b";
      for (int i = 0; i < 200; ++i) {
        char record[1024];
        char field[256];
        char text[32];
        std::snprintf(text, sizeof text, "%s", line.c_str());
        if (edit(in.c_str(), out.c_str(), "a", "Z") != 2) ++wrong[t];
        // The length is compared first, so record is not read when the call returned something
        // else.
        if (select(out.c_str(), 2, record) != static_cast<int16_t>(want.size()) || want != record) {
          ++wrong[t];
        }
        if (extract(1, 1, text, field) != 0 || std::string(field) != "t" + std::to_string(t)) {
          ++wrong[t];
        }
      }
      DeleteFileA(in.c_str());
      DeleteFileA(out.c_str());
    });
  }
  for (std::thread& thread : threads) thread.join();
  int total = 0;
  for (int w : wrong) total += w;
  Report(total == 0, "calls from eight threads at once",
         total ? std::to_string(total) + " wrong answers" : "");
}

}  // namespace

int main() {
  // Unbuffered, so the lines already printed survive if a call into the DLL crashes the process.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("TALVIXF.DLL, %d-bit, code page %u\n", static_cast<int>(sizeof(void*) * 8),
              static_cast<unsigned>(GetACP()));
  library = LoadLibraryA("TALVIXF.DLL");
  if (library == nullptr) {
    std::printf("FAIL load TALVIXF.DLL: error %lu\n", static_cast<unsigned long>(GetLastError()));
    return 1;
  }
  Report(true, "load TALVIXF.DLL");
  CheckBinding();

  char temp[MAX_PATH];
  DWORD n = GetTempPathA(sizeof temp, temp);
  if (n == 0 || n >= sizeof temp) {
    std::printf("FAIL no temporary folder\n");
    return 1;
  }
  // GetTempPathA's result ends in a backslash, so the name is appended directly. The process id
  // keeps runs at the same time apart.
  std::string root =
      std::string(temp, n) + "talvixf-check-" + std::to_string(GetCurrentProcessId());
  if (root.back() == '\\') root.pop_back();
  RemoveAll(root);
  if (!MakeFolder(root)) {
    std::printf("FAIL cannot create %s\n", root.c_str());
    return 1;
  }

#define TVX_RUN(table) RunTable(root, #table, std::begin(table), std::end(table));
  TVX_TABLES(TVX_RUN)
  TVX_RUN(tvx_windows_cases)
  if (GetACP() == 932) {
    // The ANSI file functions read name bytes in the system's code page, so Shift-JIS names mean
    // the intended characters only under 932.
    TVX_RUN(tvx_sjis_names_cases)
  } else {
    std::printf("SKIPPED tvx_sjis_names_cases: the ANSI code page is %u, not 932\n",
                static_cast<unsigned>(GetACP()));
  }
#undef TVX_RUN
  RunHeld(root);
  CheckOtherDrives();
  CheckThreads(root);

  RemoveAll(root);
  FreeLibrary(library);
  return check::Summary();
}
