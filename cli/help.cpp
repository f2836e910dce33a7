// SPDX-License-Identifier: MIT
#include "help.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace talvix::cli {
namespace {

// Builds the general help, the help of one function and the manual page as strings, from the
// command table and the fixed texts below. Terminal help goes through Item and Wrap, which break
// lines and line up columns. The manual page sends its texts through Roff, which only escapes
// them, and leaves line breaking to the formatter. ArgumentText and Printed serve both forms, so a
// change to either shows in the function help and the manual page alike. Entries hold plain
// pointers, so the strings behind them must outlive them.
struct Entry {
  const char* term;
  const char* text;
};

// clang-format off
const char* const kUsage[] = {
    "talvix [--utf8 | --bytes] FUNCTION ARG...",
    "talvix help [FUNCTION]",
    "talvix FUNCTION --help",
    "talvix --version",
};

// The literals inside one pair of parentheses join into a single paragraph, so a piece that is
// continued must end with a blank, or two words run together. The line breaks here mean nothing,
// as Wrap sets them anew.
const char* const kDescription[] = {
    ("talvix calls one function of the talvixf library from the shell. The arguments are "
    "those of the function, in its own order, without its result areas: talvix supplies the "
    "areas and prints the function's return value on the first line, then the text of each "
    "result area on a line of its own. Function names may be written in any letter case."),
    ("A file argument - means standard input where the function reads that file, and standard "
    "output where it writes it. When a result goes to standard output, the return value and "
    "the area texts go to standard error, so that the data stream holds only the result. A "
    "function that rewrites its own input (the SOURCE of dextract, of quotefiles with "
    "OVERWRITE 1) does not take - there."),
    ("Under a UTF-8 locale, text arguments are converted from UTF-8 to Shift-JIS (CP932) and "
    "printed texts back to UTF-8; the EUC side of sj2euc and euc2sj is EUC-JP, and the input "
    "of ebc2asc is EBCDIC. File names and file contents are never converted: files go through "
    "iconv or nkf for that."),
    ("Files are read and written as the library does: records are lines ended by CR LF or LF, "
    "and the lines written end with CR LF."),
};

// Main in cli/talvix.cpp recognises the options by its own comparisons, so a new option has to be
// added in both places.
const Entry kOptions[] = {
    {"--utf8", "convert texts from and to UTF-8, whatever the locale"},
    {"--bytes", "pass texts through unchanged, whatever the locale"},
    {"-h, --help", "show this help; with a function, the function's help"},
    {"--version", "show the version of talvix and of the library, and the speed paths in use"},
    {"--", "end the options; after the function's name, lets the first argument begin with -"},
};

// These restate what Usage (2) and Failed (1) in cli/talvix.cpp return; a change there must be
// made here too.
const Entry kExitStatus[] = {
    {"0", "the function did its work, including nothing to change: no match, an empty "
          "result, a count of 0"},
    {"1", "the function failed: one line on standard error names the file and gives the "
          "system's reason, or names the refused argument; result areas are not printed"},
    {"2", "a usage error: an unknown function or option, a wrong number of arguments, a "
          "number out of range, a text that cannot be converted, or - where it is not taken"},
};

// Printed by ManualPage but not by GeneralHelp. Streams::MakeFolder reads TMPDIR.
const Entry kEnvironment[] = {
    {"LC_ALL, LC_CTYPE, LANG", "the first of them that is set decides whether texts are "
                               "UTF-8 (a codeset of UTF-8 or utf8)"},
    {"TMPDIR", "the folder of the scratch file that holds a result for standard output "
               "when that is a file"},
};

// Here the term is a shell command and the text says what it does. GeneralHelp prints the command
// alone, ManualPage prints the text and then the command.
const Entry kExamples[] = {
    {"iconv -f utf-8 -t cp932 staff.csv | talvix cutcolfiles - - 3 1 | nkf -w",
     "the staff list without its third column, from UTF-8 and back"},
    {"nkf -s notes.txt | talvix editfiles - - 'Tokyo' 'TOKYO' > notes.sjis",
     "a search and replace in Shift-JIS; the count goes to standard error"},
    {"talvix unixdos notes.euc - 1 | nkf -w", "an EUC file in DOS form, shown in UTF-8"},
    {"talvix selectfiles staff.csv 2", "the second record and its length"},
};
// clang-format on

// `text` in lines of at most `width` columns, the first behind `first`,
// the others behind `indent` blanks.
std::string Wrap(std::string_view text, const std::string& first, size_t indent,
                 size_t width = 79) {
  std::string out = first;
  // Widths are counted in bytes, starting with what the first line already holds.
  size_t column = first.size();
  bool line_empty = true;
  while (!text.empty()) {
    // Without a further blank, find gives npos; the two min calls then take the rest as the last
    // word and leave text empty, which ends the loop.
    const size_t end = std::min(text.find(' '), text.size());
    const std::string_view word = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    // The 1 is the blank before the word. At column 70 and width 79, a word of 8 bytes ends at 79
    // and stays, while one of 9 moves down. A word longer than a whole line is not split: it
    // stands alone and runs over.
    if (!line_empty && column + 1 + word.size() > width) {
      out += '\n';
      out.append(indent, ' ');
      column = indent;
      line_empty = true;
    }
    if (!line_empty) {
      out += ' ';
      ++column;
    }
    out += word;
    column += word.size();
    line_empty = false;
  }
  return out + '\n';
}

// A term and its text as a two-column list.
std::string Item(std::string_view term, std::string_view text, size_t at = 24) {
  std::string first = "  " + std::string(term);
  // Keeps at least two blanks between term and text. With at = 14, "  -h, --help" has 12
  // characters, 13 < 14 holds and 2 blanks follow; a term one character longer gets a line of its
  // own, with the text below it.
  if (first.size() + 1 < at) {
    first.append(at - first.size(), ' ');
  } else {
    first = Wrap("", first, at);
    first.pop_back();
    first += '\n';
    first.append(at, ' ');
  }
  return Wrap(text, first, at);
}

std::string Upper(std::string_view name) {
  std::string upper(name);
  // Touches ASCII letters only, so the result does not depend on the locale.
  for (char& ch : upper)
    if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
  return upper;
}

// What an argument is, with what "-" means for it.
std::string ArgumentText(const Param& p) {
  std::string text = p.help;
  switch (p.kind) {
    case Kind::kInput:
      text += " (- for standard input)";
      break;
    case Kind::kOutput:
    case Kind::kMoved:
      text += " (- for standard output)";
      break;
    // Rewritten and renamed files get no note because the tool refuses - for them.
    default:
      break;
  }
  return text;
}

// What the tool prints for a function: its return value, then its areas.
std::vector<Entry> Printed(const Command& command) {
  std::vector<Entry> printed = {{"1st line", "the return value"}};
  // The test n < 2 keeps the index inside this array, so the two must grow together if a function
  // is to list a third area.
  static const char* const kOrdinals[] = {"2nd line", "3rd line"};
  size_t n = 0;
  for (const Param& p : command.params)
    if (p.kind == Kind::kArea && n < 2) printed.push_back({kOrdinals[n++], p.help});
  return printed;
}

// kMoved counts as well: the function writes a scratch file, but its content is then copied to
// standard output.
bool HasStreamResult(const Command& command) {
  return std::any_of(command.params.begin(), command.params.end(), [](const Param& p) {
    return p.kind == Kind::kOutput || p.kind == Kind::kMoved;
  });
}

// Text for the manual page: backslashes and hyphens escaped, and a line
// never begins with a control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (char ch : text) {
    // In roff a bare backslash starts an escape, and \- keeps a hyphen a plain minus, so that
    // options can be searched and copied: "--utf8" becomes "\-\-utf8".
    if (ch == '\\') {
      out += "\\e";
    } else if (ch == '-') {
      out += "\\-";
    } else if (ch == '\'' || ch == '.') {
      // A dot or quote that starts a line would be read as a request, so the zero-width \& goes
      // before it: ".5" becomes "\&.5". An empty out counts as a line start, since Roff cannot see
      // what the caller puts before its text.
      if (out.empty() || out.back() == '\n') out += "\\&";
      out += ch;
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

std::string GeneralHelp() {
  std::string out;
  // Both prefixes are seven characters wide, which lines up the usage lines.
  for (size_t i = 0; i < std::size(kUsage); ++i)
    out += (i == 0 ? "usage: " : "       ") + std::string(kUsage[i]) + '\n';
  for (const char* paragraph : kDescription) out += '\n' + Wrap(paragraph, "", 0);
  out += "\nOptions:\n";
  for (const Entry& e : kOptions) out += Item(e.term, e.text, 14);
  out += "\nExit status:\n";
  for (const Entry& e : kExitStatus) out += Item(e.term, e.text, 6);
  // Within a group the functions keep the order of the table. A function whose group is absent
  // from Groups() would not be listed, here or in ManualPage.
  for (const GroupTitle& g : Groups()) {
    out += '\n' + std::string(g.title) + ":\n";
    for (const Command& c : Commands())
      if (c.group == g.group) out += Item(Lower(c.name), c.purpose, 20);
  }
  out += "\nExamples:\n";
  for (const Entry& e : kExamples) out += "  " + std::string(e.term) + '\n';
  out += "\nSee talvix help FUNCTION for a function's arguments and values, and talvix(1).\n";
  return out;
}

std::string FunctionHelp(const Command& command) {
  std::string out = "usage: talvix " + Synopsis(command) + "\n\n";
  // The full stop is added here and in ManualPage, so the purpose in the table goes without one.
  out += Wrap(std::string(command.name) + ": " + command.purpose + '.', "", 0);
  // Holds the heading back until an argument to list turns up, so a function with nothing but
  // areas gets no empty section.
  bool any = false;
  for (const Param& p : command.params) {
    if (p.kind == Kind::kArea) continue;
    if (!any) out += "\nArguments:\n";
    any = true;
    out += Item(Upper(p.name), ArgumentText(p), 16);
  }
  out += HasStreamResult(command)
             ? "\nPrints (on standard error when a result goes to standard output):\n"
             : "\nPrints:\n";
  const std::vector<Entry> printed = Printed(command);
  // A single entry means that the function has no areas, and numbering the one line would be
  // pointless.
  if (printed.size() == 1) {
    out += "  the return value\n";
  } else {
    for (const Entry& e : printed) out += Item(e.term, e.text, 16);
  }
  out += "\nReturns:\n" + Wrap(command.returns, "  ", 2);
  out += "\nExample:\n  " + std::string(command.example) + '\n';
  return out;
}

std::string ManualPage(const std::string& version) {
  std::string out;
  out += ".\\\" Made by talvix-manpage from the tool's own table of functions.\n";
  // The empty third argument is the date; without one, the same version and table give the same
  // page.
  out += ".TH TALVIX 1 \"\" \"talvix " + version + "\" \"User Commands\"\n";
  out += ".SH NAME\ntalvix \\- call the text\\-file and string functions of talvixf\n";
  out += ".SH SYNOPSIS\n";
  // Without .br the formatter would fill the usage lines into one paragraph.
  for (const char* usage : kUsage) out += ".br\n" + Roff(usage) + '\n';
  out += ".SH DESCRIPTION\n";
  for (const char* paragraph : kDescription) out += ".PP\n" + Roff(paragraph) + '\n';
  out += ".SH OPTIONS\n";
  // .TP takes the next line as the tag and what follows as its indented text, so the term and the
  // text must stay on separate lines.
  for (const Entry& e : kOptions) out += ".TP\n.B " + Roff(e.term) + '\n' + Roff(e.text) + '\n';
  out += ".SH FUNCTIONS\n";
  for (const GroupTitle& g : Groups()) {
    out += ".SS \"" + Roff(g.title) + "\"\n";
    for (const Command& c : Commands()) {
      if (c.group != g.group) continue;
      out += ".TP\n.B \"" + Roff(Synopsis(c)) + "\"\n" + Roff(c.purpose) + ".\n";
      // Indents the arguments and notes below the function's own entry; the last .RE of the
      // example closes it.
      out += ".RS\n";
      for (const Param& p : c.params) {
        if (p.kind == Kind::kArea) continue;
        out += ".TP\n.I " + Roff(Upper(p.name)) + '\n' + Roff(ArgumentText(p)) + '\n';
      }
      out += ".PP\nPrints ";
      const std::vector<Entry> printed = Printed(c);
      if (printed.size() == 1) out += "the return value";
      // Joins the lines into one sentence, as in "1st line, the return value; 2nd line, ...".
      for (size_t i = 0; i < printed.size() && printed.size() > 1; ++i)
        out += Roff(std::string(i == 0 ? "" : "; ") + printed[i].term + ", " + printed[i].text);
      out += ".\n.PP\nReturns " + Roff(c.returns) + ".\n";
      // .nf and .fi keep the example's line breaks. The first .RE ends the example's indent, the
      // second the function's.
      out += ".PP\nExample:\n.RS\n.nf\n" + Roff(c.example) + "\n.fi\n.RE\n.RE\n";
    }
  }
  out += ".SH EXIT STATUS\n";
  for (const Entry& e : kExitStatus) out += ".TP\n.B " + Roff(e.term) + '\n' + Roff(e.text) + '\n';
  out += ".SH ENVIRONMENT\n";
  for (const Entry& e : kEnvironment) out += ".TP\n.B " + Roff(e.term) + '\n' + Roff(e.text) + '\n';
  out += ".SH EXAMPLES\n";
  for (const Entry& e : kExamples)
    out += ".PP\n" + Roff(e.text) + ":\n.RS\n.nf\n" + Roff(e.term) + "\n.fi\n.RE\n";
  out += ".SH SEE ALSO\n.BR iconv (1),\n.BR nkf (1)\n";
  return out;
}

}  // namespace talvix::cli
