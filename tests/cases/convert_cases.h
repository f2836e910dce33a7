// SPDX-License-Identifier: MIT
/* Code conversions: SJ2EUC, EUC2SJ, EBC2ASC on strings, UNIXDOS on files. */
#ifndef TALVIX_CASES_CONVERT_CASES_H
#define TALVIX_CASES_CONVERT_CASES_H

#include "calls.h"
#include "long_lines.h"

/* clang-format off */

#define TVX_CONVERT(text, area) {TVX_TEXT(text), TVX_AREA(256, area)}
/* Nothing to convert: every byte of the area stays as it was. */
#define TVX_CONVERT_NONE(text) {TVX_TEXT(text), TVX_AREA_ONLY(256, "")}
/* The text and the bytes in front of the NUL, on areas of the exact size. */
#define TVX_SJ2EUC_EXACT(text, area) {TVX_TEXT(text), TVX_AREA(2 * sizeof(text) - 1, area "\0")}
#define TVX_EUC2SJ_EXACT(text, area) {TVX_TEXT(text), TVX_AREA(sizeof(text) + 1, area "\0")}
#define TVX_EBC2ASC_EXACT(text, area) {TVX_TEXT(text), TVX_AREA(sizeof(text), area)}
#define TVX_UNIXDOS(direction) {TVX_PATH("in.txt"), TVX_PATH("out.txt"), TVX_INT(direction)}

