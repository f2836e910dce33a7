// SPDX-License-Identifier: MIT
/* Calls of the library's exports as plain data, shared by the Linux tests and
   the Windows test program, so that both platforms answer the same cases the
   same way.

   A case is one call, or several calls in one folder (the entries after the
   first have no name of their own). For each call: the export, its arguments
   in order, the expected result, the files put into the case folder before
   the call, and the files expected after it. After each call the folder must
   hold exactly the files the case knows of (nothing left behind), the process
   must be in the folder it was in, and every area and text with an expected
   content must start with those bytes; an area given by TVX_AREA_ONLY must
   also hold the fill byte in every byte behind them.

   Names of files are relative to the case folder, with '/' between folders; a
   name ending in '/' is a folder. While a case runs, the case folder is also
   the current directory. Areas are filled with the byte 0xEE before the call,
   so an expected content can show what was left untouched. */
#ifndef TALVIX_CASES_CALLS_H
#define TALVIX_CASES_CALLS_H

#include <stddef.h>

enum TvxArgKind {
  TVX_ARG_END = 0,
  TVX_ARG_INT,      /* an integer by value, 16 or 32 bits as the export takes it */
  TVX_ARG_TEXT,     /* a writable copy of a NUL-terminated text, of its exact size */
  TVX_ARG_PATH,     /* the full name of a file of the case folder ("" the folder) */
  TVX_ARG_AREA,     /* a result area of the given size */
  TVX_ARG_NULL,     /* a null pointer */
  TVX_ARG_AREA_ONLY /* an area whose bytes behind the expected ones stay untouched */
};

typedef struct TvxArg {
  int kind;
  const char* bytes; /* TEXT: the text; PATH: the name in the folder */
  long value;        /* INT: the value; AREA: the size */
  const char* after; /* TEXT, AREA: the expected first bytes afterwards */
  size_t after_size;
} TvxArg;

typedef struct TvxFile {
  const char* name;
  const char* bytes; /* NULL in an expectation: the file must be gone */
  size_t size;
} TvxFile;

typedef struct TvxCall {
  const char* name;     /* NULL: a further call of the case above */
  const char* function; /* the export, by its upper-case name */
  TvxArg args[7];
  long result;
  TvxFile given[3];
  TvxFile expect[3];
} TvxCall;

#define TVX_FILL_BYTE 0xEE
#define TVX_UNTOUCHED "\xEE"

#define TVX_INT(v) \
  { TVX_ARG_INT, NULL, (v), NULL, 0 }
#define TVX_TEXT(s) \
  { TVX_ARG_TEXT, (s), 0, NULL, 0 }
#define TVX_TEXT_AFTER(s, a) \
  { TVX_ARG_TEXT, (s), 0, (a), sizeof(a) - 1 }
#define TVX_PATH(n) \
  { TVX_ARG_PATH, (n), 0, NULL, 0 }
#define TVX_AREA(n, a) \
  { TVX_ARG_AREA, NULL, (n), (a), sizeof(a) - 1 }
#define TVX_AREA_ONLY(n, a) \
  { TVX_ARG_AREA_ONLY, NULL, (n), (a), sizeof(a) - 1 }
#define TVX_NULL \
  { TVX_ARG_NULL, NULL, 0, NULL, 0 }

#define TVX_FILE(n, b) \
  { (n), (b), sizeof(b) - 1 }
#define TVX_GONE(n) \
  { (n), NULL, 0 }
#define TVX_FOLDER(n) \
  { (n), "", 0 }

#endif
