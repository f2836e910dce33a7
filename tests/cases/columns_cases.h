/* Columns: EXTRACT, the field splitter as callers see it. Arguments: mode
   (1 comma, other blank), field number, text, area. */
#ifndef TALVIX_CASES_COLUMNS_CASES_H
#define TALVIX_CASES_COLUMNS_CASES_H

#include "calls.h"
#include "long_lines.h"

#define TVX_EXTRACT(mode, n, text, area) \
  {TVX_INT(mode), TVX_INT(n), TVX_TEXT(text), TVX_AREA(256, area)}
#define TVX_EXTRACT_IN_PLACE(mode, n, text, after, area) \
  {TVX_INT(mode), TVX_INT(n), TVX_TEXT_AFTER(text, after), TVX_AREA(256, area)}

static const TvxCall tvx_columns_cases[] = {
    {"ExtractCommaField", "EXTRACT", TVX_EXTRACT(1, 2, "aaa,www,ddd", "www\0\0\0" TVX_UNTOUCHED), 0, {}, {}},
    {"ExtractCommaMissingField", "EXTRACT", TVX_EXTRACT(1, 4, "aaa,www,ddd", "\0"), 1, {}, {}},
    {"ExtractCommaOuterBlanks", "EXTRACT", TVX_EXTRACT(1, 2, "DD, A A ,CC", "A A\0\0\0"), 0, {}, {}},
    {"ExtractCommaBlankField", "EXTRACT", TVX_EXTRACT(1, 2, "a,   ,b", "   \0"), 0, {}, {}},
    {"ExtractCommaEmptyField", "EXTRACT", TVX_EXTRACT(1, 2, "a,,b", "\0" TVX_UNTOUCHED), 0, {}, {}},
    {"ExtractCommaLastFieldWithoutLf", "EXTRACT", TVX_EXTRACT(1, 2, "a,b\n", "b\0\0\0"), 0, {}, {}},
    {"ExtractCommaTextEndsAtLf", "EXTRACT", TVX_EXTRACT(1, 2, "a\nb,c", "\0"), 1, {}, {}},
    {"ExtractCommaBlankTextIsAField", "EXTRACT", TVX_EXTRACT(1, 1, "   ", "   \0"), 0, {}, {}},
    {"ExtractCommaLeavesText", "EXTRACT", TVX_EXTRACT_IN_PLACE(1, 1, " a , b ", " a , b \0", "a\0"), 0,
     {}, {}},
    {"ExtractCommaFullWidthBlank", "EXTRACT", TVX_EXTRACT(1, 1, "\x81\x40 ", "\x81\x40\0"), 0, {}, {}},
    {"ExtractCommaNumberZeroIsFirst", "EXTRACT", TVX_EXTRACT(1, 0, "x,y", "x\0"), 0, {}, {}},
    {"ExtractBlankFields", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 1, "  12   34 5", "12   34 5\0", "12\0\0\0"),
     0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 2, "  12   34 5", "12   34 5\0", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 3, "  12   34 5", "12   34 5\0", "5\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 4, "  12   34 5", "12   34 5\0", " \0"), 1, {}, {}},
    {"ExtractBlankModeThreeIsModeTwo", "EXTRACT", TVX_EXTRACT(3, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(0, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(-7, 2, "  12   34 5", "34\0"), 0, {}, {}},
    {"ExtractBlankBeforeLf", "EXTRACT", TVX_EXTRACT(2, 1, "ab  \n", "ab\0"), 0, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(2, 2, "ab  \n", " \0"), 1, {}, {}},
    {"ExtractBlankTabInsideField", "EXTRACT", TVX_EXTRACT(2, 1, "a\tb c", "a\tb\0"), 0, {}, {}},
    {"ExtractBlankOnlyBlanks", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 1, "   ", "   \0", "\0"), 1, {}, {}},
    {"ExtractBlankTextTrimmed", "EXTRACT", TVX_EXTRACT_IN_PLACE(2, 2, "  ab cd  ", "ab cd\0", "cd\0"), 0,
     {}, {}},
    {"ExtractEmptyText", "EXTRACT", TVX_EXTRACT(1, 1, "", "\0"), 1, {}, {}},
    {NULL, "EXTRACT", TVX_EXTRACT(2, 1, "", "\0"), 1, {}, {}},
    {"ExtractNullText", "EXTRACT", {TVX_INT(1), TVX_INT(1), TVX_NULL, TVX_AREA(256, "\0")}, 1, {}, {}},
    {"ExtractNullArea", "EXTRACT", {TVX_INT(1), TVX_INT(1), TVX_TEXT("a,b"), TVX_NULL}, 1, {}, {}},
    {"ExtractFieldFillsArea", "EXTRACT", {TVX_INT(1), TVX_INT(2), TVX_TEXT("x," TVX_D253 ",y"),
     TVX_AREA(256, TVX_D253 "\0\0\0")}, 0, {}, {}},
    {"ExtractShiftJisFields", "EXTRACT", TVX_EXTRACT(1, 2, "\x88\xA4,\x82\xA2\x82\xA4", "\x82\xA2\x82\xA4\0"),
     0, {}, {}},
};

#endif
