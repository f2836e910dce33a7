// SPDX-License-Identifier: MIT
/* Strings: BEFORE, AFTER, ENTRYNAME, TYPES, HIGHBYTE, LOWBYTE, PACKINT. */
#ifndef TALVIX_CASES_STRINGS_CASES_H
#define TALVIX_CASES_STRINGS_CASES_H

#include "calls.h"

/* clang-format off */

#define TVX_KEYED(text, key, area) {TVX_TEXT(text), TVX_TEXT(key), TVX_AREA(256, area)}
/* A call that finds nothing to give leaves the whole area untouched. */
#define TVX_KEYED_NONE(text, key) {TVX_TEXT(text), TVX_TEXT(key), TVX_AREA_ONLY(256, "")}
/* The name and its NUL and not a byte behind them; a refused call leaves
   the whole area untouched. */
#define TVX_ENTRY(path, mode, area) {TVX_TEXT(path), TVX_AREA_ONLY(256, area), TVX_INT(mode)}
// The expected text ends in an explicit \0 so that the terminator is compared too: without it, a
// trim that left blanks at the end would still pass, since RunCase compares only as many bytes as
// are expected. For "  12  " the expected bytes are '1', '2' and NUL, and whatever the call leaves
// behind that NUL goes unchecked. The expected bytes must not outnumber the text and its NUL,
// because RunCase cuts the bytes it got to the size of the argument and a longer expectation can
// then never match.
#define TVX_TYPES(text, after) {TVX_TEXT_AFTER(text, after)}

