// SPDX-License-Identifier: MIT
/* Numeric summaries: STATISTIC on a list of numbers (with its log file in
   the current directory) and STANDARDDEV on a file of numbers. */
#ifndef TALVIX_CASES_NUMERIC_CASES_H
#define TALVIX_CASES_NUMERIC_CASES_H

#include "calls.h"

/* clang-format off */

#define TVX_STAT(data, ratios, summary, mode, log) \
  {TVX_TEXT(data), TVX_AREA(1025, ratios), TVX_AREA(1025, summary), TVX_INT(mode), TVX_INT(log)}
// The area receives the mean and the sample deviation, each with three decimals, and the call
// returns the number of samples. The divisor is n - 1: for 2, 4, 4, 4, 5, 5, 7, 9 the mean is 5,
// the squared distances add up to 32, and the root of 32 / 7 is 2.138, where dividing by 8 would
// give 2.000. A single sample has no n - 1 to divide by and is expected as 0.000. Keep the written
// \0 at the end of each expected text, since it makes the terminator one of the compared bytes.
#define TVX_SDEV(area) {TVX_PATH("data.txt"), TVX_AREA(1025, area)}
/* A refused call leaves both areas, or the one area, untouched. */
#define TVX_STAT_REFUSED(data, mode, log) \
  {TVX_TEXT(data), TVX_AREA_ONLY(1025, ""), TVX_AREA_ONLY(1025, ""), TVX_INT(mode), TVX_INT(log)}
// A result of 0 does not by itself mean refusal: an empty data file also returns 0 but writes
// "0.000,0.000", so only the area tells the two apart. Use this macro for a missing file and for
// figures beyond the range of a double. The samples 1e308 and -1e308 are each valid and their mean
// is 0, but their squares are near 1e616, far above the limit of about 1.8e308. Rows with a null
// or empty path, or a null area, spell out their arguments because the path is fixed here.
#define TVX_SDEV_REFUSED {TVX_PATH("data.txt"), TVX_AREA_ONLY(1025, "")}
// Neighbouring string literals are joined at compile time, so long runs of zeros can be counted in
// tens and hundreds. The number -1.7e308 has 309 digits in front of the point: the 17, three runs
// of a hundred zeros and seven more. A zero too many or too few changes the expected magnitude
// tenfold.
#define TVX_Z10 "0000000000"
// The large mean is expected with plain zeros after the 17, not with the exact decimal expansion
// of the nearest double, which has other digits there. With the sign, both fractions and the comma
// the text is 320 characters long, well within the 1024 an area holds. The case also rules out a
// mean taken from a plain double sum: -1.7e308 twice gives -3.4e308, which is out of range
// although the mean itself is not.
#define TVX_Z100 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10 TVX_Z10

