/* SPDX-License-Identifier: MIT */
/* talvixf.h -- text-file and string utilities for Shift-JIS text.

   Every function is a flat C entry point that runs to completion on the
   caller's thread and returns a 16- or 32-bit signed integer. Failures are
   reported only through that result; nothing is shown, logged or raised.

   Kinds of arguments:
     text   a NUL-terminated byte string owned by the caller. Japanese text is
            Shift-JIS. File names are passed to the system unchanged.
     area   a result area owned by the caller. No size is passed: each function
            below says how many bytes it may write. Areas are written only where
            a function says so.
     int    int16_t, a number or a mode.
     long   int32_t.

   A NULL text reads as the empty text; a NULL area makes the function return
   its failure value without writing anything.

   Shift-JIS characters are kept whole. A lead byte, 0x81-0x9F or 0xE0-0xFC
   (the user-defined leads 0xF0-0xF9 and the IBM extension leads 0xFA-0xFC
   among them), takes the byte after it along; every other byte is a
   character of its own, the half-width katakana 0xA1-0xDF among them. A
   search text or key (EDITFILES, BEFORE, AFTER) and the backslash of
   ENTRYNAME count only where they begin a character: the 0x40 of the
   full-width blank 0x81 0x40 is no '@', and the 0x5C of 0x95 0x5C is no
   backslash. A key whose first byte is never the second byte of a character
   (0x00-0x3F, 0x7F, 0xFD-0xFF) is found wherever it stands. The edges of
   SCOPEFILES never cut a character, and SJ2EUC never converts a second byte
   on its own. Where no match or box edge would fall inside a character,
   EDITFILES, BEFORE, AFTER, ENTRYNAME and SCOPEFILES give what a walk over
   single bytes gives.

   Files are text files whose records are lines. When a file is read, a CR LF
   pair arrives as LF, the byte 0x1A ends the file, a line longer than 1023
   bytes arrives as pieces of 1023 bytes (each piece a record of its own), and
   a NUL byte ends the text of its record. When a line is written, its LF is
   stored as CR LF. A result file that cannot be written completely (a full
   disk, say) makes the function return its failure value.

   Every file a function writes is replaced whole: the new contents go to a
   file of their own in the same folder and take the name in one step once
   complete, so a reader of the name sees the old file or the new one, and a
   failure (a full disk, a killed process) leaves the old file as it was.
   What stands at the name is kept: a symbolic link stays a link and the file
   it leads to is replaced; a file with several hard links is rewritten in
   place; owner, group, permission bits and extended attributes carry over
   as far as the system allows (set-user-ID and set-group-ID bits only with
   the same owner and group). A device, a FIFO or a terminal (/dev/null,
   /dev/stdout) is written into directly, and a FIFO that nobody reads fails
   at once. An existing file that the caller may not write is refused, and so
   is a source to be rewritten that is not a regular file. On Linux the
   readers take a shared advisory lock (flock) of their files, and DEXTRACT
   and an overwriting QUOTEFILES an exclusive one of their source for the
   whole call, so that two rewrites of one file run one after the other; on
   Windows the files' share modes do that work.

   Counts that do not fit a 16-bit result are given as 32767; the whole file is
   still processed.

   Calls from several threads at once are safe: every call has its own working
   areas. The one value kept from one call to the next is the separator byte of
   ADDFILES and INSCOLFILES. */

#ifndef TALVIXF_H
#define TALVIXF_H

#include <stdint.h>

/* TALVIXF_VERSION_MAJOR, TALVIXF_VERSION_MINOR and TALVIXF_VERSION_PATCH are
   the numbers of this header's version, TALVIXF_VERSION_STRING the same as
   text, such as "1.0.0". A program built against one version runs with the
   library of that version and of every later one of the same major version. */
#include "talvixf_version.h"

#if defined(_WIN32)
#define TALVIXF_CALL __stdcall
#define TALVIXF_API
#else
#define TALVIXF_CALL
#define TALVIXF_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Library frame ------------------------------------------------------ */

/* Exit procedure. Releases nothing (no file stays open between calls) and
   returns 1 whatever the kind of exit. */
TALVIXF_API int16_t TALVIXF_CALL WEP(int16_t kind);

/* An entry without arguments. Returns 0 and changes nothing. */
TALVIXF_API int16_t TALVIXF_CALL ___EXPORTEDSTUB(void);

/* ---- Records and files -------------------------------------------------- */

/* Reads record `number` (1 is the first) of `file` into `record`, which must
   hold 1024 bytes. Returns the length of the record without its line end (the
   area then holds the record cut at its first CR or LF, NUL-terminated), 0 for
   an empty record, or -1 when the number is below 1, the file cannot be opened
   or it has fewer records. A number below 1 leaves the area untouched; after a
   read past the end the area holds the last record read, with its LF. */
