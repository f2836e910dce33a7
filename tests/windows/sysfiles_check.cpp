// SPDX-License-Identifier: MIT
// Checks the Windows file layer on its own: sharing (reads that deny writers),
// exclusive scratch files beside a caller's file, the replacing rename, the
// identity of two names, the drive rules of the folder test and the fault
// seam. Prints one line per check and ends with 0 only when all passed.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "check_report.h"
#include "sysfiles.h"

namespace {

using namespace talvix;

// Folder that holds the files of the checks, without a trailing backslash. main sets it before the
// first check, and At puts names under it.
std::string root;

void Check(bool ok, const char* what) { check::Report(ok, what); }

std::string At(const std::string& name) { return root + "\\" + name; }

// Replaces whatever the path held. A file that cannot be opened is passed over silently, so the
// failure shows only in the checks that use the file afterwards. Binary mode keeps CR and LF as
// given.
void Put(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

// A file that cannot be opened gives "<missing>", which keeps it apart from an empty file, whose
// result is "". CheckRename relies on this to see that a name is gone.
std::string Get(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return "<missing>";
  std::string bytes;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
  std::fclose(f);
  return bytes;
}

// Another program's handle on the file.
HANDLE Other(const std::string& path, DWORD access) {
  // The handle shares both reading and writing, so a refusal here comes from what an earlier
  // handle denies. Deletion is not shared, which is why CheckRename can use such a handle to block
  // a rename.
  return CreateFileA(path.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool Opens(const std::string& path, DWORD access) {
  HANDLE h = Other(path, access);
  if (h == INVALID_HANDLE_VALUE) return false;
  CloseHandle(h);
  return true;
}

void CheckSharing() {
  std::string path = At("shared.txt");
  Put(path, "abc");
  {
    // The inner block matters: the file closes at its end, and the check just after it needs the
    // file closed.
    sys::File in = sys::OpenRead(path.c_str(), sys::ReadLock::kSharedDenyWrite);
    Check(in.IsOpen(), "a read that denies writers opens");
    Check(!Opens(path, GENERIC_WRITE), "while it is open, nobody else may write the file");
    Check(Opens(path, GENERIC_READ), "while it is open, others may still read it");
  }
  Check(Opens(path, GENERIC_WRITE), "once it is closed, others may write again");
  {
    sys::File in = sys::OpenRead(path.c_str(), sys::ReadLock::kShared);
    Check(in.IsOpen() && Opens(path, GENERIC_WRITE), "a plain read lets others write");
  }
  HANDLE writer = Other(path, GENERIC_WRITE);
  // Here the writer is first. Its handle shares everything a reader needs, so the refusal comes
  // from the reader's own demand that nobody writes.
  Check(!sys::OpenRead(path.c_str(), sys::ReadLock::kSharedDenyWrite).IsOpen(),
        "a read that denies writers fails while another program writes the file");
  Check(sys::OpenRead(path.c_str(), sys::ReadLock::kShared).IsOpen(),
        "a plain read works beside a writer");
  CloseHandle(writer);
  Check(!sys::OpenRead(root.c_str()).IsOpen(), "a folder cannot be opened for reading");
  Check(!sys::OpenRead(At("none.txt").c_str()).IsOpen(), "a missing file cannot be opened");
}

void CheckReadWrite() {
  std::string path = At("big.bin");
  std::string bytes;
  // Since 7 is odd, i * 7 runs through all 256 byte values. Adding i / 251 shifts the pattern, so
  // that 64 KB blocks differ from each other and a swapped or repeated block would show. The size,
  // 1048583, is 16 blocks of 65536 and 7 bytes, so the last read is a short one.
  for (int i = 0; i < (1 << 20) + 7; ++i) bytes += static_cast<char>((i * 7 + i / 251) & 0xFF);
  {
    sys::Replacement out;
    Check(out.Begin(path.c_str(), sys::Target::kResult) &&
              out.file().Write(bytes.data(), bytes.size()) && out.Commit(),
          "a megabyte is written in one call");
  }
  Check(Get(path) == bytes, "every byte arrives untranslated (CR, LF, 0x1A, NUL)");
  sys::File in = sys::OpenRead(path.c_str());
  std::string back;
  std::vector<char> buffer(65536);
  // Declared outside the loop because its last value is checked: 0 is the end of the file, a
  // negative value is a failed read.
  long n;
  while ((n = in.Read(buffer.data(), buffer.size())) > 0) back.append(buffer.data(), n);
  Check(n == 0 && back == bytes, "reading gives the bytes back, then 0 at the end");
  // Closed before the same path is replaced below, since an open handle can keep a file from being
  // replaced.
  in.Close();

  {
    sys::Replacement out;
    Check(out.Begin(path.c_str(), sys::Target::kResult) && out.Commit() && Get(path).empty(),
          "a replacement with nothing written empties an existing file");
  }
  Check(sys::AppendWhole(At("log.txt").c_str(), "a\r\n") == sys::Appended::kWritten,
        "appending creates a missing file");
  {
    // This handle writes from offset 0: "XYZW" covers the three bytes of "a\r\n" and makes the
    // file four bytes long. The next append must therefore land at offset 4, the end as it is
    // then, and not at 3, where the first append stopped.
    HANDLE other = Other(At("log.txt"), GENERIC_WRITE);
    DWORD put = 0;
    WriteFile(other, "XYZW", 4, &put, nullptr);
    CloseHandle(other);
  }
  Check(sys::AppendWhole(At("log.txt").c_str(), "b\r\n") == sys::Appended::kWritten,
        "appending goes on");
  Check(Get(At("log.txt")) == "XYZWb\r\n", "every appended write lands at the end of the file");
}

// The old file stays whole until the new one is complete, a dropped
// replacement leaves it and no scratch file, a device is written into, and a
// file that may not be written is refused.
void CheckReplacement() {
  std::string path = At("kept.txt");
  Put(path, "old");
  {
    sys::Replacement out;
    Check(out.Begin(path.c_str(), sys::Target::kResult) && out.file().Write("new", 3),
          "a replacement starts over an existing file");
    Check(Get(path) == "old", "until it is complete, the old file is at the name");
    Check(out.Commit() && Get(path) == "new", "then the new one takes its name");
  }
  {
    // There is no Commit here, so the end of the block drops the replacement with "lost" already
    // written.
    sys::Replacement out;
    Check(out.Begin(path.c_str(), sys::Target::kSource) && out.file().Write("lost", 4),
          "a source is replaced the same way");
  }
  Check(Get(path) == "new", "a replacement dropped before it is complete leaves the old file");
  {
    sys::Replacement out;
    Check(out.Begin("NUL", sys::Target::kResult) && out.file().Write("x", 1) && out.Commit(),
          "the null device is written into");
    Check(!out.Begin("NUL", sys::Target::kSource), "a device is no source to rewrite");
  }
  // (Wine run by root lets a writer open a read-only file, as the system
  // beneath it does.)
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  {
    // Found out by trying, so the expected answer follows the system the program runs on. Nothing
    // is committed, so the file reads "new" whether Begin succeeds or not.
    const bool writable = Opens(path, GENERIC_WRITE);
    sys::Replacement out;
    Check(out.Begin(path.c_str(), sys::Target::kResult) == writable && Get(path) == "new",
          "a read-only file is refused where the system refuses its writers");
  }
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  WIN32_FIND_DATAA found;
  // The search fails when nothing matches. It runs after the blocks above have ended, so it covers
  // the committed, the dropped and the refused replacements alike.
  HANDLE h = FindFirstFileA(At(".talvix-*").c_str(), &found);
  Check(h == INVALID_HANDLE_VALUE, "no scratch file is left");
  if (h != INVALID_HANDLE_VALUE) FindClose(h);
}

void CheckScratch() {
  std::string beside = At("data.txt");
  Put(beside, "data");
  std::string a, b;
  sys::File fa = sys::CreateScratchBeside(beside.c_str(), a);
  sys::File fb = sys::CreateScratchBeside(beside.c_str(), b);
  Check(fa.IsOpen() && fb.IsOpen() && a != b, "two scratch files get two names");
  // The name must start with the root and a backslash and hold no further backslash, so the file
  // lies directly in the folder and not below it.
  Check(a.rfind(root + "\\", 0) == 0 && a.find('\\', root.size() + 1) == std::string::npos,
        "the scratch file lies in the folder of the caller's file");
  Check(!Opens(a, GENERIC_READ), "nobody else may open a scratch file while it is in use");
  fa.Close();
  fb.Close();
  Check(sys::Remove(a.c_str()) && sys::Remove(b.c_str()), "scratch files can be removed");

  std::string rel;
  std::string here(MAX_PATH, '\0');
  // The call returns the length without the closing NUL, so this cuts the padding off.
  here.resize(GetCurrentDirectoryA(MAX_PATH, here.data()));
  // The current folder belongs to the whole process. It is put back below, after the scratch file
  // is removed by its relative name; Windows would not let RemoveAll delete a folder that is still
  // current.
  SetCurrentDirectoryA(root.c_str());
  sys::File fr = sys::CreateScratchBeside("data.txt", rel);
  Check(fr.IsOpen() && rel.find('\\') == std::string::npos && rel.find('/') == std::string::npos,
        "beside a bare name, the scratch file lies in the current folder");
  fr.Close();
  sys::Remove(rel.c_str());
  SetCurrentDirectoryA(here.c_str());

  // The ANSI file calls read names in this code page, and only in 932 do the bytes below form one
  // character each. The return skips the rest of the function, so checks for every code page
  // belong above it.
  if (GetACP() != 932) {
    std::printf("SKIPPED scratch beside a Shift-JIS folder name: the ANSI code page is %u\n",
                static_cast<unsigned>(GetACP()));
    return;
  }
  // 表 is 95 5C: its second byte is the byte of the backslash.
  std::string folder = At("\x95\x5C");
  CreateDirectoryA(folder.c_str(), nullptr);
  // The file name has a 5C as second byte too. A search for the last backslash byte would stop
  // inside this name and take the folder plus a lone 83 for the folder.
  std::string inside = folder + "\\" + "\x83\x5C.txt";
  Put(inside, "x");
  std::string s;
  sys::File fs = sys::CreateScratchBeside(inside.c_str(), s);
  // The search starts past the folder's name, whose own 5C would otherwise count as a separator.
  Check(fs.IsOpen() && s.rfind(folder + "\\", 0) == 0 &&
            s.find('\\', folder.size() + 1) == std::string::npos,
        "beside a file of a Shift-JIS folder, the scratch file lies in that folder");
  fs.Close();
  sys::Remove(s.c_str());
}

void CheckRename() {
  Put(At("old.txt"), "old");
  Put(At("new.txt"), "new");
  Check(sys::Rename(At("old.txt").c_str(), At("new.txt").c_str()) && Get(At("new.txt")) == "old" &&
            Get(At("old.txt")) == "<missing>",
        "a rename replaces the file of the new name");
  // The first rename took old.txt away, so it is made again. new.txt already holds "old" by now,
  // which is why both files are expected to read the same; old.txt still being there shows that
  // nothing moved.
  Put(At("old.txt"), "old");
  HANDLE held = Other(At("new.txt"), GENERIC_READ);
  bool moved = sys::Rename(At("old.txt").c_str(), At("new.txt").c_str());
  CloseHandle(held);
  Check(!moved && Get(At("old.txt")) == "old" && Get(At("new.txt")) == "old",
        "a rename onto a file another program holds open fails and loses nothing");
  Check(!sys::Rename(At("none.txt").c_str(), At("new.txt").c_str()) && Get(At("new.txt")) == "old",
        "renaming a missing file fails and keeps the new name's file");
  Check(sys::Remove(At("old.txt").c_str()) && !sys::Remove(At("old.txt").c_str()),
        "remove removes once");
}

void CheckIdentity() {
  Put(At("same.txt"), "s");
  Put(At("other.txt"), "o");
  // The second name differs in case and has an extra ".\" step, so comparing the strings would
  // call them two files.
  Check(sys::SameFile(At("same.txt").c_str(), (root + "\\.\\SAME.TXT").c_str()),
        "two spellings of one file are the same file");
  Check(!sys::SameFile(At("same.txt").c_str(), At("other.txt").c_str()),
        "two files are not the same file");
  Check(!sys::SameFile(At("same.txt").c_str(), At("none.txt").c_str()),
        "a missing file is no file's twin");
}

void CheckFolders() {
  std::string here(MAX_PATH, '\0');
  here.resize(GetCurrentDirectoryA(MAX_PATH, here.data()));
  // Windows takes a bare "C:" as the current folder of that drive, not its root.
  Check(!sys::IsEnterableDirectory("C:") && !sys::IsEnterableDirectory("c:"),
        "a drive letter alone is no folder");
  Check(sys::IsEnterableDirectory("C:\\") && sys::IsEnterableDirectory("c:/"),
        "the root of a ready drive is a folder");
  // same.txt is left by CheckIdentity, which must run earlier. Without it this would test a
  // missing name instead of a file.
  Check(
      sys::IsEnterableDirectory(root.c_str()) && !sys::IsEnterableDirectory(At("same.txt").c_str()),
      "a folder is a folder, a file is not");
  std::string after(MAX_PATH, '\0');
  after.resize(GetCurrentDirectoryA(MAX_PATH, after.data()));
  Check(here == after, "the folder test leaves the current folder as it was");
}

void CheckFaults() {
  Put(At("f.txt"), "abc");
  sys::FaultPlan plan;
  // Operations count from 0: the open is 0, the first read 1, the second read 2 and the close 3.
  // So 1 fails the first read, and the count ends at 4.
  plan.fail_at = 1;
  {
    // Declared before the file, so it is destroyed after it and the close is still counted. The
    // plan itself lives outside the block, to be read afterwards.
    sys::ScopedFaultPlan scope(plan);
    sys::File in = sys::OpenRead(At("f.txt").c_str());
    char buffer[8];
    Check(in.IsOpen() && in.Read(buffer, sizeof buffer) == -1, "the planned read fails");
    // All three bytes arrive, so the failed read did not move the position.
    Check(in.Read(buffer, sizeof buffer) == 3, "the next read works again");
  }
  Check(plan.seen == 4, "the open, both reads and the close are counted");
}

// Deletes a folder with everything in it, going into subfolders first because Windows removes only
// empty folders. A missing folder is no error, and failures are not reported.
void RemoveAll(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      // Following these two entries would recurse into the same folder or its parent. The continue
      // still goes through FindNextFileA in the loop condition.
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveAll(path);
      } else {
        // DeleteFileA refuses a read-only file.
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileA(path.c_str());
      }
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

}  // namespace

int main() {
  // Unbuffered, so the lines of finished checks are out even if a later one crashes.
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  std::printf("file layer, %d-bit, code page %u\n", static_cast<int>(sizeof(void*) * 8),
              static_cast<unsigned>(GetACP()));
  char temp[MAX_PATH];
  DWORD n = GetTempPathA(sizeof temp, temp);
  // GetTempPathA ends its path with a backslash, so the name follows directly. The process id
  // keeps runs at the same time apart.
  root = std::string(temp, n) + "talvix-sysfiles-" + std::to_string(GetCurrentProcessId());
  // Process ids are reused, and CreateDirectoryA fails on a folder that an earlier run left
  // behind.
  RemoveAll(root);
  if (!CreateDirectoryA(root.c_str(), nullptr)) {
    std::printf("FAIL cannot create %s\n", root.c_str());
    return 1;
  }
  CheckSharing();
  CheckReadWrite();
  CheckReplacement();
  CheckScratch();
  CheckRename();
  CheckIdentity();
  CheckFolders();
  CheckFaults();
  RemoveAll(root);
  return check::Summary();
}
