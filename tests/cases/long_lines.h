// SPDX-License-Identifier: MIT
/* Long texts for the cases, as string literals: digits in runs of ten. */
#ifndef TALVIX_CASES_LONG_LINES_H
#define TALVIX_CASES_LONG_LINES_H

#define TVX_D10 "0123456789"
#define TVX_D100 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10
#define TVX_D1000 \
  TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D100

/* 1023 bytes: the longest record; and the 25 bytes that make a line of 1025. */
#define TVX_D1023 TVX_D1000 "abcdefghijklmnopqrstuvw"
#define TVX_TAIL2 "xy"

/* 1022 bytes: a record one byte short of the longest. */
#define TVX_D1022 TVX_D1000 "abcdefghijklmnopqrstuv"

/* A line of 1500 bytes: the longest record and the 477 bytes behind it. */
#define TVX_D70 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10 TVX_D10
#define TVX_D477 TVX_D100 TVX_D100 TVX_D100 TVX_D100 TVX_D70 "abcdefg"
#define TVX_D1500 TVX_D1023 TVX_D477

/* 1024 and 1025 bytes: a record one and two bytes longer than the longest. */
#define TVX_D1024 TVX_D1023 "x"
#define TVX_D1025 TVX_D1023 "xy"

/* Runs of one letter. */
#define TVX_A10 "aaaaaaaaaa"
#define TVX_A100 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10 TVX_A10
#define TVX_A600 TVX_A100 TVX_A100 TVX_A100 TVX_A100 TVX_A100 TVX_A100
#define TVX_B10 "bbbbbbbbbb"
#define TVX_B100 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10 TVX_B10
#define TVX_B600 TVX_B100 TVX_B100 TVX_B100 TVX_B100 TVX_B100 TVX_B100

/* 253 bytes: the longest field a 256-byte area takes with its three zeros. */
#define TVX_D253 TVX_D100 TVX_D100 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0"

#endif
