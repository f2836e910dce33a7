// SPDX-License-Identifier: MIT
// bench_data DIR LINES [SEED]: writes the benchmark data sets into DIR.
//
//   sjis.csv  LINES lines of Shift-JIS text, each ended by CR LF
//   euc.txt   the same text in EUC, each line ended by LF
//   join.csv  LINES shorter Shift-JIS lines ended by CR LF, the second file
//             of a join
//   blank.txt   the lines of sjis.csv with one blank for each comma: the
//               same fields, blank-separated (no field is empty or holds a
//               blank)
//   spaced.csv  the lines of sjis.csv with " , " for each comma: the same
//               fields with blanks around their commas
//
// The same LINES and SEED give the same bytes on every machine.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dataset.h"

namespace {

class Output {
 public:
  explicit Output(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ == nullptr) {
      std::perror(path.c_str());
      std::exit(1);
    }
    std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  ~Output() {
    if (std::fclose(file_) != 0) {
      std::perror("close");
      std::exit(1);
    }
  }
  void Put(const std::string& text, const char* end) {
    std::fwrite(text.data(), 1, text.size(), file_);
    std::fputs(end, file_);
  }

 private:
  std::FILE* file_;
};

// `text` with every comma replaced by `by`. A comma is never the second
// byte of a Shift-JIS character.
std::string CommasAs(const std::string& text, const char* by) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    if (c == ',') {
      out += by;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: bench_data DIR LINES [SEED]\n");
    return 2;
  }
  const std::string dir = argv[1];
  const unsigned long long lines = std::strtoull(argv[2], nullptr, 10);
  const unsigned long long seed = argc == 4 ? std::strtoull(argv[3], nullptr, 10) : 20261220;

  talvix::bench::LineMaker maker(seed);
  talvix::bench::Line line;
  {
    Output sjis(dir + "/sjis.csv");
    Output euc(dir + "/euc.txt");
    Output blank(dir + "/blank.txt");
    Output spaced(dir + "/spaced.csv");
    for (unsigned long long n = 1; n <= lines; ++n) {
      // The first line has every column, so that the column operations, which
      // count the columns of the first line, keep all columns of every line.
      maker.Make(n, line, n == 1 ? 8 : 0);
      sjis.Put(line.sjis, "\r\n");
      euc.Put(line.euc, "\n");
      blank.Put(CommasAs(line.sjis, " "), "\r\n");
      spaced.Put(CommasAs(line.sjis, " , "), "\r\n");
    }
  }
  talvix::bench::LineMaker second(seed ^ 0x5DEECE66Dull);
  Output join(dir + "/join.csv");
  for (unsigned long long n = 1; n <= lines; ++n) {
    second.MakeShort(n, line);
    join.Put(line.sjis, "\r\n");
  }
  return 0;
}
