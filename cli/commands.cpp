// SPDX-License-Identifier: MIT
#include "commands.h"

#include <algorithm>

#include "columns.h"
#include "convert.h"
#include "fields.h"
#include "fileops.h"
#include "merge.h"
#include "numeric.h"
#include "textfuncs.h"

namespace talvix::cli {
namespace {

// Describes the library functions offered on the talvix command line as one table of data, and
// looks commands up in it. A table entry pairs help texts and a parameter list with a lambda that
// reads the call's arguments by position and passes them to the library function, so a parameter
// list and its lambda must change together. The small builders that come first fill in the
// parameter descriptions. Lookup and the usage line both read the finished table, which is
// constant, and both fold names to lower case, so a user may type a command in either case.
Param Input(const char* name, const char* help) { return {Kind::kInput, name, help}; }
// A file the command writes. In the table's examples "-" stands in this place when the result goes
// to standard output, as in "purge staff.csv - 0 > body.csv". Files that need other treatment,
// such as the two that DEXTRACT writes, are spelled out in the table with kinds of their own.
Param Output(const char* name, const char* help) { return {Kind::kOutput, name, help}; }
// A text argument together with the encoding the function works in. CP932 is the default because
// most entries take Shift-JIS; EUC2SJ names EUC-JP and EBC2ASC names IBM500 instead. The pointers
// must outlive the table, which string literals do.
Param Text(const char* name, const char* help, const char* encoding = "CP932") {
  // The members are filled by position. The two zeros take the places where Area puts its sizes,
  // so that the encoding lands in the sixth member; leaving them out would put the encoding in a
  // size's place.
  return {Kind::kText, name, help, 0, 0, encoding};
}
// A number that the lambdas read with i16, so it has to fit 16 bits, -32768 to 32767. Changing an
// entry from Int to Long means changing its accessor as well.
Param Int(const char* name, const char* help) { return {Kind::kInt, name, help}; }
// A number read with i32 where it is read at all: SELECTFILES takes its record number this way, so
// records past 32767 can be asked for. INSCOLFILES declares two more that its lambda leaves alone.
Param Long(const char* name, const char* help) { return {Kind::kLong, name, help}; }
// A result buffer, which the user never types but which still takes up a position in the parameter
// list. The table gives per_byte as 2 for SJ2EUC, because a half-width katakana of one byte in
// Shift-JIS takes two in EUC, and as 1 where the result grows no faster than the text. It stays 0
// where the size does not depend on a text argument, as for the 1024 of a record.
Param Area(const char* name, const char* help, size_t base, size_t per_byte = 0,
           const char* encoding = "CP932") {
  // The encoding here is that of the bytes the function leaves in the buffer, which may differ
  // from that of its text: SJ2EUC reads CP932 and leaves EUC-JP.
  return {Kind::kArea, name, help, base, per_byte, encoding};
}

// The functions that cannot fail give their value alone.
Outcome<int32_t> Value(int32_t value) { return value; }

}  // namespace

// The titles, one for each group used in the command table and in the order in which the groups
// follow one another there. The list is built on the first call and then shared, so the reference
// stays valid until the program ends. A new group needs a title here as well as its entries in the
// table.
const std::vector<GroupTitle>& Groups() {
  // clang-format off
  static const std::vector<GroupTitle> groups = {
      {Group::kRecords, "Records and files"},
      {Group::kColumns, "Columns"},
      {Group::kMerging, "Merging"},
      {Group::kStrings, "Strings"},
      {Group::kConversions, "Conversions"},
      {Group::kNumbers, "Numbers"},
      {Group::kFrame, "Frame entries (kept for programs that declare them; they do nothing)"},
  };
  // clang-format on
  return groups;
}

// An entry holds, in order, the name, group, summary, parameters, meaning of the returned value,
// an example and the lambda that makes the call. The numbers given to text, i16, i32 and area are
// positions in the parameter list from 0, and areas count too: ENTRYNAME's mode is i16(2) although
// the user types it second. Inserting a parameter therefore shifts every later number. The vector
// is built once and never changes, so pointers to its entries stay good.
const std::vector<Command>& Commands() {
  // clang-format off
  static const std::vector<Command> commands = {
      {"SELECTFILES", Group::kRecords, "one record of a file, by its number",
       {Input("file", "the file to read"),
        Long("number", "the record's number; 1 is the first"),
        Area("record", "the record without its line end", 1024)},
       "the record's length in bytes, 0 for an empty record; -1 when the number is below 1, "
       "the file cannot be read or it has fewer records",
       "talvix selectfiles staff.csv 3",
       [](Call& c) { return Outcome<int32_t>(SelectFiles(c.text(0), c.i32(1), c.area(2))); }},
      {"PURGE", Group::kRecords, "a copy of a file without one record",
       {Input("source", "the file to read"),
        Output("result", "the copy"),
        Int("number", "the record to leave out, 0 for the first (0 to 32766); a number past "
                      "the last record gives a full copy")},
       "the number of records written; 0 on failure",
       "talvix purge staff.csv - 0 > body.csv",
       [](Call& c) { return Outcome<int32_t>(Purge(c.text(0), c.text(1), c.i16(2))); }},
      {"SCOPEFILES", Group::kRecords,
       "a box of records and byte positions, never splitting a double-byte character",
       {Input("source", "the file to read"),
        Output("result", "the box, one line per record"),
        Int("start_record", "the first record of the box, 0 for the first record of the file"),
        Int("start_byte", "the first byte of each line, 0 for the first"),
        Int("end_record", "the last record of the box (included)"),
        Int("end_byte", "the byte behind the box (not included)"),
        Int("option", "1 WITHIN: a double-byte character cut by an edge is left out; any "
                      "other value PASSTHRU: it is taken in")},
       "the number of lines written; 0 on failure",
       "talvix scopefiles staff.csv - 0 0 9 20 1",
       [](Call& c) {
         // The last record is included but the last byte is not. The example's 0 0 9 20 1 thus
         // asks for ten records, 0 to 9, and for bytes 0 to 19 of each, leaving out a double-byte
         // character that an edge cuts.
         return Outcome<int32_t>(ScopeFiles(c.text(0), c.text(1), c.i16(2), c.i16(3), c.i16(4),
                                            c.i16(5), c.i16(6)));
       }},
      {"EDITFILES", Group::kRecords, "a copy of a file with a text replaced",
       {Input("source", "the file to read"),
        Output("result", "the copy"),
        Text("search", "the text to replace; matches never overlap and never span two records"),
        Text("replacement", "the text put in its place")},
       "the number of replacements, 0 when there is none",
       "talvix editfiles staff.csv - 'Tokyo' 'TOKYO'",
       [](Call& c) {
         // All four arguments are texts, so the compiler cannot notice two of them swapped: 2 is
         // what is searched for and 3 is what takes its place.
         return Outcome<int32_t>(EditFiles(c.text(0), c.text(1), c.text(2), c.text(3)));
       }},
      {"RENAMEFILES", Group::kRecords, "a new name for a file, replacing a file of that name",
       {{Kind::kName, "old_name", "the file's name"},
        {Kind::kName, "new_name", "its new name"}},
       "0 when the file has its new name (or both names denote one file); -1 on failure, "
       "which changes nothing",
       "talvix renamefiles staff.new staff.csv",
       [](Call& c) { return Outcome<int32_t>(RenameFiles(c.text(0), c.text(1))); }},
      {"EXISTS", Group::kRecords, "whether a file or a directory exists",
       {Input("name", "the name to test"),
        Int("kind", "1 a file that can be opened for reading; 4 a directory that can be "
                    "entered")},
       "0 when it exists; -1 when it does not or cannot be reached",
       "talvix exists staff.csv 1",
       [](Call& c) { return Outcome<int32_t>(Exists(c.text(0), c.i16(1))); }},

      {"EXTRACT", Group::kColumns, "one field of a text",
       {Int("mode", "1 comma fields, trimmed of their outer blanks; any other value blank "
                    "fields (runs of bytes other than blank)"),
        Int("n", "the field's number; 1 is the first"),
        Text("text", "the text to take apart"),
        Area("result", "the field", 256, 1)},
       "0 when the field was found; 1 when the text has no such field",
       "talvix extract 1 2 'Sato,Tokyo,42'",
       [](Call& c) { return Outcome<int32_t>(Extract(c.i16(0), c.i16(1), c.text(2), c.area(3))); }},
      {"CUTCOLFILES", Group::kColumns, "a copy of a file without one column",
       {Input("source", "the file to read; its first line gives the number of columns"),
        Output("result", "the copy"),
        Int("column", "the column to remove, 1 to 128"),
        Int("mode", "1 comma fields joined by \",\"; 2 blank fields joined by one blank; "
                    "3 blank fields joined by four blanks")},
       "the number of lines written, 0 also for an empty source",
       "talvix cutcolfiles staff.csv - 3 1",
       [](Call& c) { return CutColFiles(c.text(0), c.text(1), c.i16(2), c.i16(3)); }},
      {"QUOTEFILES", Group::kColumns, "a copy of a file with columns put in quotation marks",
       {Input("source", "the file to read; with OVERWRITE 1 it is replaced by the result"),
        Output("result", "the copy"),
        Text("selection", "one character per column: C or c quotes the column, any other "
                          "character leaves it (\"#C#\" quotes the second)"),
        Int("mode", "1 comma fields; any other value blank fields; the result is always "
                    "joined by \",\""),
        Int("quote_kind", "1 the apostrophe; 2 the double quotation mark"),
        Int("overwrite", "1 replaces the source by the result as well; any other value "
                         "leaves it")},
       "the number of lines written, 0 also for an empty source",
       "talvix quotefiles staff.csv - '#C' 1 2 0",
       [](Call& c) {
         // Argument 5 is read twice, here and in the lambda that follows, and the two must stay in
         // step. That second lambda, which no other entry has, is true just when overwrite is 1,
         // the case in which the source is replaced although it is declared as an input.
         return QuoteFiles(c.text(0), c.text(1), c.text(2), c.i16(3), c.i16(4), c.i16(5));
       },
       [](const Call& c) { return c.i16(5) == 1; }},
      {"DEXTRACT", Group::kColumns, "one column moved out of a file into another",
       {{Kind::kRewritten, "source", "the file whose column is removed; it is rewritten"},
        {Kind::kMoved, "clip", "receives the column's values, one per line"},
        Int("column", "the column to move, 1 to 128"),
        Int("mode", "1 comma fields joined by \",\"; 2 blank fields joined by one blank; "
                    "3 blank fields joined by four blanks")},
       "the number of lines written to both files together, 0 also for an empty source",
       "talvix dextract staff.csv ages.txt 3 1",
       [](Call& c) { return Dextract(c.text(0), c.text(1), c.i16(2), c.i16(3)); }},

      {"ADDFILES", Group::kMerging, "two files joined side by side, record by record",
       {Input("base", "the file whose records come first on each line"),
        Input("join", "the file whose records are joined to them"),
        Output("result", "the joined file; every record ends with CR LF"),
        Int("start", "the base record beside which the first join record lands, 0 for the "
                     "first; negative: that many join records come before the base"),
        Int("mode", "0 nothing between; 1 \",\"; 2 a blank; 3 a tab; any other value the "
                    "separator of the previous call, which talvix never has: nothing")},
       "the number of records written; -1 when the base file, -2 when the join file cannot "
       "be read, -3 when the result cannot be written or names an input",
       "talvix addfiles names.txt ages.txt - 0 1",
       [](Call& c) { return AddFiles(c.text(0), c.text(1), c.text(2), c.i16(3), c.i16(4)); }},
      {"INSCOLFILES", Group::kMerging,
       "the separator of the merge family set, and a file's first record checked",
       {Input("file", "the file to check"),
        Long("unused2", "not read"),
        Long("unused3", "not read"),
        Int("unused4", "not read"),
        Int("mode", "the separator, as for addfiles"),
        Int("unused6", "not read")},
       "999; -1 when the file cannot be read; 0 when its first record is empty",
       "talvix inscolfiles staff.csv 0 0 0 1 0",
       [](Call& c) { return InsColFiles(c.text(0), c.i16(4)); }},

      {"BEFORE", Group::kStrings, "the part of a text before a key",
       {Text("text", "the text; the part starts at its first non-blank byte"),
        Text("key", "the key to look for"),
        Area("result", "the part before the first occurrence of the key (all of the text "
                       "when there is none)", 256, 1)},
       "the part's length; 0 also when the key is missing, at the start or empty, or the text "
       "is shorter than 2 bytes",
       "talvix before 'Sato Taro' ' '",
       [](Call& c) { return Value(Before(c.text(0), c.text(1), c.area(2))); }},
      {"AFTER", Group::kStrings, "the part of a text after a key",
       {Text("text", "the text"),
        Text("key", "the key to look for"),
        Area("result", "the part after the first occurrence of the key", 256, 1)},
       "the part's length; 0 also when the key is missing, ends the text or is empty, or the "
       "text is shorter than 2 bytes",
       "talvix after 'key=value' '='",
       [](Call& c) { return Value(After(c.text(0), c.text(1), c.area(2))); }},
      {"ENTRYNAME", Group::kStrings, "the file name out of a path",
       {Text("path", "a path whose parts are separated by backslashes"),
        Area("result", "the name after the last backslash", 256, 1),
        Int("mode", "0 as it is; 1 ASCII letters in upper case; 2 in lower case")},
       "the name's length; 0 when the path is shorter than 2 bytes or ends with a backslash",
       "talvix entryname 'C:\\DATA\\staff.csv' 1",
       [](Call& c) { return Outcome<int32_t>(EntryName(c.text(0), c.area(1), c.i16(2))); }},
      {"TYPES", Group::kStrings, "whether a text is an integer, a decimal number or text",
       {Text("text", "the text; leading and trailing blanks do not count")},
       "-1 an integer; -2 a decimal number; 1 text; -4 cannot be classified (empty, blank, a "
       "control byte, or no digit)",
       "talvix types ' 3.14 '",
       [](Call& c) { return Value(Types(c.text(0))); }},
      {"HIGHBYTE", Group::kStrings, "the high byte of a 16-bit value",
       {Int("value", "a number from -32768 to 32767")},
       "bits 8 to 15 of the value, 0 to 255",
       "talvix highbyte 4660",
       [](Call& c) { return Value(HighByte(c.i16(0))); }},
      {"LOWBYTE", Group::kStrings, "the low byte of a 16-bit value",
       {Int("value", "a number from -32768 to 32767")},
       "bits 0 to 7 of the value, 0 to 255",
       "talvix lowbyte 4660",
       [](Call& c) { return Value(LowByte(c.i16(0))); }},
      {"PACKINT", Group::kStrings, "a 16-bit value made of two bytes",
       {Int("high", "its low byte gives bits 8 to 15"),
        Int("low", "its low byte gives bits 0 to 7")},
       "the value, -32768 to 32767",
       "talvix packint 18 52",
       [](Call& c) { return Value(PackInt(c.i16(0), c.i16(1))); }},

      {"SJ2EUC", Group::kConversions, "a Shift-JIS text converted to EUC",
       {Text("shift_jis", "the text"),
        Area("result", "the text in EUC", 256, 2, "EUC-JP")},
       "the number of bytes of the result, 0 for an empty text",
       "talvix sj2euc 'text'",
       [](Call& c) { return Value(Sj2Euc(c.text(0), c.area(1))); }},
      {"EUC2SJ", Group::kConversions, "an EUC text converted to Shift-JIS",
       {Text("euc", "the text, in EUC", "EUC-JP"),
        Area("result", "the text in Shift-JIS", 256, 1)},
       "the number of bytes of the result, 0 for an empty text",
       "talvix euc2sj 'text'",
       [](Call& c) { return Value(Euc2Sj(c.text(0), c.area(1))); }},
      {"EBC2ASC", Group::kConversions, "an EBCDIC text converted to ASCII",
       {Text("ebcdic", "the text, in EBCDIC; conversion stops at the first byte without an "
                       "ASCII counterpart", "IBM500"),
        Area("result", "the text in ASCII", 256, 1, "ASCII")},
       "the number of bytes converted",
       "talvix ebc2asc 'ABC'",
       [](Call& c) { return Value(Ebc2Asc(c.text(0), c.area(1))); }},
      {"UNIXDOS", Group::kConversions, "a file converted between UNIX form and DOS form",
       {Input("source", "the file to read"),
        Output("result", "the converted file"),
        Int("direction", "1 from UNIX form (LF, EUC) to DOS form (CR LF, Shift-JIS); any "
                         "other value from DOS form to UNIX form")},
       "the number of lines converted, 0 also for an empty source",
       "talvix unixdos notes.euc - 1 > notes.txt",
       [](Call& c) { return Outcome<int32_t>(UnixDos(c.text(0), c.text(1), c.i16(2))); }},

      {"STATISTIC", Group::kNumbers,
       "percentages, maximum, minimum, mean and total of a list of numbers",
       {Text("data", "the numbers, separated as MODE says"),
        Area("ratios", "each number's share of the total in percent", 1025),
        Area("summary", "maximum, minimum, mean and total", 1025),
        Int("mode", "1 comma fields, joined by \",\"; any other value blank fields, joined "
                    "by a blank"),
        Int("log", "1 appends the summary to statis.txt in the current directory as well")},
       "0; -1 when there are no values, their total is zero or a figure overflows",
       "talvix statistic '10,20,70' 1 0",
       [](Call& c) {
         // The two areas hold positions 1 and 2, so mode and log are 3 and 4 although the user
         // types them right after the data. In the example 10, 20 and 70 add up to 100, so the
         // shares are 10, 20 and 70 percent, and the summary has maximum 70, minimum 10, a mean of
         // a third of 100 and total 100.
         return Outcome<int32_t>(Statistic(c.text(0), c.area(1), c.area(2), c.i16(3), c.i16(4)));
       }},
      {"STANDARDDEV", Group::kNumbers, "mean and sample standard deviation of a file of numbers",
       {Input("file", "one number per line, at most 500"),
        Area("result", "the mean and the deviation, joined by \",\"", 1025)},
       "the number of samples, 0 also for an empty file",
       "talvix standarddev ages.txt",
       [](Call& c) { return Outcome<int32_t>(StandardDev(c.text(0), c.area(1))); }},

      {"WEP", Group::kFrame, "the library's exit procedure",
       {Int("kind", "the kind of exit; not read")},
       "1",
       "talvix wep 0",
       [](Call&) { return Value(1); }},
      {"___EXPORTEDSTUB", Group::kFrame, "an entry without arguments",
       {},
       "0",
       "talvix ___exportedstub",
       [](Call&) { return Value(0); }},
  };
  // clang-format on
  return commands;
}

// Folds the ASCII letters A to Z alone and leaves other bytes as they are, whatever the locale, so
// the underscores of ___EXPORTEDSTUB survive. An empty name gives an empty string.
std::string Lower(std::string_view name) {
  // A view cannot be written through, so the folding works on a copy of its own.
  std::string lower(name);
  // The reference makes the change land in the copy. For 'S' the distance from 'A' is 18, and 18
  // past 'a' is 's'.
  for (char& ch : lower)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return lower;
}

// Searches the table from its start and returns a pointer into it, which the caller must not free
// and which stays valid for the rest of the run. The whole name has to match: "extract" finds
// EXTRACT and not DEXTRACT, and "ext" finds nothing.
const Command* FindCommand(std::string_view name) {
  // Folded once, before the loop, since it is compared with every entry.
  const std::string wanted = Lower(name);
  // The table keeps its names in upper case, so they need the same folding before they can equal
  // the wanted one. If two entries shared a name, the earlier would win.
  for (const Command& command : Commands())
    if (Lower(command.name) == wanted) return &command;
  // Reached for an unknown name and for an empty one, as no entry has an empty name; callers must
  // test for null before using the result.
  return nullptr;
}

// Builds the usage line from the same parameter list that the lambda's positions refer to.
// ENTRYNAME has path, result and mode, and gives "entryname PATH MODE".
std::string Synopsis(const Command& command) {
  std::string line = Lower(command.name);
  for (const Param& p : command.params) {
    // Areas receive results and are not typed, so showing them would make the line ask for an
    // argument too many. STATISTIC has five parameters but shows three: DATA, MODE and LOG.
    if (p.kind == Kind::kArea) continue;
    // The blank goes before each name, so a command without parameters ends without a stray one.
    line += ' ';
    // Upper case sets the placeholders apart from the command's own name. Only a to z change, so
    // "start_record" becomes START_RECORD with its underscore, and "unused2" keeps its digit. The
    // loop ends at the terminating NUL, so a parameter's name must never be null.
    for (const char* ch = p.name; *ch != '\0'; ++ch)
      line += *ch >= 'a' && *ch <= 'z' ? static_cast<char>(*ch - 'a' + 'A') : *ch;
  }
  return line;
}

}  // namespace talvix::cli
