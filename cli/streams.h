// SPDX-License-Identifier: MIT
// Standard input and output as files of the library. A function reads
// standard input by the name the system gives it (/dev/stdin), and writes
// standard output by /dev/stdout where that is a pipe or a device. Where it
// is not (a file, which may be opened for appending, or a socket), or where
// the function moves a finished file onto its result's name, the result is
// written to a scratch file first and copied to standard output after the
// call; a socket on standard input is copied to a scratch file before it.
#pragma once

#include <string>

namespace talvix::cli {

class Streams {
 public:
  Streams() = default;
  Streams(const Streams&) = delete;
  Streams& operator=(const Streams&) = delete;
  // Removes the scratch files.
  ~Streams();

  // The name to read standard input by; empty when it cannot be had (errno
  // then says why).
  std::string Input();
  // The name to write standard output by; `moved` for a result that the
  // function moves onto its name. Empty when none can be had.
  std::string Output(bool moved);
  // Copies a result written to a scratch file to standard output; false
  // (errno says why) when that fails.
  bool Deliver();

  // "standard input" or "standard output" for the names handed out, else
  // the name itself.
  std::string Display(const std::string& name) const;

 private:
  bool MakeFolder();

  std::string folder_;  // private scratch folder, made when first needed
  std::string input_;
  std::string output_;
  bool output_scratch_ = false;
};

}  // namespace talvix::cli
