// SPDX-License-Identifier: MIT
/* Numeric summaries: STATISTIC on a list of numbers (with its log file in
   the current directory) and STANDARDDEV on a file of numbers. */
#ifndef TALVIX_CASES_NUMERIC_CASES_H
#define TALVIX_CASES_NUMERIC_CASES_H

#include "calls.h"

/* clang-format off */

#define TVX_STAT(data, ratios, summary, mode, log) \
  {TVX_TEXT(data), TVX_AREA(1025, ratios), TVX_AREA(1025, summary), TVX_INT(mode), TVX_INT(log)}
#define TVX_SDEV(area) {TVX_PATH("data.txt"), TVX_AREA(1025, area)}

static const TvxCall tvx_numeric_cases[] = {
    /* STATISTIC: data, ratios, summary, mode (1 comma, other blank), log. */
    {"StatisticSample", "STATISTIC",
     TVX_STAT("22, 44,12, 8, 24.5 , 66, 75 , 0.1",
              "8.744,17.488,4.769,3.180,9.738,26.232,29.809,0.040\0", "75.00,0.10,31.45,251.60\r\n\0", 1, 1),
     0, {}, {TVX_FILE("statis.txt", "75.00,0.10,31.45,251.60\r\n")}},
    {NULL, "STATISTIC", TVX_STAT("1,3", "25.000,75.000\0", "3.00,1.00,2.00,4.00\r\n\0", 1, 1), 0, {},
     {TVX_FILE("statis.txt", "75.00,0.10,31.45,251.60\r\n3.00,1.00,2.00,4.00\r\n")}},
    {"StatisticBlankMode", "STATISTIC",
     TVX_STAT("22 44 12 8 24.5 66 75 0.1", "8.744 17.488 4.769 3.180 9.738 26.232 29.809 0.040\0",
              "75.00 0.10 31.45 251.60\0", 2, 0),
     0, {}, {}},
    {"StatisticCommaModeWithoutCommas", "STATISTIC",
     TVX_STAT("1 2 3", "100.000\0", "1.00,1.00,1.00,1.00\0", 1, 0), 0, {}, {}},
    {"StatisticNegativeValues", "STATISTIC",
     TVX_STAT("-5,10", "-100.000,200.000\0", "10.00,-5.00,2.50,5.00\0", 1, 0), 0, {}, {}},
    {"StatisticZeroTotalLeavesAll", "STATISTIC", TVX_STAT("1,-1", TVX_UNTOUCHED, TVX_UNTOUCHED, 1, 1), -1, {},
     {}},
    {"StatisticEmptyData", "STATISTIC", TVX_STAT("", TVX_UNTOUCHED, TVX_UNTOUCHED, 1, 1), -1, {}, {}},
    {"StatisticTinyRatio", "STATISTIC", TVX_STAT("1000000,0.001", "100.000,0.000\0", "", 1, 0), 0, {}, {}},
    {"StatisticFieldWithoutNumber", "STATISTIC",
     TVX_STAT("5,x,5", "50.000,0.000,50.000\0", "5.00,0.00,3.33,10.00\0", 1, 0), 0, {}, {}},
    {"StatisticRoundsHalfUp", "STATISTIC",
     TVX_STAT("2.675,0.125", "95.536,4.464\0", "2.68,0.13,1.40,2.80\0", 1, 0), 0, {}, {}},
    {NULL, "STATISTIC", TVX_STAT("9.9996,-0.0004", "100.004,-0.004\0", "10.00,-0.00,5.00,10.00\0", 1, 0), 0,
     {}, {}},
    {"StatisticNullArea", "STATISTIC",
     {TVX_TEXT("1,2"), TVX_NULL, TVX_AREA(1025, TVX_UNTOUCHED), TVX_INT(1), TVX_INT(1)}, -1, {}, {}},

    /* STANDARDDEV: data file, area. */
    {"StandardDevSample", "STANDARDDEV", TVX_SDEV("5.000,2.138\0"), 8,
     {TVX_FILE("data.txt", "2\r\n4\r\n4\r\n4\r\n5\r\n5\r\n7\r\n9\r\n")}, {}},
    {"StandardDevTwoValues", "STANDARDDEV", TVX_SDEV("2.000,1.414\0"), 2, {TVX_FILE("data.txt", "1\r\n3\r\n")},
     {}},
    {NULL, "STANDARDDEV", TVX_SDEV("10.000,0.000\0"), 2, {TVX_FILE("data.txt", "10\r\n10\r\n")}, {}},
    {NULL, "STANDARDDEV", TVX_SDEV("-2.000,1.414\0"), 2, {TVX_FILE("data.txt", "-1\r\n-3\r\n")}, {}},
    {"StandardDevBlanksAroundNumber", "STANDARDDEV", TVX_SDEV("11.250,1.768\0"), 2,
     {TVX_FILE("data.txt", " 12.5 \r\n10\r\n")}, {}},
    {"StandardDevEmptyLineIsZero", "STANDARDDEV", TVX_SDEV("2.000,2.000\0"), 3,
     {TVX_FILE("data.txt", "2\r\n4\r\n\r\n")}, {}},
    {"StandardDevOneSample", "STANDARDDEV", TVX_SDEV("7.500,0.000\0"), 1, {TVX_FILE("data.txt", "7.5\r\n")},
     {}},
    {"StandardDevEmptyFile", "STANDARDDEV", TVX_SDEV("0.000,0.000\0"), 0, {TVX_FILE("data.txt", "")}, {}},
    {"StandardDevMissingFile", "STANDARDDEV", TVX_SDEV(TVX_UNTOUCHED), 0, {}, {}},
};

/* clang-format on */

#endif