// STATISTIC writes each value as a percentage of the total with three decimals, then maximum,
// minimum, mean and total with two: "1,3" gives 25.000,75.000 and 3.00,1.00,2.00,4.00. Log flag 1
// adds CR LF to the summary and appends it to statis.txt, so the NULL row after the first sample
// expects both lines. Empty or unreadable comma fields count as zero: "4,,4" has the mean 8 / 3 =
// 2.67. Rounding follows the decimal text, as 2.675 gives 2.68 though its double lies slightly
// below. "1e306,1e306" is refused for length: four figures of 310 characters and three commas make
// 1243.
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
    {"StatisticZeroTotalLeavesAll", "STATISTIC", TVX_STAT_REFUSED("1,-1", 1, 1), -1, {}, {}},
    {NULL, "STATISTIC", TVX_STAT_REFUSED("0,0,0", 1, 1), -1, {}, {}},
    {"StatisticEmptyData", "STATISTIC", TVX_STAT_REFUSED("", 1, 1), -1, {}, {}},
    {"StatisticBlanksOnlyData", "STATISTIC", TVX_STAT_REFUSED("    ", 2, 1), -1, {}, {}},
    {NULL, "STATISTIC", TVX_STAT_REFUSED("   ", 1, 1), -1, {}, {}},
    /* Figures that overflow are no fixed-point text; nor are texts longer
       than the 1024 characters an area holds. */
    {"StatisticOverflowsLeaveAll", "STATISTIC", TVX_STAT_REFUSED("1e307,-1e307,1", 1, 1), -1, {}, {}},
    {NULL, "STATISTIC", TVX_STAT_REFUSED("1e400,1", 1, 1), -1, {}, {}},
    {NULL, "STATISTIC", TVX_STAT_REFUSED("1e300,1e300,-1e300,-1e300,1", 1, 1), -1, {}, {}},
    {NULL, "STATISTIC", TVX_STAT_REFUSED("1e306,1e306", 1, 1), -1, {}, {}},
    {"StatisticModeZeroIsBlank", "STATISTIC", TVX_STAT("  3   1 ", "75.000 25.000\0", "3.00 1.00 2.00 4.00\0", 0, 0),
     0, {}, {}},
    {"StatisticModeThreeIsBlank", "STATISTIC", TVX_STAT("3 1", "75.000 25.000\0", "3.00 1.00 2.00 4.00\r\n\0", 3, 1),
     0, {}, {TVX_FILE("statis.txt", "3.00 1.00 2.00 4.00\r\n")}},
    {"StatisticTinyValue", "STATISTIC",
     TVX_STAT("1000000,0.001", "100.000,0.000\0", "1000000.00,0.00,500000.00,1000000.00\0", 1, 0), 0, {}, {}},
    {"StatisticTinyNegativeValue", "STATISTIC",
     TVX_STAT("-0.000001,100", "-0.000,100.000\0", "100.00,-0.00,50.00,100.00\0", 1, 0), 0, {}, {}},
    {"StatisticNoInfNanOrHex", "STATISTIC",
     TVX_STAT("1e2,inf,0x10,nan,-2", "102.041,0.000,0.000,0.000,-2.041\0", "100.00,-2.00,19.60,98.00\0", 1, 0), 0,
     {}, {}},
    {"StatisticLogFlagTwoLogsNothing", "STATISTIC", TVX_STAT("1,3", "25.000,75.000\0", "3.00,1.00,2.00,4.00\0", 1, 2),
     0, {}, {}},
    {"StatisticEmptyCommaFields", "STATISTIC",
     TVX_STAT("4,,4", "50.000,0.000,50.000\0", "4.00,0.00,2.67,8.00\0", 1, 0), 0, {}, {}},
    {NULL, "STATISTIC", TVX_STAT("4,4,", "50.000,50.000,0.000\0", "4.00,0.00,2.67,8.00\0", 1, 0), 0, {}, {}},
    {"StatisticLineEndEndsData", "STATISTIC", TVX_STAT("4,4\n9", "50.000,50.000\0", "4.00,4.00,4.00,8.00\0", 1, 0),
     0, {}, {}},
    {"StatisticTinyRatio", "STATISTIC", TVX_STAT("1000000,0.001", "100.000,0.000\0", "", 1, 0), 0, {}, {}},
    {"StatisticFieldWithoutNumber", "STATISTIC",
     TVX_STAT("5,x,5", "50.000,0.000,50.000\0", "5.00,0.00,3.33,10.00\0", 1, 0), 0, {}, {}},
    {"StatisticRoundsHalfUp", "STATISTIC",
     TVX_STAT("2.675,0.125", "95.536,4.464\0", "2.68,0.13,1.40,2.80\0", 1, 0), 0, {}, {}},
    {NULL, "STATISTIC", TVX_STAT("9.9996,-0.0004", "100.004,-0.004\0", "10.00,-0.00,5.00,10.00\0", 1, 0), 0,
     {}, {}},
    {"StatisticNullArea", "STATISTIC",
     {TVX_TEXT("1,2"), TVX_NULL, TVX_AREA_ONLY(1025, ""), TVX_INT(1), TVX_INT(1)}, -1, {}, {}},
    {NULL, "STATISTIC", {TVX_TEXT("1,2"), TVX_AREA_ONLY(1025, ""), TVX_NULL, TVX_INT(1), TVX_INT(0)}, -1, {}, {}},
    {NULL, "STATISTIC", {TVX_NULL, TVX_AREA_ONLY(1025, ""), TVX_AREA_ONLY(1025, ""), TVX_INT(1), TVX_INT(0)}, -1,
     {}, {}},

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
    {"StandardDevMissingFile", "STANDARDDEV", TVX_SDEV_REFUSED, 0, {}, {}},
    {"StandardDevUnreadable", "STANDARDDEV", {TVX_PATH(""), TVX_AREA_ONLY(1025, "")}, 0, {}, {}},
    {NULL, "STANDARDDEV", {TVX_NULL, TVX_AREA_ONLY(1025, "")}, 0, {}, {}},
    {NULL, "STANDARDDEV", {TVX_PATH("data.txt"), TVX_NULL}, 0, {TVX_FILE("data.txt", "1\n3\n")}, {}},
    {"StandardDevLfLines", "STANDARDDEV", TVX_SDEV("5.000,2.138\0"), 8,
     {TVX_FILE("data.txt", "2\n4\n4\n4\n5\n5\n7\n9\n")}, {}},
    {NULL, "STANDARDDEV", TVX_SDEV("10.000,0.000\0"), 2, {TVX_FILE("data.txt", "10\n10\n")}, {}},
    {NULL, "STANDARDDEV", TVX_SDEV("-2.000,1.414\0"), 2, {TVX_FILE("data.txt", "-1\n-3\n")}, {}},
    {"StandardDevEmptyLastLineIsZero", "STANDARDDEV", TVX_SDEV("1.333,1.528\0"), 3,
     {TVX_FILE("data.txt", "1\n3\n\n")}, {}},
    {"StandardDevBlanksAroundNumbers", "STANDARDDEV", TVX_SDEV("10.000,3.536\0"), 2,
     {TVX_FILE("data.txt", " 12.5 \n 7.5\n")}, {}},
    {"StandardDevLineWithoutNumber", "STANDARDDEV", TVX_SDEV("2.500,3.536\0"), 2,
     {TVX_FILE("data.txt", "abc\n5")}, {}},
    {"StandardDevOneBlankedSample", "STANDARDDEV", TVX_SDEV("12.500,0.000\0"), 1,
     {TVX_FILE("data.txt", " 12.5 \n")}, {}},
    {"StandardDevEndOfFileByte", "STANDARDDEV", TVX_SDEV("0.000,0.000\0"), 0,
     {TVX_FILE("data.txt", "\x1A" "5\n")}, {}},
    {NULL, "STANDARDDEV", TVX_SDEV("2.000,1.414\0"), 2, {TVX_FILE("data.txt", "1\n3\n\x1A" "100\n")}, {}},
    {"StandardDevOverflowsLeaveArea", "STANDARDDEV", TVX_SDEV_REFUSED, 0, {TVX_FILE("data.txt", "1e400\n1\n")},
     {}},
    {NULL, "STANDARDDEV", TVX_SDEV_REFUSED, 0, {TVX_FILE("data.txt", "1e308\n-1e308\n")}, {}},
    {"StandardDevLargeFiguresFit", "STANDARDDEV",
     TVX_SDEV("-17" TVX_Z100 TVX_Z100 TVX_Z100 "0000000" ".000,0.000\0"), 2,
     {TVX_FILE("data.txt", "-1.7e308\n-1.7e308\n")}, {}},
};

/* clang-format on */

#endif
