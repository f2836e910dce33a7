/* Cases only a Windows system answers: drive letters and backslashes. */
#ifndef TALVIX_CASES_WINDOWS_CASES_H
#define TALVIX_CASES_WINDOWS_CASES_H

#include "calls.h"

static const TvxCall tvx_windows_cases[] = {
    {"ExistsDriveLetterAloneIsNoFolder", "EXISTS", {TVX_TEXT("A:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("a:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:"), TVX_INT(4)}, -1, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("c:"), TVX_INT(4)}, -1, {}, {}},
    {"ExistsDriveRoot", "EXISTS", {TVX_TEXT("C:\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("c:\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:/"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("C:\\"), TVX_INT(1)}, -1, {}, {}},
    {"ExistsBackslashNames", "EXISTS", {TVX_TEXT("sub\\f.txt"), TVX_INT(1)}, 0,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/f.txt", "x")}, {}},
    {NULL, "EXISTS", {TVX_TEXT(".\\sub\\"), TVX_INT(4)}, 0, {}, {}},
    {NULL, "EXISTS", {TVX_TEXT("sub\\f.txt"), TVX_INT(4)}, -1, {}, {}},
    {"SelectBackslashName", "SELECTFILES", {TVX_TEXT("sub\\in.txt"), TVX_INT(1), TVX_AREA(1024, "a\0")}, 1,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/in.txt", "a\r\n")}, {}},
    {"RenameAcrossFoldersWithBackslashes", "RENAMEFILES", {TVX_TEXT("sub\\a.txt"), TVX_TEXT("b.txt")}, 0,
     {TVX_FOLDER("sub/"), TVX_FILE("sub/a.txt", "a\r\n"), TVX_FILE("b.txt", "b\r\n")},
     {TVX_GONE("sub/a.txt"), TVX_FILE("b.txt", "a\r\n")}},
};

#endif
