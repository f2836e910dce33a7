// SPDX-License-Identifier: MIT
// talvix-manpage VERSION: writes the manual page talvix(1) to standard output,
// from the tool's table of functions. The build runs it to make talvix.1.
#include <cstdio>
#include <string>

#include "help.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: talvix-manpage VERSION\n");
    return 2;
  }
  const std::string page = talvix::cli::ManualPage(argv[1]);
  std::fwrite(page.data(), 1, page.size(), stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}
