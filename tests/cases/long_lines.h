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

/* 253 bytes: the longest field a 256-byte area takes with its three zeros. */
#define TVX_D253 TVX_D100 TVX_D100 "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0"

#endif
