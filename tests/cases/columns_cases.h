// SPDX-License-Identifier: MIT
/* Columns: EXTRACT, the field splitter as callers see it (mode 1 comma, other
   blank; field number; text; area), and the column operations on files:
   CUTCOLFILES, QUOTEFILES, DEXTRACT. */
#ifndef TALVIX_CASES_COLUMNS_CASES_H
#define TALVIX_CASES_COLUMNS_CASES_H

#include "calls.h"
#include "long_lines.h"

/* clang-format off */

#define TVX_EXTRACT(mode, n, text, area) \
  {TVX_INT(mode), TVX_INT(n), TVX_TEXT(text), TVX_AREA(256, area)}
// For rows that also check what the call leaves in the caller's text. `after` must be a string
// literal, since its length comes from sizeof and counts written NULs: "12   34 5\0" compares ten
// bytes, nine of text and the NUL that ends it. The input "  12   34 5" takes twelve bytes with
// its own NUL, so the two bytes behind the shortened text go unchecked. Rows built with
// TVX_EXTRACT give no such content, and a change to their text goes unnoticed.
#define TVX_EXTRACT_IN_PLACE(mode, n, text, after, area) \
  {TVX_INT(mode), TVX_INT(n), TVX_TEXT_AFTER(text, after), TVX_AREA(256, area)}

