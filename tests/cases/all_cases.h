// SPDX-License-Identifier: MIT
/* Every table of cases that both platforms run, by family. Expand with a
   macro X(table). The Shift-JIS names of sjis_names_cases.h are a table of
   their own: Windows runs it only in code page 932. */
#ifndef TALVIX_CASES_ALL_CASES_H
#define TALVIX_CASES_ALL_CASES_H

#include "columns_cases.h"
#include "convert_cases.h"
#include "files_cases.h"
#include "frame_cases.h"
#include "merge_cases.h"
#include "numeric_cases.h"
#include "sjis_names_cases.h"
#include "strings_cases.h"

/* clang-format off */

#define TVX_TABLES(X)       \
  X(tvx_frame_cases)        \
  X(tvx_files_cases)        \
  X(tvx_columns_cases)      \
  X(tvx_column_files_cases) \
  X(tvx_merge_cases)        \
  X(tvx_strings_cases)      \
  X(tvx_convert_cases)      \
  X(tvx_numeric_cases)

/* clang-format on */

#endif