static const TvxCall tvx_convert_cases[] = {
    /* SJ2EUC and EUC2SJ: text, area. */
    {"KanjiEmptyInputLeavesArea", "SJ2EUC", TVX_CONVERT_NONE(""), 0, {}, {}},
    {NULL, "EUC2SJ", TVX_CONVERT_NONE(""), 0, {}, {}},
    {"KanjiNullTextLeavesArea", "SJ2EUC", {TVX_NULL, TVX_AREA_ONLY(256, "")}, 0, {}, {}},
    {NULL, "EUC2SJ", {TVX_NULL, TVX_AREA_ONLY(256, "")}, 0, {}, {}},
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

    /* SJ2EUC and EUC2SJ on areas of the exact size their contract asks for:
       twice the text and one byte more from Shift-JIS, the text and two
       bytes more from EUC. */
    {"KanjiToEucLeadE0Trail40", "SJ2EUC", TVX_SJ2EUC_EXACT("\xE0\x40", "\xDF\xA1"), 2, {}, {}},
    {"KanjiToEucLeadE0Trail9F", "SJ2EUC", TVX_SJ2EUC_EXACT("\xE0\x9F", "\xE0\xA1"), 2, {}, {}},
    {"KanjiToEucLeadEFTrailFC", "SJ2EUC", TVX_SJ2EUC_EXACT("\xEF\xFC", "\xFE\xFE"), 2, {}, {}},
    {"KanjiToEucFirstCell", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\x40", "\xA1\xA1"), 2, {}, {}},
    {"KanjiToEucTrail7EThen80", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\x7E\x81\x80", "\xA1\xDF\xA1\xE0"), 4, {}, {}},
    {"KanjiToEucKana", "SJ2EUC", TVX_SJ2EUC_EXACT("\xB1", "\x8E\xB1"), 2, {}, {}},
    {"KanjiToEucKanaFirstAndLast", "SJ2EUC", TVX_SJ2EUC_EXACT("\xA1\xDF", "\x8E\xA1\x8E\xDF"), 4, {}, {}},
    {"KanjiToEucCrLfInRunThenAfterKanji", "SJ2EUC", TVX_SJ2EUC_EXACT("a\r\n\x82\xA0\r\nb\r\n", "a\r\n\xA4\xA2\nb\n"), 8, {}, {}},
    {"KanjiToEucLoneCrAfterKanji", "SJ2EUC", TVX_SJ2EUC_EXACT("\xB1\rx\r", "\x8E\xB1\rx\r"), 5, {}, {}},
    {"KanjiToEucCrCrLfAfterKanji", "SJ2EUC", TVX_SJ2EUC_EXACT("\xB1\r\r\n", "\x8E\xB1\r\n"), 4, {}, {}},
    {"KanjiToEucControlsInLeadingRun", "SJ2EUC", TVX_SJ2EUC_EXACT("\x01\t\x1A\x7E", "\x01\t\x1A\x7E"), 4, {}, {}},
    /* A lead byte at the end is paired with the NUL behind the text. */
    {"KanjiToEucLead81AtEnd", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81", "\xA1\x61"), 2, {}, {}},
    {"KanjiToEucLeadEFAtEnd", "SJ2EUC", TVX_SJ2EUC_EXACT("a\xEF", "a\xFD\x61"), 3, {}, {}},
    /* Other bytes pass one by one. */
    {"KanjiToEucOtherBytes", "SJ2EUC", TVX_SJ2EUC_EXACT("\x7F\x80\xA0\xFD\xFE\xFF", "\x7F\x80\xA0\xFD\xFE\xFF"), 6, {}, {}},
    /* A user-defined character (lead 0xF0-0xF9) is copied whole: its
       second byte is never converted on its own. */
    {"KanjiToEucUserDefinedWithKanaByte", "SJ2EUC", TVX_SJ2EUC_EXACT("\xF0\xB1", "\xF0\xB1"), 2, {}, {}},
    {"KanjiToEucUserDefinedWithLeadByte", "SJ2EUC", TVX_SJ2EUC_EXACT("\xF5\x82\x82\xA0", "\xF5\x82\xA4\xA2"), 4, {}, {}},
    {"KanjiToEucUserDefinedWithAscii", "SJ2EUC", TVX_SJ2EUC_EXACT("\xF9\x40", "\xF9\x40"), 2, {}, {}},
    {"KanjiToEucUserDefinedLeadAtEnd", "SJ2EUC", TVX_SJ2EUC_EXACT("a\xF0", "a\xF0"), 2, {}, {}},
    /* An IBM extension character becomes the EUC code of its twin: 髙 of
       0xEE 0xE0, 﨑 of 0xED 0x95, ∵ of the JIS X 0208 code 0x81 0xE6, ㈱
       of NEC row 13 (0x87 0x8A), ⅰ of 0xEE 0xEF. */
    {"KanjiToEucIbmTaka", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFB\xFC", "\xFC\xE2"), 2, {}, {}},
    {"KanjiToEucIbmSaki", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFA\xB1", "\xF9\xF5"), 2, {}, {}},
    {"KanjiToEucIbmBecauseToJis", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFA\x5B", "\xA2\xE8"), 2, {}, {}},
    {"KanjiToEucIbmKabushikiToRow13", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFA\x58", "\xAD\xEA"), 2, {}, {}},
    {"KanjiToEucIbmSmallRomanOne", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFA\x40", "\xFC\xF1"), 2, {}, {}},
    {"KanjiToEucIbmLastCode", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFC\x4B", "\xFC\xEE"), 2, {}, {}},
    {"KanjiToEucIbmLeadWithoutCodeCopied", "SJ2EUC", TVX_SJ2EUC_EXACT("\xFC\x50\xFA\x30", "\xFC\x50\xFA\x30"), 4, {}, {}},
    {"KanjiToEucIbmLeadAtEnd", "SJ2EUC", TVX_SJ2EUC_EXACT("\x82\xA0\xFB", "\xA4\xA2\xFB"), 3, {}, {}},
    /* The trail byte is not checked: invalid ones still give two bytes. */
    {"KanjiToEucTrail7F", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\x7F", "\xA1\xE0"), 2, {}, {}},
    {"KanjiToEucTrailFE", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\xFE", "\xA2\x00"), 2, {}, {}},
    {"KanjiToEucTrailFF", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\xFF", "\xA2\x01"), 2, {}, {}},
    {"KanjiToEucTrailIsCr", "SJ2EUC", TVX_SJ2EUC_EXACT("\x81\r\n", "\xA1\x6E\n"), 3, {}, {}},
    {"KanjiToEucMixedLine", "SJ2EUC", TVX_SJ2EUC_EXACT("x\xB1\x82\xA0y", "x\x8E\xB1\xA4\xA2y"), 6, {}, {}},
    {"KanjiToShiftJisLeadDF", "EUC2SJ", TVX_EUC2SJ_EXACT("\xDF\xA1", "\xE0\x40"), 2, {}, {}},
    {"KanjiToShiftJisLeadE0", "EUC2SJ", TVX_EUC2SJ_EXACT("\xE0\xA1", "\xE0\x9F"), 2, {}, {}},
    {"KanjiToShiftJisLeadFE", "EUC2SJ", TVX_EUC2SJ_EXACT("\xFE\xFE", "\xEF\xFC"), 2, {}, {}},
    {"KanjiToShiftJisKana", "EUC2SJ", TVX_EUC2SJ_EXACT("\x8E\xB1", "\xB1"), 1, {}, {}},
    /* The prefix 0x8F is dropped, its next byte written alone, and the
       third byte starts the next character. */
    {"KanjiToShiftJisJisX0212", "EUC2SJ", TVX_EUC2SJ_EXACT("\x8F\xB0\xA4\xA2", "\xB0\x82\xA0"), 3, {}, {}},
    {"KanjiToShiftJisJisX0212ThirdByteAscii", "EUC2SJ", TVX_EUC2SJ_EXACT("\x8F\xA2\x41", "\xA2\x41"), 2, {}, {}},
    {"KanjiToShiftJisFFPasses", "EUC2SJ", TVX_EUC2SJ_EXACT("\xFF" "a", "\xFF" "a"), 2, {}, {}},
    {"KanjiToShiftJisLead7F", "EUC2SJ", TVX_EUC2SJ_EXACT("\x7F\x41", "\x70\xE1"), 2, {}, {}},
    {"KanjiToShiftJisLead80", "EUC2SJ", TVX_EUC2SJ_EXACT("\x80\xA1", "\x70\x9F"), 2, {}, {}},
    /* A lead byte at the end is paired with the NUL behind the text. */
    {"KanjiToShiftJisLeadAtEnd", "EUC2SJ", TVX_EUC2SJ_EXACT("a\xA1", "a\x81\xA0"), 3, {}, {}},
    /* A prefix at the end writes that NUL, which ends the result. */
    {"KanjiToShiftJisKanaPrefixAtEnd", "EUC2SJ", TVX_EUC2SJ_EXACT("a\x8E", "a"), 1, {}, {}},
    {"KanjiToShiftJisJisX0212PrefixAtEnd", "EUC2SJ", TVX_EUC2SJ_EXACT("ab\x8F", "ab"), 2, {}, {}},
    /* A pair that converts to a zero byte ends the result too. */
    {"KanjiToShiftJisPairGivesNul", "EUC2SJ", TVX_EUC2SJ_EXACT("x\xA1\x61y", "x\x81"), 2, {}, {}},
    /* An invalid pair can give a line feed. */
    {"KanjiToShiftJisPairGivesLineFeed", "EUC2SJ", TVX_EUC2SJ_EXACT("\xA1\x6B", "\x81\n"), 2, {}, {}},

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
    {NULL, "EBC2ASC", TVX_CONVERT_NONE("\x41"), 0, {}, {}},
    {NULL, "EBC2ASC", TVX_CONVERT_NONE(""), 0, {}, {}},
    /* On areas of the text's size and its NUL. */
    {"EbcdicSemicolonPlusExact", "EBC2ASC", TVX_EBC2ASC_EXACT("\x5E\x4E", ";+\0"), 2, {}, {}},
    {"EbcdicBracketExact", "EBC2ASC", TVX_EBC2ASC_EXACT("\x4A", "[\0"), 1, {}, {}},
    {"EbcdicFirstUnmappedExact", "EBC2ASC", TVX_EBC2ASC_EXACT("\x41\xC1", TVX_UNTOUCHED TVX_UNTOUCHED TVX_UNTOUCHED), 0, {}, {}},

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
    /* The source stays as it was. */
    {"UnixToDosKanji", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "\xA4\xA2\n\x8E\xB1x\n")},
     {TVX_FILE("out.txt", "\x82\xA0\r\n\xB1x\r\n"), TVX_FILE("in.txt", "\xA4\xA2\n\x8E\xB1x\n")}},
    {"UnixToDosEmpty", "UNIXDOS", TVX_UNIXDOS(1), 0, {TVX_FILE("in.txt", "")},
     {TVX_FILE("out.txt", ""), TVX_FILE("in.txt", "")}},
    {"UnixToDosEmptyLines", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "\n\n")},
     {TVX_FILE("out.txt", "\r\n\r\n"), TVX_FILE("in.txt", "\n\n")}},
    {"UnixToDosLoneCrCutsLine", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "ab\rcd\nef\n")},
     {TVX_FILE("out.txt", "ab\r\nef\r\n"), TVX_FILE("in.txt", "ab\rcd\nef\n")}},
    {"UnixToDosSubEndsFile", "UNIXDOS", TVX_UNIXDOS(1), 1, {TVX_FILE("in.txt", "ab\n\x1A" "cd\n")},
     {TVX_FILE("out.txt", "ab\r\n"), TVX_FILE("in.txt", "ab\n\x1A" "cd\n")}},
    {"UnixToDosNulEndsLineText", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "ab\0cd\nef\n")},
     {TVX_FILE("out.txt", "ab\r\nef\r\n"), TVX_FILE("in.txt", "ab\0cd\nef\n")}},
    /* An invalid pair that converts to LF is written as CR LF, and a
       kana prefix at the end of a line converts to a NUL that ends it. */
    {"UnixToDosPairGivingLf", "UNIXDOS", TVX_UNIXDOS(1), 1, {TVX_FILE("in.txt", "\xA1\x6B\n")},
     {TVX_FILE("out.txt", "\x81\r\n\r\n"), TVX_FILE("in.txt", "\xA1\x6B\n")}},
    {"UnixToDosKanaPrefixAtLineEnd", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", "a\x8E\nb\n")},
     {TVX_FILE("out.txt", "a\r\nb\r\n"), TVX_FILE("in.txt", "a\x8E\nb\n")}},
    {"UnixToDosLongLineInPieces", "UNIXDOS", TVX_UNIXDOS(1), 2, {TVX_FILE("in.txt", TVX_D1023 "xyz\n")},
     {TVX_FILE("out.txt", TVX_D1023 "\r\nxyz\r\n"), TVX_FILE("in.txt", TVX_D1023 "xyz\n")}},
    {"DosToUnixLastLineWithoutLineEnd", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "abc\r\ndef")},
     {TVX_FILE("out.txt", "abc\ndef"), TVX_FILE("in.txt", "abc\r\ndef")}},
    {"DosToUnixLfLines", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "abc\ndef\n")},
     {TVX_FILE("out.txt", "abc\ndef"), TVX_FILE("in.txt", "abc\ndef\n")}},
    {"DosToUnixKanji", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "\x82\xA0\xB1\r\nx\r\n")},
     {TVX_FILE("out.txt", "\xA4\xA2\x8E\xB1\nx"), TVX_FILE("in.txt", "\x82\xA0\xB1\r\nx\r\n")}},
    {"DosToUnixDirectionMinusOne", "UNIXDOS", TVX_UNIXDOS(-1), 2, {TVX_FILE("in.txt", "a\r\nb\r\n")},
     {TVX_FILE("out.txt", "a\nb"), TVX_FILE("in.txt", "a\r\nb\r\n")}},
    {"DosToUnixOneEmptyLine", "UNIXDOS", TVX_UNIXDOS(0), 1, {TVX_FILE("in.txt", "\r\n")},
     {TVX_FILE("out.txt", ""), TVX_FILE("in.txt", "\r\n")}},
    {"DosToUnixLastLineEmpty", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "a\r\n\r\n")},
     {TVX_FILE("out.txt", "a\n"), TVX_FILE("in.txt", "a\r\n\r\n")}},
    {"DosToUnixLoneCrAfterKanji", "UNIXDOS", TVX_UNIXDOS(0), 1, {TVX_FILE("in.txt", "\x82\xA0\rzz\r\n")},
     {TVX_FILE("out.txt", "\xA4\xA2"), TVX_FILE("in.txt", "\x82\xA0\rzz\r\n")}},
    {"DosToUnixSubEndsFile", "UNIXDOS", TVX_UNIXDOS(0), 1, {TVX_FILE("in.txt", "ab\r\n\x1A" "cd\r\n")},
     {TVX_FILE("out.txt", "ab"), TVX_FILE("in.txt", "ab\r\n\x1A" "cd\r\n")}},
    /* Lines beginning with 0x01 arrive whole: nothing in the data can
       end the conversion early. */
    {"DosToUnixLinesStartingWith01", "UNIXDOS", TVX_UNIXDOS(0), 3, {TVX_FILE("in.txt", "a\r\n\x01" "b\r\n\x01\r\n")},
     {TVX_FILE("out.txt", "a\n\x01" "b\n\x01"), TVX_FILE("in.txt", "a\r\n\x01" "b\r\n\x01\r\n")}},
    {"DosToUnixFirstLineStartsWith01", "UNIXDOS", TVX_UNIXDOS(0), 1, {TVX_FILE("in.txt", "\x01x\r\n")},
     {TVX_FILE("out.txt", "\x01x"), TVX_FILE("in.txt", "\x01x\r\n")}},
    {"DosToUnixLeadAtLineEnd", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "\x82\r\nb\r\n")},
     {TVX_FILE("out.txt", "\xA3\x61\nb"), TVX_FILE("in.txt", "\x82\r\nb\r\n")}},
    /* An invalid second byte 0xFE converts to a NUL, which ends the line. */
    {"DosToUnixPairGivingNul", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", "a\x81\xFEz\r\nb\r\n")},
     {TVX_FILE("out.txt", "a\xA2\nb"), TVX_FILE("in.txt", "a\x81\xFEz\r\nb\r\n")}},
    {"DosToUnixLongLineInPieces", "UNIXDOS", TVX_UNIXDOS(0), 2, {TVX_FILE("in.txt", TVX_D1023 "xyz\r\n")},
     {TVX_FILE("out.txt", TVX_D1023 "\nxyz"), TVX_FILE("in.txt", TVX_D1023 "xyz\r\n")}},
};

/* clang-format on */

#endif
