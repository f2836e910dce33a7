// SPDX-License-Identifier: MIT
// replace_bench DIR MB ROUNDS: how long the last step of replacing a file
// takes, the new contents already written: a plain rename of the scratch file
// over the old one, or an exchange of the two names followed by the removal of
// the old contents, and either of them after an fsync of the new file. Each
// round writes the old file and the scratch file of MB megabytes afresh and
// times the step alone; the medians in milliseconds are printed.
//
// replace_bench whole DIR KB ROUNDS: how long a whole replacement of a file of
// KB kilobytes takes, from the writing of the new contents to their taking
// the name: a scratch file written by name and renamed over the old one,
// against the library's replacement service. The two alternate, round after
// round; the medians in microseconds and their ratio are printed.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "sysfiles.h"

namespace {

void WriteFile(const std::string& path, size_t mb) {
  static std::vector<char> block(1 << 20, 'x');
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) std::exit(1);
  for (size_t i = 0; i < mb; ++i)
    if (::write(fd, block.data(), block.size()) != static_cast<ssize_t>(block.size())) std::exit(1);
  ::close(fd);
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The old file of the target, then one replacement of it each way, timed.
int Whole(const std::string& dir, size_t kb, int rounds) {
  const std::string target = dir + "/target.txt";
  const std::string scratch = dir + "/scratch.tmp";
  const std::vector<char> bytes(kb * 1024, 'y');
  std::vector<double> times[2];
  for (int r = 0; r < rounds; ++r) {
    for (int way = 0; way < 2; ++way) {
      // An old file as one long on the disk: written, flushed, renamed in.
      const int old = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
      if (old < 0 || ::write(old, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        return 1;
      if (::fdatasync(old) != 0 || ::close(old) != 0) return 1;
      if (::rename(scratch.c_str(), target.c_str()) != 0) return 1;
      const auto start = std::chrono::steady_clock::now();
      if (way == 0) {
        const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
          return 1;
        if (::close(fd) != 0 || ::rename(scratch.c_str(), target.c_str()) != 0) return 1;
      } else {
        talvix::sys::Replacement replacement;
        if (!replacement.Begin(target.c_str(), talvix::sys::Target::kResult) ||
            !replacement.file().Write(bytes.data(), bytes.size()) || !replacement.Commit())
          return 1;
      }
      const auto stop = std::chrono::steady_clock::now();
      times[way].push_back(std::chrono::duration<double, std::micro>(stop - start).count());
    }
  }
  const double plain = Median(times[0]), service = Median(times[1]);
  std::printf("write+rename %.1f\nreplacement %.1f\nratio %.2f\n", plain, service, service / plain);
  ::unlink(target.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 5 && std::string(argv[1]) == "whole")
    return Whole(argv[2], std::strtoul(argv[3], nullptr, 10), std::atoi(argv[4]));
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: replace_bench DIR MB ROUNDS\n       replace_bench whole DIR KB ROUNDS\n");
    return 2;
  }
  const std::string dir = argv[1];
  const size_t mb = std::strtoul(argv[2], nullptr, 10);
  const int rounds = std::atoi(argv[3]);
  const std::string target = dir + "/target.txt";
  const std::string scratch = dir + "/scratch.tmp";
  const char* names[] = {"rename", "exchange+unlink", "fsync+rename", "fsync+exchange+unlink"};
  std::vector<double> times[4];
  for (int r = 0; r < rounds; ++r) {
    for (int way = 0; way < 4; ++way) {
      WriteFile(target, mb);
      WriteFile(scratch, mb);
      ::sync();
      WriteFile(scratch, mb);  // the new contents, not written back yet
      const auto start = std::chrono::steady_clock::now();
      if (way >= 2) {
        const int fd = ::open(scratch.c_str(), O_WRONLY);
        if (fd < 0 || ::fsync(fd) != 0) return 1;
        ::close(fd);
      }
      if (way % 2 == 0) {
        if (::rename(scratch.c_str(), target.c_str()) != 0) return 1;
      } else {
        if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0)
          return 1;
        if (::unlink(scratch.c_str()) != 0) return 1;
      }
      const auto stop = std::chrono::steady_clock::now();
      times[way].push_back(std::chrono::duration<double, std::milli>(stop - start).count());
    }
  }
  for (int way = 0; way < 4; ++way) std::printf("%s %.1f\n", names[way], Median(times[way]));
  ::unlink(target.c_str());
  return 0;
}
