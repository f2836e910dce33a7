// SPDX-License-Identifier: MIT
/* The merge family: ADDFILES and INSCOLFILES over raw records, and the
   separator byte that a call leaves for the next one. */
#ifndef TALVIX_CASES_MERGE_CASES_H
#define TALVIX_CASES_MERGE_CASES_H

#include "calls.h"

/* clang-format off */

#define TVX_ADDFILES(start, mode) \
  {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("out.txt"), TVX_INT(start), TVX_INT(mode)}
#define TVX_INSCOL(file, mode) \
  {TVX_PATH(file), TVX_INT(123456), TVX_INT(-1), TVX_INT(7), TVX_INT(mode), TVX_INT(-7)}

// Row order matters. A row named NULL continues the case above it, with that case's files and
// separator still in place, so it may list no input; a named row brings its own files. ADDFILES
// returns the number of records written. With n base records, m join records and start s, that is
// the larger of n and s + m, or for negative s the larger of m and n - s: two base and three join
// records at -2 give max(3, 4) = 4. A bare LF on an empty line ends the base, so "b" in "a\n\nb\n"
// never appears, while an empty CR LF line counts as a record.
static const TvxCall tvx_merge_cases[] = {
    /* ADDFILES: base, join, result, start record, separator mode. */
    {"AddBesideEachOther", "ADDFILES", TVX_ADDFILES(0, 1), 3,
     {TVX_FILE("base.txt", "a\r\nb\r\nc\r\n"), TVX_FILE("join.txt", "1\r\n2\r\n")},
     {TVX_FILE("out.txt", "a,1\r\nb,2\r\nc,\r\n")}},
    {"AddJoinLongerThanBase", "ADDFILES", TVX_ADDFILES(0, 1), 3,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n2\r\n3\r\n")},
     {TVX_FILE("out.txt", "a,1\r\n,2\r\n,3\r\n")}},
    {"AddLaterStart", "ADDFILES", TVX_ADDFILES(2, 1), 4,
     {TVX_FILE("base.txt", "a\r\nb\r\nc\r\nd\r\n"), TVX_FILE("join.txt", "1\r\n2\r\n")},
     {TVX_FILE("out.txt", "a,\r\nb,\r\nc,1\r\nd,2\r\n")}},
    {"AddNegativeStart", "ADDFILES", TVX_ADDFILES(-2, 1), 4,
     {TVX_FILE("base.txt", "a\r\nb\r\n"), TVX_FILE("join.txt", "1\r\n2\r\n3\r\n")},
     {TVX_FILE("out.txt", ",1\r\n,2\r\na,3\r\nb,\r\n")}},
    {"AddStartPastShortBase", "ADDFILES", TVX_ADDFILES(3, 1), 4,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")},
     {TVX_FILE("out.txt", "a,\r\n,\r\n,\r\n,1\r\n")}},
    {"AddStartBeforeShortBase", "ADDFILES", TVX_ADDFILES(-3, 1), 4,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")},
     {TVX_FILE("out.txt", ",1\r\n,\r\n,\r\na,\r\n")}},
    {"AddModeZeroJoinsDirectly", "ADDFILES", TVX_ADDFILES(0, 0), 1,
     {TVX_FILE("base.txt", "ab\r\n"), TVX_FILE("join.txt", "cd\r\n")}, {TVX_FILE("out.txt", "abcd\r\n")}},
    {"AddBlankAndTab", "ADDFILES", TVX_ADDFILES(0, 2), 1,
     {TVX_FILE("base.txt", "ab\r\n"), TVX_FILE("join.txt", "cd\r\n")}, {TVX_FILE("out.txt", "ab cd\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 3), 1, {}, {TVX_FILE("out.txt", "ab\tcd\r\n")}},
    {"AddEmptyBase", "ADDFILES", TVX_ADDFILES(0, 1), 2,
     {TVX_FILE("base.txt", ""), TVX_FILE("join.txt", "1\r\n2\r\n")}, {TVX_FILE("out.txt", ",1\r\n,2\r\n")}},
    {"AddBothEmpty", "ADDFILES", TVX_ADDFILES(0, 1), 0, {TVX_FILE("base.txt", ""), TVX_FILE("join.txt", "")},
     {TVX_FILE("out.txt", "")}},
    {"AddBareLfEndsBase", "ADDFILES", TVX_ADDFILES(0, 1), 3,
     {TVX_FILE("base.txt", "a\n\nb\n"), TVX_FILE("join.txt", "1\n2\n3\n")},
     {TVX_FILE("out.txt", "a,1\r\n,2\r\n,3\r\n")}},
    {"AddEmptyCrLfLineJoinsEmpty", "ADDFILES", TVX_ADDFILES(0, 1), 3,
     {TVX_FILE("base.txt", "a\r\n\r\nb\r\n"), TVX_FILE("join.txt", "1\r\n2\r\n3\r\n")},
     {TVX_FILE("out.txt", "a,1\r\n,2\r\nb,3\r\n")}},
    {"AddShiftJisRecords", "ADDFILES", TVX_ADDFILES(0, 1), 1,
     {TVX_FILE("base.txt", "\x88\xA4\r\n"), TVX_FILE("join.txt", "\x82\xA2\x82\xA4\r\n")},
     {TVX_FILE("out.txt", "\x88\xA4,\x82\xA2\x82\xA4\r\n")}},
    {"AddEndOfFileByteEndsRecord", "ADDFILES", TVX_ADDFILES(0, 1), 2,
     {TVX_FILE("base.txt", "ab\x1A" "cd\n"), TVX_FILE("join.txt", "1\r\n2\r\n")},
     {TVX_FILE("out.txt", "ab,1\r\ncd,2\r\n")}},
    {"AddMissingBase", "ADDFILES", TVX_ADDFILES(0, 1), -1, {TVX_FILE("join.txt", "1\r\n")}, {}},
    {"AddMissingJoin", "ADDFILES", TVX_ADDFILES(0, 1), -2, {TVX_FILE("base.txt", "a\r\n")}, {}},
    {"AddResultInMissingFolder", "ADDFILES",
     {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("none/out.txt"), TVX_INT(0), TVX_INT(1)}, -3,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {}},
    {"AddResultNamesAnInput", "ADDFILES",
     {TVX_PATH("base.txt"), TVX_PATH("join.txt"), TVX_PATH("base.txt"), TVX_INT(0), TVX_INT(1)}, -3,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {}},
    {"AddSameFileTwiceAsInput", "ADDFILES",
     {TVX_PATH("base.txt"), TVX_PATH("base.txt"), TVX_PATH("out.txt"), TVX_INT(0), TVX_INT(1)}, 2,
     {TVX_FILE("base.txt", "a\r\nb\r\n")}, {TVX_FILE("out.txt", "a,a\r\nb,b\r\n")}},

    /* The separator byte: modes 1 to 3 set it, any other non-zero mode joins
       with the byte the last such call left, whichever merge call it was. */
    {"AddOtherModeKeepsSeparatorOfLastCall", "ADDFILES", TVX_ADDFILES(0, 3), 1,
     {TVX_FILE("base.txt", "a\r\n"), TVX_FILE("join.txt", "1\r\n")}, {TVX_FILE("out.txt", "a\t1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 7), 1, {}, {TVX_FILE("out.txt", "a\t1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, -1), 1, {}, {TVX_FILE("out.txt", "a\t1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 2), 1, {}, {TVX_FILE("out.txt", "a 1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 4), 1, {}, {TVX_FILE("out.txt", "a 1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 0), 1, {}, {TVX_FILE("out.txt", "a1\r\n")}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 32767), 1, {}, {TVX_FILE("out.txt", "a 1\r\n")}},
    {"InsColSetsSeparatorForAdd", "INSCOLFILES", TVX_INSCOL("base.txt", 3), 999,
     {TVX_FILE("base.txt", "abc\r\n"), TVX_FILE("join.txt", "1\r\n")}, {}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 4), 1, {}, {TVX_FILE("out.txt", "abc\t1\r\n")}},
    {NULL, "INSCOLFILES", TVX_INSCOL("base.txt", 1), 999, {}, {}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 9), 1, {}, {TVX_FILE("out.txt", "abc,1\r\n")}},
    {NULL, "INSCOLFILES", TVX_INSCOL("none.txt", 2), -1, {}, {}},
    {NULL, "ADDFILES", TVX_ADDFILES(0, 9), 1, {}, {TVX_FILE("out.txt", "abc 1\r\n")}},

    /* INSCOLFILES: file, three arguments it does not read, mode, one more. */
    {"InsColReadableFile", "INSCOLFILES", TVX_INSCOL("f.txt", 1), 999, {TVX_FILE("f.txt", "abc\r\n")}, {}},
    {"InsColMissingFile", "INSCOLFILES", TVX_INSCOL("none.txt", 1), -1, {}, {}},
    {"InsColEmptyFirstRecord", "INSCOLFILES", TVX_INSCOL("f.txt", 1), 0, {TVX_FILE("f.txt", "\nabc\r\n")}, {}},
    {NULL, "INSCOLFILES", TVX_INSCOL("g.txt", 1), 0, {TVX_FILE("g.txt", "")}, {}},
};

/* clang-format on */

#endif
