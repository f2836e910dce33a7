// SPDX-License-Identifier: MIT
/* Shift-JIS file names, among them characters whose second byte is 0x5C, the
   byte of the backslash: 表 (95 5C), ソ (83 5C), 能 (94 5C). Names pass to the
   system unchanged; on Windows they are read in the ANSI code page, so these
   cases need code page 932 there. */
#ifndef TALVIX_CASES_SJIS_NAMES_CASES_H
#define TALVIX_CASES_SJIS_NAMES_CASES_H

#include "calls.h"

/* clang-format off */

#define TVX_HYOU "\x95\x5C"
#define TVX_SOFUTO "\x83\x5C\x83\x74\x83\x67"
#define TVX_NOU "\x94\x5C"

static const TvxCall tvx_sjis_names_cases[] = {
    {"SjisNameSelect", "SELECTFILES", {TVX_PATH(TVX_HYOU ".txt"), TVX_INT(1), TVX_AREA(1024, "a\0")}, 1,
     {TVX_FILE(TVX_HYOU ".txt", "a\r\n")}, {}},
    {"SjisNameRename", "RENAMEFILES", {TVX_PATH(TVX_HYOU ".txt"), TVX_PATH(TVX_SOFUTO ".txt")}, 0,
     {TVX_FILE(TVX_HYOU ".txt", "a\r\n"), TVX_FILE(TVX_SOFUTO ".txt", "b\r\n")},
     {TVX_GONE(TVX_HYOU ".txt"), TVX_FILE(TVX_SOFUTO ".txt", "a\r\n")}},
    {"SjisNameExists", "EXISTS", {TVX_PATH(TVX_NOU), TVX_INT(4)}, 0,
     {TVX_FOLDER(TVX_NOU "/"), TVX_FILE(TVX_NOU "/" TVX_HYOU, "x")}, {}},
    {NULL, "EXISTS", {TVX_PATH(TVX_NOU "/"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_PATH(TVX_NOU "/" TVX_HYOU), TVX_INT(1)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_PATH(TVX_NOU "/" TVX_HYOU), TVX_INT(4)}, -1, {}, {}},
    {"SjisNamePurgeIntoFolder", "PURGE", {TVX_PATH(TVX_HYOU ".txt"), TVX_PATH(TVX_NOU "/" TVX_SOFUTO), TVX_INT(0)},
     1, {TVX_FILE(TVX_HYOU ".txt", "a\r\nb\r\n"), TVX_FOLDER(TVX_NOU "/")},
     {TVX_FILE(TVX_NOU "/" TVX_SOFUTO, "b\r\n")}},
    /* Scratch files are made beside the caller's files, in a folder whose
       name ends in the byte 0x5C. */
    {"SjisFolderDextract", "DEXTRACT",
     {TVX_PATH(TVX_HYOU "/" TVX_SOFUTO), TVX_PATH(TVX_HYOU "/" TVX_NOU), TVX_INT(2), TVX_INT(1)}, 2,
     {TVX_FOLDER(TVX_HYOU "/"), TVX_FILE(TVX_HYOU "/" TVX_SOFUTO, "a,\x88\xA4\r\n")},
     {TVX_FILE(TVX_HYOU "/" TVX_SOFUTO, "a\r\n"), TVX_FILE(TVX_HYOU "/" TVX_NOU, "\x88\xA4\r\n")}},
    {"SjisFolderQuoteOverwrite", "QUOTEFILES",
     {TVX_PATH(TVX_HYOU "/" TVX_SOFUTO), TVX_PATH(TVX_NOU ".txt"), TVX_TEXT("C"), TVX_INT(1), TVX_INT(2),
      TVX_INT(1)},
     1, {TVX_FOLDER(TVX_HYOU "/"), TVX_FILE(TVX_HYOU "/" TVX_SOFUTO, "\x82\xA0\r\n")},
     {TVX_FILE(TVX_HYOU "/" TVX_SOFUTO, "\"\x82\xA0\"\r\n"), TVX_FILE(TVX_NOU ".txt", "\"\x82\xA0\"\r\n")}},
};

/* clang-format on */

#endif