TALVIXF_API int16_t TALVIXF_CALL SELECTFILES(const char* file, int32_t number, char* record);

/* Copies `source` to `result` without record `number` (0 is the first).
   Returns the number of records written; 0 when the number is below 0 or
   above 32766, a file cannot be opened, both names denote the same file, or
   the result could not be written completely. A number past the last record
   gives a full copy. */
TALVIXF_API int16_t TALVIXF_CALL PURGE(const char* source, const char* result, int16_t number);

/* Gives the file `old_name` the name `new_name`, replacing a file of that
   name, in one atomic step. Returns 0 on success, -1 on failure; on failure
   nothing is changed (a missing old file leaves the new name's file intact).
   Two names for the same file give 0 and change nothing. */
TALVIXF_API int16_t TALVIXF_CALL RENAMEFILES(const char* old_name, const char* new_name);

/* Tests whether `name` exists: kind 1 a file that can be opened for reading,
   kind 4 a directory that can be entered. Returns 0 when it does, -1 when it
   does not, cannot be reached, or the kind is neither 1 nor 4. The current
   directory is never changed. On Windows a drive letter with its colon alone
   ("A:") is no directory, while "A:\" is the drive's root, there when the
   drive is ready. */
TALVIXF_API int16_t TALVIXF_CALL EXISTS(const char* name, int16_t kind);

/* Cuts a box out of `source` into `result`: records `start_record` to
   `end_record` (0-origin, inclusive), and of each the bytes from `start_byte`
   up to, not including, `end_byte`. A double-byte character (lead byte
   0x81-0x9F or 0xE0-0xFC) cut by an edge is left out when `option` is 1
   (WITHIN) and taken in otherwise (PASSTHRU): under WITHIN also one that
   begins at the start byte, under PASSTHRU also one that begins at the end
   byte. Each record of the range gives
   one line. Negative starts read as 0. Returns the number of lines written;
   0 when end_byte <= start_byte, end_record < start_record (no file is then
   created), a file cannot be opened, both names denote the same file, or the
   result could not be written completely. */
TALVIXF_API int16_t TALVIXF_CALL SCOPEFILES(const char* source, const char* result,
                                            int16_t start_record, int16_t start_byte,
                                            int16_t end_record, int16_t end_byte, int16_t option);

/* Copies `source` to `result`, replacing every occurrence of `search` that
   begins a character by `replacement` (left to right, never overlapping,
   never across records; the replacement is not searched again).
   Returns the number of replacements; 0 also when a file cannot be opened,
   both names denote the same file, or the result could not be written
   completely. An empty search text copies the file unchanged and gives 0. */
TALVIXF_API int16_t TALVIXF_CALL EDITFILES(const char* source, const char* result,
                                           const char* search, const char* replacement);

/* ---- Columns and merging ------------------------------------------------ */

/* Delivers field `n` (1-origin) of `text` into `out`, followed by three zero
   bytes (`out` must hold the field plus 3 bytes). Mode 1: comma fields; the
   text ends at its first CR, LF or NUL, empty fields count, and the field is
   delivered with its outer blanks removed (a field of blanks only as it is).
   Any other mode: blank fields, runs of bytes other than blank, NUL, CR and
   LF; the text is first normalised in place: its leading blanks and the
   blanks at its very end are removed (blanks before a line end at its end
   are kept, and a text of one non-blank byte among blanks stays as it is). A
   field followed only by blanks leaves no next field. Returns 0 when the
   field was delivered; 1 when the text is empty, holds only blanks (blank
   mode), or has no field n. After a 1 the area holds the empty text, or a
   single blank in blank mode when the text has fields. Field numbers below 1
   read as field 1. An area of strlen(text) + 3 bytes always holds the
   result. */
TALVIXF_API int16_t TALVIXF_CALL EXTRACT(int16_t mode, int16_t n, char* text, char* out);

/* Writes `source` to `result` without column `column` (1 to 128) of every
   line. Mode 1 reads comma fields and joins with ","; mode 2 reads blank
   fields and joins with one blank; mode 3 reads blank fields and joins with
   four blanks. The number of fields is that of the first line. Returns the
   number of lines written; 0 on a bad column or mode, a file that cannot be
   opened or read, an empty source, the same file for both names, or a result
   that could not be written completely. */
TALVIXF_API int32_t TALVIXF_CALL CUTCOLFILES(const char* source, const char* result, int16_t column,
                                             int16_t mode);

/* Writes `source` to `result` with the columns marked "C" or "c" in
   `selection` (one character per column) enclosed in quotation marks: kind 1
   the apostrophe, kind 2 the double quotation mark. Fields are read in comma
   mode (mode 1) or blank mode (other modes) and always joined by ",". Every
   line gets exactly as many columns as `selection` has characters: fields
   beyond them are dropped, missing ones written empty (a single blank in
   blank mode); an empty selection writes an empty line for each line. With
   `overwrite` 1 the source is then replaced by the result, the same lines. Returns the number
   of lines written; 0 on a bad quote kind, a file that cannot be opened or
   read, an empty source, the same file for both names, or a file that could
   not be written completely (the source is then unchanged). */
