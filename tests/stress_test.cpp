// SPDX-License-Identifier: MIT
// Sixteen threads call every export at once, repeatedly, each on files and
// strings of its own, and every result (return value, areas, files written)
// must equal that of the same call made alone. The separator byte of the
// merge functions, the one value shared by all calls, and the log that
// STATISTIC appends to are tested on their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <latch>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "fixtures.h"
#include "talvixf.h"

namespace talvix::testing {
namespace {

// The thread number t runs from 0 to 15 and indexes the per-thread vectors. The start latches
// count down from this same number, so starting fewer threads than this would leave
// arrive_and_wait blocked for good.
constexpr int kThreads = 16;
constexpr int kRounds = 25;

// One call: writes its inputs afresh, calls, and describes what came out.
struct Job {
  std::string name;
  // Called once alone and then kRounds more times in the same directory, so it has to give the
  // same string each time: inputs are rewritten on each run, and nothing that changes between runs
  // may enter the text.
  std::function<std::string(const TempDir&)> run;
};

// A result and the text of its area, read after the call.
std::string Said(int32_t result, const char* area) {
  return std::to_string(result) + "|" + area + "|";
}

// The jobs of thread `t`; the texts and files differ from thread to thread,
// so a call that saw another thread's data would show it.
std::vector<Job> JobsOf(int t) {
  const std::string n = std::to_string(t);
  const std::string lines = "t" + n + " one\r\nline 2 of " + n + "\r\n\x82\xa0" + n + "\r\n";
  const std::string csv = "a" + n + ",bb,c" + n + "\r\nd,e" + n + ",f\r\n" + n + ",x,y\r\n";
  // For t = 12 the last line is 84 % 11 = 7. Threads 0 and 11 both get 0 there, but their first
  // lines still differ.
  const std::string numbers = n + "\r\n2.5\r\n" + std::to_string(t * 7 % 11) + "\r\n";
  auto file = [](const TempDir& d, const std::string& name, const std::string& bytes) {
    return d.Write(name, bytes);
  };
  // The result comes in as an argument, so a call nested in the argument list has written its
  // output before ReadFile opens it.
  auto result_of = [](const TempDir& d, const std::string& name, int32_t r) {
    return std::to_string(r) + "|" + ReadFile(d / name);
  };
  // clang-format off
  std::vector<Job> jobs = {
      {"WEP", [](const TempDir&) { return std::to_string(WEP(3)) + std::to_string(___EXPORTEDSTUB()); }},
      {"SELECTFILES", [=](const TempDir& d) {
         char area[1024];
         // The path returned by file is a temporary that lives to the end of the full expression,
         // long enough for the call that takes its c_str().
         int16_t r = SELECTFILES(file(d, "sel.txt", lines).c_str(), 2, area);
         return Said(r, area);
       }},
      {"PURGE", [=](const TempDir& d) {
         return result_of(d, "purge.out",
                          PURGE(file(d, "purge.txt", lines).c_str(), (d / "purge.out").c_str(), 1));
       }},
      {"RENAMEFILES", [=](const TempDir& d) {
         // The source is written again on each run, so it is there whatever the previous run did
         // to it.
         return result_of(d, "ren.new",
                          RENAMEFILES(file(d, "ren.old", lines).c_str(), (d / "ren.new").c_str()));
       }},
      {"EXISTS", [=](const TempDir& d) {
         file(d, "ex.txt", lines);
         // Three answers in one string: a file just written, the directory itself, and a name that
         // no job creates.
         return std::to_string(EXISTS((d / "ex.txt").c_str(), 1)) +
                std::to_string(EXISTS(d.path().c_str(), 4)) +
                std::to_string(EXISTS((d / "none").c_str(), 1));
       }},
      {"SCOPEFILES", [=](const TempDir& d) {
         return result_of(d, "scope.out",
                          SCOPEFILES(file(d, "scope.txt", lines).c_str(), (d / "scope.out").c_str(),
                                     0, 1, 2, 4, static_cast<int16_t>(t % 2)));
       }},
      {"EDITFILES", [=](const TempDir& d) {
         return result_of(d, "edit.out",
                          EDITFILES(file(d, "edit.txt", lines).c_str(), (d / "edit.out").c_str(),
                                    n.c_str(), "<>"));
       }},
      {"EXTRACT", [=](const TempDir&) {
         std::string out;
         // EXTRACT gets a writable buffer, so the text is built anew for each of the eight calls
         // and appended after the call, which brings changes made in the buffer into the
         // comparison. The text is at most 18 bytes long, against an area of 64.
         for (int16_t mode : {1, 2}) {
           for (int16_t k = 1; k <= 4; ++k) {
             std::string text = "  a" + n + ", b c ,, " + n + "  ";
             char area[64];
             out += Said(EXTRACT(mode, k, text.data(), area), area);
             out += text;
           }
         }
         return out;
       }},
      {"CUTCOLFILES", [=](const TempDir& d) {
         return result_of(d, "cut.out", CUTCOLFILES(file(d, "cut.txt", csv).c_str(),
                                                   (d / "cut.out").c_str(), 2, 1));
       }},
      {"QUOTEFILES", [=](const TempDir& d) {
         return result_of(d, "quote.out", QUOTEFILES(file(d, "quote.txt", csv).c_str(),
                                                     (d / "quote.out").c_str(), "#C#", 1, 1, 0));
       }},
      {"QUOTEFILES overwrite", [=](const TempDir& d) {
         std::string source = file(d, "quotew.txt", csv);
         // The call has a statement of its own because the operands of + in the return have no
         // fixed order; both files must be read after it. The source is read back as well, so its
         // content after the call is compared too.
         int32_t r = QUOTEFILES(source.c_str(), (d / "quotew.out").c_str(), "C#C", 1, 2, 1);
         return result_of(d, "quotew.out", r) + "|" + ReadFile(source);
       }},
      {"DEXTRACT", [=](const TempDir& d) {
         std::string source = file(d, "dext.txt", csv);
         int32_t r = DEXTRACT(source.c_str(), (d / "dext.clip").c_str(), 2, 1);
         return result_of(d, "dext.clip", r) + "|" + ReadFile(source);
       }},
      {"INSCOLFILES", [=](const TempDir& d) {
         std::string source = file(d, "ins.txt", csv);
         return std::to_string(INSCOLFILES(source.c_str(), 0, 0, 0, static_cast<int16_t>(1 + t % 3), 0));
       }},
      {"UNIXDOS", [=](const TempDir& d) {
         std::string source = file(d, "ud.txt", lines);
         // The second conversion reads the file written by the first, so the two have to stay in
         // this order.
         std::string out = result_of(d, "ud.unix", UNIXDOS(source.c_str(), (d / "ud.unix").c_str(), 0));
         return out + result_of(d, "ud.dos", UNIXDOS((d / "ud.unix").c_str(), (d / "ud.dos").c_str(), 1));
       }},
      {"STANDARDDEV", [=](const TempDir& d) {
         // Starting from an empty string keeps the area terminated even if the call writes nothing
         // to it.
         char area[1025] = "";
         int16_t r = STANDARDDEV(file(d, "sd.txt", numbers).c_str(), area);
         return Said(r, area);
       }},
      {"strings", [=](const TempDir&) {
         std::string text = " key" + n + "=value\\" + n + "\\Name" + n + ".Txt";
         char a[256] = "", b[256] = "", c[256] = "";
         std::string out = Said(BEFORE(text.c_str(), "=", a), a);
         out += Said(AFTER(text.c_str(), "=", b), b);
         out += Said(ENTRYNAME(text.c_str(), c, static_cast<int16_t>(t % 3)), c);
         std::string number = "  " + n + ".5 ";
         // The number text is passed writable and appended in the next statement, so what the call
         // leaves in it is compared too.
         out += std::to_string(TYPES(number.data()));
         out += "|" + number;
         // 4099 is 0x1003, so both bytes change with t: t = 5 gives 0x500F. From t = 8 the product
         // exceeds 32767 and the cast wraps to a negative value, 32792 becoming -32744.
         out += std::to_string(HIGHBYTE(static_cast<int16_t>(t * 4099))) +
                std::to_string(LOWBYTE(static_cast<int16_t>(t * 4099))) +
                std::to_string(PACKINT(static_cast<int16_t>(t), 7));
         return out;
       }},
      {"conversions", [=](const TempDir&) {
         // Mixes two-byte characters, digits, the single byte 0xB1 and a line end; at most 9
         // bytes, against areas of 64.
         std::string sj = "\x82\xa0" + n + "\xb1\x88\x9f\r\n";
         char euc[64] = "", back[64] = "", ascii[64] = "";
         std::string out = Said(SJ2EUC(sj.c_str(), euc), euc);
         // Takes the output of the call before it, so a wrong EUC text would show in both results.
         out += Said(EUC2SJ(euc, back), back);
         // The last byte is the EBCDIC digit for t % 10: thread 13 passes 0xF3.
         std::string ebcdic = "\xc1\xc2" + std::string(1, static_cast<char>(0xF0 + t % 10));
         out += Said(EBC2ASC(ebcdic.c_str(), ascii), ascii);
         return out;
       }},
      {"STATISTIC", [=](const TempDir&) {
         std::string data = n + ",2,3.5," + std::to_string(t % 4);
         char ratios[1025] = "", summary[1025] = "";
         // The last argument is 0 here; the log test passes 1 for the calls whose lines it looks
         // for in the log.
         int16_t r = STATISTIC(data.data(), ratios, summary, 1, 0);
         return Said(r, ratios) + summary;
       }},
  };
  // clang-format on
  // Every join mode that sets its own separator.
  for (int16_t mode = 0; mode <= 3; ++mode) {
    // The mode is captured by copy, so each job keeps its own after the loop moves on, and it is
    // part of the output name. The number t % 5 - 2 runs from -2 to 2: thread 9 passes 2, thread
    // 10 passes -2.
    jobs.push_back({"ADDFILES " + std::to_string(mode), [=](const TempDir& d) {
                      std::string out = "add" + std::to_string(mode) + ".out";
                      int32_t r = ADDFILES(file(d, "base.txt", lines).c_str(),
                                           file(d, "join.txt", csv).c_str(), (d / out).c_str(),
                                           static_cast<int16_t>(t % 5 - 2), mode);
                      return result_of(d, out, r);
                    }});
  }
  return jobs;
}

TEST(Stress, EveryExportFromSixteenThreadsEqualsTheSerialResult) {
  std::vector<TempDir> dirs(kThreads);
  std::vector<std::vector<Job>> jobs;
  std::vector<std::vector<std::string>> serial(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    jobs.push_back(JobsOf(t));
    // The expected strings come from the same directories the threads use later, and all of them
    // are ready before the first thread starts.
    for (const Job& job : jobs[t]) serial[t].push_back(job.run(dirs[t]));
  }

  std::vector<std::vector<std::string>> mismatches(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // t is copied because the loop goes on changing it; the rest is captured by reference and
    // outlives the threads, which are joined below. Each thread writes only to its own directory
    // and mismatch list, so no lock is needed.
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int round = 0; round < kRounds; ++round) {
        for (size_t j = 0; j < jobs[t].size(); ++j) {
          // Each thread starts at another job, so that different exports meet.
          size_t k = (j + static_cast<size_t>(t)) % jobs[t].size();
          // With 22 jobs the sixteen starting points are all different: thread 15 begins at job 15
          // and wraps to job 0 after job 21.
          std::string got = jobs[t][k].run(dirs[t]);
          if (got != serial[t][k])
            mismatches[t].push_back(jobs[t][k].name + " in round " + std::to_string(round) + ": " +
                                    got + " instead of " + serial[t][k]);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(mismatches[t].empty()) << "thread " << t << ": " << mismatches[t].size()
                                       << " mismatches, the first: " << mismatches[t].front();
  }
}

// The separator byte is the one value that calls share. A join with a mode
// that names its byte always uses that byte, whatever other threads set
// meanwhile; a join with another mode uses one of the bytes set, the same
// for all its records.
TEST(Stress, SeparatorByteIsSharedButNeverTorn) {
  TempDir dir;
  std::string base = dir.Write("base.txt", "a\r\nb\r\n");
  std::string join = dir.Write("join.txt", "1\r\n2\r\n");
  const char kBytes[] = {',', ' ', '\t'};
  std::vector<std::vector<std::string>> faults(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Mode and byte go together by t % 3: thread 4 uses mode 2 and expects a blank, giving "a 1"
      // and "b 2".
      const auto mode = static_cast<int16_t>(1 + t % 3);
      const char own = kBytes[t % 3];
      const std::string out = dir / ("out" + std::to_string(t));
      start.arrive_and_wait();
      for (int round = 0; round < 40; ++round) {
        // All threads pass the same base file, and the texts expected below hold only while it
        // keeps its two lines; only the output file belongs to one thread.
        INSCOLFILES(base.c_str(), 0, 0, 0, mode, 0);
        int32_t r = ADDFILES(base.c_str(), join.c_str(), out.c_str(), 0, mode);
        std::string want = std::string("a") + own + "1\r\nb" + own + "2\r\n";
        if (r != 2 || ReadFile(out) != want) faults[t].push_back("own mode: " + ReadFile(out));
        // Mode 9 comes after this thread's own join, so one of the three bytes has been set by
        // then, by this thread or a later call of another.
        r = ADDFILES(base.c_str(), join.c_str(), out.c_str(), 0, 9);
        std::string got = ReadFile(out);
        // The whole file is compared with each byte in turn, so a comma in one record and a blank
        // in the other matches none of them.
        bool one_of = false;
        for (char b : kBytes)
          one_of = one_of || got == std::string("a") + b + "1\r\nb" + b + "2\r\n";
        if (r != 2 || !one_of) faults[t].push_back("kept byte: " + got);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_TRUE(faults[t].empty()) << "thread " << t << ": " << faults[t].front();
}

// The summary log is appended to by every thread at once: no line is lost,
// torn or mixed with another.
TEST(Stress, StatisticLogKeepsEveryLineWhole) {
  TempDir dir;
  char ratios[1025], summary[1025];
  std::vector<std::string> summaries(kThreads);
  // Summaries taken alone, before the threads start; the first value differs by thread, so each
  // log line can be traced to its writer.
  for (int t = 0; t < kThreads; ++t) {
    std::string values = std::to_string(t + 1) + ",2,3.25";
    ASSERT_EQ(STATISTIC(values.data(), ratios, summary, 1, 0), 0);
    summaries[t] = summary;
  }
  // The working directory belongs to the whole process, so it is changed before any thread starts
  // and restored after all are joined. With a null buffer getcwd allocates the string, which is
  // freed below.
  char* saved = ::getcwd(nullptr, 0);
  ASSERT_EQ(::chdir(dir.path().c_str()), 0);
  constexpr int kCalls = 20;
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      for (int i = 0; i < kCalls; ++i) {
        std::string values = std::to_string(t + 1) + ",2,3.25";
        char r[1025], s[1025];
        STATISTIC(values.data(), r, s, 1, 1);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  ASSERT_EQ(::chdir(saved), 0);
  std::free(saved);

  // The order in which threads append is open, so lines are compared as multisets: each summary
  // must occur exactly 20 times, 320 lines in all.
  std::multiset<std::string> want, got;
  for (int t = 0; t < kThreads; ++t)
    for (int i = 0; i < kCalls; ++i) want.insert(summaries[t] + "\r\n");
  std::string log = ReadFile(dir / "statis.txt");
  for (size_t at = 0; at < log.size();) {
    size_t end = log.find('\n', at);
    // The newline stays with its line, and a tail without one is kept as it is: "x\r\ny" gives
    // "x\r\n" and "y", and the "y" would then match no expected line.
    end = end == std::string::npos ? log.size() : end + 1;
    got.insert(log.substr(at, end - at));
    at = end;
  }
  EXPECT_EQ(got, want);
}

}  // namespace
}  // namespace talvix::testing
