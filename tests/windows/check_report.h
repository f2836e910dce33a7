// SPDX-License-Identifier: MIT
// The tally of a Windows check program: one line per check, "ok" or "FAIL",
// and a summary line whose result is the program's exit status.
#pragma once

#include <cstdio>
#include <string>

namespace check {

inline int failures = 0;
inline int passes = 0;

inline void Report(bool ok, const std::string& what, const std::string& detail = "") {
  ok ? ++passes : ++failures;
  std::printf("%s %s%s%s\n", ok ? "ok  " : "FAIL", what.c_str(), detail.empty() ? "" : ": ",
              detail.c_str());
}

// Prints how many checks passed and failed; 0 when none failed, else 1.
inline int Summary() {
  std::printf("%d checks passed, %d failed\n", passes, failures);
  return failures == 0 ? 0 : 1;
}

}  // namespace check
