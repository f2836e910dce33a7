/* Every table of cases that both platforms run, by family. Expand with a
   macro X(table). */
#ifndef TALVIX_CASES_ALL_CASES_H
#define TALVIX_CASES_ALL_CASES_H

#include "columns_cases.h"
#include "files_cases.h"
#include "frame_cases.h"

#define TVX_TABLES(X)  \
  X(tvx_frame_cases)   \
  X(tvx_files_cases)   \
  X(tvx_columns_cases)

#endif