// Order matters: an entry with a NULL name continues the named case above it, though its arguments
// are prepared afresh. The empty last braces also demand that no file appears in the case folder.
// A result of 0 from BEFORE does not mean an untouched area: with the key missing, "  abc" still
// gives "abc", while AFTER writes nothing. PACKINT takes the low byte of each argument: 18 and 52
// give 18 * 256 + 52 = 4660, -254 counts as 2, and 128 with 0 wraps to -32768. Literals are split
// after \x41 because a following B would join the hex escape.
static const TvxCall tvx_strings_cases[] = {
    /* BEFORE and AFTER: text, key, area. */
    {"AfterFirstKey", "AFTER", TVX_KEYED("AAAA,BBBB,CCCCC", ",", "BBBB,CCCCC\0"), 10, {}, {}},
    {"BeforeFirstKey", "BEFORE", TVX_KEYED("AAAA,BBBB", ",", "AAAA\0"), 4, {}, {}},
    {"BlankKeyAfterLeadingBlanks", "BEFORE", TVX_KEYED("  ab cd", " ", "ab\0"), 2, {}, {}},
    {NULL, "AFTER", TVX_KEYED("  ab cd", " ", " ab cd\0"), 6, {}, {}},
    {"BeforeKeepsBlanksBeforeKey", "BEFORE", TVX_KEYED("abc , d", ",", "abc \0"), 4, {}, {}},
    {"AfterKeyEndingText", "AFTER", TVX_KEYED_NONE("abc,", ","), 0, {}, {}},
    {"BeforeKeyAtFirstByte", "BEFORE", TVX_KEYED("  ,abc", ",", "\0"), 0, {}, {}},
    {"KeyNotFound", "BEFORE", TVX_KEYED("  abc", "x", "abc\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("  abc", "x"), 0, {}, {}},
    {"OneByteText", "BEFORE", TVX_KEYED_NONE("a", "a"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("a", "a"), 0, {}, {}},
    {"KeyOfSeveralBytes", "BEFORE", TVX_KEYED("a-b--c", "--", "a-b\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED("a-b--c", "--", "c\0"), 1, {}, {}},
    {"EmptyKey", "BEFORE", TVX_KEYED_NONE("abc", ""), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("abc", ""), 0, {}, {}},
    {"BlankText", "BEFORE", TVX_KEYED_NONE("   ", " "), 0, {}, {}},
    {"ShiftJisKey", "AFTER", TVX_KEYED("\x88\xA4\x81\x45\x82\xA2", "\x81\x45", "\x82\xA2\0"), 2, {}, {}},
    {NULL, "BEFORE", TVX_KEYED("\x88\xA4\x81\x45\x82\xA2", "\x81\x45", "\x88\xA4\0"), 2, {}, {}},
    /* A key counts only where it begins a character: 'ソフト表示\abc', where ソ
       and 表 end in 0x5C. */
    {"KeyAtCharacterStartOnly", "BEFORE",
     TVX_KEYED("\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\\abc", "\\", "\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\0"),
     10, {}, {}},
    {NULL, "AFTER", TVX_KEYED("\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\\abc", "\\", "abc\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("\x83\x5C" "ab", "\\"), 0, {}, {}},
    /* Each text and key through both. */
    {"BeforeAndAfterCommaList", "BEFORE", TVX_KEYED("AAAA,BBBB,CCCCC", ",", "AAAA\0"), 4, {}, {}},
    {NULL, "AFTER", TVX_KEYED("AAAA,BBBB,CCCCC", ",", "BBBB,CCCCC\0"), 10, {}, {}},
    {"BeforeAndAfterLeadingBlanks", "BEFORE", TVX_KEYED("  ab cd", " ", "ab\0"), 2, {}, {}},
    {NULL, "AFTER", TVX_KEYED("  ab cd", " ", " ab cd\0"), 6, {}, {}},
    {"BeforeAndAfterBlanksBeforeKeyKept", "BEFORE", TVX_KEYED("abc , d", ",", "abc \0"), 4, {}, {}},
    {NULL, "AFTER", TVX_KEYED("abc , d", ",", " d\0"), 2, {}, {}},
    {"BeforeAndAfterKeyAtEnd", "BEFORE", TVX_KEYED("abc,", ",", "abc\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("abc,", ","), 0, {}, {}},
    {"BeforeAndAfterKeyAtFirstNonBlank", "BEFORE", TVX_KEYED("  ,abc", ",", "\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED("  ,abc", ",", "abc\0"), 3, {}, {}},
    {"BeforeAndAfterKeyMissing", "BEFORE", TVX_KEYED("  abc", ";", "abc\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("  abc", ";"), 0, {}, {}},
    {"BeforeAndAfterOneByteText", "BEFORE", TVX_KEYED_NONE("a", "a"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("a", "a"), 0, {}, {}},
    {"BeforeAndAfterEmptyText", "BEFORE", TVX_KEYED_NONE("", ","), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("", ","), 0, {}, {}},
    {"BeforeAndAfterEmptyKey", "BEFORE", TVX_KEYED_NONE("abc", ""), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("abc", ""), 0, {}, {}},
    {"BeforeAndAfterBlankText", "BEFORE", TVX_KEYED_NONE("    ", "x"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("    ", "x"), 0, {}, {}},
    {"BeforeAndAfterSeveralByteKey", "BEFORE", TVX_KEYED("a-b--c", "--", "a-b\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED("a-b--c", "--", "c\0"), 1, {}, {}},
    {"BeforeAndAfterKeyLongerThanText", "BEFORE", TVX_KEYED("ab", "abc", "ab\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("ab", "abc"), 0, {}, {}},
    {"BeforeAndAfterKeyIsWholeText", "BEFORE", TVX_KEYED("ab", "ab", "\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("ab", "ab"), 0, {}, {}},
    {"BeforeAndAfterCaseMatters", "BEFORE", TVX_KEYED("abcABC", "B", "abcA\0"), 4, {}, {}},
    {NULL, "AFTER", TVX_KEYED("abcABC", "B", "C\0"), 1, {}, {}},
    {"BeforeAndAfterKeyOnlyInsideDoubleByte", "BEFORE", TVX_KEYED("x\x83\\y", "\\", "x\x83\\y\0"), 0, {}, {}},
    {NULL, "AFTER", TVX_KEYED_NONE("x\x83\\y", "\\"), 0, {}, {}},
    {"BeforeAndAfterBackslashAfterKanjiEndingIn5C", "BEFORE", TVX_KEYED("\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\\abc", "\\", "\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\0"), 10, {}, {}},
    {NULL, "AFTER", TVX_KEYED("\x83\x5C\x83\x74\x83\x67\x95\x5C\x8E\xA6\\abc", "\\", "abc\0"), 3, {}, {}},
    {"BeforeAndAfterAtAfterFullWidthBlank", "BEFORE", TVX_KEYED("a\x81\x40@b", "@", "a\x81\x40\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED("a\x81\x40@b", "@", "b\0"), 1, {}, {}},
    {"BeforeAndAfterKanjiKeyInsideKanji", "BEFORE", TVX_KEYED("\x81\x82\xA0\x82\xA0!", "\x82\xA0", "\x81\x82\xA0\0"), 3, {}, {}},
    {NULL, "AFTER", TVX_KEYED("\x81\x82\xA0\x82\xA0!", "\x82\xA0", "!\0"), 1, {}, {}},
    {"BeforeAndAfterKeyThatIsNoSecondByte", "BEFORE", TVX_KEYED("a\x82,b", ",", "a\x82\0"), 2, {}, {}},
    {NULL, "AFTER", TVX_KEYED("a\x82,b", ",", "b\0"), 1, {}, {}},
    {"KeyedNullTextOrKey", "BEFORE", {TVX_NULL, TVX_TEXT(","), TVX_AREA_ONLY(16, "")}, 0, {}, {}},
    {NULL, "AFTER", {TVX_TEXT("a,b"), TVX_NULL, TVX_AREA_ONLY(16, "")}, 0, {}, {}},
    {"KeyedNullArea", "BEFORE", {TVX_TEXT("a,b"), TVX_TEXT(","), TVX_NULL}, 0, {}, {}},
    {NULL, "AFTER", {TVX_TEXT("a,b"), TVX_TEXT(","), TVX_NULL}, 0, {}, {}},

    /* ENTRYNAME: path, area, case mode (0 as is, 1 upper, 2 lower). */
    {"EntryNameModes", "ENTRYNAME", TVX_ENTRY("C:\\DATA\\SUB\\FILE.TXT", 0, "FILE.TXT\0"), 8, {}, {}},
    {NULL, "ENTRYNAME", TVX_ENTRY("C:\\data\\File.Txt", 1, "FILE.TXT\0"), 8, {}, {}},
    {NULL, "ENTRYNAME", TVX_ENTRY("C:\\DATA\\File.Txt", 2, "file.txt\0"), 8, {}, {}},
    {"EntryNameWithoutBackslash", "ENTRYNAME", TVX_ENTRY("FILE.TXT", 0, "FILE.TXT\0"), 8, {}, {}},
    {"EntryNameEndingInBackslash", "ENTRYNAME", TVX_ENTRY("C:\\DATA\\", 0, TVX_UNTOUCHED), 0, {}, {}},
    {"EntryNameColonDoesNotSeparate", "ENTRYNAME", TVX_ENTRY("C:FILE.TXT", 0, "C:FILE.TXT\0"), 10, {}, {}},
    {"EntryNameOneByte", "ENTRYNAME", TVX_ENTRY("F", 0, TVX_UNTOUCHED), 0, {}, {}},
    {"EntryNameOtherMode", "ENTRYNAME", TVX_ENTRY("C:\\FILE.TXT", 3, TVX_UNTOUCHED), 0, {}, {}},
    {"EntryNameKeepsKanjiEndingIn5C", "ENTRYNAME", TVX_ENTRY("C:\\DIR\\\x95\x5CX.TXT", 0, "\x95\x5CX.TXT\0"), 7,
     {}, {}},
    /* 'C:\データ\表計算.XLS': タ and 表 end in 0x5C. */
    {"EntryNameKanjiPath", "ENTRYNAME",
     TVX_ENTRY("C:\\\x83\x66\x81\x5B\x83\x5E\\\x95\x5C\x8C\x76\x8E\x5A.XLS", 0,
               "\x95\x5C\x8C\x76\x8E\x5A.XLS\0"), 10, {}, {}},
    {"EntryNameLeavesDoubleByteCharacters", "ENTRYNAME",
     TVX_ENTRY("C:\\\x83\x41" "B.TXT", 2, "\x83\x41" "b.txt\0"), 7, {}, {}},
    {NULL, "ENTRYNAME", TVX_ENTRY("C:\\\x82\x81" "b.txt", 1, "\x82\x81" "B.TXT\0"), 7, {}, {}},
    {"EntryNameUpper", "ENTRYNAME", TVX_ENTRY("C:\\data\\sub\\file.txt", 1, "FILE.TXT" "\0"), 8, {}, {}},
    {"EntryNameLower", "ENTRYNAME", TVX_ENTRY("C:\\DATA\\SUB\\FILE.TXT", 2, "file.txt" "\0"), 8, {}, {}},
    {"EntryNameMixedCaseUpper", "ENTRYNAME", TVX_ENTRY("a\\MiXeD-09_z.Tx", 1, "MIXED-09_Z.TX" "\0"), 13, {}, {}},
    {"EntryNameSlashDoesNotSeparate", "ENTRYNAME", TVX_ENTRY("a/b\\c/d", 0, "c/d" "\0"), 3, {}, {}},
    {"EntryNameEmptyPath", "ENTRYNAME", TVX_ENTRY("", 0, TVX_UNTOUCHED), 0, {}, {}},
    {"EntryNameModeThree", "ENTRYNAME", TVX_ENTRY("C:\\A\\B.TXT", 3, TVX_UNTOUCHED), 0, {}, {}},
    {"EntryNameModeMinusOne", "ENTRYNAME", TVX_ENTRY("C:\\A\\B.TXT", -1, TVX_UNTOUCHED), 0, {}, {}},
    /* 0x83 0x5C is one character whose second byte is a backslash: it
       does not separate. */
    {"EntryNameBackslashAsSecondByte", "ENTRYNAME", TVX_ENTRY("C:\\\x83\\AB.TXT", 0, "\x83\\AB.TXT" "\0"), 8, {}, {}},
    {"EntryNameExtensionKanjiEndingIn5C", "ENTRYNAME", TVX_ENTRY("a\\\xfa\x5c\\\xfb\x5c", 2, "\xfb\x5c" "\0"), 2, {},
     {}},
    /* 'ア.TXT': the 0x41 of 0x83 0x41 is no letter A. */
    {"EntryNameDoubleByteKeptInLower", "ENTRYNAME", TVX_ENTRY("C:\\\x83\x41.TXT", 2, "\x83\x41.txt" "\0"), 6, {}, {}},
    {"EntryNameDoubleByteKeptInUpper", "ENTRYNAME", TVX_ENTRY("\x82\x61z\\\x82\x61z", 1, "\x82\x61Z" "\0"), 3, {},
     {}},
    {"EntryNameLeadE0ToFC", "ENTRYNAME", TVX_ENTRY("\xE0\x41\xFC\x61\xF0\x62", 1, "\xE0\x41\xFC\x61\xF0\x62" "\0"), 6, {}, {}},
    {"EntryNameHalfWidthKanaIsSingle", "ENTRYNAME", TVX_ENTRY("\xB1\x61", 1, "\xB1\x41" "\0"), 2, {}, {}},
    {"EntryNameLeadAsLastByte", "ENTRYNAME", TVX_ENTRY("ab\x83", 1, "AB\x83" "\0"), 3, {}, {}},

    /* TYPES: the text, trimmed in place. 1 text, -1 integer, -2 decimal
       number, -4 cannot be classified. */
    {"TypesDecimalTrimmed", "TYPES", TVX_TYPES("     -12.34", "-12.34\0"), -2, {}, {}},
    {"TypesIntegers", "TYPES", TVX_TYPES("987", "987\0"), -1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("12 34", "12 34\0"), -1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("+5", "+5\0"), -1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("  12  ", "12\0"), -1, {}, {}},
    {"TypesDecimals", "TYPES", TVX_TYPES("-.5", "-.5\0"), -2, {}, {}},
    {NULL, "TYPES", TVX_TYPES(".5", ".5\0"), -2, {}, {}},
    {NULL, "TYPES", TVX_TYPES("5.", "5.\0"), -2, {}, {}},
    {"TypesUnclassified", "TYPES", TVX_TYPES("-", "-\0"), -4, {}, {}},
    {NULL, "TYPES", TVX_TYPES(".", ".\0"), -4, {}, {}},
    {NULL, "TYPES", TVX_TYPES("   ", "   \0"), -4, {}, {}},
    {NULL, "TYPES", TVX_TYPES("", "\0"), -4, {}, {}},
    {NULL, "TYPES", TVX_TYPES("\t5", "\t5\0"), -4, {}, {}},
    {NULL, "TYPES", {TVX_NULL}, -4, {}, {}},
    {"TypesText", "TYPES", TVX_TYPES("5-", "5-\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("--5", "--5\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("+-5", "+-5\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("1.2.3", "1.2.3\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("abc", "abc\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("1e5", "1e5\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("\x82\x4F\x82\x50", "\x82\x4F\x82\x50\0"), 1, {}, {}},
    {NULL, "TYPES", TVX_TYPES("a\t", "a\t\0"), 1, {}, {}},
    {"TypesBlanksBothSides", "TYPES", TVX_TYPES("  42  ", "42" "\0"), -1, {}, {}},
    {"TypesDigitThenLineFeed", "TYPES", TVX_TYPES("5\n", "5\n" "\0"), -4, {}, {}},
    {"TypesDelete", "TYPES", TVX_TYPES("5\x7F", "5\x7F" "\0"), -4, {}, {}},
    {"TypesComma", "TYPES", TVX_TYPES("1,000", "1,000" "\0"), 1, {}, {}},
    {"TypesSignAfterPoint", "TYPES", TVX_TYPES(".-5", ".-5" "\0"), -2, {}, {}},

    /* HIGHBYTE, LOWBYTE, PACKINT. */
    {"HighByte", "HIGHBYTE", {TVX_INT(-1)}, 255, {}, {}},
    {NULL, "HIGHBYTE", {TVX_INT(256)}, 1, {}, {}},
    {NULL, "HIGHBYTE", {TVX_INT(255)}, 0, {}, {}},
    {NULL, "HIGHBYTE", {TVX_INT(-32768)}, 128, {}, {}},
    {"LowByte", "LOWBYTE", {TVX_INT(-1)}, 255, {}, {}},
    {NULL, "LOWBYTE", {TVX_INT(256)}, 0, {}, {}},
    {NULL, "LOWBYTE", {TVX_INT(511)}, 255, {}, {}},
    {"PackInt", "PACKINT", {TVX_INT(1), TVX_INT(2)}, 258, {}, {}},
    {NULL, "PACKINT", {TVX_INT(255), TVX_INT(255)}, -1, {}, {}},
    {NULL, "PACKINT", {TVX_INT(128), TVX_INT(0)}, -32768, {}, {}},
    {NULL, "PACKINT", {TVX_INT(257), TVX_INT(2)}, 258, {}, {}},
    {NULL, "PACKINT", {TVX_INT(-1), TVX_INT(-1)}, -1, {}, {}},
    {NULL, "PACKINT", {TVX_INT(18), TVX_INT(52)}, 4660, {}, {}},
    {NULL, "PACKINT", {TVX_INT(1), TVX_INT(-254)}, 258, {}, {}},
};

/* clang-format on */

#endif
