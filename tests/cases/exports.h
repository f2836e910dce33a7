// SPDX-License-Identifier: MIT
/* The export table of the library as a caller binds it: every export with
   its ordinal, and the mixed-case names under which Visual Basic programs
   declare them. Expand with a macro X(ordinal, NAME) or X("Declared", NAME). */
#ifndef TALVIX_CASES_EXPORTS_H
#define TALVIX_CASES_EXPORTS_H

/* clang-format off */

#define TVX_EXPORTS(X)    \
  X(1, WEP)               \
  X(2, EBC2ASC)           \
  X(3, HIGHBYTE)          \
  X(4, TYPES)             \
  X(5, SCOPEFILES)        \
  X(6, DEXTRACT)          \
  X(7, LOWBYTE)           \
  X(8, STANDARDDEV)       \
  X(9, EDITFILES)         \
  X(10, RENAMEFILES)      \
  X(11, PACKINT)          \
  X(12, ___EXPORTEDSTUB)  \
  X(13, EUC2SJ)           \
  X(14, BEFORE)           \
  X(15, STATISTIC)        \
  X(16, UNIXDOS)          \
  X(17, PURGE)            \
  X(18, SJ2EUC)           \
  X(19, QUOTEFILES)       \
  X(20, EXISTS)           \
  X(21, CUTCOLFILES)      \
  X(22, ENTRYNAME)        \
  X(23, AFTER)            \
  X(24, ADDFILES)         \
  X(25, INSCOLFILES)      \
  X(26, EXTRACT)          \
  X(27, SELECTFILES)

/* Declared spellings that differ from the export's own name. EBC2ASC, EUC2SJ
   and SJ2EUC are declared in upper case already. */
#define TVX_DECLARED_NAMES(X)      \
  X("AddFiles", ADDFILES)          \
  X("after", AFTER)                \
  X("before", BEFORE)              \
  X("CutColFiles", CUTCOLFILES)    \
  X("Dextract", DEXTRACT)          \
  X("EditFiles", EDITFILES)        \
  X("entryname", ENTRYNAME)        \
  X("Exists", EXISTS)              \
  X("EXtract", EXTRACT)            \
  X("Purge", PURGE)                \
  X("QuoteFiles", QUOTEFILES)      \
  X("RenameFiles", RENAMEFILES)    \
  X("ScopeFiles", SCOPEFILES)      \
  X("SelectFiles", SELECTFILES)    \
  X("StandardDev", STANDARDDEV)    \
  X("Statistic", STATISTIC)        \
  X("Types", TYPES)                \
  X("UnixDos", UNIXDOS)

/* A declared name that no export matches: binding it must fail. */
#define TVX_UNBOUND_NAME "ASC2ebc"

/* clang-format on */

#endif