TALVIXF_API int32_t TALVIXF_CALL QUOTEFILES(const char* source, const char* result,
                                            const char* selection, int16_t mode, int16_t quote_kind,
                                            int16_t overwrite);

/* Clips column `column` (1 to 128) out of `source`: afterwards `source` holds
   its lines without the column (as CUTCOLFILES writes them) and `clip` holds
   the column's values, one per line. Modes as for CUTCOLFILES, and as there
   the number of fields is that of the first line. Returns the
   number of lines written to both files together; 0 on a bad column or mode,
   a file that cannot be opened, read or written, an empty source, or the same
   file for both names. On failure the source keeps its lines; when only its
   own replacement failed, `clip` already holds the values. */
TALVIXF_API int32_t TALVIXF_CALL DEXTRACT(const char* source, const char* clip, int16_t column,
                                          int16_t mode);

/* Joins `join` to `base` record by record into `result`. Join record 0 lands
   beside base record `start` (negative: before base record 0). Mode 0 joins
   with nothing between; 1 with ",", 2 with a blank, 3 with a tab; any other
   mode with the separator byte of the previous ADDFILES or INSCOLFILES call
   that set one (nothing when none has). Records are read raw, up to LF or
   0x1A, and cut at their first CR or NUL; an empty record, or one longer
   than 1024 bytes, ends its file. Every record written ends with CR LF.
   Returns the number of records written; -1 when the base file, -2 when the
   join file cannot be opened or read, -3 when the result file cannot be
   created or written completely or names the same file as an input. */
TALVIXF_API int32_t TALVIXF_CALL ADDFILES(const char* base, const char* join, const char* result,
                                          int16_t start, int16_t mode);

/* Sets the separator of the merge family from `mode` as ADDFILES does, and
   checks that `file` can be opened and its first record is not empty. The
   arguments `unused2` to `unused4` and `unused6` are not read. Returns 999,
   -1 when the file cannot be opened or read, or 0 when its first record is
   empty. */
TALVIXF_API int32_t TALVIXF_CALL INSCOLFILES(const char* file, int32_t unused2, int32_t unused3,
                                             int16_t unused4, int16_t mode, int16_t unused6);

/* ---- Strings ------------------------------------------------------------ */

/* Copies the part of `text` before the first occurrence of `key`, from the
   first non-blank byte on, into `out` with its NUL (`out` must hold the part
   plus 1 byte; strlen(text) + 1 bytes always do). Returns its length (32767 for longer parts); 0
   when the text is shorter than 2 bytes, the key is empty or the text is blank (the area is then
   untouched), when the key is at the first non-blank byte (the area then holds the empty text), or
   when it does not occur (the area then holds the text from its first non-blank byte). */
TALVIXF_API int16_t TALVIXF_CALL BEFORE(const char* text, const char* key, char* out);

/* Copies the part of `text` after the first occurrence of `key` into `out`
   with its NUL (`out` must hold the part plus 1 byte; strlen(text) + 1 bytes
   always do). Returns its length (32767 for longer parts); 0, with the area
   untouched, when the text is shorter than 2 bytes, the key is empty, does
   not occur, or ends the text. */
TALVIXF_API int16_t TALVIXF_CALL AFTER(const char* text, const char* key, char* out);

/* Copies the name after the last backslash (0x5C) of `path` that is a
   character of its own into `out` with its NUL (`out` must hold the name
   plus 1 byte; strlen(path) + 1 bytes always do): mode 0 as it is, 1 with
   ASCII letters in upper case, 2 in lower case; a double-byte character (lead
   byte 0x81-0x9F or 0xE0-0xFC and the byte after it) is never changed. Names
   of any length. Returns its length; 0, with the area untouched, when the path
   is shorter than 2 bytes, ends with a backslash, or the mode is another. */
TALVIXF_API int16_t TALVIXF_CALL ENTRYNAME(const char* path, char* out, int16_t mode);

/* Trims `text` of leading and trailing blanks in place and classifies it:
   1 text, -1 integer, -2 decimal number, -4 cannot be classified (empty,
   blank, a control byte, or no digit). */
TALVIXF_API int16_t TALVIXF_CALL TYPES(char* text);

/* Bits 8-15 of `value`, 0 to 255. */
TALVIXF_API int16_t TALVIXF_CALL HIGHBYTE(int16_t value);

/* Bits 0-7 of `value`, 0 to 255. */
TALVIXF_API int16_t TALVIXF_CALL LOWBYTE(int16_t value);

