// SPDX-License-Identifier: MIT
// floor_loop OUT IN...: copies the files IN one after the other to OUT with a
// plain loop of 64 KB reads and writes, and nothing else. What it takes is
// the floor of any function that reads those files and writes as much.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: floor_loop OUT IN...\n");
    return 2;
  }
  const int out = ::open(argv[1], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (out < 0) return 1;
  static char buffer[64 * 1024];
  for (int i = 2; i < argc; ++i) {
    const int in = ::open(argv[i], O_RDONLY);
    if (in < 0) return 1;
    for (;;) {
      ssize_t n = ::read(in, buffer, sizeof buffer);
      if (n < 0) return 1;
      if (n == 0) break;
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
        if (w < 0) return 1;
        done += w;
      }
    }
    ::close(in);
  }
  return ::close(out) == 0 ? 0 : 1;
}
