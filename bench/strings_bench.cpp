// SPDX-License-Identifier: MIT
// In-process throughput of the string functions on the lines of the benchmark
// data: SJ2EUC and EUC2SJ side by side with iconv(3) converting the same
// strings, and EXTRACT on typical lines. Figures are bytes of input per
// second. Before timing, each conversion's output is compared with iconv's;
// a difference stops that benchmark with an error instead of a figure.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <cstring>
#include <string>
#include <vector>

#include "dataset.h"
#include "talvixf.h"

namespace {

constexpr int kLines = 20000;

struct Texts {
  std::vector<std::string> sjis;
  std::vector<std::string> euc;
  std::vector<std::string> blank;  // the Shift-JIS lines with blanks for commas
  size_t sjis_bytes = 0;
  size_t euc_bytes = 0;
};

const Texts& Data() {
  static const Texts texts = [] {
    Texts t;
    talvix::bench::LineMaker maker(20261220);
    talvix::bench::Line line;
    for (int i = 1; i <= kLines; ++i) {
      maker.Make(static_cast<uint64_t>(i), line);
      t.sjis.push_back(line.sjis);
      t.euc.push_back(line.euc);
      std::string blank = line.sjis;
      for (char& c : blank)
        if (c == ',') c = ' ';
      t.blank.push_back(blank);
      t.sjis_bytes += line.sjis.size();
      t.euc_bytes += line.euc.size();
    }
    return t;
  }();
  return texts;
}

// One iconv conversion of `in`, NUL-terminated in `out`, as a caller of a
// string function would use it; returns the output length.
size_t IconvString(iconv_t cd, const std::string& in, char* out, size_t room) {
  iconv(cd, nullptr, nullptr, nullptr, nullptr);
  char* src = const_cast<char*>(in.data());
  size_t src_left = in.size();
  char* dst = out;
  size_t dst_left = room - 1;
  iconv(cd, &src, &src_left, &dst, &dst_left);
  *dst = '\0';
  return static_cast<size_t>(dst - out);
}

using Converter = int16_t (*)(const char*, char*);

// Our conversion of every line must give the bytes iconv gives.
bool SameAsIconv(Converter ours, const char* to, const char* from,
                 const std::vector<std::string>& lines) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  std::vector<char> a(4096), b(4096);
  bool same = true;
  for (const std::string& line : lines) {
    size_t n = IconvString(cd, line, b.data(), b.size());
    int16_t m = ours(line.c_str(), a.data());
    if (m < 0 || static_cast<size_t>(m) != n || std::memcmp(a.data(), b.data(), n) != 0) {
      same = false;
      break;
    }
  }
  iconv_close(cd);
  return same;
}

void RunOurs(benchmark::State& state, Converter ours, const std::vector<std::string>& lines,
             size_t bytes, const char* to, const char* from) {
  if (!SameAsIconv(ours, to, from, lines)) {
    state.SkipWithError("result differs from iconv(3)");
    return;
  }
  std::vector<char> out(4096);
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(ours(line.c_str(), out.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void RunIconv(benchmark::State& state, const std::vector<std::string>& lines, size_t bytes,
              const char* to, const char* from) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) {
    state.SkipWithError("iconv_open failed");
    return;
  }
  std::vector<char> out(4096);
  for (auto _ : state) {
    for (const std::string& line : lines) {
      benchmark::DoNotOptimize(IconvString(cd, line, out.data(), out.size()));
      benchmark::ClobberMemory();
    }
  }
  iconv_close(cd);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}

void BM_SJ2EUC(benchmark::State& state) {
  RunOurs(state, SJ2EUC, Data().sjis, Data().sjis_bytes, "EUC-JP", "SHIFT_JIS");
}
void BM_iconv_SJIS_to_EUC(benchmark::State& state) {
  RunIconv(state, Data().sjis, Data().sjis_bytes, "EUC-JP", "SHIFT_JIS");
}
void BM_EUC2SJ(benchmark::State& state) {
  RunOurs(state, EUC2SJ, Data().euc, Data().euc_bytes, "SHIFT_JIS", "EUC-JP");
}
void BM_iconv_EUC_to_SJIS(benchmark::State& state) {
  RunIconv(state, Data().euc, Data().euc_bytes, "SHIFT_JIS", "EUC-JP");
}

// Comma mode leaves its text as it is, so the lines are used in place.
void BM_EXTRACT_comma(benchmark::State& state) {
  const int16_t n = static_cast<int16_t>(state.range(0));
  std::vector<std::vector<char>> lines;
  for (const std::string& line : Data().sjis)
    lines.emplace_back(line.c_str(), line.c_str() + line.size() + 1);
  std::vector<char> out(1100);
  for (auto _ : state) {
    for (std::vector<char>& line : lines) {
      benchmark::DoNotOptimize(EXTRACT(1, n, line.data(), out.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().sjis_bytes));
}

// Blank mode normalises its text in place: each call gets a fresh copy, and
// the copy is part of the figure.
void BM_EXTRACT_blank(benchmark::State& state) {
  const int16_t n = static_cast<int16_t>(state.range(0));
  std::vector<char> text(1100), out(1100);
  for (auto _ : state) {
    for (const std::string& line : Data().blank) {
      std::memcpy(text.data(), line.c_str(), line.size() + 1);
      benchmark::DoNotOptimize(EXTRACT(2, n, text.data(), out.data()));
      benchmark::ClobberMemory();
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Data().sjis_bytes));
}

BENCHMARK(BM_SJ2EUC);
BENCHMARK(BM_iconv_SJIS_to_EUC);
BENCHMARK(BM_EUC2SJ);
BENCHMARK(BM_iconv_EUC_to_SJIS);
BENCHMARK(BM_EXTRACT_comma)->Arg(1)->Arg(3)->Arg(8);
BENCHMARK(BM_EXTRACT_blank)->Arg(1)->Arg(3)->Arg(8);

}  // namespace

BENCHMARK_MAIN();