/* The low byte of `high` as bits 8-15 and the low byte of `low` as bits 0-7. */
TALVIXF_API int16_t TALVIXF_CALL PACKINT(int16_t high, int16_t low);

/* ---- Code conversions --------------------------------------------------- */

/* Converts Shift-JIS `text` to EUC in `out`, NUL-terminated (`out` must hold
   twice the input length plus 1 byte). Half-width katakana gets the prefix
   0x8E; a lead byte 0x81-0x9F or 0xE0-0xEF and the byte after it become an
   EUC pair. An IBM extension character (lead 0xFA-0xFC) becomes the EUC pair
   of the code CP932 gives the same character (its JIS X 0208 code, else its
   NEC code of lead 0x87, else its NEC-selected code of lead 0xED or 0xEE), so
   EUC2SJ gives back that code; a user-defined character (lead 0xF0-0xF9),
   and a lead 0xFA-0xFC with a byte of no IBM extension code, is copied as
   its two bytes, and such a lead at the end alone. From the first byte above
   0x7E on, CR LF becomes LF. A lead byte 0x81-0x9F or 0xE0-0xEF at the end
   is paired with the NUL; trail bytes are not checked, so an invalid one can
   give a zero byte inside the result. Returns the number of bytes written before the
   final NUL (32767 when there are more); 0 for an empty input (the area is
   then untouched). */
TALVIXF_API int16_t TALVIXF_CALL SJ2EUC(const char* text, char* out);

/* Converts EUC `text` to Shift-JIS in `out`, NUL-terminated (`out` must hold
   the input length plus 2 bytes). A lead byte at the end is paired with the
   NUL, and a prefix 0x8E or 0x8F at the end writes that NUL as its byte.
   Returns the length of the result string, up to its first NUL (32767 when
   it is longer); 0 for an empty input (the area is then untouched) or an
   empty result. */
TALVIXF_API int16_t TALVIXF_CALL EUC2SJ(const char* text, char* out);

/* Converts EBCDIC `text` (code page 500) to ASCII in `out` (`out` must hold
   the input length plus 1 byte), stopping at the first byte without an ASCII
   counterpart.
   Returns the number of bytes converted (32767 when there are more); 0, with
   the area untouched, when the input is empty or its first byte has no
   counterpart. */
TALVIXF_API int16_t TALVIXF_CALL EBC2ASC(const char* text, char* out);

/* Converts the file `source` into `result`: direction 1 from UNIX form (LF,
   EUC) to DOS form (CR LF after every line, Shift-JIS); any other direction
   from DOS form to UNIX form (LF between lines, and no line end after the
   last line). Lines
   are read as text records (CR LF as LF, 0x1A ends the file, pieces of at most
   1023 bytes), each cut at its first CR or LF, converted and written up to the
   first NUL of its conversion. No scratch file is used. Returns the number of
   lines converted (32767 when there are more); 0 when a file cannot be opened,
   read or written completely, the source is empty, or both names denote the
   same file (refused before anything is opened for writing). */
TALVIXF_API int16_t TALVIXF_CALL UNIXDOS(const char* source, const char* result, int16_t direction);

/* ---- Numeric summaries -------------------------------------------------- */

/* Reads the numbers of `data` (comma fields in mode 1, blank fields
   otherwise) and writes each one's share of the total in percent, with 3
   decimals, into `ratios`, and maximum, minimum, mean and total, with 2
   decimals, into `summary`, joined by "," (mode 1) or a blank. Both areas
   must hold 1025 bytes. With `log` 1 the summary line also gets CR LF and is
   appended to "statis.txt" in the current directory (a log that cannot be
   opened is skipped; a line that cannot be written whole is cut off again,
   and the call returns -1 with both areas untouched). Numbers are read as decimal text whatever the
   locale; a field without one counts as 0. Returns 0; -1, with both areas untouched and no log
   line, when there are no values, their total is zero, a figure overflows, or a result text (the
   summary with its CR LF) would be longer than 1024 bytes. In blank mode `data` is normalised in
   place. */
TALVIXF_API int16_t TALVIXF_CALL STATISTIC(char* data, char* ratios, char* summary, int16_t mode,
                                           int16_t log);

/* Reads one number per line of `file` and writes the mean and the sample
   standard deviation, with 3 decimals, joined by ",", into `out` (a few dozen
   bytes for ordinary data; 1025 bytes always suffice). Returns the number of
   samples (1 to 500); with one sample the deviation reads 0.000. Returns 0
   when the file cannot be opened or read, holds more than 500 samples or a
   figure overflows (the area is then untouched), or is empty (the area then
   reads "0.000,0.000"). */
TALVIXF_API int16_t TALVIXF_CALL STANDARDDEV(const char* file, char* out);

#ifdef __cplusplus
}
#endif

#endif /* TALVIXF_H */