// The result is 0 when the field is found, even an empty one, and 1 when it is missing or a
// pointer is null. A missing field leaves an empty text in comma mode, but a single blank in blank
// mode if the text has fields at all. Comma fields lose their outer blanks unless they hold
// nothing else: " A A " gives "A A", "   " stays. Written NULs are compared too: "www" has three
// behind it before the fill byte shows, an empty field just one. Rows without a name repeat the
// whole text, because blank mode rewrites the copy it gets.
static const TvxCall tvx_columns_cases[] = {
    {"ExtractCommaField", "EXTRACT", TVX_EXTRACT(1, 2, "aaa,www,ddd", "www\0\0\0" TVX_UNTOUCHED), 0, {}, {}},
    {"ExtractCommaMissingField", "EXTRACT", TVX_EXTRACT(1, 4, "aaa,www,ddd", "\0"), 1, {}, {}},
    {"ExtractCommaOuterBlanks", "EXTRACT", TVX_EXTRACT(1, 2, "DD, A A ,CC", "A A\0\0\0"), 0, {}, {}},
    {"ExtractCommaBlankField", "EXTRACT", TVX_EXTRACT(1, 2, "a,   ,b", "   \0"), 0, {}, {}},
    {"ExtractCommaEmptyField", "EXTRACT", TVX_EXTRACT(1, 2, "a,,b", "\0" TVX_UNTOUCHED), 0, {}, {}},
    {"ExtractCommaLastFieldWithoutLf", "EXTRACT", TVX_EXTRACT(1, 2, "a,b\n", "b\0\0\0"), 0, {}, {}},
    {"ExtractCommaTextEndsAtLf", "EXTRACT", TVX_EXTRACT(1, 2, "a\nb,c", "\0"), 1, {}, {}},
    {"ExtractCommaBlankTextIsAField", "EXTRACT", TVX_EXTRACT(1, 1, "   ", "   \0"), 0, {}, {}},
    {"ExtractCommaLeavesText", "EXTRACT", TVX_EXTRACT_IN_PLACE(1, 1, " a , b ", " a , b \0", "a\0"), 0,
     {}, {}},
    {"ExtractCommaFullWidthBlank", "EXTRACT", TVX_EXTRACT(1, 1, "\x81\x40 ", "\x81\x40\0"), 0, {}, {}},
    {"ExtractCommaNumberZeroIsFirst", "EXTRACT", TVX_EXTRACT(1, 0, "x,y", "x\0"), 0, {}, {}},
    {"ExtractBlankFields", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 1, "  12   34 5", "12   34 5\0", "12\0\0\0"),
     0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 2, "  12   34 5", "12   34 5\0", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 3, "  12   34 5", "12   34 5\0", "5\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 4, "  12   34 5", "12   34 5\0", " \0"), 1, {}, {}},
    {"ExtractBlankModeThreeIsModeTwo", "EXTRACT", TVX_EXTRACT(3, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(0, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(-7, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {"ExtractBlankBeforeLf", "EXTRACT", TVX_EXTRACT(2, 1, "ab  \n", "ab\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(2, 2, "ab  \n", " \0"), 1, {}, {}},
    {"ExtractBlankTabInsideField", "EXTRACT", TVX_EXTRACT(2, 1, "a\tb c", "a\tb\0"), 0, {}, {}},
    {"ExtractBlankOnlyBlanks", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 1, "   ", "   \0", "\0"), 1, {}, {}},
    {"ExtractBlankTextTrimmed", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 2, "  ab cd  ", "ab cd\0", "cd\0"), 0,
     {}, {}},
    /* A field followed only by blanks leaves no next field: the bytes behind
       the NUL that normalising writes hold none. */
    {"ExtractBlankNoFieldBehindNul", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 3, "     a b \n", "a b \n\0", " \0\0\0"), 1,
     {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 3, "          12 34 \n", "12 34 \n\0", " \0\0\0"), 1, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 4, "          12 34 \n", "12 34 \n\0", " \0\0\0"), 1, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 2, "          12 34 \n", "12 34 \n\0", "34\0\0\0"), 0, {}, {}},
    {"ExtractEmptyText", "EXTRACT", TVX_EXTRACT(1, 1, "", "\0"), 1, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(2, 1, "", "\0"), 1, {}, {}},
    {"ExtractNullText", "EXTRACT", {TVX_INT(1), TVX_INT(1), TVX_NULL, TVX_AREA(256, "\0")}, 1, {}, {}},
    {"ExtractNullArea", "EXTRACT", {TVX_INT(1), TVX_INT(1), TVX_TEXT("a,b"), TVX_NULL}, 1, {}, {}},
    {"ExtractFieldFillsArea", "EXTRACT", {TVX_INT(1), TVX_INT(2), TVX_TEXT("x," TVX_D253 ",y"),
     TVX_AREA(256, TVX_D253 "\0\0\0")}, 0, {}, {}},
    {"ExtractShiftJisFields", "EXTRACT", TVX_EXTRACT(1, 2, "\x88\xA4,\x82\xA2\x82\xA4", "\x82\xA2\x82\xA4\0"),
     0, {}, {}},
};

// The file names are fixed, so a row that uses this has to put in.txt into the folder itself or
// follow a call of the same case that did; the refused columns and modes rely on the in.txt of
// their first row. Rows about equal or missing names spell out their arguments instead. The four
// arguments leave the other slots of `args` zeroed, and zero is TVX_ARG_END.
#define TVX_CUT(column, mode) {TVX_PATH("in.txt"), TVX_PATH("out.txt"), TVX_INT(column), TVX_INT(mode)}
// Each character of the selection stands for one output field, in order: C or c puts it in quotes,
// another character passes it plain. So "c1 C" turns a,b,c,d into 'a',b,c,'d', where both the 1
// and the blank leave their fields bare. The length of the selection sets the number of fields
// written: "##" drops the third field of a,b,c, and "#C#" on a,b adds an empty one. With six
// arguments, one slot of `args` is left to hold TVX_ARG_END; a seventh would take it.
#define TVX_QUOTE(selection, mode, kind, overwrite)                                      \
  {TVX_PATH("in.txt"), TVX_PATH("out.txt"), TVX_TEXT(selection), TVX_INT(mode), TVX_INT(kind), \
   TVX_INT(overwrite)}
// Here in.txt is both source and result: the call takes the column out of it and writes that
// column to clip.txt. A row for a successful call therefore lists in.txt twice, with its old bytes
// among the given files and its new bytes among the expected ones. Clip files elsewhere, as in
// sub/ or a folder that does not exist, need their arguments written out.
#define TVX_DEXTRACT(column, mode) {TVX_PATH("in.txt"), TVX_PATH("clip.txt"), TVX_INT(column), TVX_INT(mode)}

// CUTCOLFILES and QUOTEFILES count the lines of the source, DEXTRACT the lines written to both
// files: two lines give 4, or 2 when the column lies beyond the fields and clip.txt stays empty. A
// result of 0 is a refusal or an empty source, and the latter still creates an empty out.txt. In
// the cutting calls the first line sets the field count for the rest: after a,b,c the line x,y
// counts as three fields, so cutting column 2 leaves "x,"; after a,b the z of x,y,z is lost. A
// later line without the column puts a single blank into the clip file in blank mode.
static const TvxCall tvx_column_files_cases[] = {
    /* CUTCOLFILES: source, result, column (1 to 128), mode (1 comma, 2 blank,
       3 blank joined by four blanks). */
    {"CutCommaColumn", "CUTCOLFILES", TVX_CUT(3, 1), 2, {TVX_FILE("in.txt", "111,222,333,444\r\n1,2,3,4\r\n")},
     {TVX_FILE("out.txt", "111,222,444\r\n1,2,4\r\n")}},
    {"CutFirstCommaColumn", "CUTCOLFILES", TVX_CUT(1, 1), 1, {TVX_FILE("in.txt", "111,222,333\r\n")},
     {TVX_FILE("out.txt", "222,333\r\n")}},
    {"CutFirstBlankColumn", "CUTCOLFILES", TVX_CUT(1, 2), 1, {TVX_FILE("in.txt", "11 22 33\r\n")},
     {TVX_FILE("out.txt", " 22 33\r\n")}},
    {"CutJoinsByFourBlanks", "CUTCOLFILES", TVX_CUT(2, 3), 1, {TVX_FILE("in.txt", "11 22 33\r\n")},
     {TVX_FILE("out.txt", "11    33\r\n")}},
    {"CutTrimsKeptFields", "CUTCOLFILES", TVX_CUT(3, 1), 1, {TVX_FILE("in.txt", "a , b ,c\r\n")},
     {TVX_FILE("out.txt", "a,b\r\n")}},
    {"CutFieldCountOfFirstLine", "CUTCOLFILES", TVX_CUT(2, 1), 2, {TVX_FILE("in.txt", "a,b,c\r\nx,y\r\n")},
     {TVX_FILE("out.txt", "a,c\r\nx,\r\n")}},
    {NULL, "CUTCOLFILES", TVX_CUT(1, 1), 2, {TVX_FILE("in.txt", "a,b\r\nx,y,z\r\n")},
     {TVX_FILE("out.txt", "b\r\ny\r\n")}},
    {"CutColumnBeyondFields", "CUTCOLFILES", TVX_CUT(5, 1), 1, {TVX_FILE("in.txt", "1, 2,3 ,4\r\n")},
     {TVX_FILE("out.txt", "1,2,3,4\r\n")}},
    {"CutShiftJisFields", "CUTCOLFILES", TVX_CUT(1, 1), 1,
     {TVX_FILE("in.txt", "\x88\xA4,\x82\xA2\x82\xA4\r\n")}, {TVX_FILE("out.txt", "\x82\xA2\x82\xA4\r\n")}},
    {"CutEmptySource", "CUTCOLFILES", TVX_CUT(1, 1), 0, {TVX_FILE("in.txt", "")}, {TVX_FILE("out.txt", "")}},
    {"CutRefusesBadColumnsAndModes", "CUTCOLFILES", TVX_CUT(0, 1), 0, {TVX_FILE("in.txt", "a,b\r\n")}, {}},
    {NULL, "CUTCOLFILES", TVX_CUT(129, 1), 0, {}, {}},
    {NULL, "CUTCOLFILES", TVX_CUT(1, 0), 0, {}, {}},
    {NULL, "CUTCOLFILES", TVX_CUT(1, 4), 0, {}, {}},
    {"CutSameFileRefused", "CUTCOLFILES", {TVX_PATH("in.txt"), TVX_PATH("in.txt"), TVX_INT(1), TVX_INT(1)}, 0,
     {TVX_FILE("in.txt", "a,b\r\n")}, {}},
    {"CutMissingSource", "CUTCOLFILES", {TVX_PATH("none.txt"), TVX_PATH("out.txt"), TVX_INT(1), TVX_INT(1)},
     0, {}, {}},

    /* QUOTEFILES: source, result, selection, mode, quote kind (1 ', 2 "),
       overwrite. */
    {"QuoteOneColumn", "QUOTEFILES", TVX_QUOTE("##C#", 1, 1, 0), 1, {TVX_FILE("in.txt", "111,222,333,444\r\n")},
     {TVX_FILE("out.txt", "111,222,'333',444\r\n")}},
    {"QuoteTrimmedFieldsInDoubleQuotes", "QUOTEFILES", TVX_QUOTE("CC", 1, 2, 0), 1,
     {TVX_FILE("in.txt", "a , b\r\n")}, {TVX_FILE("out.txt", "\"a\",\"b\"\r\n")}},
    {"QuoteBlankInputCommaOutput", "QUOTEFILES", TVX_QUOTE("#C", 2, 1, 0), 1, {TVX_FILE("in.txt", "11 22\r\n")},
     {TVX_FILE("out.txt", "11,'22'\r\n")}},
    {"QuoteSelectionDropsLaterFields", "QUOTEFILES", TVX_QUOTE("##", 1, 1, 0), 1,
     {TVX_FILE("in.txt", "a,b,c\r\n")}, {TVX_FILE("out.txt", "a,b\r\n")}},
    {"QuoteMissingFieldIsEmpty", "QUOTEFILES", TVX_QUOTE("#C#", 1, 1, 0), 1, {TVX_FILE("in.txt", "a,b\r\n")},
     {TVX_FILE("out.txt", "a,'b',\r\n")}},
    {"QuoteLowerCaseMark", "QUOTEFILES", TVX_QUOTE("c1 C", 1, 1, 0), 1, {TVX_FILE("in.txt", "a,b,c,d\r\n")},
     {TVX_FILE("out.txt", "'a',b,c,'d'\r\n")}},
    {"QuoteEmptySelection", "QUOTEFILES", TVX_QUOTE("", 1, 1, 0), 2, {TVX_FILE("in.txt", "a,b\r\nc\r\n")},
     {TVX_FILE("out.txt", "\r\n\r\n")}},
    {"QuoteOverwriteReplacesSource", "QUOTEFILES", TVX_QUOTE("C#", 1, 1, 1), 2,
     {TVX_FILE("in.txt", "a,b\r\nc,d\r\n")},
     {TVX_FILE("in.txt", "'a',b\r\n'c',d\r\n"), TVX_FILE("out.txt", "'a',b\r\n'c',d\r\n")}},
    {"QuoteBadKindRefused", "QUOTEFILES", TVX_QUOTE("C", 1, 3, 1), 0, {TVX_FILE("in.txt", "a\r\n")}, {}},
    {"QuoteSameFileRefused", "QUOTEFILES",
     {TVX_PATH("in.txt"), TVX_PATH("in.txt"), TVX_TEXT("C"), TVX_INT(1), TVX_INT(1), TVX_INT(1)}, 0,
     {TVX_FILE("in.txt", "a\r\n")}, {}},
    {"QuoteMissingSourceLeavesNothing", "QUOTEFILES",
     {TVX_PATH("none.txt"), TVX_PATH("out.txt"), TVX_TEXT("C"), TVX_INT(1), TVX_INT(1), TVX_INT(1)}, 0, {}, {}},

    /* DEXTRACT: source, clip file, column, mode. */
    {"DextractMovesColumn", "DEXTRACT", TVX_DEXTRACT(2, 1), 4,
     {TVX_FILE("in.txt", "aaa,bbb,ccc\r\nddd,eee,fff\r\n")},
     {TVX_FILE("in.txt", "aaa,ccc\r\nddd,fff\r\n"), TVX_FILE("clip.txt", "bbb\r\neee\r\n")}},
    {"DextractFirstColumn", "DEXTRACT", TVX_DEXTRACT(1, 1), 2, {TVX_FILE("in.txt", "a,b,c\r\n")},
     {TVX_FILE("in.txt", "b,c\r\n"), TVX_FILE("clip.txt", "a\r\n")}},
    {"DextractBlankLaterLinesShort", "DEXTRACT", TVX_DEXTRACT(3, 2), 6,
     {TVX_FILE("in.txt", "a b c\r\nd e\r\nf g\r\n")},
     {TVX_FILE("in.txt", "a b\r\nd e\r\nf g\r\n"), TVX_FILE("clip.txt", "c\r\n \r\n \r\n")}},
    {"DextractColumnBeyondFields", "DEXTRACT", TVX_DEXTRACT(4, 1), 2,
     {TVX_FILE("in.txt", "a , b,c\r\nd,e,f\r\n")},
     {TVX_FILE("in.txt", "a,b,c\r\nd,e,f\r\n"), TVX_FILE("clip.txt", "")}},
    {"DextractLeavesOtherTempFile", "DEXTRACT", TVX_DEXTRACT(1, 1), 2,
     {TVX_FILE("in.txt", "a,b\r\n"), TVX_FILE("temp.tmp", "mine")},
     {TVX_FILE("in.txt", "b\r\n"), TVX_FILE("clip.txt", "a\r\n")}},
    {"DextractReplacesClipFile", "DEXTRACT", TVX_DEXTRACT(2, 1), 2,
     {TVX_FILE("in.txt", "a,b\r\n"), TVX_FILE("clip.txt", "old\r\nold\r\n")},
     {TVX_FILE("in.txt", "a\r\n"), TVX_FILE("clip.txt", "b\r\n")}},
    {"DextractIntoSubfolder", "DEXTRACT", {TVX_PATH("in.txt"), TVX_PATH("sub/clip.txt"), TVX_INT(1), TVX_INT(1)},
     2, {TVX_FILE("in.txt", "a,b\r\n"), TVX_FOLDER("sub/")},
     {TVX_FILE("in.txt", "b\r\n"), TVX_FILE("sub/clip.txt", "a\r\n")}},
    {"DextractClipFolderMissingKeepsSource", "DEXTRACT",
     {TVX_PATH("in.txt"), TVX_PATH("none/clip.txt"), TVX_INT(1), TVX_INT(1)}, 0,
     {TVX_FILE("in.txt", "a,b\r\n")}, {}},
    {"DextractRefusesBadColumn", "DEXTRACT", TVX_DEXTRACT(0, 1), 0, {TVX_FILE("in.txt", "a,b\r\n")}, {}},
    {"DextractSameFileRefused", "DEXTRACT", {TVX_PATH("in.txt"), TVX_PATH("in.txt"), TVX_INT(1), TVX_INT(1)},
     0, {TVX_FILE("in.txt", "a,b\r\n")}, {}},
    {"DextractMissingSource", "DEXTRACT", TVX_DEXTRACT(1, 1), 0, {}, {}},
};

/* clang-format on */

#endif
