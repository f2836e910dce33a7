// SPDX-License-Identifier: MIT
/* Code conversions: SJ2EUC, EUC2SJ, EBC2ASC on strings, UNIXDOS on files. */
#ifndef TALVIX_CASES_CONVERT_CASES_H
#define TALVIX_CASES_CONVERT_CASES_H

#include "calls.h"
#include "long_lines.h"

/* clang-format off */

#define TVX_CONVERT(text, area) {TVX_TEXT(text), TVX_AREA(256, area)}
#define TVX_UNIXDOS(direction) {TVX_PATH("in.txt"), TVX_PATH("out.txt"), TVX_INT(direction)}

static const TvxCall tvx_convert_cases[] = {
    /* SJ2EUC and EUC2SJ: text, area. */
    {"KanjiEmptyInputLeavesArea", "SJ2EUC", TVX_CONVERT("", TVX_UNTOUCHED), 0, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("", TVX_UNTOUCHED), 0, {}, {}},
    {"KanjiAsciiUnchanged", "SJ2EUC", TVX_CONVERT("ABC", "ABC\0"), 3, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("ABC", "ABC\0"), 3, {}, {}},
    {"KanjiHiragana", "SJ2EUC", TVX_CONVERT("\x82\xA0", "\xA4\xA2\0"), 2, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("\xA4\xA2", "\x82\xA0\0"), 2, {}, {}},
    {"KanjiHighLeads", "SJ2EUC", TVX_CONVERT("\xE0\x40\xE0\x9F\xEF\xFC", "\xDF\xA1\xE0\xA1\xFE\xFE\0"), 6,
     {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("\xDF\xA1\xE0\xA1\xFE\xFE", "\xE0\x40\xE0\x9F\xEF\xFC\0"), 6, {}, {}},
    {"KanjiHalfWidthKatakana", "SJ2EUC", TVX_CONVERT("\xB1\xDF", "\x8E\xB1\x8E\xDF\0"), 4, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("\x8E\xB1\x8E\xDF", "\xB1\xDF\0"), 2, {}, {}},
    {"KanjiLineEnds", "SJ2EUC", TVX_CONVERT("AB\r\n", "AB\r\n\0"), 4, {}, {}},
    {NULL, "SJ2EUC", TVX_CONVERT("\x82\xA0\r\n", "\xA4\xA2\n\0"), 3, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT("\xA4\xA2\r\n", "\x82\xA0\r\n\0"), 4, {}, {}},
    {"KanjiThreeByteEucPrefixDropped", "EUC2SJ", TVX_CONVERT("\x8F" "AB", "AB\0"), 2, {}, {}},
    /* A prefix at the end writes the NUL behind the text: the result ends there. */
    {"KanjiPrefixAtEndEndsResult", "EUC2SJ", TVX_CONVERT("ab\x8E", "ab\0\0"), 2, {}, {}},
    /* IBM extension characters become the EUC code of their twin (髙 of 0xEE
       0xE0, 﨑 of 0xED 0x95); user-defined characters are copied whole. */
    {"KanjiIbmExtensionTwins", "SJ2EUC", TVX_CONVERT("\xFB\xFC\xFA\xB1", "\xFC\xE2\xF9\xF5\0"), 4, {}, {}},
    {"KanjiUserDefinedCopiedWhole", "SJ2EUC", TVX_CONVERT("\xF0\xB1" "a\xF5", "\xF0\xB1" "a\xF5\0"), 4, {}, {}},
    {"KanjiNullArea", "SJ2EUC", {TVX_TEXT("A"), TVX_NULL}, 0, {}, {}},
    {NULL, "EUC2SJ", {TVX_TEXT("A"), TVX_NULL}, 0, {}, {}},

    /* EBC2ASC: text, area. */
    {"EbcdicLetters", "EBC2ASC", TVX_CONVERT("\xC1\xC2\xC3", "ABC\0"), 3, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF7\xF8\xF9", "0123456789\0"), 10, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\x81\x40\xE9", "a Z\0"), 3, {}, {}},
    {"EbcdicPunctuation", "EBC2ASC", TVX_CONVERT("\x5E\x4E\x4A", ";+[\0"), 3, {}, {}},
    {"EbcdicLineEnds", "EBC2ASC", TVX_CONVERT("\xC1\x25", "A\0"), 1, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\xC1\x0A", "A\0"), 1, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\xC1\x15", "A\n\0"), 2, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\xC1\x0D", "A\r\0"), 2, {}, {}},
    {"EbcdicStopsWithoutCounterpart", "EBC2ASC", TVX_CONVERT("\xC1\x04\xC2", "A\0"), 1, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("\x41", TVX_UNTOUCHED), 0, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT("", TVX_UNTOUCHED), 0, {}, {}},

    /* UNIXDOS: source, result, direction (1 UNIX to DOS, other DOS to UNIX). */
    {"UnixToDos", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "abc\ndef\n")},
     {TVX_FILE("out.txt", "abc\r\ndef\r\n")}},
    {"UnixToDosLastLineWithoutLf", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "abc\ndef")},
     {TVX_FILE("out.txt", "abc\r\ndef\r\n")}},
    {"UnixToDosOfDosFile", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "abc\r\ndef\r\n")},
     {TVX_FILE("out.txt", "abc\r\ndef\r\n")}},
    {"UnixToDosEucToShiftJis", "UNIXDOS", TVX_UNIXDOS(1), 1, {TVX_FILE("in.txt", "\xA4\xA2\x8E\xB1\n")},
     {TVX_FILE("out.txt", "\x82\xA0\xB1\r\n")}},
    {"DosToUnix", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "abc\r\ndef\r\n")},
     {TVX_FILE("out.txt", "abc\ndef")}},
    {"DosToUnixShiftJisToEuc", "UNIXDOS", TVX_UNIXDOS(0), 1, {TVX_FILE("in.txt", "\x82\xA0\xB1\r\n")},
     {TVX_FILE("out.txt", "\xA4\xA2\x8E\xB1")}},
    {"DosToUnixOtherDirections", "UNIXDOS", TVX_UNIXDOS(2), 2, {TVX_FILE("in.txt", "a\r\nb\r\n")},
     {TVX_FILE("out.txt", "a\nb")}},
    {NULL, "UNIXDOS", TVX_UNIXDOS(-1), 2, {}, {TVX_FILE("out.txt", "a\nb")}},
    {"DosToUnixEmptySource", "UNIXDOS", TVX_UNIXDOS(0), 0, {TVX_FILE("in.txt", "")}, {TVX_FILE("out.txt", "")}},
    {"DosToUnixLongLineSplit", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", TVX_D1023 TVX_TAIL2 "\r\n")},
     {TVX_FILE("out.txt", TVX_D1023 "\n" TVX_TAIL2)}},
    {"DosToUnixLoneCrCutsLine", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "ab\rcd\r\nef\r\n")},
     {TVX_FILE("out.txt", "ab\nef")}},
    {"UnixDosReplacesLongerResult", "UNIXDOS", TVX_UNIXDOS(0), 1,
     {TVX_FILE("in.txt", "a\r\n"), TVX_FILE("out.txt", "old old old old\n")}, {TVX_FILE("out.txt", "a")}},
    {"UnixDosLeavesOtherTempFile", "UNIXDOS", TVX_UNIXDOS(1), 1,
     {TVX_FILE("in.txt", "a\n"), TVX_FILE("temp.tmp", "mine")}, {TVX_FILE("out.txt", "a\r\n")}},
    {"UnixDosSameFileRefused", "UNIXDOS", {TVX_PATH("in.txt"), TVX_PATH("in.txt"), TVX_INT(1)}, 0,
     {TVX_FILE("in.txt", "a\n")}, {}},
    {"UnixDosMissingSource", "UNIXDOS", TVX_UNIXDOS(1), 0, {}, {}},
};

/* clang-format on */

#endif
